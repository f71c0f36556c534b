#include "shell/catalog_columns.h"

#include <QFileInfo>

namespace {

struct ColumnInfo {
    const char *caption;
    int languageKey;
};

// Keys 26 and 28 (User Field, Rating) came later than the columns after them.
constexpr ColumnInfo Columns[CatalogColumnCount] = {
    {"Artist", 1},       {"Title", 2},          {"Album", 3},       {"Year", 4},
    {"Track", 5},        {"Genre", 6},          {"Comment", 7},     {"Composer", 8},
    {"Orig. Artist", 9}, {"Copyright", 10},     {"URL", 11},        {"Encoded by", 12},
    {"Lyrics", 13},      {"Image", 14},         {"Image Comment", 15}, {"User Field", 26},
    {"Rating", 28},      {"Bitrate", 16},       {"Frequency", 17},  {"Duration", 18},
    {"File Name", 19},   {"File Path", 20},     {"File Size", 21},  {"", 0},
    {"", 0},
};

} // namespace

QString CatalogColumnCaption(int col)
{
    if (col < 0 || col >= CatalogColumnCount)
        return QString();
    return QString::fromLatin1(Columns[col].caption);
}

int CatalogColumnLanguageKey(int col)
{
    if (col < 0 || col >= CatalogColumnCount)
        return 0;
    return Columns[col].languageKey;
}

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

QString FileDateText(const QDateTime &lastWrite, const QLocale &locale)
{
    if (!lastWrite.isValid())
        return QString();
    QDateTime local = lastWrite.toLocalTime();
    QTime time = local.time();
    time = QTime(time.hour(), time.minute(), time.second() & ~1);
    const QDate date = local.date();
    // The formats are worked out once per locale: this runs for every row of a scan.
    static QLocale cachedLocale(QLocale::C);
    static QString dateFormat = cachedLocale.dateFormat(QLocale::ShortFormat);
    static QString timeFormat = LongTimeFormat(cachedLocale);
    if (!(locale == cachedLocale)) {
        cachedLocale = locale;
        dateFormat = locale.dateFormat(QLocale::ShortFormat);
        timeFormat = LongTimeFormat(locale);
    }
    const QString shortDate = locale.toString(date, dateFormat);
    const QString longTime = locale.toString(time, timeFormat);
    if (date == QDate(1899, 12, 30))
        return longTime;
    if (time == QTime(0, 0))
        return shortDate;
    return shortDate + QLatin1Char(' ') + longTime;
}

QString FileDateTextOf(const QString &path, const QLocale &locale)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    return FileDateText(info.lastModified(), locale);
}

SplitPath SplitCatalogPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return {path.left(slash + 1), path.mid(slash + 1)};
}
