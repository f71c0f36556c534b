#pragma once

#include <QString>

// The arithmetic of the player bar's position and volume display, in logical pixels.

// Position text "a/b": a the elapsed (or, with remaining, "-" and the remaining) time, b the
// length; minutes:seconds ("03:25/66:40") or, with hours, h:mm:ss where the hour part appears
// only when it is not 0 ("03:25/1:06:40").
QString FormatPlayPosition(int position, int length, bool remaining, bool hours);

// The position bar for a thumb place x within a bar whose filled part may be at most maxFront wide.
struct SliderPlace {
    int frontWidth = 0;
    int thumbLeft = 0;
    bool changed = true; // false: x sits exactly where nothing moves
};
SliderPlace PositionSliderPlace(int x, int maxFront);
// The place x of the position thumb for a position within a track panel trackWidth wide.
int PositionSliderX(int position, int length, int trackWidth);

// The volume bar (filled part at most maxFront wide, 130 by design) for a thumb place x, and the
// volume percent that its thumb shows.
SliderPlace VolumeSliderPlace(int x, int maxFront);
int VolumePercentForThumb(int thumbLeft, int maxFront);
// Winamp's volume 0 to 255 for a percent: 0 stays 0, any other rounds up.
int WinampVolumeForPercent(int percent);
