#include "formats/spreadsheet_dates.h"

#include "formats/catalog_columns.h"

#include <QDate>
#include <QTime>
#include <QVarLengthArray>

#include <cmath>

namespace {

// The day that carries a time without a date.
const QDate ZeroDay(1899, 12, 30);

} // namespace

SpreadsheetFormatKind SpreadsheetFormatKindOf(int formatId, QStringView formatCode)
{
    if ((formatId >= 18 && formatId <= 21) || (formatId >= 45 && formatId <= 47))
        return SpreadsheetFormatKind::Time;
    if ((formatId >= 14 && formatId <= 17) || formatId == 22 || (formatId >= 27 && formatId <= 36)
        || (formatId >= 50 && formatId <= 58))
        return SpreadsheetFormatKind::Date;
    // The date and time parts of the code in their order: a letter (d, y, h, s, m; n for an elapsed
    // minute, a for AM/PM) and how many times it stands.
    struct Part {
        char16_t letter;
        qsizetype run;
    };
    QVarLengthArray<Part, 16> parts;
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
        if (ch == u'[') {
            // Colours and conditions are skipped; elapsed hours, minutes and seconds ([h], [mm]) are times.
            const qsizetype end = formatCode.indexOf(u']', i);
            const QStringView inside = formatCode.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (!inside.isEmpty()) {
                const char16_t first = inside[0].toLower().unicode();
                if ((first == u'h' || first == u'm' || first == u's')
                    && inside.count(inside[0]) + inside.count(inside[0].toUpper()) == inside.size())
                    parts.append({first == u'm' ? u'n' : first, inside.size()});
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
            break;
        }
        default:
            time = true;
            break;
        }
    }
    return date ? SpreadsheetFormatKind::Date : time ? SpreadsheetFormatKind::Time : SpreadsheetFormatKind::Number;
}

QString SpreadsheetDateText(double serial, bool date1904, const QLocale &locale)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466.0)
        return QString();
    double days = std::floor(serial);
    qint64 seconds = std::llround((serial - days) * 86400.0);
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    QDate date;
    if (days < 1) {
        date = ZeroDay; // a time alone, in both date systems
    } else if (date1904) {
        date = QDate(1904, 1, 1).addDays(qint64(days));
    } else {
        // Before 1 March 1900 the spreadsheet counts a 29 February 1900 that never was.
        date = ZeroDay.addDays(qint64(days < 60 ? days + 1 : days));
    }
    if (!date.isValid() || date.year() > 9999)
        return QString();
    return FormatFileDate(date, time, locale);
}

QString SpreadsheetStyledNumberText(double serial, SpreadsheetFormatKind kind, bool date1904, const QLocale &locale)
{
    switch (kind) {
    case SpreadsheetFormatKind::Number:
        break;
    case SpreadsheetFormatKind::Date:
        return SpreadsheetDateText(serial, date1904, locale);
    case SpreadsheetFormatKind::Time: {
        if (!std::isfinite(serial) || serial < 0)
            break;
        const qint64 seconds = std::llround((serial - std::floor(serial)) * 86400.0) % 86400;
        return FormatFileDate(ZeroDay, QTime(0, 0).addSecs(int(seconds)), locale);
    }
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
