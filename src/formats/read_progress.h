#pragma once

// A long reading of a data file shows how far it is and can be cancelled. The reader makes one
// ReadProgress for the file and tells it often how far it is (at(), cheap enough for every few
// cells); once the reading has run for a while the watch in force is started (the program shows
// its progress window, which blocks the other windows), then given the position and a chance to
// let events through now and then. The watch's answer false is the user's Cancel: the reader stops
// and fails without a text. Without a watch a reading shows nothing and runs to its end. The exports
// tell their writing the same way, through parts of one ReadProgress (progress_part.h).

#include "platform/pump_clock.h"

#include <QString>
#include <QtGlobal>

#include <functional>

struct ReadProgressWatch {
    // The reading of path has run long enough to be shown.
    std::function<void(const QString &path)> started;
    // Shows the percentage reached and lets pending events through; false: the user cancelled.
    std::function<bool(int percent)> step;
    // The reading is over, however it ended (told only after started).
    std::function<void()> finished;
    // Cancel is offered (true, from the start) or not (false: the work is putting its files in place
    // and can no longer be stopped); told only after started.
    std::function<void(bool on)> cancellable;
    // A window of an earlier reading of the same work is still shown: a reading goes on in it at
    // once, without the start delay.
    std::function<bool()> shown;
};

// The watch in force (an empty one: readings show nothing).
void SetReadProgressWatch(const ReadProgressWatch &watch);
const ReadProgressWatch &CurrentReadProgressWatch();

// How long a reading runs before the watch is started, and how often it is then stepped, in
// milliseconds (defaults 300 and PumpGapMs; 0 and 0: started at the first position, stepped at every
// one).
void SetReadProgressTiming(int startAfterMs, int stepEveryMs);

// How many bytes of a file a reader reads, checks or decodes between two positions it tells (1 MiB;
// tests set a few, so that a file of a few lines crosses every boundary of the pieces).
qint64 ReadPieceBytes();
void SetReadPieceBytes(qint64 bytes);

class ReadProgress {
public:
    explicit ReadProgress(const QString &path);
    ~ReadProgress();
    ReadProgress(const ReadProgress &) = delete;
    ReadProgress &operator=(const ReadProgress &) = delete;

    // The reading has come to done of total; false once the user cancelled.
    bool at(qint64 done, qint64 total);
    bool cancelled() const { return m_cancelled; }
    // From now on the work cannot be stopped: Cancel is no longer offered, and at() goes on telling
    // the position and letting events through.
    void endCancel();

private:
    QString m_path;
    qint64 m_begun = 0;
    PumpClock m_stepClock;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_cancellable = true;
};
