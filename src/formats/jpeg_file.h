#pragma once

// JPEG pictures through libjpeg: 24-bit colour, baseline, the quality given (the program uses 90).

#include <QByteArray>
#include <QImage>

inline constexpr int JpegQuality = 90;

// The JPEG bytes of an image (converted to 24-bit RGB first); empty when libjpeg failed.
QByteArray EncodeJpeg(const QImage &image, int quality = JpegQuality);
// Decodes JPEG bytes through libjpeg (to check what was written); a null image when they are no JPEG.
QImage DecodeJpeg(const QByteArray &bytes);
