#include "player/player_popup.h"

#include "platform/string_grid.h"
#include "player/external_player_link.h"
#include "player/player_state.h"
#include "formats/catalog_columns.h"

#include <QString>

PlayerPopupState PlayerPopupStateFor(int target, bool stopAfterCurrent, bool shuffle, bool repeat, bool hasCurrentRow,
                                     ExternalPlayerLink *link)
{
    PlayerPopupState s;
    if (target == TargetBuiltIn || !link) {
        s.stopAfterChecked = stopAfterCurrent;
        s.shuffleChecked = shuffle;
        s.repeatChecked = repeat;
        s.findEnabled = hasCurrentRow;
        return s;
    }
    s.shuffleChecked = link->shuffle();
    s.repeatChecked = link->repeat();
    s.findEnabled = !link->currentFile().isEmpty();
    if (target == TargetAimp) {
        s.fadeEnabled = false;
        s.stopAfterEnabled = false;
    } else {
        s.stopAfterEnabled = link->offersStopAfterCurrent();
    }
    return s;
}

bool InSliderBand(const QPoint &point, const QRect &positionBand, const QRect &volumeBand)
{
    return positionBand.contains(point) || volumeBand.contains(point);
}

int FindCatalogRowOfFile(const StringGrid &sg, const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1), name = path.mid(slash + 1);
    if (folder.isEmpty() || name.isEmpty())
        return -1;
    // Read in place: a catalog may hold millions of rows.
    for (int r = 1; r < sg.rowCount(); ++r)
        if (sg.cellView(ColFileName, r) == name && sg.cellView(ColFilePath, r) == folder)
            return r;
    return -1;
}
