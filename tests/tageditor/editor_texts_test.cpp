/*
 * Checks the text helpers of the tag editor: writing lyrics into grid rows, building the lyrics
 * label, and saving and loading text files. Line breaks are the common thread: cells and written
 * files hold CR LF, while text read back from a file has plain line feeds. The lyrics test works
 * on in-memory grids, and the file test on a temporary folder.
 */
#include "tageditor/editor_texts.h"

#include "editor_test_grids.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(EditorTexts, LyricsGoToTheKindsThatTakeThem)
{
    EditorGrids g(EditorRows {{"a.mp3", "ID3v2"},
                              {"b.mp3", "ID3v1"},
                              {"c.ogg", "OGG"},
                              {"d.mp3", "No Tags"},
                              {"e.mp3", "Not Found"},
                              {"f.flac", "FLAC"},
                              {"g.mp3", "ID3v1, ID3v2"}});
    // Rows 1, 3, 6 and 7 take lyrics, which makes four. A combined kind counts as soon as it
    // includes ID3v2.
    EXPECT_EQ(WriteLyricsToRows(g.main, 1, 7, QStringLiteral("la\nla")), 4);
    const QString crlf = QStringLiteral("la\r\nla");
    EXPECT_EQ(g.main.cell(EditCol::Lyrics, 1), crlf);
    // The filler text of column 12, row 2, which shows that the cell was never written.
    EXPECT_EQ(g.main.cell(EditCol::Lyrics, 2), QStringLiteral("m-12-2"));
    EXPECT_EQ(g.main.cell(EditCol::Lyrics, 3), crlf);
    EXPECT_EQ(g.main.cell(EditCol::Lyrics, 4), QStringLiteral("m-12-4"));
    EXPECT_EQ(g.main.cell(EditCol::Lyrics, 5), QStringLiteral("m-12-5"));
    EXPECT_EQ(g.main.cell(EditCol::Lyrics, 6), crlf);
    EXPECT_EQ(g.main.cell(EditCol::Lyrics, 7), crlf);
    // The count is of cells changed, not of rows that accept lyrics. The cells already hold this
    // text in its CR LF form, so nothing changes.
    EXPECT_EQ(WriteLyricsToRows(g.main, 1, 7, QStringLiteral("la\nla")), 0);
    EXPECT_EQ(WriteLyricsToRows(g.main, 1, 1, QString()), 1);
    EXPECT_TRUE(g.main.cell(EditCol::Lyrics, 1).isEmpty());
}

TEST(EditorTexts, LyricsLabel)
{
    EXPECT_EQ(LyricsLabelText(QStringLiteral("Lyrics"), QString()), QStringLiteral("Lyrics"));
    EXPECT_EQ(LyricsLabelText(QStringLiteral("Lyrics"), QStringLiteral("abc")), QStringLiteral("Lyrics [3]"));
    // A line break counts two.
    EXPECT_EQ(LyricsLabelText(QStringLiteral("Lyrics"), QStringLiteral("ab\ncd\n")), QStringLiteral("Lyrics [8]"));
    // A break that is already CR LF still counts two, not three: 2 + 2 + 2 = 6.
    EXPECT_EQ(LyricsLabelText(QStringLiteral("Lyrics"), QStringLiteral("ab\r\ncd")), QStringLiteral("Lyrics [6]"));
}

TEST(EditorTexts, TextFilesWrittenAndReadBack)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("First \u0416 line\nSecond line");
    for (const char *name : {"a.txt", "a.rtf", "noext"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QString error;
        ASSERT_TRUE(WriteEditorTextFile(path, text, &error)) << qPrintable(error);
        // The extension makes no difference to writing: even a.rtf gets plain UTF-8 without a byte
        // order mark, and the last line gains a line end.
        EXPECT_EQ(testsupport::readAll(path), QByteArray("First \xD0\x96 line\r\nSecond line\r\n"));
        QString back;
        ASSERT_TRUE(ReadEditorTextFile(path, &back, &error));
        EXPECT_EQ(back, text + QLatin1Char('\n'));
    }
    // The UTF-16 sample passes its length, 10, because the constructor would otherwise stop at the
    // first zero byte.
    const struct {
        QByteArray bytes;
        const char *text;
    } reads[] = {
        {QByteArray("caf\xE9\r\nna\xEFve"), "caf\xC3\xA9\nna\xC3\xAFve"}, // Windows-1252
        {QByteArray("\xEF\xBB\xBFutf\xC3\xA9"), "utf\xC3\xA9"},           // UTF-8 with BOM
        {QByteArray("\xFF\xFEh\0i\0\r\0\n\0", 10), "hi\n"},               // UTF-16LE
        {QByteArray("{\\rtf1\\ansi {\\fonttbl\\f0 Arial;}Line 1\\par Line 2}"), "Line 1\nLine 2"},
        {QByteArray("{\\rtf1 caf\xE9 \\lquote x\\rquote\\sect end\\par}"),
         "caf\xC3\xA9 \xE2\x80\x98x\xE2\x80\x99\nend"}, // 8-bit RTF
        {QByteArray("old\rmac"), "old\nmac"},
    };
    for (const auto &r : reads) {
        const QString path = dir.filePath(QStringLiteral("read.txt"));
        ASSERT_TRUE(testsupport::writeAll(path, r.bytes));
        QString back;
        ASSERT_TRUE(ReadEditorTextFile(path, &back, nullptr));
        EXPECT_EQ(back, QString::fromUtf8(r.text));
    }
    QString error;
    // The destination is null, so the failure has to be reported without storing any text.
    EXPECT_FALSE(ReadEditorTextFile(dir.filePath(QStringLiteral("missing.txt")), nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteEditorTextFile(dir.filePath(QStringLiteral("no/such/folder/x.txt")), text, &error));
}
