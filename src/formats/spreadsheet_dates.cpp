#include "formats/spreadsheet_dates.h"

#include "formats/catalog_columns.h"

#include <QDate>
#include <QTime>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

// The day that carries a time without a date.
const QDate ZeroDay(1899, 12, 30);

// Whether a format code is a boolean's: three sections, each a quoted text alone, the first two alike
// and the third another ("TRUE";"TRUE";"FALSE").
bool booleanCode(QStringView code)
{
    QStringView texts[3];
    int sections = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] != u'"' || sections == 3)
            return false;
        const qsizetype end = code.indexOf(u'"', i + 1);
        if (end < 0)
            return false;
        texts[sections++] = code.sliced(i + 1, end - i - 1);
        i = end + 1;
        if (i < code.size() && code[i] != u';')
            return false;
    }
    return sections == 3 && texts[0] == texts[1] && texts[0] != texts[2];
}

// The digits LibreOffice keeps of a time's seconds before it cuts them: nine below one day, fewer
// as the days take more of a double's digits (five for the dates of our time).
int secondDecimals(double serial)
{
    const double days = std::fabs(serial);
    if (days < 1)
        return 9;
    return std::clamp(10 - int(std::ceil(std::log10(days))), 2, 9);
}

// The whole seconds of the day a number's fraction holds, rounded to decimals digits first and then
// cut, as LibreOffice shows a time (86400 when it rounds up to the end of the day).
int clockSeconds(double serial, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double seconds = (serial - std::floor(serial)) * 86400.0;
    return int(std::floor(std::round(seconds * scale) / scale));
}

QString twoDigits(qint64 n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// A duration as its format writes it: the elapsed unit counted whole, the smaller parts after it,
// each rounded as LibreOffice rounds them (to the smallest part shown, half up).
QString durationText(double serial, const SpreadsheetNumberFormat &f, const QLocale &locale)
{
    const int decimals = f.last == 's' ? std::min<int>(f.decimals, 9) : 0;
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const double units = std::round(std::fabs(serial) * 86400.0 * double(scale));
    if (!(units < 9e15))
        return QString();
    const qint64 all = qint64(units), seconds = all / scale;
    qint64 first = seconds;
    if (f.elapsed == 'h')
        first = seconds / 3600;
    else if (f.elapsed == 'm')
        first = seconds / 60;
    QString text = QString::number(first).rightJustified(f.width, QLatin1Char('0'));
    if (serial < 0 && all > 0)
        text.prepend(QLatin1Char('-'));
    if (f.elapsed == 'h' && f.last != 'h')
        text += QLatin1Char(':') + twoDigits(seconds / 60 % 60);
    if (f.elapsed != 's' && f.last == 's')
        text += QLatin1Char(':') + twoDigits(seconds % 60);
    if (decimals > 0)
        text += locale.decimalPoint() + QString::number(all % scale).rightJustified(decimals, QLatin1Char('0'));
    return text;
}

} // namespace

SpreadsheetNumberFormat SpreadsheetNumberFormatOf(int formatId, QStringView formatCode)
{
    using Kind = SpreadsheetFormatKind;
    if ((formatId >= 18 && formatId <= 21) || formatId == 45 || formatId == 47)
        return SpreadsheetNumberFormat(Kind::Time);
    if (formatId == 46) // [h]:mm:ss
        return SpreadsheetNumberFormat(Kind::Duration);
    if ((formatId >= 14 && formatId <= 17) || formatId == 22 || (formatId >= 27 && formatId <= 36)
        || (formatId >= 50 && formatId <= 58))
        return SpreadsheetNumberFormat(Kind::Date);
    if (booleanCode(formatCode))
        return SpreadsheetNumberFormat(Kind::Boolean);
    // The date and time parts of the code in their order: a letter (d, y, h, s, m; n for an elapsed
    // minute, a for AM/PM), how many times it stands, and whether it counts elapsed time ([h]).
    struct Part {
        char16_t letter;
        qsizetype run;
        bool elapsed = false;
    };
    QVarLengthArray<Part, 16> parts;
    int decimals = 0; // of a second
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar ch = formatCode[i];
        if (ch == u'"') {
            const qsizetype end = formatCode.indexOf(u'"', i + 1);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i; // an escaped, padding or fill character
            continue;
        }
        if (ch == u'.' && !parts.isEmpty() && parts.back().letter == u's') {
            while (i + 1 < formatCode.size() && formatCode[i + 1] == u'0') {
                ++decimals;
                ++i;
            }
            continue;
        }
        if (ch == u'[') {
            // Colours and conditions are skipped; elapsed hours, minutes and seconds ([h], [mm]) are times.
            const qsizetype end = formatCode.indexOf(u']', i);
            const QStringView inside = formatCode.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (!inside.isEmpty()) {
                const char16_t first = inside[0].toLower().unicode();
                if ((first == u'h' || first == u'm' || first == u's')
                    && inside.count(inside[0]) + inside.count(inside[0].toUpper()) == inside.size())
                    parts.append({first == u'm' ? u'n' : first, inside.size(), true});
            }
            if (end < 0)
                break;
            i = end;
            continue;
        }
        const char16_t letter = ch.toLower().unicode();
        if (letter == u'a') {
            for (const QLatin1StringView marker : {QLatin1StringView("am/pm"), QLatin1StringView("a/p")})
                if (formatCode.mid(i).startsWith(marker, Qt::CaseInsensitive)) {
                    parts.append({u'a', 1});
                    i += marker.size() - 1;
                    break;
                }
            continue;
        }
        if (letter != u'd' && letter != u'y' && letter != u'h' && letter != u's' && letter != u'm')
            continue;
        qsizetype run = 1;
        while (i + 1 < formatCode.size() && formatCode[i + 1].toLower() == letter) {
            ++run;
            ++i;
        }
        parts.append({letter, run});
    }
    bool date = false, time = false;
    const Part *elapsed = nullptr;
    char last = 'h'; // the smallest unit of time shown
    const auto shows = [&last](char unit) {
        if (unit == 's' || (unit == 'm' && last == 'h'))
            last = unit;
    };
    for (qsizetype p = 0; p < parts.size(); ++p) {
        switch (parts[p].letter) {
        case u'd':
        case u'y':
            date = true;
            break;
        case u'm': {
            // A minute right after an hour or before a second, else a month.
            const auto at = [&](qsizetype q) { return q >= 0 && q < parts.size() ? parts[q].letter : u'\0'; };
            const bool minute = parts[p].run <= 2 && (at(p - 1) == u'h' || at(p + 1) == u's');
            (minute ? time : date) = true;
            if (minute)
                shows('m');
            break;
        }
        case u'n':
            shows('m');
            time = true;
            break;
        case u's':
            shows('s');
            time = true;
            break;
        default:
            time = true;
            break;
        }
        if (parts[p].elapsed && !elapsed)
            elapsed = &parts[p];
    }
    if (date)
        return SpreadsheetNumberFormat(Kind::Date);
    if (elapsed) {
        SpreadsheetNumberFormat duration(Kind::Duration);
        duration.elapsed = elapsed->letter == u'n' ? 'm' : char(elapsed->letter);
        duration.width = quint8(std::min<qsizetype>(elapsed->run, 9));
        duration.last = last == 'h' || (last == 'm' && duration.elapsed == 's') ? duration.elapsed : last;
        duration.decimals = quint8(std::min(decimals, 9));
        return duration;
    }
    return SpreadsheetNumberFormat(time ? Kind::Time : Kind::Number);
}

QString SpreadsheetDateText(double serial, bool date1904, const QLocale &locale)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466.0)
        return QString();
    double days = std::floor(serial);
    int seconds = 0;
    // Within half a second of midnight the date is the next day's; otherwise the seconds are cut.
    if (std::llround((serial - days) * 86400.0) >= 86400)
        days += 1;
    else
        seconds = clockSeconds(serial, std::min(secondDecimals(serial), 5));
    const QTime time = QTime(0, 0).addSecs(seconds);
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(qint64(days));
    } else if (days < 1) {
        date = ZeroDay; // a time alone: day 0 of the 1900 system is no day
    } else {
        // Before 1 March 1900 the spreadsheet counts a 29 February 1900 that never was.
        date = ZeroDay.addDays(qint64(days < 60 ? days + 1 : days));
    }
    if (!date.isValid() || date.year() > 9999)
        return QString();
    return FormatFileDate(date, time, locale);
}

QString SpreadsheetStyledNumberText(double serial, const SpreadsheetNumberFormat &format, bool date1904,
                                    const QLocale &locale)
{
    switch (format.kind) {
    case SpreadsheetFormatKind::Number:
    case SpreadsheetFormatKind::Boolean:
        break;
    case SpreadsheetFormatKind::Date:
        return SpreadsheetDateText(serial, date1904, locale);
    case SpreadsheetFormatKind::Time:
        if (!std::isfinite(serial) || serial < 0)
            break;
        return FormatFileDate(ZeroDay, QTime(0, 0).addSecs(clockSeconds(serial, secondDecimals(serial)) % 86400),
                              locale);
    case SpreadsheetFormatKind::Duration:
        if (!std::isfinite(serial))
            break;
        return durationText(serial, format, locale);
    }
    return QString();
}

QString IsoDateTimeText(const QString &text, const QLocale &locale)
{
    // Date and time are taken apart, as written: no time zone applies.
    const QString iso = text.trimmed().replace(QLatin1Char(' '), QLatin1Char('T'));
    const qsizetype t = iso.indexOf(QLatin1Char('T'));
    const QDate date = QDate::fromString(t < 0 ? iso : iso.left(t), Qt::ISODate);
    const QTime time = QTime::fromString(t < 0 ? iso : iso.mid(t + 1), Qt::ISODate);
    if (t > 0 && date.isValid() && time.isValid())
        return FormatFileDate(date, time, locale);
    if (t < 0 && date.isValid())
        return FormatFileDate(date, QTime(0, 0), locale);
    if (t < 0 && time.isValid())
        return FormatFileDate(ZeroDay, time, locale);
    return text;
}
