#include "formats/catalog_columns.h"
#include "formats/exact_file_date.h"
#include "platform/file_extension.h"
#include "platform/fileops.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>
#include <time.h>

QString FileSizeText(float sizeMB, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(double(sizeMB), 'f', 2) + QStringLiteral(" MB");
}

QString LongTimeFormat(const QLocale &locale)
{
    // Drop the time-zone letters (t, tt, ttt, tttt) outside quoted text, then the blanks they leave.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    out.reserve(format.size());
    bool quoted = false;
    for (const QChar ch : format) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && ch == QLatin1Char('t'))
            continue;
        out += ch;
    }
    return out.simplified();
}

// Formats a local date and time as column 23 shows it. Scans call this for every file, so the
// locale's formats are worked out once and the texts of dates and times already seen are reused
// (one cache per thread: the refresh makes time texts on worker threads).
QString FormatFileDate(const QDate &date, const QTime &time, const QLocale &locale)
{
    struct Cache {
        QLocale locale {QLocale::C};
        QString dateFormat, timeFormat;
        QHash<qint64, QString> dates; // by Julian day
        QHash<int, QString> times;    // by seconds of the day
        bool ready = false;
    };
    thread_local Cache cache;
    if (!cache.ready || !(locale == cache.locale) || cache.dates.size() > 100000) {
        cache.locale = locale;
        cache.dateFormat = locale.dateFormat(QLocale::ShortFormat);
        cache.timeFormat = LongTimeFormat(locale);
        cache.dates.clear();
        cache.times.clear();
        cache.ready = true;
    }
    auto d = cache.dates.find(date.toJulianDay());
    if (d == cache.dates.end())
        d = cache.dates.insert(date.toJulianDay(), locale.toString(date, cache.dateFormat));
    const int secs = time.msecsSinceStartOfDay() / 1000;
    auto t = cache.times.find(secs);
    if (t == cache.times.end())
        t = cache.times.insert(secs, locale.toString(time, cache.timeFormat));
    if (date == QDate(1899, 12, 30))
        return *t;
    if (time == QTime(0, 0))
        return *d;
    return *d + QLatin1Char(' ') + *t;
}

QString FileDateText(const QDateTime &lastWrite, const QLocale &locale)
{
    if (!lastWrite.isValid())
        return QString();
    const QDateTime local = lastWrite.toLocalTime();
    const QTime time = local.time();
    return FormatFileDate(local.date(), QTime(time.hour(), time.minute(), time.second() & ~1), locale);
}

// The text of a last-write time through the C library's local time, which is what QDateTime uses
// for local time too; empty when it cannot be converted. The caller has read the time zone (tzset).
static QString fileDateOfEpochInZone(time_t mtime, bool evenSeconds, const QLocale &locale)
{
    struct tm tm;
    if (localtime_r(&mtime, &tm) && tm.tm_sec < 60) {
        const QDate date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        const QTime time(tm.tm_hour, tm.tm_min, evenSeconds ? tm.tm_sec & ~1 : tm.tm_sec);
        if (date.isValid() && time.isValid())
            return FormatFileDate(date, time, locale);
    }
    return QString();
}

// The same after reading the time zone again (TZ may have changed since the last text).
static QString fileDateOfEpoch(time_t mtime, bool evenSeconds, const QLocale &locale)
{
    tzset();
    return fileDateOfEpochInZone(mtime, evenSeconds, locale);
}

QString ExactFileDateText(qint64 secondsSinceEpoch, const QLocale &locale)
{
    return fileDateOfEpoch(time_t(secondsSinceEpoch), false, locale);
}

ExactFileDateTexts::ExactFileDateTexts(const QLocale &locale) : m_locale(locale)
{
    tzset();
}

QString ExactFileDateTexts::text(qint64 secondsSinceEpoch) const
{
    return fileDateOfEpochInZone(time_t(secondsSinceEpoch), false, m_locale);
}

QString ExactFileDateTexts::evenText(qint64 secondsSinceEpoch) const
{
    return fileDateOfEpochInZone(time_t(secondsSinceEpoch), true, m_locale);
}

bool ExactFileDateTexts::unchanged(const QString &stored, qint64 secondsSinceEpoch, const QString &exactText) const
{
    return stored == exactText || (!stored.isEmpty() && stored == evenText(secondsSinceEpoch));
}

QString FileDateTextOf(const QString &path, const QLocale &locale)
{
    if (fileops::tooLongForAFile(path))
        return QString();
    // The common case straight from the file system: one stat.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        const QString text = fileDateOfEpoch(st.st_mtime, true, locale);
        if (!text.isEmpty())
            return text;
    }
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    return FileDateText(info.lastModified(), locale);
}

SplitPath SplitCatalogPath(const QString &path)
{
    const SplitPathView parts = SplitCatalogPathView(path);
    return {parts.folder.toString(), parts.name.toString()};
}

SplitPathView SplitCatalogPathView(QStringView path)
{
    const qsizetype slash = LastSlash(path);
    return {path.first(slash + 1), path.sliced(slash + 1)};
}
