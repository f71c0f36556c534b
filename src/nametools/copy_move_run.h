#pragma once

// Copies or moves a list of files to their targets, one after the other, without ever losing a
// file: a source is never put onto itself, an existing target is replaced only after the user said
// Yes (through a temporary copy renamed over it, so it is always whole, old or new), a move never
// deletes anything before the file is safe at its target, and every file that could not be handled
// is remembered with its reason.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct CopyMoveItem {
    QString source;
    QString target; // empty: the target was refused (it would leave the destination folder)
};

enum class OverwriteAnswer { Yes, YesToAll, No, Cancel };

struct CopyMoveReport {
    QStringList done;     // the sources copied or moved
    QStringList skipped;  // the sources whose existing target the user kept
    QStringList problems; // "path: reason" for every file not handled
    bool cancelled = false;
    int left = 0; // the files Cancel left untouched (the one whose question it answered included)
};

class CopyMoveRun {
public:
    // copy: copy the files, else move them.
    explicit CopyMoveRun(bool copy) : m_copy(copy) {}

    // Asked when a target exists; without it existing targets are kept.
    std::function<OverwriteAnswer(const QString &target)> askOverwrite;
    // After each file (index counts from 0): progress, messages; false stops the run.
    std::function<bool(int index, int total, const QString &source)> afterFile;

    CopyMoveReport run(const QVector<CopyMoveItem> &items);

private:
    // Empty: done; else the reason it failed.
    QString handle(const CopyMoveItem &item, bool replace);

    bool m_copy;
};

// The message that lists the files not handled (at most 15, then "..."); empty when there are none.
QString CopyMoveProblemsText(const CopyMoveReport &report, bool copy);
