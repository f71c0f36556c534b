#include "formats/spreadsheet_dates.h"

#include "formats/catalog_columns.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace {

// The day that carries a time without a date.
const QDate ZeroDay(1899, 12, 30);

} // namespace

bool SpreadsheetFormatIsDate(int formatId, QStringView formatCode)
{
    if ((formatId >= 14 && formatId <= 22) || (formatId >= 27 && formatId <= 36) || (formatId >= 45 && formatId <= 47)
        || (formatId >= 50 && formatId <= 58))
        return true;
    bool quoted = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar ch = formatCode[i];
        if (ch == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i; // an escaped, padding or fill character
            continue;
        }
        if (ch == u'[') {
            // Colours and conditions are skipped; elapsed hours, minutes and seconds ([h], [mm]) are times.
            const qsizetype end = formatCode.indexOf(u']', i);
            const QStringView inside = formatCode.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (!inside.isEmpty()
                && (inside[0].toLower() == u'h' || inside[0].toLower() == u'm' || inside[0].toLower() == u's')
                && inside.count(inside[0]) == inside.size())
                return true;
            if (end < 0)
                break;
            i = end;
            continue;
        }
        switch (ch.toLower().unicode()) {
        case u'd':
        case u'm':
        case u'y':
        case u'h':
        case u's':
            return true;
        default:
            break;
        }
    }
    return false;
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
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(qint64(days));
    } else if (days < 1) {
        date = ZeroDay; // a time alone
    } else {
        // Before 1 March 1900 the spreadsheet counts a 29 February 1900 that never was.
        date = ZeroDay.addDays(qint64(days < 60 ? days + 1 : days));
    }
    if (!date.isValid() || date.year() > 9999)
        return QString();
    return FormatFileDate(date, time, locale);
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
