#pragma once

// The picture of a grid as a file: a JPEG (through libjpeg, quality 90) or a BMP file.

#include "platform/fileops.h"

#include <QImage>
#include <QString>

// The file a chosen name is written to: with filter 1 or 3 a JPEG file whose name ends in ".jpg"
// (any letter case; else ".jpg" is appended), with filter 2 a BMP file ending in ".bmp".
struct GridPictureTarget {
    QString path;
    bool jpeg = true;
};
GridPictureTarget GridPictureTargetFor(const QString &chosen, int filterIndex);

// Writes the picture (JPEG through libjpeg, quality 90; BMP through Qt).
FileResult SaveGridPicture(const QImage &picture, const GridPictureTarget &target);
