#include "platform/shown_text.h"

#include <QFontMetrics>
#include <QSize>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

constexpr QChar ElisionMark(0x2026);

// How far around a cut the text is read to find where a character as the reader sees it begins.
constexpr qsizetype BoundaryContext = 64;

// The nearest boundary of a character as the reader sees it at or before (or after, forward) pos,
// found in the text around pos. A character longer than that stretch (a letter with hundreds of
// combining marks) is cut between code points, never inside a surrogate pair.
qsizetype characterBoundary(QStringView text, qsizetype pos, bool forward)
{
    const qsizetype from = std::max<qsizetype>(0, pos - BoundaryContext);
    const QStringView around = text.sliced(from, std::min(text.size(), pos + BoundaryContext) - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
    finder.setPosition(pos - from);
    if (finder.isAtBoundary())
        return pos;
    const qsizetype b = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    // The ends of the stretch read are boundaries of the text only where they are its ends.
    const bool inside = forward ? (b > 0 && (b < around.size() || from + b == text.size())) : (b > 0 || from == 0);
    if (b >= 0 && inside)
        return from + b;
    if (pos > 0 && pos < text.size() && text[pos].isLowSurrogate() && text[pos - 1].isHighSurrogate())
        return forward ? pos + 1 : pos - 1;
    return pos;
}

// head, the elision mark and tail in one text.
QString withMark(QStringView head, QStringView tail)
{
    QString out;
    out.reserve(head.size() + 1 + tail.size());
    out.append(head).append(ElisionMark).append(tail);
    return out;
}

} // namespace

QString CutToShown(QStringView text, qsizetype limit, int elideMode)
{
    if (text.size() <= limit)
        return text.toString();
    limit = std::max<qsizetype>(limit, 0);
    switch (elideMode) {
    case Qt::ElideLeft: {
        const qsizetype start = characterBoundary(text, text.size() - limit, true);
        return withMark({}, text.sliced(start));
    }
    case Qt::ElideMiddle: {
        const qsizetype head = characterBoundary(text, limit / 2, false);
        const qsizetype tail = characterBoundary(text, text.size() - (limit - limit / 2), true);
        return withMark(text.first(head), text.sliced(tail));
    }
    default:
        return withMark(text.first(characterBoundary(text, limit, false)), {});
    }
}

QString ShownFirstLine(QStringView text, qsizetype limit)
{
    limit = std::max<qsizetype>(limit, 0);
    const qsizetype scan = std::min(text.size(), limit + 1);
    qsizetype end = 0;
    while (end < scan && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    if (end <= limit)
        return text.first(end).toString();
    // The line goes on past the limit: what follows the cut decides where a character ends.
    return CutToShown(text.first(std::min(text.size(), limit + BoundaryContext)), limit, Qt::ElideRight);
}

qsizetype ShownCharacterLimit(const QSize &box, const QFontMetrics &metrics, bool wrap)
{
    const qsizetype narrowest = std::max(1, metrics.averageCharWidth() / 4);
    const qsizetype perLine = 2 * (std::max(box.width(), 0) / narrowest + 8);
    const qsizetype lines = wrap ? std::max(box.height(), 0) / std::max(1, metrics.lineSpacing()) + 1 : 1;
    return perLine * lines;
}

TextBoxText ShownBoxText(QStringView text)
{
    QString shown;
    bool cut = false;
    bool left = false; // lines left out
    qsizetype begin = 0;
    for (qsizetype lines = 0;; ++lines) {
        if (lines == MostEditedLines || shown.size() > LongestEditedText) {
            cut = left = true;
            break;
        }
        // The line's end, looked for no further than the part of it that is shown.
        const qsizetype scan = std::min(text.size(), begin + LongestEditedLine + 1);
        qsizetype end = begin;
        while (end < scan && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (lines > 0)
            shown.append(u'\n');
        if (end - begin <= LongestEditedLine) {
            shown.append(text.sliced(begin, end - begin));
        } else {
            shown.append(ShownFirstLine(text.sliced(begin), LongestEditedLine));
            cut = true;
            while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
                ++end;
        }
        if (end == text.size())
            break;
        begin = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    if (!cut)
        return {text.toString(), true};
    if (left)
        shown.append(QStringLiteral("\n…"));
    return {shown, false};
}
