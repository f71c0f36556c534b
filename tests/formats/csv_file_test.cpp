#include <gtest/gtest.h>

#include "formats/csv_file.h"
#include "formats/read_progress.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"
#include "support/import_item_limit.h"
#include "support/stepped_reading.h"
#include "support/test_support.h"

#include <QTemporaryDir>

using namespace CsvFile;
using testsupport::readAll;
using testsupport::writeAll;

namespace {

// A grid laid out like the catalog: 25 columns, the last two hidden.
void catalogLayout(StringGrid &grid, int rows)
{
    grid.setColCount(25);
    grid.hideColumn(23);
    grid.hideColumn(24);
    grid.setRowCount(rows);
}

const QString Vt(QChar(11));

} // namespace

TEST(CsvWrite, FieldEncodings)
{
    const struct {
        QString text;
        QString written;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QString(), QStringLiteral("\"\"")},
        {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("a,\"b\""), QStringLiteral("\"a,\"\"b\"\"\"")},
        {QStringLiteral("\r\n3"), QStringLiteral("\"") + Vt + QStringLiteral("3\"")},
        {QStringLiteral("l1\nl2"), QStringLiteral("\"l1") + Vt + QStringLiteral("l2\"")},
        {QStringLiteral("l1\rl2"), QStringLiteral("\"l1") + Vt + QStringLiteral("l2\"")},
        {QStringLiteral("one\r\n"), QStringLiteral("\"one") + Vt + QStringLiteral("\"")},
        {QStringLiteral("q\"x\r\ny"), QStringLiteral("\"q\"\"x\ny\"")},
        {QStringLiteral("=1+2"), QStringLiteral("=1+2")},
        {QStringLiteral(" lead"), QStringLiteral(" lead")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EncodeField(c.text, QLatin1Char(',')), c.written) << qPrintable(c.text);

    Options java;
    java.javaCsv = true;
    EXPECT_EQ(EncodeField(QString(), QLatin1Char(','), java), QStringLiteral("^"));
    EXPECT_EQ(EncodeField(QStringLiteral("a\r\nb\nc"), QLatin1Char(','), java), QStringLiteral("a~b~c"));
    Options always;
    always.alwaysQuotes = true;
    EXPECT_EQ(EncodeField(QStringLiteral("x"), QLatin1Char(','), always), QStringLiteral("\"x\""));
}

TEST(CsvWrite, RowsEndWithCrLfAndHiddenColumnsAreSkipped)
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(2);
    grid.setRowCells(0, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    grid.setRowCells(1, {QStringLiteral("1"), QString(), QStringLiteral("3")});
    EXPECT_EQ(GridToCsv(grid), QStringLiteral("A,B,C\r\n1,\"\",3\r\n"));
    grid.hideColumn(1);
    EXPECT_EQ(GridToCsv(grid), QStringLiteral("A,C\r\n1,3\r\n"));
    Options semi;
    semi.delimiter = QLatin1Char(';');
    EXPECT_EQ(GridToCsv(grid, semi), QStringLiteral("A;C\r\n1;3\r\n"));
}

TEST(CsvRoundTrip, AwkwardCellsComeBack)
{
    const QStringList cells = {
        QStringLiteral("comma, inside"),
        QStringLiteral("quote \" inside"),
        QStringLiteral("\r\n3"),
        QStringLiteral("LF\nonly"),
        QStringLiteral("three\r\nline\r\nlyrics"),
        QStringLiteral("final break\r\n"),
        QString(),
        QStringLiteral("quote \"and\"\r\nbreak\r\nthird"),
        QStringLiteral("=SUM(A1:A2)"),
        QStringLiteral("Ünïcødé ✓ 中文"),
        QStringLiteral("trailing space "),
    };
    StringGrid out;
    catalogLayout(out, 3);
    for (int i = 0; i < cells.size(); ++i) {
        out.setCell(i, 0, QStringLiteral("H%1").arg(i));
        out.setCell(i, 1, cells.at(i));
        out.setCell(i, 2, cells.at(cells.size() - 1 - i));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.csv"));
    ASSERT_TRUE(SaveToCSV(out, path));
    EXPECT_TRUE(readAll(path).startsWith("\xEF\xBB\xBF"));

    StringGrid in;
    catalogLayout(in, 1);
    ASSERT_TRUE(LoadFromCSV(in, path));
    ASSERT_EQ(in.rowCount(), 3);
    EXPECT_EQ(in.totalColCount(), 25);
    EXPECT_EQ(in.colCount(), 23);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 25; ++c) {
            QString expected = out.cell(c, r);
            expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            EXPECT_EQ(in.cell(c, r), expected) << c << "," << r;
        }
}

TEST(CsvRead, RecordsJoinOverAsManyLinesAsTheirQuotesNeed)
{
    const QStringList lines = {QStringLiteral("a,\"x"), QStringLiteral("y"), QStringLiteral("z\",b"),
                               QStringLiteral("c,d"), QStringLiteral("\"open")};
    EXPECT_EQ(JoinRecords(lines),
              (QStringList {QStringLiteral("a,\"x\r\ny\r\nz\",b"), QStringLiteral("c,d"), QStringLiteral("\"open")}));
    EXPECT_EQ(SplitLines(u"a\r\nb\rc\nd\r\n"), (QStringList {"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines(u"\r\n"), QStringList {QString()});
}

TEST(CsvRead, DelimiterDetection)
{
    const struct {
        const char *first;
        const char *second;
        char expected; // 0: none
    } cases[] = {
        {"a;b;c", "d;e;f", ';'},  // lone counts agree
        {"a,b;c", "d,e;f", ','},  // both agree: the earlier candidate
        {"a;;b;c", "d;e;f", ';'}, // a doubled one counts nothing in the first pass
        {"a|b|c|d", "e|f", '|'},  // plain counts differ too: the highest count
        {"x;y;z,w", "", ';'},     // one line: the highest count
        {"a\tb\tc", "d\te\tf", '\t'},
        {"a#b", "c#d", '#'},
        {"no candidate here", "nor here", 0},
        {"a,,b", "c,d,e", ','}, // lone: 1 and 2; plain: 2 and 2
        {"a-b", "c-d", '-'},
        // A run of three counts, and so does one that ends the line.
        {"a;;;b;", "c;d;", ';'},
        // No count agrees: the highest.
        {"a;;b;;", "c;;d,e", ';'},
    };
    for (const auto &c : cases) {
        const QChar d = DetectDelimiter(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        EXPECT_EQ(d.unicode(), char16_t(c.expected)) << c.first << " / " << c.second;
    }
}

TEST(CsvRead, FieldSplitting)
{
    const struct {
        const char *line;
        QStringList fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"  lead,  b,c  ", {"lead", "b", "c  "}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
        {"\"\",\"\"", {"", ""}},
        {"\"open,b,c", {"", "b", "c"}}, // an unclosed quote gives an empty field
        {"\"ab\"cd,e", {"ab", "e"}},    // text after the closing quote is dropped
        {"\"ab\"cd", {"ab\"cd"}},       // at the end of the line it stays
        {"a,b,", {"a", "b"}},
        {"single", {"single"}},
        {" ", {" "}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitFields(QString::fromLatin1(c.line), QLatin1Char(',')), c.fields) << c.line;
    EXPECT_EQ(SplitFields(QString(QStringLiteral("\"a") + Vt + QStringLiteral("b\",x")), QLatin1Char(',')),
              (QStringList {QStringLiteral("a\r\nb"), QStringLiteral("x")}));
    EXPECT_EQ(SplitFields(u"no delimiter, at all", QChar()), QStringList {QStringLiteral("no delimiter, at all")});
}

TEST(CsvRead, GridKeepsItsLayoutAndDropsExtraFields)
{
    StringGrid grid;
    catalogLayout(grid, 5);
    grid.hideColumn(5); // a column unticked in the column chooser
    QStringList fields;
    for (int i = 0; i < 30; ++i)
        fields << QStringLiteral("f%1").arg(i);
    ASSERT_TRUE(ReadCsvText(grid, fields.join(QLatin1Char(';')) + QStringLiteral("\r\n")));
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.colCount(), 22);
    EXPECT_EQ(grid.totalColCount(), 25);
    EXPECT_EQ(grid.cell(4, 0), "f4");
    EXPECT_EQ(grid.cell(6, 0), "f5"); // the shown columns first, in display order
    EXPECT_EQ(grid.cell(22, 0), "f21");
    EXPECT_EQ(grid.cell(5, 0), "f22"); // then the hidden ones, ascending
    EXPECT_EQ(grid.cell(23, 0), "f23");
    EXPECT_EQ(grid.cell(24, 0), "f24");
    EXPECT_EQ(grid.cell(25, 0), QString());
}

TEST(CsvRead, TheGridGetsWhatTheRecordsAndFieldsGive)
{
    // Records over CR LF, lone LF and lone CR breaks, short and long records, doubled quotes and the
    // character 11 in and out of quotes; row 0 already holds captions, column 5 is hidden so that the
    // fields do not come in column order.
    const QString text = QStringLiteral("a,,c\r\n"
                                        "\"multi\r\nline\r\nlyrics\",x,\"say \"\"hi\"\"\"\r\n"
                                        "\"lf\nonly\",\"cr\ronly\",y\r\n"
                                        "short\r\n")
                         + QStringLiteral("\"q") + Vt + QStringLiteral("\"\"t\",plain") + Vt
                         + QStringLiteral("tab, lead\r\n") + QStringLiteral("\"never closed,1,2\r\nlast,\"x\"\"\"");
    StringGrid grid;
    catalogLayout(grid, 1);
    grid.hideColumn(5);
    for (int c = 0; c < 25; ++c)
        grid.setCell(c, 0, QStringLiteral("H%1").arg(c));
    StringGrid expected;
    catalogLayout(expected, 1);
    expected.hideColumn(5);
    for (int c = 0; c < 25; ++c)
        expected.setCell(c, 0, QStringLiteral("H%1").arg(c));

    Options comma;
    comma.delimiter = QLatin1Char(',');
    ASSERT_TRUE(ReadCsvText(grid, text, -1, comma));
    const QStringList records = JoinRecords(SplitLines(text));
    ASSERT_EQ(records.size(), 7);
    const QVector<int> columns = ReadColumns(expected);
    expected.setRowCount(int(records.size()));
    for (int r = 0; r < records.size(); ++r) {
        const QStringList fields = SplitFields(records.at(r), QLatin1Char(','));
        for (int f = 0; f < fields.size() && f < columns.size(); ++f)
            expected.setCell(columns.at(f), r, fields.at(f));
    }
    ASSERT_EQ(grid.rowCount(), expected.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < 26; ++c)
            EXPECT_EQ(grid.cell(c, r), expected.cell(c, r)) << c << "," << r;
    EXPECT_EQ(grid.cell(1, 0), QString());            // an empty field clears the caption
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("H3")); // a column the record lacks keeps it
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("multi\r\nline\r\nlyrics"));
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral("lf\r\nonly"));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("cr\r\nonly"));
    EXPECT_EQ(grid.cell(0, 4), QStringLiteral("q\r\n\"t"));
    EXPECT_EQ(grid.cell(1, 4), QStringLiteral("plain\r\ntab"));
}

// The first line is the header row whatever it holds; a further line makes a row only when it holds
// text in a column of the grid: empty lines, empty fields and fields beyond the grid's columns make
// none.
TEST(CsvRead, LinesWithoutACellMakeNoRow)
{
    StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(5);
    ASSERT_TRUE(ReadCsvText(grid, u"h,h\r\n\r\nx,y\n\n,\r\"\",\"\"\r\n,,far\r\n, z\r\n\r\n"));
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(0, 1), "x");
    EXPECT_EQ(grid.cell(1, 1), "y");
    EXPECT_EQ(grid.cell(0, 2), QString());
    EXPECT_EQ(grid.cell(1, 2), "z");
    // A record joined over lines is one line here.
    ASSERT_TRUE(ReadCsvText(grid, u"h\r\n\"a\n\nb\"\r\n\n"));
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, 1), "a\r\n\r\nb");
}

// Every line that holds a cell makes a row, however short, up to the rows a catalog takes: a file
// of more fails with the count, the grid unchanged. 200,000 rows of "a" between empty lines (600 KB)
// are more than ten times the file's bytes would pay for at 384 bytes a row.
TEST(CsvRead, EveryRowHoldingACellIsTakenUpToTheRowsACatalogTakes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.csv"));
    constexpr int rows = 200000;
    ASSERT_TRUE(writeAll(path, "h\n" + QByteArray("a\n\n").repeated(rows)));
    StringGrid grid;
    grid.setColCount(1);
    // 0: the catalog's own limit.
    for (const qint64 limit : {qint64(0), qint64(rows), qint64(rows - 1)}) {
        SCOPED_TRACE(limit);
        const testsupport::ScopedImportItemLimit scope(limit);
        grid.setRowCount(1);
        grid.setCell(0, 0, QStringLiteral("kept"));
        const FileResult read = LoadFromCSV(grid, path);
        if (limit == rows - 1) {
            EXPECT_FALSE(read);
            EXPECT_EQ(read.error, ImportTooManyItemsMessage(rows));
            EXPECT_EQ(grid.rowCount(), 1);
            EXPECT_EQ(grid.cell(0, 0), "kept");
            continue;
        }
        ASSERT_TRUE(read) << read.error.toStdString();
        EXPECT_EQ(grid.rowCount(), rows + 1);
        EXPECT_EQ(grid.cell(0, rows), "a");
    }
}

// The rows of a long list are made a piece at a time (StringGrid::RowsPerPiece), the progress told
// between two pieces: its window answers while they are made, and a Cancel there stops the reading
// with the rows made so far.
TEST(CsvRead, ManyRowsAreMadeAPieceAtATimeWithTheProgressToldBetween)
{
    constexpr int piece = StringGrid::RowsPerPiece;
    constexpr int rows = 3 * piece + 100;
    const QString text = QStringLiteral("h\n") + QStringLiteral("a\n").repeated(rows);
    StringGrid grid;
    grid.setColCount(1);
    SetReadProgressTiming(0, 0);
    // The grid's row count at each step told while the rows are made (after the counting, before
    // the cells are read into them), and a stop at step stopAt of them.
    QList<int> made;
    int stopAt = -1;
    ReadProgressWatch watch;
    watch.step = [&](int) {
        if (const int count = grid.rowCount(); count > 1 && count < rows + 1)
            made << count;
        return made.size() != stopAt;
    };
    SetReadProgressWatch(watch);
    const auto read = [&] {
        made.clear();
        grid.setRowCount(1);
        ReadProgress progress(QStringLiteral("long.csv"));
        Reading reading;
        reading.progress = &progress;
        return ReadCsvText(grid, text, -1, {}, reading);
    };
    ASSERT_TRUE(read());
    EXPECT_EQ(made, (QList<int> {1 + piece, 1 + 2 * piece, 1 + 3 * piece}));
    ASSERT_EQ(grid.rowCount(), rows + 1);
    EXPECT_EQ(grid.cell(0, rows), QStringLiteral("a"));
    stopAt = 2;
    const FileResult stopped = read();
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(stopped.error.isEmpty());
    EXPECT_EQ(made, (QList<int> {1 + piece, 1 + 2 * piece}));
    SetReadProgressWatch({});
    SetReadProgressTiming(300, PumpGapMs);
}

TEST(CsvRead, FilesWithoutLinesAndEncodings)
{
    QTemporaryDir dir;
    StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(3);
    grid.setCell(0, 2, QStringLiteral("kept"));

    const QString empty = dir.filePath(QStringLiteral("empty.csv"));
    writeAll(empty, QByteArray());
    EXPECT_TRUE(LoadFromCSV(grid, empty));
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(0, 2), "kept");

    const QString bomOnly = dir.filePath(QStringLiteral("bom.csv"));
    writeAll(bomOnly, QByteArray("\xEF\xBB\xBF"));
    const FileResult r = LoadFromCSV(grid, bomOnly);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, QStringLiteral("File is empty"));
    EXPECT_EQ(grid.cell(0, 2), "kept");

    EXPECT_FALSE(LoadFromCSV(grid, dir.filePath(QStringLiteral("missing.csv"))));
    EXPECT_FALSE(LoadFromCSV(grid, dir.path()));

    const QString latin = dir.filePath(QStringLiteral("latin.csv"));
    writeAll(latin, QByteArray("Caf\xE9;B\r\n\x80;x\r\n"));
    ASSERT_TRUE(LoadFromCSV(grid, latin));
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("Café"));
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("€"));

    const QString utf16 = dir.filePath(QStringLiteral("u16.csv"));
    writeAll(utf16, QByteArray("\xFF\xFE"
                               "a\0,\0\xE9\0",
                               8));
    ASSERT_TRUE(LoadFromCSV(grid, utf16));
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("é"));
}

// A file of several mebibytes is decoded a piece at a time: characters of two and three bytes cut
// by the pieces' ends come out whole, and a byte that is no UTF-8 near the end makes the whole file
// Windows-1252, as a file decoded in one piece.
TEST(CsvRead, LargeFilesDecodeAsOnePiece)
{
    QTemporaryDir dir;
    const QByteArray line = QString(QStringLiteral("\u00e9").repeated(1001) + QLatin1Char(',')
                                    + QStringLiteral("\u20ac").repeated(1000) + QStringLiteral("\r\n"))
                                .toUtf8();
    const QByteArray utf8 = "A,B\r\n" + line.repeated(500);
    const QByteArray latin = utf8 + "\xE9,x\r\n";
    for (const QByteArray &bytes : {utf8, latin}) {
        SCOPED_TRACE(bytes.size());
        const QString expected = TextCodec::decode8Bit(bytes);
        EXPECT_EQ(DecodeCsvBytes(bytes), expected);
        const QString path = dir.filePath(QStringLiteral("big.csv"));
        writeAll(path, bytes);
        StringGrid grid;
        grid.setColCount(2);
        ASSERT_TRUE(LoadFromCSV(grid, path));
        const QStringList lines = expected.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(grid.rowCount(), lines.size());
        for (int r : {1, 250, 500})
            EXPECT_EQ(grid.cell(0, r) + QLatin1Char(',') + grid.cell(1, r), lines.at(r)) << r;
    }
}

namespace {

// The cells of every row of a grid, for comparing two readings.
QList<QStringList> cellsOf(const StringGrid &grid)
{
    QList<QStringList> rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.colCount(); ++c)
            cells << grid.cell(c, r);
        rows << cells;
    }
    return rows;
}

QByteArray utf16Bytes(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar ch : text) {
        const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

// Files read and decoded bytes at a time for as long as it lives.
struct ScopedReadPieces {
    explicit ScopedReadPieces(qint64 bytes) { SetReadPieceBytes(bytes); }
    ~ScopedReadPieces() { SetReadPieceBytes(0); }
};

} // namespace

// A file is read and decoded a piece at a time; pieces of any size, down to one byte, cut quoted
// fields, CR LF, characters of UTF-8 and UTF-16 and byte-order marks apart, and the reading gives
// what the whole file decoded at once gives: UTF-8 when every byte of it is, else Windows-1252 from
// its first byte, however late the byte that is no UTF-8 comes. The text takes no more room than
// the file's bytes (a character a byte, or two).
TEST(CsvRead, PiecesOfAnySizeReadAsTheWholeFile)
{
    const QString records = QStringLiteral("h1,h2,h3\r\n\"a,\"\"b\"\"\r\nc\",d ,  e\r\nf,g\rh,i\n\"j\nk\",\"\"\r\n,,"
                                           "l\r\n");
    const QString wide = QStringLiteral("\u00e9,\u20ac\r\n\U0001F600x,\"\u00fc\r\n\"\"\u00df\"\"\"\r\n\u4e2d,\u00e9");
    const struct {
        const char *what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"quoted fields and line breaks", records.toUtf8(), records},
        {"UTF-8 of two, three and four bytes", wide.toUtf8(), wide},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + wide.toUtf8(), wide},
        {"UTF-16 LE with its mark", "\xFF\xFE" + utf16Bytes(wide, false), wide},
        {"UTF-16 BE with its mark", "\xFE\xFF" + utf16Bytes(wide, true), wide},
        {"UTF-16 with a byte left over", "\xFF\xFE" + utf16Bytes(records, false) + "x",
         records + QChar(QChar::ReplacementCharacter)},
        {"Windows-1252 from the first byte", QByteArray("Caf\xE9,\x80\r\nx,y\r\n"),
         QStringLiteral("Café,€\r\nx,y\r\n")},
        {"Windows-1252 by the last byte", wide.toUtf8() + "\r\n\xE9",
         TextCodec::decodeWindows1252(wide.toUtf8() + "\r\n\xE9")},
        {"a character cut by the file's end", wide.toUtf8() + "\xE2\x82",
         TextCodec::decodeWindows1252(wide.toUtf8() + "\xE2\x82")},
        {"a stray continuation byte", records.toUtf8() + "a\x80" + wide.toUtf8(),
         TextCodec::decodeWindows1252(records.toUtf8() + "a\x80" + wide.toUtf8())},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pieces.csv"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeAll(path, c.bytes));
        StringGrid expected;
        expected.setColCount(3);
        ASSERT_TRUE(ReadCsvText(expected, c.text));
        for (const qint64 piece : {1, 2, 3, 4, 5, 7, 1 << 20}) {
            SCOPED_TRACE(piece);
            const ScopedReadPieces pieces(piece);
            const QString text = DecodeCsvBytes(c.bytes);
            EXPECT_EQ(text, c.text);
            EXPECT_LE(text.capacity(), c.bytes.size() + 1);
            StringGrid grid;
            grid.setColCount(3);
            ASSERT_TRUE(LoadFromCSV(grid, path));
            EXPECT_EQ(cellsOf(grid), cellsOf(expected));
        }
    }
}

// The file's bytes are read a piece at a time, the progress told between two pieces: a step told
// after the first piece finds the rest of the file still to be read (what is written over it then
// is what the reading gives). A field longer than a piece goes into its cell a piece at a time, the
// progress told between. A Cancel at any step, in the reading, the decoding or the records, stops
// the reading there: a failure without a text.
TEST(CsvRead, TheFileIsReadAPieceAtATimeWithTheProgressToldBetween)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pieces.csv"));
    constexpr int rows = 100, longField = 100;
    const auto content = [](char c) {
        return "h\r\n" + (QByteArray(1, c) + "\r\n").repeated(rows) + QByteArray(longField, c) + "\r\n";
    };
    testsupport::SteppedReading reading(path, content('a'), content('b'), 16);
    StringGrid grid;
    grid.setColCount(1);
    // The lengths the long field's cell had at the steps told while it was loaded.
    QList<qsizetype> loading;
    reading.eachStep = [&] {
        if (const qsizetype n = grid.cellView(0, rows + 1).size(); n > 0 && grid.rowCount() == rows + 2)
            loading << n;
    };
    const auto load = [&] { return LoadFromCSV(grid, path); };
    ASSERT_TRUE(reading.read(load));
    ASSERT_EQ(grid.rowCount(), rows + 2);
    // The first piece: the header line, four rows and the fifth row's text.
    EXPECT_EQ(grid.cell(0, 5), "a");
    EXPECT_EQ(grid.cell(0, 6), "b");
    EXPECT_EQ(grid.cell(0, rows), "b");
    EXPECT_EQ(grid.cell(0, rows + 1), QString(longField, u'b'));
    EXPECT_EQ(loading, (QList<qsizetype> {16, 32, 48, 64, 80, 96}));
    reading.eachStep = {};
    reading.expectCancelAtEveryStep(load);
}

// A quoted field longer than a piece is decoded (its doubled quotes made one, its line breaks
// written back) a piece at a time, the progress told between, before its cell gets its text; it reads
// as the whole field decodes, and a Cancel at any step stops the reading there.
TEST(CsvRead, ALongQuotedFieldIsDecodedAPieceAtATimeWithTheProgressToldBetween)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quoted.csv"));
    const QByteArray field = QByteArray("say \"\"la\"\", la\x0B").repeated(40); // 600 characters
    const QByteArray content = "h\r\n\"" + field + "\"\r\n";
    testsupport::SteppedReading reading(path, content, content, 16);
    StringGrid grid;
    grid.setColCount(1);
    int decoding = 0; // steps told with the field's row made and its cell still empty
    reading.eachStep = [&] { decoding += grid.rowCount() == 2 && grid.cellView(0, 1).isEmpty() ? 1 : 0; };
    const auto load = [&] { return LoadFromCSV(grid, path); };
    ASSERT_TRUE(reading.read(load));
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("say \"la\", la\r\n").repeated(40));
    EXPECT_GE(decoding, field.size() / 16 - 2);
    reading.eachStep = {};
    reading.expectCancelAtEveryStep(load);
}

TEST(CsvRead, MaxRowsAndFailedWriteKeepsOldFile)
{
    StringGrid grid;
    grid.setColCount(1);
    ASSERT_TRUE(ReadCsvText(grid, u"a\r\nb\r\nc\r\n", 2));
    EXPECT_EQ(grid.rowCount(), 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/none.csv"));
    const FileResult r = SaveToCSV(grid, path);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.isEmpty());
}
