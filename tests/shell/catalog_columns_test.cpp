/*
 * Checks the texts a catalog shows for its columns: captions with their language keys, file sizes,
 * dates and split paths. Expected strings are written out for two fixed locales, so the machine's
 * own locale does not matter. Dates also depend on the process-wide TZ variable, which the date
 * tests change through a scoped object that must outlive the calls it affects.
 */
#include "formats/catalog_columns.h"
#include "language/catalog_column_captions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace {

// Sets TZ for the lifetime of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *tz) : m_old(qgetenv("TZ"))
    {
        // The member initializer has already saved the old value by the time this overwrites it.
        qputenv("TZ", tz);
        // The C library keeps the zone it parsed earlier, so it has to be told to read TZ again.
        tzset();
    }
    ~ScopedTimeZone()
    {
        qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

} // namespace

TEST(CatalogColumns, CaptionsAndLanguageKeys)
{
    EXPECT_EQ(CatalogColumnCaption(ColArtist), "Artist");
    EXPECT_EQ(CatalogColumnCaption(ColOrigArtist), "Original");
    EXPECT_EQ(CatalogColumnCaption(ColEncodedBy), "Encoded");
    EXPECT_EQ(CatalogColumnCaption(ColFileSize), "File Size");
    EXPECT_EQ(CatalogColumnCaption(ColFileDate), "");
    EXPECT_EQ(CatalogColumnLanguageKey(ColUserField), 26);
    EXPECT_EQ(CatalogColumnLanguageKey(ColRating), 28);
    EXPECT_EQ(CatalogColumnLanguageKey(ColBitrate), 16);
    EXPECT_EQ(CatalogColumnLanguageKey(ColFileSize), 21);
}

TEST(CatalogColumns, FileSizeInTwoLocales)
{
    struct Case {
        float mb;
        QLocale locale;
        const char *text;
    } cases[] = {
        {0.0f, English, "0.00 MB"},      {0.0f, German, "0,00 MB"},        {3.456f, English, "3.46 MB"},
        {3.456f, German, "3,46 MB"},     {1234.5f, English, "1234.50 MB"}, // no group separator
        {1234.5f, German, "1234,50 MB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileSizeText(c.mb, c.locale), QString::fromLatin1(c.text)) << c.mb;
}

TEST(CatalogColumns, LongTimeFormatHasNoZone)
{
    // In a Qt time format an unquoted t stands for the time zone.
    EXPECT_FALSE(LongTimeFormat(English).contains(QLatin1Char('t')));
    EXPECT_FALSE(LongTimeFormat(German).contains(QLatin1Char('t')));
    EXPECT_EQ(LongTimeFormat(German), "HH:mm:ss");
}

TEST(CatalogColumns, FileDateInTwoTimeZones)
{
    // 2024-03-05 14:07:09 UTC: the seconds are floored to an even number.
    const QDateTime utc(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc());
    {
        ScopedTimeZone tz("UTC");
        EXPECT_EQ(FileDateText(utc, English), "3/5/24 2:07:08 PM");
        EXPECT_EQ(FileDateText(utc, German), "05.03.24 14:07:08");
    }
    {
        ScopedTimeZone tz("Asia/Tokyo"); // UTC+9, no daylight saving
        // 14:07:09 UTC plus 9 hours is 23:07:09, still March 5, and the odd second 9 drops to 8.
        EXPECT_EQ(FileDateText(utc, English), "3/5/24 11:07:08 PM");
        EXPECT_EQ(FileDateText(utc, German), "05.03.24 23:07:08");
    }
}

TEST(CatalogColumns, FileDateAtMidnightIsTheDateAlone)
{
    ScopedTimeZone tz("UTC");
    // Second 1 drops to 0, which leaves a time of exactly midnight, and that time is omitted from
    // the text.
    const QDateTime midnight(QDate(2023, 12, 31), QTime(0, 0, 1), QTimeZone::utc()); // floored to 0:00:00
    EXPECT_EQ(FileDateText(midnight, English), "12/31/23");
    // An invalid date gives an empty text.
    EXPECT_EQ(FileDateText(QDateTime(), English), "");
}

TEST(CatalogColumns, SplitPathAtLastSlash)
{
    // The colon does not split the path, and the folder keeps its trailing slash, so folder plus
    // name gives the path back.
    SplitPath p = SplitCatalogPath(QStringLiteral("/music/a:b/Song.mp3"));
    EXPECT_EQ(p.folder, "/music/a:b/");
    EXPECT_EQ(p.name, "Song.mp3");
    p = SplitCatalogPath(QStringLiteral("Song.mp3"));
    EXPECT_EQ(p.folder, "");
    EXPECT_EQ(p.name, "Song.mp3");
}

TEST(CatalogColumns, FileDateOfAFileMatchesItsLastWriteTime)
{
    // The file path reads the time from the file system itself; it must give the same text as
    // the last-write time does, in every zone and locale, including the cached texts.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mp3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QDateTime written(QDate(2024, 7, 1), QTime(21, 30, 7), QTimeZone::utc());
    // Qt sets a file time only on an open file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    f.close();

    // The same path is asked for in every zone and locale, so a cached text reused for the wrong
    // one would fail here.
    for (const char *zone : {"UTC", "Asia/Tokyo", "America/New_York"}) {
        ScopedTimeZone tz(zone);
        for (const QLocale &locale : {English, German}) {
            EXPECT_EQ(FileDateTextOf(path, locale), FileDateText(written, locale)) << zone;
        }
    }
    {
        ScopedTimeZone tz("America/New_York"); // UTC-4 in July
        // 21:30:07 UTC less 4 hours is 17:30:07, floored to 5:30:06 PM.
        EXPECT_EQ(FileDateTextOf(path, English), "7/1/24 5:30:06 PM");
    }
    EXPECT_EQ(FileDateTextOf(dir.filePath(QStringLiteral("missing.mp3")), English), "");
}
