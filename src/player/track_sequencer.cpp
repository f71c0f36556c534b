#include "player/track_sequencer.h"

#include "platform/string_grid.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <random>

TrackSequencer::TrackSequencer(Random random)
{
    setRandom(std::move(random));
}

void TrackSequencer::setRandom(Random random)
{
    if (!random) {
        auto engine = std::make_shared<std::mt19937>(quint32(QDateTime::currentMSecsSinceEpoch()));
        random = [engine] { return quint32((*engine)() & 0x7fffffffu); };
    }
    m_random = std::move(random);
}

int TrackSequencer::currentRow(const StringGrid &playlist) const
{
    bool ok = false;
    const int cur = playlist.cell(3, 0).trimmed().toInt(&ok);
    if (!ok || cur < 1)
        return 1;
    return cur;
}

int TrackSequencer::randomRow(int n, int cur)
{
    int r;
    do
        r = int(m_random() % quint32(n)) + 1;
    while (r == cur);
    return r;
}

void TrackSequencer::pushHistory(int row)
{
    if (ShuffleHistoryPos != HistorySize - 1) {
        ++ShuffleHistoryPos;
    } else {
        std::move(ShuffleHistory.begin() + 1, ShuffleHistory.end(), ShuffleHistory.begin());
    }
    ShuffleHistory[ShuffleHistoryPos] = row;
}

int TrackSequencer::NextTrackRow(const StringGrid &playlist, bool shuffle, bool repeat)
{
    const int n = playlist.rowCount() - 1;
    if (n < 1)
        return -1;
    if (n == 1)
        return (repeat && !playlist.isCellEmpty(3, 1)) ? 1 : -1;
    const int cur = currentRow(playlist);
    if (shuffle) {
        const int r = randomRow(n, cur);
        pushHistory(r);
        return r;
    }
    if (cur >= n)
        return repeat ? 1 : -1;
    return cur + 1;
}

int TrackSequencer::StepTrackRow(const StringGrid &playlist, bool previous, bool shuffle)
{
    const int n = playlist.rowCount() - 1;
    if (n < 1)
        return -1;
    if (n == 1)
        return playlist.isCellEmpty(3, 1) ? -1 : 1;
    const int cur = currentRow(playlist);
    int result;
    if (shuffle && !previous) {
        if (ShuffleHistoryPos != HistorySize - 1) {
            ++ShuffleHistoryPos;
            result = ShuffleHistory[ShuffleHistoryPos];
            if (result == 0) {
                result = randomRow(n, cur);
                ShuffleHistory[ShuffleHistoryPos] = result;
            }
        } else {
            result = randomRow(n, cur);
            pushHistory(result);
        }
    } else if (shuffle) {
        if (ShuffleHistoryPos != 0) {
            --ShuffleHistoryPos;
            result = ShuffleHistory[ShuffleHistoryPos];
        } else {
            result = randomRow(n, cur);
            ShuffleHistory[0] = result;
        }
    } else if (!previous) {
        result = cur >= n ? 1 : cur + 1;
    } else {
        result = cur > n ? n : cur - 1;
    }
    if (result == 0)
        result = previous ? n : 1;
    return result;
}

void ScrollPlaylistTo(QTableView &view, int row)
{
    QAbstractItemModel *model = view.model();
    if (!model || model->rowCount() == 0)
        return;
    // Grid rows: the model's row r is grid row r + 1 (row 0 is the header).
    const int rowHeight = std::max(1, view.verticalHeader()->defaultSectionSize());
    const int top = std::max(0, view.rowAt(0)) + 1;
    const int total = model->rowCount() + 1;
    const int capacity = view.viewport()->height() / rowHeight;
    const int vis = std::min(capacity, total - top);
    if (row >= top && row <= top + vis)
        return;
    // The playlist does not fill the view.
    if (view.height() / rowHeight - 2 > vis)
        return;
    const int half = vis / 2;
    int newTop = 1;
    if (row - half > 0)
        newTop = std::min(row - half, total - vis);
    newTop = std::clamp(newTop, 1, total - 1);
    view.scrollTo(model->index(newTop - 1, 0), QAbstractItemView::PositionAtTop);
}
