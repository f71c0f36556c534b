#pragma once

#include "formats/read_progress.h"
#include "platform/fileops.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <functional>

namespace testsupport {

// A data file read through the read-progress watch, every position the reader tells a step of its
// own (SetReadProgressTiming(0, 0)) and the file read pieceBytes at a time (SetReadPieceBytes): the
// file holds first when a reading begins and is written over with second at its first step, and
// the step stopAt answers Cancel. For as long as the object lives; then the watch, the timing and
// the pieces are the program's again.
class SteppedReading {
public:
    SteppedReading(const QString &path, const QByteArray &first, const QByteArray &second, qint64 pieceBytes)
        : m_path(path)
        , m_first(first)
        , m_second(second)
    {
        SetReadPieceBytes(pieceBytes);
        SetReadProgressTiming(0, 0);
        ReadProgressWatch watch;
        watch.step = [this](int) {
            if (++m_steps == 1)
                writeAll(m_path, m_second);
            if (eachStep)
                eachStep();
            return m_steps != m_stopAt;
        };
        SetReadProgressWatch(watch);
    }
    ~SteppedReading()
    {
        SetReadProgressWatch({});
        SetReadProgressTiming(300, PumpGapMs);
        SetReadPieceBytes(0);
    }
    SteppedReading(const SteppedReading &) = delete;
    SteppedReading &operator=(const SteppedReading &) = delete;

    // One reading by load, Cancel answered at the step stopAt (none: to its end).
    FileResult read(const std::function<FileResult()> &load, int stopAt = -1)
    {
        m_steps = 0;
        m_stopAt = stopAt;
        writeAll(m_path, m_first);
        return load();
    }
    // The steps the last reading told.
    int steps() const { return m_steps; }
    // Called at each step, when set.
    std::function<void()> eachStep;

    // Reads to the end, then once more stopped at each step of that reading: each stops there, a
    // failure without a text. The steps of the reading to its end.
    int expectCancelAtEveryStep(const std::function<FileResult()> &load)
    {
        EXPECT_TRUE(read(load));
        const int told = m_steps;
        for (int stopAt = 1; stopAt <= told; ++stopAt) {
            SCOPED_TRACE(stopAt);
            const FileResult stopped = read(load, stopAt);
            EXPECT_FALSE(stopped);
            EXPECT_TRUE(stopped.error.isEmpty());
            EXPECT_EQ(m_steps, stopAt);
        }
        return told;
    }

private:
    QString m_path;
    QByteArray m_first, m_second;
    int m_steps = 0;
    int m_stopAt = -1;
};

} // namespace testsupport
