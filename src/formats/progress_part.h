#pragma once

// A stretch of a longer work told to its ReadProgress (read_progress.h): a writer, or a step of its
// caller, tells how far it is in its own terms (done of total), and the bar moves over the stretch's
// share of the whole, from..to (fractions of 1). So the steps before a file is written, its writing
// and what comes after move one bar, shown once, and one Cancel stops whichever runs. A part without
// a progress tells nothing and never stops.

#include "formats/read_progress.h"
#include "platform/fileops.h"

#include <QtGlobal>

#include <algorithm>

class ProgressPart {
public:
    ProgressPart() = default;
    explicit ProgressPart(ReadProgress *progress, double from = 0, double to = 1)
        : m_progress(progress)
        , m_from(from)
        , m_to(to)
    {
    }

    // The share from..to (fractions of this part) of this part.
    ProgressPart part(double from, double to) const
    {
        const double span = m_to - m_from;
        return ProgressPart(m_progress, m_from + span * from, m_from + span * to);
    }

    // The work of this part has come to done of total; false once the user cancelled.
    bool at(qint64 done, qint64 total) const
    {
        if (!m_progress)
            return true;
        const double share = total > 0 ? double(std::clamp<qint64>(done, 0, total)) / double(total) : 0.0;
        return m_progress->at(qint64((m_from + (m_to - m_from) * share) * Scale), Scale);
    }
    bool cancelled() const { return m_progress && m_progress->cancelled(); }
    // The rest of the work cannot be stopped (ReadProgress::endCancel).
    void endCancel() const
    {
        if (m_progress)
            m_progress->endCancel();
    }

    // What a writer stopped by the user's Cancel gives: a failure without a text (its caller knows
    // from the progress that it was cancelled).
    static FileResult cancelledResult() { return FileResult::failure(QString()); }

private:
    static constexpr qint64 Scale = 1000000;
    ReadProgress *m_progress = nullptr;
    double m_from = 0, m_to = 1;
};

// Reads a whole file as fileops::readWholeFile does, ReadPieceBytes() at a time, telling part the
// bytes read between the pieces: its Cancel stops the reading (a failure without a text).
inline FileResult ReadWholeFileInPieces(const QString &path, qint64 maxBytes, QByteArray *bytes,
                                        const ProgressPart &part)
{
    return fileops::readWholeFile(
        path, maxBytes, bytes, [&part](qint64 done, qint64 total) { return part.at(done, total); }, ReadPieceBytes());
}
