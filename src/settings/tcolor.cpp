/*
 * Converts stored colour numbers to QColor and back. toQColor sorts a value into marker, system
 * colour or plain bytes, in that order, and systemColor looks up the application palette on each
 * call, so a colour obtained earlier does not follow a palette change. The way back yields plain
 * RGB: a system colour that passes through QColor loses its link to the palette.
 */
#include "settings/tcolor.h"

#include <QGuiApplication>
#include <QPalette>

namespace TColors {

namespace {

// Maps each index to a palette role that stands in for it; 25 and everything above 30 end in the
// default, the window colour.
QColor systemColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0:
        return pal.color(QPalette::Button); // scroll bar
    case 1:
        return pal.color(QPalette::Window); // desktop
    case 2:
        return pal.color(QPalette::Active, QPalette::Highlight); // active caption
    case 3:
        return pal.color(QPalette::Mid); // inactive caption
    case 4:
        return pal.color(QPalette::Window); // menu
    case 5:
        return pal.color(QPalette::Base); // window
    case 6:
        return pal.color(QPalette::Shadow); // window frame
    case 7:
        return pal.color(QPalette::WindowText); // menu text
    case 8:
        return pal.color(QPalette::Text); // window text
    case 9:
        return pal.color(QPalette::HighlightedText); // caption text
    case 10:
    case 11:
        return pal.color(QPalette::Button); // borders
    case 12:
        return pal.color(QPalette::Dark); // application workspace
    case 13:
        return pal.color(QPalette::Highlight);
    case 14:
        return pal.color(QPalette::HighlightedText);
    case 15:
        return pal.color(QPalette::Button); // button face
    case 16:
        return pal.color(QPalette::Dark); // button shadow
    case 17:
        // Naming the Disabled group gives the dimmed shade; without it the palette's current group
        // would be used.
        return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18:
        return pal.color(QPalette::ButtonText);
    case 19:
        return pal.color(QPalette::Disabled, QPalette::WindowText); // inactive caption text
    case 20:
        return pal.color(QPalette::Light); // button highlight
    case 21:
        return pal.color(QPalette::Shadow); // 3D dark shadow
    case 22:
        return pal.color(QPalette::Midlight); // 3D light
    case 23:
        return pal.color(QPalette::ToolTipText); // info text
    case 24:
        return pal.color(QPalette::ToolTipBase); // info background
    case 26:
        return pal.color(QPalette::Link); // hot light
    case 27:
    case 28:
    case 29:
        return pal.color(QPalette::Highlight); // gradient captions, menu highlight
    case 30:
        return pal.color(QPalette::Window); // menu bar
    default:
        return pal.color(QPalette::Window);
    }
}

} // namespace

QColor toQColor(qint32 value)
{
    // Both markers must be caught before the byte split below, which would turn clNone into white
    // and clDefault into black.
    if (value == clNone)
        return QColor(Qt::transparent);
    if (value == clDefault)
        return QGuiApplication::palette().color(QPalette::Base);
    // For -16777192 (0xFF000018) the low byte is 24, which leads to the tool tip background.
    if (isSystemColor(value))
        return systemColor(value & 0xFF);
    // The top byte is ignored here: 0x00FF8000 gives red 0, green 128, blue 255.
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 fromQColor(const QColor &color)
{
    // Validity is tested, not alpha, so a valid colour with alpha 0 is stored by its RGB bytes.
    if (!color.isValid())
        return clNone;
    return rgb(color.red(), color.green(), color.blue());
}

} // namespace TColors
