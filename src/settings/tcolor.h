#pragma once

#include <QColor>

// Colour values as the settings store keeps them: 0x00BBGGRR for a colour given by its red,
// green and blue bytes (red in the low byte), 0xFF0000nn for the desktop's system colour number nn,
// and two markers for "no colour" and "the default colour". Stored as signed 32-bit numbers, so
// the info-tip background 0xFF000018 is kept as -16777192.
namespace TColors {

inline constexpr qint32 clNone = 0x1FFFFFFF;
inline constexpr qint32 clDefault = 0x20000000;
inline constexpr qint32 clBlack = 0x000000;
inline constexpr qint32 clWhite = 0xFFFFFF;
inline constexpr qint32 SystemFlag = qint32(0xFF000000);
inline constexpr qint32 clBtnFace = SystemFlag | 15;
inline constexpr qint32 clInactiveCaptionText = SystemFlag | 19;
inline constexpr qint32 clInfoBk = SystemFlag | 24; // -16777192

// A colour from its red, green and blue bytes.
constexpr qint32 rgb(int r, int g, int b)
{
    return (b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF);
}

inline bool isSystemColor(qint32 c)
{
    return (quint32(c) & 0xFF000000u) == 0xFF000000u;
}

// The colour to paint with. System colours follow the application palette; clNone gives a
// transparent colour, clDefault the palette's base colour.
QColor toQColor(qint32 value);
// The stored value of a painted colour (always an RGB value; alpha is dropped).
qint32 fromQColor(const QColor &color);

} // namespace TColors
