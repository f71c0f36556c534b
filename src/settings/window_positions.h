#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QFont;
class QWidget;

// Size, position and maximised state of the six windows kept in the section "Positions".
struct StoredWindowPosition {
    const char *key;    // value names: key + "Maximized", "Left", "Top", "Width", "Height"
    const char *window; // object name
    int width;          // defaults
    int height;
    bool maximized;
    bool heightFirst; // written Height then Width (else Width then Height)
};
const QList<StoredWindowPosition> &StoredWindowPositions();

// The screen the placement rules work with (the primary screen; tests may replace it).
struct PlacementScreen {
    QSize size;
    QRect workArea;
    QList<QRect> allScreens;
};
PlacementScreen CurrentPlacementScreen();
void SetPlacementScreenOverride(const PlacementScreen *screen);

// How much wider (x) and higher (y) a font writes than the font the windows were designed with
// (Tahoma 8 pt at 96 pixels per inch), measured on the letters a-z and A-Z and the line height.
// Never below 1: a smaller font keeps the designed geometry.
struct FontScale {
    double x = 1.0;
    double y = 1.0;
    bool enlarges() const { return x > 1.0 || y > 1.0; }
};
FontScale DesignFontScale(const QFont &font);
inline constexpr int DesignLettersWidth = 312; // "a".."z" + "A".."Z" in the design font
inline constexpr int DesignLineHeight = 13;

// The smallest size a window can take: its minimum size, or what its layout needs.
QSize WindowMinimumSize(const QWidget *w);
// The size a window is designed with: the default size of the table for the windows kept in
// "Positions" scaled to the window's font (an outer size, frame included, like the stored sizes),
// else the size its layout asks for; never below its minimum size.
QSize DesignedWindowSize(const QWidget *w);
// Scales what a window just made was designed with to its font, so that its texts are whole at
// its first size: the explicit minimum and fixed widths of its text controls (fields, lists,
// labels and buttons with text), the column widths of its grids (each at least as wide as its
// header text), and its own size: a fixed size or a size it gave itself is scaled, any other
// window gets its designed size. Stored sizes and widths, loaded later, still win.
void GiveDesignedSize(QWidget *w);
// The same scaling for the controls of one window alone (children that are windows of their own
// are left to their own call).
void ScaleDesignedControls(QWidget *w, FontScale scale);

// Applies the stored positions (a missing value centres the window). Left, Top, Width and Height
// are those of the outer window, frame included (platform/window_frame.h). A window whose frame
// lies entirely outside every screen is moved onto the primary screen. A stored size smaller than
// the window's minimum size is ignored: the window keeps its size.
void LoadWindowPositions();
// The placement of a first run, chosen by the screen size (outer sizes and places as well, put
// right once the window manager has framed each window, also for a window first shown maximised).
// A size below a window's minimum size gives way to it; no window is placed larger than the screen
// where its minimum lets it be smaller, nor reaching past the screen's right or bottom edge.
void ApplyFirstRunPlacement();
// Writes the positions of the outer windows; a maximised window writes only its Maximized value.
void SaveWindowPositions();
