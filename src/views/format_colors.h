#pragma once

// Colour highlighting by audio format: the colour of a catalog row from its file's extension.

#include <QColor>
#include <QString>

#include <array>
#include <functional>

class StringGrid;

// The formats with a swatch of their own, in the order of the swatches shMp3 .. shWv.
enum class FormatSwatch : int { Mp3, Ogg, Wma, Ape, Fla, Wav, Cda, Vqf, Spx, Tta, Aac, Mpc, Ac3, Wv };
inline constexpr int FormatSwatchCount = 14;

// The swatch whose colour a file name gets: by its lower-case extension; .fla and .flac share FLAC,
// every extension without a swatch of its own (and none) takes the MP3 colour.
FormatSwatch SwatchForFileName(QStringView fileName);

// The fourteen colours as stored values ($00BBGGRR, see tcolor.h).
using FormatColors = std::array<qint32, FormatSwatchCount>;
FormatColors DefaultFormatColors();

// Gives every data row of the catalog grid the colour of its format (enable) or no colour. One
// update bracket; progress(percent) is called when the percentage has grown by at least three, and
// pump after each piece of pieceRows rows (a long list lets the events through there).
void ColorCatalogRows(StringGrid &sg, bool enable, const FormatColors &colors,
                      const std::function<void(int percent)> &progress = {}, const std::function<void()> &pump = {},
                      int pieceRows = 4096);
