#include "player/jump_time.h"

#include <algorithm>
#include <limits>

namespace {

// Reads an optionally signed decimal number at i (blanks before it skipped); false when no digit.
bool readNumber(const QString &text, qsizetype &i, qint64 &value)
{
    qsizetype j = i;
    while (j < text.size()
           && (text[j] == u' ' || text[j] == u'\t' || text[j] == u'\n' || text[j] == u'\r' || text[j] == u'\v'
               || text[j] == u'\f'))
        ++j;
    bool negative = false;
    if (j < text.size() && (text[j] == u'-' || text[j] == u'+')) {
        negative = text[j] == u'-';
        ++j;
    }
    const qsizetype digits = j;
    qint64 v = 0;
    constexpr qint64 cap = qint64(1) << 40; // far beyond any time; no overflow
    while (j < text.size() && text[j] >= u'0' && text[j] <= u'9') {
        v = std::min(cap, v * 10 + (text[j].unicode() - u'0'));
        ++j;
    }
    if (j == digits)
        return false;
    value = negative ? -v : v;
    i = j;
    return true;
}

} // namespace

TypedTime ReadTypedTime(const QString &text)
{
    TypedTime t;
    qsizetype i = 0;
    if (!readNumber(text, i, t.first))
        return t;
    if (i >= text.size() || text[i] != u':')
        return t;
    ++i;
    if (!readNumber(text, i, t.second))
        return t;
    if (i < text.size() && text[i] == u':') {
        ++i;
        t.hasThird = readNumber(text, i, t.third);
    }
    return t;
}

int JumpTargetSeconds(const QString &text, bool hoursFormat, int length)
{
    const TypedTime t = ReadTypedTime(text);
    const bool fromStart = !text.isEmpty() && text[0] != u'-';
    qint64 seconds = 0;
    if (hoursFormat && t.hasThird)
        seconds = fromStart ? t.first * 3600 + t.second * 60 + t.third
                            : length + t.first * 3600 - t.second * 60 - t.third;
    else
        seconds = fromStart ? t.first * 60 + t.second : length + t.first * 60 - t.second;
    constexpr qint64 limit = std::numeric_limits<int>::max() / 1000;
    return int(std::clamp(seconds, -limit, limit));
}
