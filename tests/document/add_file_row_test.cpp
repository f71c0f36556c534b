/*
 * Checks how AddFileRow turns a file into a catalog row: which row it picks, how it moves the
 * caller's two positions, and the exact text of the cells. In append mode counter, one past the
 * last row used, moves on; in insert mode the row at insertRow is written and insertRow moves on
 * instead. The AddFileRowTest cases install a fake tag reader so the expected text is known, while
 * the AddFileRowFixtures cases read real audio files under chosen locales and time zones. Reader,
 * locale and time zone are process-wide, so tests that change them must set them back.
 */
#include "document/add_file_row.h"

#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "support/test_support.h"
#include "tags/tag_records.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <ctime>

namespace {

// A tag reader that fills the records from the file name, so every column is known.
void fakeReader(const QString &path)
{
    const QString n = QFileInfo(path).completeBaseName();
    // Both global records are reset first, so a field not set here cannot carry over from the file
    // read before.
    CurrentTags = StructTags();
    CurrentTags.Artist = n + QStringLiteral(" artist");
    CurrentTags.Title = n + QStringLiteral(" title");
    CurrentTags.Album = QStringLiteral("Album");
    CurrentTags.Year = QStringLiteral("1999");
    CurrentTags.Track = QStringLiteral("3");
    CurrentTags.Genre = QStringLiteral("Rock");
    CurrentTags.Comment = QStringLiteral("Comment");
    CurrentTags.Composer = QStringLiteral("Composer");
    CurrentTags.OrigArtist = QStringLiteral("Orig");
    CurrentTags.Copyright = QStringLiteral("(c)");
    CurrentTags.URL = QStringLiteral("http://x");
    CurrentTags.EncodedBy = QStringLiteral("enc");
    // The line breaks here and the leading one in Rating show that such text reaches the grid
    // unchanged.
    CurrentTags.Lyrics = QStringLiteral("line 1\r\nline 2");
    CurrentTags.Pictures = QStringLiteral("Cover (front)");
    CurrentTags.PictureComments = QStringLiteral("front");
    CurrentTags.Rating = QStringLiteral("\r\n4");
    CurrentHeaderInfo = StructHeaderInfo();
    CurrentHeaderInfo.Bitrate = QStringLiteral("192");
    CurrentHeaderInfo.SampleRate = QStringLiteral("44100");
    CurrentHeaderInfo.Duration = QStringLiteral("4:07");
    CurrentHeaderInfo.SizeMB = 0.0f;
}

class AddFileRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCatalogTagReader(fakeReader);
        CatalogDocument::InitCatalogGrid(sg);
    }
    // An empty function takes the fake out again; left in place, it would give the tests on real
    // files its made-up tags.
    void TearDown() override { SetCatalogTagReader({}); }

    QString makeFile(const QString &name)
    {
        const QString path = QDir(dir.path()).filePath(name);
        testsupport::writeAll(path, "x");
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        // The time is set after the content is written, since writing would replace it. The odd
        // second matters: the row expected below shows 2:07:08 PM, one second less than the 9 set
        // here.
        f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc()),
                      QFileDevice::FileModificationTime);
        return path;
    }

    QTemporaryDir dir;
    StringGrid sg;
};

} // namespace

TEST_F(AddFileRowTest, WritesEveryColumnExactly)
{
    const QString path = makeFile(QStringLiteral("song.mp3"));
    // A row of the catalog whose User Field holds text: rewritten in place, the User Field kept.
    sg.setCell(ColUserField, 1, QStringLiteral("kept"));
    // Row 1 is the target in insert mode, so insertRow goes from 1 to 2 and counter stays at 2.
    int counter = 2, insertRow = 1;
    AddFileRow(sg, path, true, counter, insertRow);
    EXPECT_EQ(insertRow, 2);
    // The entries stand in column order. The date is 14:07 UTC written unshifted and in the US
    // form, so the test counts on a process running in UTC with a US English locale.
    const QStringList expected = {
        "song artist",
        "song title",
        "Album",
        "1999",
        "3",
        "Rock",
        "Comment",
        "Composer",
        "Orig",
        "(c)",
        "http://x",
        "enc",
        "line 1\r\nline 2",
        "Cover (front)",
        "front",
        "kept",
        "\r\n4",
        "192",
        "44100",
        "4:07",
        "song.mp3",
        dir.path() + "/",
        "0.00 MB",
        "3/5/24 2:07:08 PM",
        "",
    };
    EXPECT_EQ(sg.rowCells(1, CatalogColumnCount), expected);
    EXPECT_EQ(counter, 2);
}

TEST_F(AddFileRowTest, AppendIntoEmptyCatalogReusesTheBlankRow)
{
    int counter = sg.rowCount(), insertRow = 0;
    AddFileRow(sg, makeFile(QStringLiteral("a.mp3")), false, counter, insertRow);
    // The new grid's only data row is blank and takes the first file, so counter stays at 2; the
    // second file needs a new row and moves it to 3.
    EXPECT_EQ(counter, 2);
    AddFileRow(sg, makeFile(QStringLiteral("b.mp3")), false, counter, insertRow);
    EXPECT_EQ(counter, 3);
    sg.setRowCount(counter);
    EXPECT_EQ(sg.cell(ColFileName, 1), "a.mp3");
    EXPECT_EQ(sg.cell(ColFileName, 2), "b.mp3");
    EXPECT_EQ(insertRow, 0);
}

TEST_F(AddFileRowTest, InsertModeAdvancesTheInsertRow)
{
    sg.setRowCount(10);
    for (int r = 1; r < 10; ++r)
        sg.setCell(ColFilePath, r, QStringLiteral("/x/"));
    // Insert mode writes over the rows from 5 on and shifts nothing down: three files fill rows 5,
    // 6 and 7, insertRow ends at 8, and the grid keeps its 10 rows. A caller that wants to keep
    // the old rows must make room first.
    int counter = 10, insertRow = 5;
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"})
        AddFileRow(sg, makeFile(QString::fromLatin1(name)), true, counter, insertRow);
    EXPECT_EQ(insertRow, 8);
    EXPECT_EQ(counter, 10);
    EXPECT_EQ(sg.cell(ColFileName, 5), "a.mp3");
    EXPECT_EQ(sg.cell(ColFileName, 6), "b.mp3");
    EXPECT_EQ(sg.cell(ColFileName, 7), "c.mp3");
    EXPECT_EQ(sg.rowCount(), 10);
}

TEST_F(AddFileRowTest, MissingFileGetsEmptyDateAndNoOldText)
{
    // Row 1 holds an earlier row's date and edited mark; the missing file must not keep them.
    sg.setRowCount(3);
    sg.setCell(ColFilePath, 1, QStringLiteral("/old/"));
    sg.setCell(ColFileDate, 2, QStringLiteral("1/1/20 1:00:00 AM"));
    sg.setCell(ColEditedMark, 2, QStringLiteral("+"));
    // insertRow points at row 2, the row with the stale date and mark. The fake reader never opens
    // the file, so the row is still written, with its name, although the file does not exist.
    int counter = 3, insertRow = 2;
    AddFileRow(sg, dir.path() + QStringLiteral("/gone.mp3"), true, counter, insertRow);
    EXPECT_EQ(insertRow, 3);
    EXPECT_EQ(sg.cell(ColFileName, 2), "gone.mp3");
    EXPECT_EQ(sg.cell(ColFileDate, 2), "");
    EXPECT_EQ(sg.cell(ColEditedMark, 2), "");
}

TEST_F(AddFileRowTest, RowBeyondTheEndGrowsTheGrid)
{
    // A path is enough to make row 1 count as used. The file then goes to row 2, past the end of
    // the grid, where a blank row 1 would have been reused.
    sg.setCell(ColFilePath, 1, QStringLiteral("/x/"));
    int counter = 2, insertRow = 0;
    AddFileRow(sg, makeFile(QStringLiteral("a.mp3")), false, counter, insertRow);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(sg.rowCount(), 3);
    EXPECT_EQ(sg.cell(ColFileName, 2), "a.mp3");
    EXPECT_EQ(sg.cell(ColUserField, 2), "");
}

TEST(AddFileRowFixtures, RowsOfRealFilesInTwoLocales)
{
    struct Case {
        const char *file;
        // These are compared with columns 0 to 6 in order; the empty strings of plain.mp3 show
        // that a file without tags still gets a row.
        QStringList tags;
        const char *bitrate;
        const char *rate;
    } cases[] = {
        {"tagged.flac",
         {"Flac Artist", "Flac Title", "Flac Album", "2004", "2", "Blues", "Flac comment"},
         "19",
         "8000"},
        {"id3v1.mp3", {"V1 Artist", "V1 Title", "V1 Album", "1999", "7", "Rock", "V1 comment"}, "8", "8000"},
        {"plain.mp3", {"", "", "", "", "", "", ""}, "8", "8000"},
    };
    QTemporaryDir dir;
    // A default-constructed QLocale takes the current default, which is put back at the end.
    const QLocale saved;
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        // Must come before AddFileRow, which writes the size and date as text in the default
        // locale.
        QLocale::setDefault(locale);
        StringGrid sg;
        CatalogDocument::InitCatalogGrid(sg);
        int counter = sg.rowCount(), insertRow = 0;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.file);
            const QString path = testsupport::copyInto(
                testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QString::fromLatin1(c.file)), dir);
            ASSERT_FALSE(path.isEmpty());
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                // Midnight makes the date text leave out the time, so the cell holds only the day
                // in each locale's short form.
                f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0), QTimeZone::utc()),
                              QFileDevice::FileModificationTime);
            }
            AddFileRow(sg, path, false, counter, insertRow);
            // Append mode leaves counter one past the row just written.
            const int row = counter - 1;
            for (int col = 0; col < c.tags.size(); ++col)
                EXPECT_EQ(sg.cell(col, row), c.tags.at(col)) << col;
            EXPECT_EQ(sg.cell(ColBitrate, row), QString::fromLatin1(c.bitrate));
            EXPECT_EQ(sg.cell(ColFrequency, row), QString::fromLatin1(c.rate));
            // The read leaves its header record in the global, so the cell is compared with what
            // the reader found; the next check rules out that both are empty.
            EXPECT_EQ(sg.cell(ColDuration, row), CurrentHeaderInfo.Duration);
            EXPECT_FALSE(sg.cell(ColDuration, row).isEmpty());
            EXPECT_EQ(sg.cell(ColFileName, row), QString::fromLatin1(c.file));
            EXPECT_EQ(sg.cell(ColFilePath, row), dir.path() + QStringLiteral("/"));
            // The size in units of 1024 * 1024 bytes goes through float, the kind of value SizeMB
            // is given, so that rounding to two decimals agrees. QString::number always writes a
            // point, hence the swap to a comma for German.
            QString size = QString::number(double(float(QFileInfo(path).size() / 1048576.0)), 'f', 2) + " MB";
            if (locale.language() == QLocale::German)
                size.replace(QLatin1Char('.'), QLatin1Char(','));
            EXPECT_EQ(sg.cell(ColFileSize, row), size);
            EXPECT_EQ(sg.cell(ColFileDate, row), locale.language() == QLocale::German ? "05.03.24" : "3/5/24");
            EXPECT_EQ(sg.cell(ColEditedMark, row), "");
            EXPECT_EQ(sg.cell(ColUserField, row), "");
        }
        EXPECT_EQ(counter, 4);
    }
    QLocale::setDefault(saved);
}

TEST(AddFileRowFixtures, DateFollowsTheTimeZone)
{
    QTemporaryDir dir;
    const QString path = testsupport::copyInto(
        testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/plain.mp3")), dir);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // One fixed instant, midnight UTC, serves all the zones: it is 9:00 the same day in Tokyo,
        // nine hours ahead, and 19:00 the day before in New York, five hours behind in early
        // March.
        f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0), QTimeZone::utc()), QFileDevice::FileModificationTime);
    }
    const QByteArray oldTz = qgetenv("TZ");
    struct Case {
        const char *tz;
        const char *text;
    } cases[] = {
        {"UTC", "3/5/24"},
        {"Asia/Tokyo", "3/5/24 9:00:00 AM"},
        {"America/New_York", "3/4/24 7:00:00 PM"},
    };
    for (const Case &c : cases) {
        qputenv("TZ", c.tz);
        // The C library takes up the changed TZ variable here, before AddFileRow converts the
        // file's time.
        tzset();
        StringGrid sg;
        CatalogDocument::InitCatalogGrid(sg);
        // A new grid with counter at 2 has a blank row 1, which is reused, so each zone's text is
        // found in row 1.
        int counter = 2, insertRow = 0;
        AddFileRow(sg, path, false, counter, insertRow);
        EXPECT_EQ(sg.cell(ColFileDate, 1), QString::fromLatin1(c.text)) << c.tz;
    }
    qputenv("TZ", oldTz);
    tzset();
}
