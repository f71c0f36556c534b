#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Size, position and maximised state of the six windows kept in the section "Positions".
struct StoredWindowPosition {
    const char *key;      // value names: key + "Maximized", "Left", "Top", "Width", "Height"
    const char *window;   // object name
    int width;            // defaults
    int height;
    bool maximized;
    bool heightFirst;     // written Height then Width (else Width then Height)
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

// The smallest size a window can take: its minimum size, or what its layout needs.
QSize WindowMinimumSize(const QWidget *w);
// The size a window is designed with: the default size of the table for the windows kept in
// "Positions", else the size its layout asks for; never below its minimum size.
QSize DesignedWindowSize(const QWidget *w);
// Gives a window just made its designed size. A window that sized itself, or has a fixed size,
// keeps its own.
void GiveDesignedSize(QWidget *w);

// Applies the stored positions (a missing value centres the window). A window whose frame lies
// entirely outside every screen is moved onto the primary screen. A stored size smaller than the
// window's minimum size is ignored: the window keeps its size.
void LoadWindowPositions();
// The placement of a first run, chosen by the screen size.
void ApplyFirstRunPlacement();
// Writes the positions; a maximised window writes only its Maximized value.
void SaveWindowPositions();
