#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

class ExternalPlayerLink;
class StringGrid;
class QString;

// How the player popup menu's items stand when it opens, by the target.
struct PlayerPopupState {
    bool fadeEnabled = true;
    bool stopAfterEnabled = true;
    std::optional<bool> stopAfterChecked; // nullopt: the item keeps its check
    bool shuffleChecked = false;
    bool repeatChecked = false;
    bool findEnabled = false;
};

// The built-in player mirrors the playlist editor's items and its current row; Winamp's and
// AIMP's places ask their player (AIMP has no fade-out and no stop after the current track, and
// Winamp's place offers the latter only where its player does).
PlayerPopupState PlayerPopupStateFor(int target, bool stopAfterCurrent, bool shuffle, bool repeat, bool hasCurrentRow,
                                     ExternalPlayerLink *link);

// The middle panel opens the popup on a right release unless the point lies on one of the
// sliders' bands.
bool InSliderBand(const QPoint &point, const QRect &positionBand, const QRect &volumeBand);

// The first catalog row whose File Path and File Name are the file's folder and name, compared
// exactly; -1 when none (or when the path has no folder or name).
int FindCatalogRowOfFile(const StringGrid &sg, const QString &path);
