#include "nametools/trim_text.h"

#include <algorithm>

QString TrimSpaces(const QString &text, const TrimOptions &options)
{
    qsizetype from = 0, to = text.size();
    if (options.start)
        while (from < to && text.at(from).unicode() <= 32)
            ++from;
    if (options.end)
        while (to > from && text.at(to - 1).unicode() <= 32)
            --to;
    if (!options.between)
        return text.mid(from, to - from);
    // A text without two blanks in a row keeps its characters: it is shared, not copied.
    const QStringView kept = QStringView(text).mid(from, to - from);
    qsizetype run = kept.indexOf(u"  ");
    if (run < 0)
        return text.mid(from, to - from);
    QString out(kept.size(), Qt::Uninitialized);
    QChar *write = out.data();
    std::copy(kept.begin(), kept.begin() + run + 1, write);
    write += run + 1;
    for (qsizetype i = run + 1; i < kept.size(); ++i) {
        const QChar c = kept[i];
        if (c == u' ' && write[-1] == u' ')
            continue;
        *write++ = c;
    }
    out.truncate(write - out.constData());
    return out;
}
