#include "nametools/trim_text.h"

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
    QString out;
    out.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c == u' ' && !out.isEmpty() && out.back() == u' ' && i > from)
            continue;
        out += c;
    }
    return out;
}
