#pragma once

#include <QtGlobal>

#include <array>
#include <functional>

class StringGrid;
class QTableView;

// Which playlist row the built-in player plays next: after a track ended (NextTrackRow) and for
// the Next and Previous commands (StepTrackRow), in order or shuffled, with or without repeat.
//
// Shuffled play keeps the last twenty rows drawn, so Previous can walk back through them. The
// history is not adjusted when the playlist changes; a row it names beyond the end is played (and
// retried) like a missing file, and the current-row cell then wraps as below.
//
// The current row is header cell (3, 0); without a number there it counts as row 1. A current row
// beyond the last row wraps: Next gives row 1, Previous the last row.
class TrackSequencer {
public:
    static constexpr int HistorySize = 20;
    // A non-negative whole number per call.
    using Random = std::function<quint32()>;

    // Without a generator, one seeded from the clock.
    explicit TrackSequencer(Random random = {});
    void setRandom(Random random);

    // The row to play after the current track ended, or -1 for none.
    int NextTrackRow(const StringGrid &playlist, bool shuffle, bool repeat);
    // The row for the Next (previous false) or Previous (true) command, or -1.
    int StepTrackRow(const StringGrid &playlist, bool previous, bool shuffle);

    std::array<int, HistorySize> ShuffleHistory {}; // 0 = empty slot
    int ShuffleHistoryPos = 0;
    // A Previous failed once; the next failure in a row turns into Next.
    bool PrevRetried = false;

private:
    int currentRow(const StringGrid &playlist) const;
    int randomRow(int n, int cur);
    void pushHistory(int row);

    Random m_random;
};

// Scrolls the playlist view so that the grid row is in view (centred where it can be); nothing
// happens when it is in view already or the playlist does not fill the view.
void ScrollPlaylistTo(QTableView &view, int row);
