#pragma once

#include <QList>
#include <QRect>
#include <QSize>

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

// Applies the stored positions (a missing value centres the window). A window whose frame lies
// entirely outside every screen is moved onto the primary screen.
void LoadWindowPositions();
// The placement of a first run, chosen by the screen size.
void ApplyFirstRunPlacement();
// Writes the positions; a maximised window writes only its Maximized value.
void SaveWindowPositions();
