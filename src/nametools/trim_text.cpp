#include "nametools/trim_text.h"

#include <algorithm>

namespace {

// The text with the characters up to 32 at its start and end taken away, as options ask.
QStringView trimEnds(QStringView text, const TrimOptions &options)
{
    qsizetype from = 0, to = text.size();
    if (options.start)
        while (from < to && text[from].unicode() <= 32)
            ++from;
    if (options.end)
        while (to > from && text[to - 1].unicode() <= 32)
            --to;
    return text.sliced(from, to - from);
}

// Where text holds two blanks in a row first, or -1: each blank found by the search for one character,
// many times quicker over a long text than the search for a text of two.
qsizetype twoBlanksAt(QStringView text)
{
    for (qsizetype at = text.indexOf(u' '); at >= 0 && at + 1 < text.size();) {
        if (text[at + 1] == u' ')
            return at;
        at = text.indexOf(u' ', at + 2);
    }
    return -1;
}

} // namespace

QStringView TrimSpaces(QStringView text, const TrimOptions &options, QString &scratch)
{
    const QStringView kept = trimEnds(text, options);
    const qsizetype run = options.between ? twoBlanksAt(kept) : -1;
    if (run < 0)
        return kept;
    scratch.resize(kept.size());
    QChar *const begin = scratch.data();
    QChar *write = std::copy(kept.begin(), kept.begin() + run + 1, begin);
    for (qsizetype i = run + 1; i < kept.size(); ++i) {
        const QChar c = kept[i];
        if (c == u' ' && write[-1] == u' ')
            continue;
        *write++ = c;
    }
    scratch.resize(write - begin);
    return scratch;
}

QString TrimSpaces(const QString &text, const TrimOptions &options)
{
    // A text without two blanks in a row keeps its characters: it is shared, not copied.
    QString collapsed;
    const QStringView trimmed = TrimSpaces(QStringView(text), options, collapsed);
    if (trimmed.data() == collapsed.constData() && !collapsed.isEmpty())
        return collapsed;
    return text.mid(trimmed.data() - text.constData(), trimmed.size());
}
