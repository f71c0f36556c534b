/*
 * Checks a stream of tagged records against bytes put together by hand and against grids written
 * and read back. Small builders make named properties, wrap them in records and join these into
 * files, so a mistake shared by writer and reader would still show. The header record comes first,
 * then the cells, with a cell's property and graphic records straight after it when its flags
 * announce them. The tests of reading in pieces change process-wide settings, which have to be put
 * back before the next test runs.
 */
#include <gtest/gtest.h>

#include "formats/csv_file.h"
#include "formats/grid_binary_file.h"
#include "formats/read_progress.h"
#include "platform/string_grid.h"
#include "support/stepped_reading.h"
#include "support/test_support.h"

#include <QTemporaryDir>

using namespace BinaryGridFile;

namespace {

// Hand-made pieces of the stream format, independent of the writer.
QByteArray sname(const char *s)
{
    // The length takes a single byte, so the text must stay below 256 bytes.
    return QByteArray(1, char(qstrlen(s))) + QByteArray(s);
}
QByteArray record(const char *cls, const QByteArray &props)
{
    // The zero byte after the class name is an empty component name. Of the two closing zeros, the
    // first ends the property list and the second the list of child components; without both, the
    // reader would take the next record for part of this one.
    return QByteArray("TPF0") + sname(cls) + QByteArray(1, '\0') + props + QByteArray(2, '\0');
}
// Holds -128 to 127 only; the qint8 cast would turn 200 into -56, so larger numbers need i16 or
// i32.
QByteArray i8(const char *name, int v)
{
    return sname(name) + QByteArray(1, char(vaInt8)) + QByteArray(1, char(qint8(v)));
}
// Low byte first: 200 is written as C8 00.
QByteArray i16(const char *name, int v)
{
    return sname(name) + QByteArray(1, char(vaInt16)) + QByteArray(1, char(v & 0xFF))
           + QByteArray(1, char((v >> 8) & 0xFF));
}
// The four bytes alone, without name or type, as they also serve as the length of long texts and
// of binary data.
QByteArray i32raw(qint32 v)
{
    QByteArray b;
    // Shifting the unsigned value gives the two's complement bytes, low byte first, so -5 becomes
    // FB FF FF FF.
    for (int i = 0; i < 4; ++i)
        b.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return b;
}
QByteArray i32(const char *name, qint32 v)
{
    return sname(name) + QByteArray(1, char(vaInt32)) + i32raw(v);
}
// For texts of up to 255 bytes, as the length is one byte. Tests that need more put vaLString or
// vaUTF8String and a four-byte length together themselves.
QByteArray str(const char *name, const QByteArray &v)
{
    return sname(name) + QByteArray(1, char(vaString)) + QByteArray(1, char(v.size())) + v;
}
// No value byte follows: the type byte itself says true or false.
QByteArray boolean(const char *name, bool v)
{
    return sname(name) + QByteArray(1, char(v ? vaTrue : vaFalse));
}
QByteArray ident(const char *name, const char *v)
{
    return sname(name) + QByteArray(1, char(vaIdent)) + sname(v);
}
// Widths and heights are comma-separated texts, and the counts go through i8, so neither may pass
// 127.
QByteArray header(int cols, int rows, const char *widths, const char *heights, bool full = true)
{
    return record("TGridPropIO", i8("ColCount", cols) + i8("RowCount", rows) + str("ColWidths", widths)
                                     + str("RowHeights", heights) + boolean("FullGrid", full) + i8("ID", 0));
}
// An empty text leaves the "Cell" property out, as the writer does. With hasProp set, the caller
// must append a TGridCellPropIO record next, since the flag announces one.
QByteArray cell(int col, int row, const QByteArray &text, bool hasProp = false)
{
    QByteArray props = i8("Col", col) + i8("Row", row);
    if (!text.isEmpty())
        props += str("Cell", text);
    return record("TGridCellIO", props + boolean("HasProp", hasProp));
}

// Columns 23 and 24 are hidden, which leaves 0 to 22 to be written.
void catalogLayout(StringGrid &grid, int rows)
{
    grid.setColCount(25);
    grid.hideColumn(23);
    grid.hideColumn(24);
    grid.setRowCount(rows);
}

// The bytes of the first cell record that follows the header in a written file.
QByteArray firstCellRecord(const QByteArray &file)
{
    // The search starts at 4 to step over the header's own signature. With a single cell there is
    // no third signature, and the length of -1 then takes the rest of the file.
    const qsizetype start = file.indexOf("TPF0", 4);
    const qsizetype end = file.indexOf("TPF0", start + 4);
    return file.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

// No row height is set, so the "22" expected in the header is the grid's default. The bytes are
// compared as hex to make a difference readable in the test's output.
TEST(BinaryGridWrite, OneCellGridByteForByte)
{
    StringGrid grid;
    grid.setColCount(1);
    grid.setRowCount(1);
    grid.setColWidth(0, 80);
    grid.setCell(0, 0, QStringLiteral("Hi"));
    const QByteArray expected = header(1, 1, "80", "22") + cell(0, 0, "Hi");
    EXPECT_EQ(SaveToBytes(grid).toHex(), expected.toHex());
}

TEST(BinaryGridWrite, ValueTypeChoice)
{
    // Plain 8-bit text has a one-byte length up to 255 characters and a four-byte one from 256.
    // Other text takes the shorter encoding: "aé" is 3 bytes in UTF-8 against 4 in UTF-16, while
    // "é" needs 2 in both and goes out as UTF-16, as does "中文" with 4 against 6. The length counts
    // bytes for UTF-8 but 16-bit units for UTF-16.
    const struct {
        QString text;
        QByteArray valueBytes; // after the name "Cell"
    } cases[] = {
        {QStringLiteral("abc"), QByteArray("\x06\x03"
                                           "abc",
                                           5)},
        {QString(256, QLatin1Char('a')), QByteArray(1, char(vaLString)) + i32raw(256) + QByteArray(256, 'a')},
        {QStringLiteral("aé"), QByteArray(1, char(vaUTF8String)) + i32raw(3) + QByteArray("a\xC3\xA9")},
        {QStringLiteral("é"), QByteArray(1, char(vaWString)) + i32raw(1) + QByteArray("\xE9\x00", 2)},
        {QStringLiteral("中文"), QByteArray(1, char(vaWString)) + i32raw(2) + QByteArray("\x2D\x4E\x87\x65", 4)},
    };
    for (const auto &c : cases) {
        StringGrid grid;
        grid.setColCount(1);
        grid.setRowCount(1);
        grid.setCell(0, 0, c.text);
        const QByteArray rec = firstCellRecord(SaveToBytes(grid));
        // Ending the expected bytes with the next property also pins down where the value stops: a
        // byte too many after the text would break the match.
        const QByteArray expected = sname("Cell") + c.valueBytes + boolean("HasProp", false);
        EXPECT_TRUE(rec.contains(expected)) << qPrintable(c.text.left(8)) << " " << rec.toHex().constData();
    }

    // Integers take the smallest type: row 200 as 16 bits.
    StringGrid tall;
    tall.setColCount(1);
    tall.setRowCount(201);
    const QByteArray file = SaveToBytes(tall);
    EXPECT_TRUE(file.contains(i8("Col", 0) + i16("Row", 200)));
    // 127 is the last row that fits a signed byte; 128 in one byte would read back as -128.
    EXPECT_TRUE(file.contains(i8("Row", 127) + boolean("HasProp", false)));
    EXPECT_TRUE(file.contains(i16("Row", 128) + boolean("HasProp", false)));
    // An empty cell has no "Cell" property.
    EXPECT_FALSE(file.contains(sname("Cell")));
}

TEST(BinaryGridWrite, ColoursByNameOrNumber)
{
    // Red is the low byte of these numbers, so 0x0000FF is red and 0xF0CAA6 has blue F0. The
    // system colours have FF in the top byte, which makes them negative as qint32.
    const struct {
        qint32 color;
        const char *name;
    } named[] = {{0x0000FF, "clRed"},
                 {0xFFFFFF, "clWhite"},
                 {0, "clBlack"},
                 {clNone, "clNone"},
                 {qint32(0xFF000005), "clWindow"},
                 {qint32(0xFF00000F), "clBtnFace"},
                 {0xF0CAA6, "clSkyBlue"}};
    for (const auto &n : named) {
        EXPECT_EQ(ColorIdent(n.color), QLatin1String(n.name));
        EXPECT_EQ(ColorFromIdent(QLatin1String(n.name)).value_or(-1), n.color);
    }
    EXPECT_EQ(ColorIdent(0x123456), QString());
    EXPECT_EQ(ColorFromIdent(QStringLiteral("clLtGray")).value_or(-1), 0xC0C0C0);
    EXPECT_FALSE(ColorFromIdent(QStringLiteral("clNoSuch")));

    StringGrid grid;
    grid.setColCount(1);
    grid.setRowCount(2);
    grid.setRowColor(0, QColor(255, 0, 0));
    // Red 56, green 34 and blue 12 make 0x123456 with red lowest. No name stands for that number,
    // so it is written as an integer.
    grid.setRowColor(1, QColor(0x56, 0x34, 0x12));
    const QByteArray file = SaveToBytes(grid);
    EXPECT_TRUE(file.contains(ident("CellProperties.BrushColor", "clRed")));
    EXPECT_TRUE(file.contains(i32("CellProperties.BrushColor", 0x123456)));
    // The second brush colour was never set, and is written as clNone rather than left out.
    EXPECT_TRUE(file.contains(ident("CellProperties.BrushColorTo", "clNone")));
}

TEST(BinaryGridFormat, ExtendedFloats)
{
    // Ten bytes, low byte first: a 64-bit mantissa that includes its leading one, then the
    // exponent plus 16383 with the sign in the top bit. 1.0 has mantissa 80 00... and exponent
    // 3FFF. -2.5 is -1.25 × 2, so its mantissa starts with A0 and its exponent 4000 becomes C000
    // with the sign.
    EXPECT_EQ(ToExtended(1.0).toHex(), QByteArray("0000000000000080ff3f"));
    EXPECT_EQ(ToExtended(-2.5).toHex(), QByteArray("00000000000000a000c0"));
    EXPECT_EQ(ToExtended(0.0).toHex(), QByteArray("00000000000000000000"));
    // Exact equality is right here: the mantissa has room for the 53 bits of a double and the
    // exponent range is wider, so nothing is rounded on the way.
    for (double v : {1.0, -2.5, 3.141592653589793, 1e-300, 6.02e23, 65535.0})
        EXPECT_EQ(FromExtended(ToExtended(v)), v);
}

TEST(BinaryGridRead, HandBuiltRecordsWithPropertiesAndGraphic)
{
    // A set is a run of names closed by an empty one, hence the zero byte after "fsItalic".
    // HasGraphic at the end announces the graphic record, just as HasProp in the cell announces
    // this one.
    const QByteArray props = record(
        "TGridCellPropIO", boolean("CellProperties.IsBaseCell", true) + i8("CellProperties.CellSpanX", -1)
                               + ident("CellProperties.Alignment", "taRightJustify")
                               + i32("CellProperties.BrushColor", 0x00FF8040)
                               + i32("CellProperties.CellObject", 0x7FFFFFF0) + str("CellProperties.FontName", "Arial")
                               + i8("CellProperties.FontSize", 10) + sname("CellProperties.FontStyle")
                               + QByteArray(1, char(vaSet)) + sname("fsBold") + sname("fsItalic") + QByteArray(1, '\0')
                               + ident("CellProperties.VAlignment", "vtaCenter") + boolean("HasGraphic", true));
    const QByteArray graphic = record(
        "TGridGraphicIO", ident("CellGraphic.CellType", "ctImageList") + i8("CellGraphic.CellIndex", 2)
                              + sname("CellGraphic.CellValue") + QByteArray(1, char(vaExtended)) + ToExtended(0.75));
    // Cells run along the rows: (0,0), (1,0), (0,1), (1,1). The two extra records belong to (0,1)
    // and stand directly before the next cell.
    const QByteArray file = header(2, 2, "10,20", "22,22") + cell(0, 0, "A") + cell(1, 0, "B") + cell(0, 1, "x", true)
                            + props + graphic + cell(1, 1, "");

    Reader reader(file);
    Header h;
    ASSERT_TRUE(reader.readHeader(h));
    EXPECT_EQ(h.colCount, 2);
    EXPECT_EQ(h.colWidths, "10,20");
    EXPECT_TRUE(h.fullGrid);
    CellEntry c;
    // The same entry is filled three times, so what is checked below belongs to the third cell,
    // the one with properties.
    ASSERT_TRUE(reader.nextCell(c));
    ASSERT_TRUE(reader.nextCell(c));
    ASSERT_TRUE(reader.nextCell(c));
    EXPECT_EQ(c.text, "x");
    ASSERT_TRUE(c.hasProps);
    EXPECT_EQ(c.props.alignment, "taRightJustify");
    EXPECT_EQ(c.props.vAlignment, "vtaCenter");
    EXPECT_EQ(c.props.brushColor, 0x00FF8040);
    EXPECT_EQ(c.props.cellObject, 0x7FFFFFF0);
    EXPECT_EQ(c.props.fontName, "Arial");
    EXPECT_EQ(c.props.fontSize, 10);
    EXPECT_EQ(c.props.fontStyle, (QStringList {"fsBold", "fsItalic"}));
    ASSERT_TRUE(c.hasGraphic);
    // The reader turns the identifier "ctImageList" into its number in the enumeration.
    EXPECT_EQ(c.graphic.cellType, 3);
    EXPECT_EQ(c.graphic.cellIndex, 2);
    EXPECT_EQ(c.graphic.cellValue, 0.75);
    // The entry still held "x" and its properties; the empty cell must clear the text, though its
    // record has no "Cell" property to overwrite it.
    ASSERT_TRUE(reader.nextCell(c));
    EXPECT_EQ(c.text, QString());
    // False with an empty error is the regular end of the cells; damage also ends the reading, but
    // with a text.
    EXPECT_FALSE(reader.nextCell(c));
    EXPECT_TRUE(reader.error().isEmpty());

    StringGrid grid;
    grid.setColCount(2);
    ASSERT_TRUE(LoadFromBytes(grid, file));
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(1, 0), "B");
    // The colour of a cell becomes the colour of its row: 0x00FF8040 has red 40 in the low byte,
    // then green 80 and blue FF.
    EXPECT_EQ(grid.rowColor(1), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(grid.cellImage(0, 1), 2);
    EXPECT_EQ(grid.colWidth(1), 20);
}

TEST(BinaryGridRead, PayloadsAreSkippedAndNoFileIsOpened)
{
    // Sets no property but the flag, so that a graphic record follows and the kind named there
    // decides which payload comes after it.
    const QByteArray props = record("TGridCellPropIO", boolean("HasGraphic", true));
    auto graphic = [](const char *kind) { return record("TGridGraphicIO", ident("CellGraphic.CellType", kind)); };
    const QByteArray bitmap = record("TGridBMPIO",
                                     sname("Bitmap.Data") + QByteArray(1, char(vaBinary)) + i32raw(5) + "BMxyz");
    const QByteArray filePic = record("TGridFilePicIO", str("Picture.Filename", "/etc/passwd"));
    // A list has no count: its items, each with type and length, run until a zero byte.
    const QByteArray list = record("TGridSLIO", sname("Strings.Strings") + QByteArray(1, char(vaList))
                                                    + QByteArray("\x06\x01"
                                                                 "1\x06\x01"
                                                                 "3",
                                                                 6)
                                                    + QByteArray(1, '\0'));
    // Another cell stands behind every payload. If the reader took a wrong length for one, it
    // would not meet the next signature, and the letters a to e would not all arrive.
    const QByteArray file = header(1, 5, "64", "22,22,22,22,22") + cell(0, 0, "a", true) + props + graphic("ctBitmap")
                            + bitmap + cell(0, 1, "b", true) + props + graphic("ctFilePicture") + filePic
                            + cell(0, 2, "c", true) + props + graphic("ctImages") + list + cell(0, 3, "d", true) + props
                            + graphic("ctRadio") // radio without items
                            + cell(0, 4, "e");
    StringGrid grid;
    // GoogleTest evaluates the streamed message only when the check fails, so the second load runs
    // just to fetch the error.
    ASSERT_TRUE(LoadFromBytes(grid, file)) << qPrintable(LoadFromBytes(grid, file).error);
    EXPECT_EQ(grid.rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(grid.cell(0, r), QString(QChar(u'a' + r)));
    // The picture's file name is read past as plain text, and the cell is left without an image,
    // which is -1.
    EXPECT_EQ(grid.cellImage(0, 1), -1);
}

TEST(BinaryGridRead, DamagedAndHostileFiles)
{
    const QByteArray good = header(1, 2, "64", "22,22") + cell(0, 0, "head") + cell(0, 1, "row");
    // Enough bytes after a damaged record that the header's cell count is plausible.
    const QByteArray pad = cell(0, 1, "padding") + cell(0, 1, "padding");
    // Each case breaks one thing: signature, end of data, property name, value type, length,
    // counts or identifier. The lengths 0x7FFFFFFF and -5 must fail as a read error, not as a huge
    // allocation. The header for 100 by 100 claims 10,000 cells with nothing behind it.
    const struct {
        QByteArray bytes;
        const char *error; // contained in the error; nullptr: read without error
    } cases[] = {
        {QByteArray("XXXX") + good.mid(4), "Invalid stream format"},
        {good.left(good.size() - 3), "Stream read error"},
        {header(1, 2, "64", "22,22") + record("TGridCellIO", i8("Colour", 1)) + pad, "Property Colour does not exist"},
        {header(1, 2, "64", "22,22") + record("TGridCellIO", str("Col", "1")) + pad, "Invalid property value"},
        {header(1, 2, "64", "22,22")
             + record("TGridCellIO", sname("Cell") + QByteArray(1, char(vaLString)) + i32raw(0x7FFFFFFF)) + pad,
         "Stream read error"},
        {header(1, 2, "64", "22,22")
             + record("TGridCellIO", sname("Cell") + QByteArray(1, char(vaWString)) + i32raw(-5)) + pad,
         "Stream read error"},
        {header(100, 100, "64", "22"), "damaged"},
        {record("TGridPropIO", i32("ColCount", 70000) + i8("RowCount", 0)), "damaged"},
        {record("TGridPropIO", i32("ColCount", -3)), "damaged"},
        {header(1, 2, "64", "22,22") + record("TGridCellIO", sname("x") + QByteArray(1, char(99))) + pad,
         "Invalid property value"},
        {header(1, 2, "64", "22,22") + cell(0, 0, "a", true)
             + record("TGridCellPropIO", ident("CellProperties.Alignment", "taNowhere")) + pad,
         "Invalid property value"},
        // Cells outside the grid are ignored.
        {header(1, 2, "x,64", "22,22") + cell(7, 0, "far") + cell(0, 9, "deep") + cell(0, 1, "ok"), nullptr},
    };
    for (const auto &c : cases) {
        StringGrid grid;
        const FileResult r = LoadFromBytes(grid, c.bytes);
        if (c.error) {
            EXPECT_FALSE(r) << c.error;
            EXPECT_TRUE(r.error.contains(QLatin1String(c.error))) << c.error << " got " << qPrintable(r.error);
        } else {
            EXPECT_TRUE(r) << qPrintable(r.error);
            EXPECT_EQ(grid.cell(0, 1), "ok");
            // Still empty, so the cells at column 7 and row 9 were dropped and not folded into the
            // grid. The width "x" in that header did not stop the reading either.
            EXPECT_EQ(grid.cell(0, 0), QString());
        }
    }

    // Every truncation of a written file is refused or read safely, never more.
    StringGrid source;
    catalogLayout(source, 3);
    source.setCell(0, 1, QStringLiteral("Artist"));
    source.setCell(16, 1, QStringLiteral("\r\n4"));
    source.setCellImage(16, 1, 3);
    source.setRowColor(2, QColor(10, 20, 30));
    const QByteArray file = SaveToBytes(source);
    // Starts with the empty file. Steps of 7 bytes keep the number of loads down and still cut the
    // records at varying places.
    for (qsizetype n = 0; n < file.size(); n += 7) {
        StringGrid grid;
        catalogLayout(grid, 1);
        // The result is left aside, as a cut file may be refused or not; what counts is that the
        // load returns and makes no more than the 3 rows written.
        LoadFromBytes(grid, file.left(n));
        EXPECT_LE(grid.rowCount(), 3);
    }
}

TEST(BinaryGridFile, ColouredRatedCatalogRoundTrip)
{
    StringGrid out;
    catalogLayout(out, 4);
    for (int c = 0; c < 23; ++c)
        out.setCell(c, 0, QStringLiteral("Col %1").arg(c));
    out.setCell(0, 1, QStringLiteral("Ärtist"));
    out.setCell(12, 1, QStringLiteral("line one\r\nline two"));
    out.setCell(16, 1, QStringLiteral("\r\n3"));
    out.setCellImage(16, 1, 2);
    out.setCell(1, 2, QStringLiteral("中文 title"));
    out.setRowColor(2, QColor(0xC0, 0xDC, 0xC0));
    out.setRowColor(3, QColor(1, 2, 3));
    out.setCell(23, 1, QStringLiteral("hidden date"));
    out.setColWidth(2, 140);
    // Hidden after it was filled, so "Col 5" is in the grid but must not reach the file.
    out.hideColumn(5);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.bin"));
    ASSERT_TRUE(SaveToBinFile(out, path));

    StringGrid in;
    catalogLayout(in, 1);
    // The file holds cells by position among the shown columns. Without the same column hidden
    // here, everything from column 5 on would land one column too far left.
    in.hideColumn(5);
    ASSERT_TRUE(LoadFromBinFile(in, path));
    EXPECT_EQ(in.rowCount(), 4);
    // 25 columns less the hidden 5, 23 and 24. Cells are still asked for by their own column
    // numbers, up to 22.
    EXPECT_EQ(in.colCount(), 22);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 23; ++c)
            EXPECT_EQ(in.cell(c, r), c == 5 ? QString() : out.cell(c, r)) << c << "," << r;
    EXPECT_EQ(in.cell(23, 1), QString()); // hidden columns are not written
    EXPECT_EQ(in.cellImage(16, 1), 2);
    EXPECT_EQ(in.rowColor(2), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(in.rowColor(3), QColor(1, 2, 3));
    // A row written without a colour stays without one, though the rows after it have theirs.
    EXPECT_FALSE(in.rowColor(1).isValid());
    EXPECT_EQ(in.colWidth(2), 140);

    // The colour of row 2 is a named colour.
    EXPECT_TRUE(testsupport::readAll(path).contains(ident("CellProperties.BrushColor", "clMoneyGreen")));
    EXPECT_FALSE(LoadFromBinFile(in, dir.filePath(QStringLiteral("missing.bin"))));
}

// The file's bytes are read a piece at a time and its cells told as they are read, the progress
// told between: a step told after the first piece finds the rest of the file still to be read (what
// is written over it then is what the reading gives), and a Cancel at any step stops the reading
// there: a failure without a text.
TEST(BinaryGridFile, TheFileIsReadAPieceAtATimeWithTheProgressToldBetween)
{
    constexpr int rows = 200;
    // Texts of one letter give files of equal length with the records at the same places, so one
    // can be written over the other from any byte on and still read as a valid file.
    const auto content = [](const QString &text) {
        StringGrid grid;
        grid.setColCount(1);
        grid.setRowCount(rows + 1);
        for (int r = 0; r <= rows; ++r)
            grid.setCell(0, r, text);
        return SaveToBytes(grid);
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pieces.bin"));
    // A cell record is 48 bytes here, so 60 bytes from the start of the first one take in that
    // cell and end inside the second, before its text.
    const QByteArray first = content(QStringLiteral("a"));
    // The first piece: the header record and the first cell's.
    testsupport::SteppedReading reading(path, first, content(QStringLiteral("b")), first.indexOf("TPF0", 4) + 60);
    StringGrid grid;
    grid.setColCount(1);
    const auto load = [&] { return LoadFromBinFile(grid, path); };
    ASSERT_TRUE(reading.read(load));
    ASSERT_EQ(grid.rowCount(), rows + 1);
    EXPECT_EQ(grid.cell(0, 0), "a");
    EXPECT_EQ(grid.cell(0, rows), "b");
    EXPECT_GT(reading.expectCancelAtEveryStep(load), 3);
}

// A cell text longer than a piece of reading is decoded into its cell a piece at a time, the
// progress told between (and its Cancel taken there), and reads as the whole text decodes: the
// writer's 8-bit, UTF-8 and UTF-16 texts, and UTF-8 with byte-order marks, characters of four bytes
// and bytes no character begins on either side of the pieces' ends. Cells that the file's positions
// lead to columns in another order (a hidden column is read after the shown ones) take their texts
// in their own columns.
TEST(BinaryGridFile, ALongCellIsDecodedAPieceAtATimeWithTheProgressToldBetween)
{
    constexpr qint64 piece = 1000;
    // 31 characters 700 times make 21,700 bytes, more than twenty pieces.
    const QString song = QStringLiteral("la la la, the words of a song\r\n").repeated(700);
    // The pattern is 19 bytes long and so does not divide the piece of 1000; the pieces' ends do
    // not settle on one spot in it. The literal is split before the "a" because that letter would
    // be read as another hex digit of \xBF.
    const QByteArray oddUtf8 = QByteArray("\xEF\xBB\xBF"
                                          "a\xF0\x9F\x8E\xB5\x80\x80\x80\x80\xE0\x80 \xEF\xBB\xBF\xC3")
                                   .repeated(2000);
    // Built by hand because the writer starts from a QString, which cannot hold stray UTF-8 bytes.
    // The length counts bytes.
    const auto lstr = [](const QByteArray &v) {
        return sname("Cell") + QByteArray(1, char(vaUTF8String)) + i32raw(qint32(v.size())) + v;
    };
    const struct {
        const char *what;
        QString text;    // written by the writer when set
        QByteArray utf8; // else the bytes of a UTF-8 text
    } cases[] = {
        {"8-bit", song, {}},
        {"UTF-8", QStringLiteral("là là là, les paroles d'une chanson\r\n").repeated(700), {}},
        {"UTF-16", QStringLiteral("歌の言葉、ラララ\r\n").repeated(2000), {}},
        {"UTF-8 of marks, long characters and stray bytes", {}, oddUtf8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Three columns, the middle one hidden: file positions 0, 1, 2 go to columns 0, 2, 1.
        StringGrid grid, other;
        for (StringGrid *g : {&grid, &other}) {
            g->setColCount(3);
            g->hideColumn(1);
        }
        QByteArray file;
        QString expected = c.text;
        if (c.utf8.isEmpty()) {
            // The source hides no column, so the long text is written at position 1, which the
            // reading grids give to column 2.
            StringGrid source;
            source.setColCount(3);
            source.setRowCount(3);
            source.setRowCells(1, {QStringLiteral("a"), c.text, QStringLiteral("c")});
            source.setRowCells(2, {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")});
            file = SaveToBytes(source);
        } else {
            file = header(3, 3, "64,64,64", "22,22,22") + cell(0, 1, "a")
                   + record("TGridCellIO", i8("Col", 1) + i8("Row", 1) + lstr(c.utf8) + boolean("HasProp", false))
                   + cell(2, 1, "c") + cell(0, 2, "d") + cell(1, 2, "e") + cell(2, 2, "f");
            expected = QString::fromUtf8(c.utf8);
        }
        // A shorter file would give too few steps for the Cancel halfway to fall inside the long
        // text.
        ASSERT_GT(file.size(), 10 * piece);

        SetReadPieceBytes(piece);
        // With both times at zero no step is held back for coming too soon, which makes the count
        // of steps depend on the bytes and not on the clock.
        SetReadProgressTiming(0, 0);
        // Steps count up from 1 and never equal -1, so the first load runs to its end. The second
        // is stopped at half the steps the first one took.
        int steps = 0, stopAt = -1;
        ReadProgressWatch watch;
        watch.step = [&](int) { return ++steps != stopAt; };
        SetReadProgressWatch(watch);
        const auto load = [&](StringGrid &into) {
            steps = 0;
            ReadProgress progress(QStringLiteral("long.bin"));
            return LoadFromBytes(into, file, ProgressPart(&progress));
        };
        const FileResult read = load(grid);
        const int told = steps;
        stopAt = told / 2;
        const FileResult stopped = load(other);
        // The watch, the timing and the piece size are put back before the first ASSERT below: a
        // failed one leaves the test at once and would pass them on to later tests. The watch also
        // refers to local variables of this loop.
        SetReadProgressWatch({});
        SetReadProgressTiming(300, PumpGapMs);
        SetReadPieceBytes(0);

        ASSERT_TRUE(read) << qPrintable(read.error);
        // Position 1, the long text, went to column 2, and position 2 to the hidden column 1, so
        // "c" stands before it.
        EXPECT_EQ(grid.rowCells(1, 3), QStringList({"a", "c", expected}));
        EXPECT_EQ(grid.rowCells(2, 3), QStringList({"d", "f", "e"}));
        // Told at the first cell, then between the pieces of the long text.
        EXPECT_GE(told, file.size() / piece - 1);
        // Stopped by the watch, the load fails with an empty error, which tells a Cancel from a
        // damaged file. The equal count below shows that no step was told after it.
        EXPECT_FALSE(stopped);
        EXPECT_TRUE(stopped.error.isEmpty());
        EXPECT_EQ(steps, stopAt);
    }
}

TEST(BinaryGridFile, MoreThan65535RowsIsRefused)
{
    StringGrid grid;
    grid.setColCount(1);
    // The largest count that fits 16 unsigned bits is still written; one row more is refused.
    grid.setRowCount(65535);
    QString error;
    EXPECT_FALSE(SaveToBytes(grid, &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
    grid.setRowCount(65536);
    // Empty bytes are the sign of the refusal, and the reason comes through the pointer.
    EXPECT_TRUE(SaveToBytes(grid, &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("65,535")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    testsupport::writeAll(path, "old");
    // The refusal has to come before the file is replaced, so the old content must still be there.
    const FileResult r = SaveToBinFile(grid, path);
    EXPECT_FALSE(r);
    EXPECT_EQ(testsupport::readAll(path), QByteArray("old"));
}
