// The web page, XML and fixed-width text exports byte for byte, and the picture file's name rule.

#include "platform/grid_cell_look.h"
#include "platform/string_grid.h"
#include "formats/export_html.h"
#include "formats/export_xml_text.h"
#include "formats/grid_picture_file.h"
#include "platform/fileops.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

namespace {

// Three columns, the middle one hidden: header, a row of escapes and empties, a coloured row.
void smallGrid(StringGrid &g)
{
    g.setColCount(3);
    g.setRowCount(3);
    // The blank third header cell is deliberate: a header of two spaces is exported as it stands,
    // while a blank cell in a later row becomes &nbsp; in the page.
    g.setRowCells(0, {QStringLiteral("A"), QStringLiteral("hidden"), QStringLiteral("  ")});
    g.setRowCells(1, {QStringLiteral("x & <y> \"q\""), QStringLiteral("h"), QString()});
    // Holds two edge cases at once: a cell of spaces alone, which the page shows as &nbsp;, and a
    // CR LF inside a cell, which becomes <br> and a bare LF.
    g.setRowCells(2, {QStringLiteral("   "), QStringLiteral("h"), QStringLiteral("l1\r\nl2")});
    g.setRowColor(2, QColor(0xFF, 0xFF, 0x00));
    // Hiding comes after the cells are filled, so the texts "hidden" and "h" are in the grid and
    // must be missing from the page.
    g.hideColumn(1);
}

// The part shared by the three style rules below. It starts with a semicolon because each rule
// puts its own background colour directly in front of it.
const QString Look = QStringLiteral(";color: #000000;font-size:8pt;font-family: Tahoma;vertical-align: middle");

} // namespace

TEST(HtmlExport, ByteLayoutOfASmallGrid)
{
    StringGrid g;
    smallGrid(g);
    const HtmlDocument doc = BuildHtmlDocument(g, PlainCellLook(g), {}, QStringLiteral("/out"));
    // Each distinct look gets one class, numbered in order of first use: c0 for the header's grey,
    // c1 for the white row, c2 for the yellow row set by setRowColor. Both visible cells of a row
    // share its class.
    const QString expected = QStringLiteral("<style>\r\n.c0 {background-color: #F0F0F0") + Look
                             + QStringLiteral("}\r\n") + QStringLiteral(".c1 {background-color: #FFFFFF") + Look
                             + QStringLiteral("}\r\n") + QStringLiteral(".c2 {background-color: #FFFF00") + Look
                             + QStringLiteral("}\r\n")
                             + QStringLiteral(
                                 "</style>\r\n"
                                 "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"  width=\"100%\">\r\n"
                                 "<tr>\r\n<td class=\"c0\" nowrap=\"nowrap\">A</td>\r\n"
                                 "<td class=\"c0\" nowrap=\"nowrap\">  </td>\r\n</tr>\r\n"
                                 "<tr>\r\n<td class=\"c1\" nowrap=\"nowrap\">x &amp; &lt;y&gt; &quot;q&quot;</td>\r\n"
                                 "<td class=\"c1\" nowrap=\"nowrap\">&nbsp;</td>\r\n</tr>\r\n"
                                 "<tr>\r\n<td class=\"c2\" nowrap=\"nowrap\">&nbsp;</td>\r\n"
                                 "<td class=\"c2\" nowrap=\"nowrap\">l1<br>\nl2</td>\r\n</tr>\r\n"
                                 "</table>\r\n\r\n");
    EXPECT_EQ(doc.text, expected);
    EXPECT_TRUE(doc.images.isEmpty());
}

TEST(HtmlExport, StyleTextOfBoldItalicAlignedCells)
{
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(1);
    // The look sets no colours, so the expected rules begin at font-size, with neither a
    // background nor a text colour. Column 0 and column 1 differ, which gives two classes from a
    // single row.
    const GridCellLookFn look = [](int col, int) {
        GridCellLook l;
        l.fontFamily = QStringLiteral("Sans");
        l.fontPointSize = 10;
        l.bold = col == 0;
        l.italic = col == 0;
        l.hAlign = col == 0 ? GridCellLook::Right : GridCellLook::Center;
        l.vAlign = GridCellLook::Top;
        // Word wrap decides whether the cell carries the nowrap attribute: column 1 has it on, so
        // its td below has a class and nothing else.
        l.wordWrap = col == 1;
        return l;
    };
    const QString text = BuildHtmlDocument(g, look, {}, QStringLiteral("/o")).text;
    // Style goes before weight, and both are left out entirely for column 1, which is neither
    // italic nor bold.
    EXPECT_TRUE(text.contains(QLatin1String(".c0 {font-size:10pt;font-style: italic;font-weight: bold;font-family: "
                                            "Sans;text-align: right;vertical-align: top}")));
    EXPECT_TRUE(
        text.contains(QLatin1String(".c1 {font-size:10pt;font-family: Sans;text-align: center;vertical-align: top}")));
    EXPECT_TRUE(text.contains(QLatin1String("<td class=\"c1\">&nbsp;</td>")));
}

namespace {

// Two columns and four rows; rows 1 and 3 show pictures 0 and 1 of pictures(), row 2 picture 0 again.
void picturedGrid(StringGrid &g)
{
    g.setColCount(2);
    g.setRowCount(4);
    g.setRowCells(0, {QStringLiteral("Title"), QStringLiteral("Rating")});
    for (int r = 1; r < 4; ++r) {
        // setCell and setCellImage take the column first and then the row, whereas setRowCells
        // starts with the row.
        g.setCell(0, r, QStringLiteral("t%1").arg(r));
        g.setCellImage(1, r, r == 3 ? 1 : 0);
    }
}

QVector<QImage> pictures()
{
    QVector<QImage> out;
    // The order fixes the indexes the grid refers to: red is picture 0 and blue is picture 1.
    for (const QColor color : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(color);
        out << image;
    }
    return out;
}

} // namespace

TEST(HtmlExport, APageInAFolderNotMadeYetIsWrittenWithItsPictures)
{
    QTemporaryDir dir;
    // Neither "out" nor "deeper" exists yet, so the export has to make both, and the images folder
    // as well.
    const QString folder = dir.filePath(QStringLiteral("out/deeper"));
    const QString page = folder + QStringLiteral("/page.html");
    StringGrid g;
    picturedGrid(g);
    const FileResult r = SaveToHTML(g, page, PlainCellLook(g), pictures());
    ASSERT_TRUE(r) << r.error.toStdString();

    // Built again from the same grid, look, pictures and folder as the save, so the files on disk
    // can be compared with the document in memory.
    const HtmlDocument doc = BuildHtmlDocument(g, PlainCellLook(g), pictures(), folder);
    // The page on disk is the document's text in UTF-8 behind a three-byte byte order mark, which
    // the text itself does not hold.
    EXPECT_EQ(testsupport::readAll(page), QByteArray("\xEF\xBB\xBF") + doc.text.toUtf8());
    // Three picture cells give three image files although there are only two pictures: the repeat
    // of picture 0 in row 2 gets a file of its own. This must be an ASSERT, since the loop below
    // indexes the list up to 2.
    ASSERT_EQ(doc.images.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(testsupport::readAll(folder + QStringLiteral("/images/img%1.jpg").arg(i)),
                  doc.pictures.at(doc.images.at(i)))
            << i;
    // The names are compared as a complete list, so a leftover temporary file or an extra folder
    // would fail the test too.
    std::vector<std::string> made;
    for (const auto &[name, held] : testsupport::folderContents(dir.path()))
        made.push_back(name);
    const std::vector<std::string> expected = {"/out",
                                               "/out/deeper",
                                               "/out/deeper/images",
                                               "/out/deeper/images/img0.jpg",
                                               "/out/deeper/images/img1.jpg",
                                               "/out/deeper/images/img2.jpg",
                                               "/out/deeper/page.html"};
    EXPECT_EQ(made, expected);
}

// Every way a web page export with pictures fails leaves the folder tree as it was: no picture, no
// link and no folder of its own is left, and an older page and older pictures stay as they were.
TEST(HtmlExport, AFailedPageLeavesTheFolderTreeAsItWas)
{
    const struct {
        const char *what;
        const char *page;    // below the temporary folder
        const char *reason;  // a part of the failure's text
        // The default of -1 means no failure, while 0 fails before the first byte, so a case must
        // give -1 explicitly when it only wants to reach linkError.
        int writeFails = -1; // the page's writing finds the disk full after this many bytes
        int linkError = 0;   // the pictures' links fail with this error
    } cases[] = {
        {"a folder where the page goes", "/page.html", "Not a regular file"},
        {"a folder where the page goes, older pictures beside it", "/old/in-the-way.html", "Not a regular file"},
        {"a full disk, the page in a folder not made yet", "/out/deeper/page.html", "No space left", 0},
        {"a full disk after a piece of the page, over an older page and its pictures", "/old/page.html",
         "No space left", 100},
        {"a full disk, over older pictures, on a file system without hard links", "/old/page.html", "No space left", 0,
         EPERM},
        {"pictures that cannot be written, in a folder not made yet", "/out/deeper/page.html", "Permission denied", -1,
         EACCES},
        {"a read-only page", "/old/read-only.html", "not writable"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps what one case sets up from reaching the next.
        QTemporaryDir dir;
        const QString page = dir.path() + QLatin1String(c.page);
        const QString old = dir.filePath(QStringLiteral("old"));
        ASSERT_TRUE(QDir().mkpath(old + QStringLiteral("/images")));
        ASSERT_TRUE(testsupport::writeAll(old + QStringLiteral("/page.html"), "an older page"));
        // Has the name the export gives its first picture, so a save into this folder collides
        // with it and has to keep or restore these bytes.
        ASSERT_TRUE(testsupport::writeAll(old + QStringLiteral("/images/img0.jpg"), "an older picture"));
        ASSERT_TRUE(testsupport::writeAll(old + QStringLiteral("/read-only.html"), "kept"));
        // Permissions are dropped only after the content is written, as the file could not be
        // opened for writing afterwards.
        ASSERT_TRUE(QFile::setPermissions(old + QStringLiteral("/read-only.html"), QFile::ReadOwner));
        // These cases are recognised by their expected reason. The page's own path becomes a
        // folder, with another folder inside it so that it is not empty.
        if (QString(c.reason) == QLatin1String("Not a regular file")) {
            ASSERT_TRUE(QDir().mkpath(page + QStringLiteral("/inside")));
        }
        // Taken once the whole setup is done and before the export, so any difference found later
        // comes from the export alone.
        const auto before = testsupport::folderContents(dir.path());

        StringGrid g;
        picturedGrid(g);
        // No assertion stands between setting these failures and clearing them, so an early return
        // cannot carry them into another case or test.
        fileops::faults::setWriteFailAfter(c.writeFails);
        fileops::faults::setLinkError(c.linkError);
        const FileResult r = SaveToHTML(g, page, PlainCellLook(g), pictures());
        fileops::faults::setWriteFailAfter(-1);
        fileops::faults::setLinkError(0);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
        EXPECT_EQ(testsupport::folderContents(dir.path()), before);
    }
}

TEST(XmlExport, DeclarationFieldsEscapingAndEncoding)
{
    StringGrid g;
    g.setColCount(3);
    g.setRowCount(3);
    g.setRowCells(0, {QStringLiteral("Artist"), QStringLiteral("Title"), QStringLiteral("Rating")});
    // An empty cell writes no element at all, and the numbering still follows the column: FIELD0
    // is followed directly by FIELD2. The line break before the 4 is kept.
    g.setRowCells(1, {QStringLiteral("Tom & <Jerry>"), QString(), QStringLiteral("\r\n4")});
    // Three encoding cases: é exists in ISO-8859-1, the Chinese characters do not, and the emoji
    // lies beyond 16 bits. The literal with the control character is split in two because the hex
    // escape would otherwise take the c of "char" as another digit.
    g.setRowCells(2, {QStringLiteral("Café 中文 \"q\""),
                      QStringLiteral("bad\x01"
                                     "char"),
                      QStringLiteral("😀")});
    // The header row is exported as an ordinary first Item, not as element names.
    const QByteArray xml = BuildXml(g, QStringLiteral("Catalog"), QStringLiteral("Item"));
    EXPECT_TRUE(
        xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<Catalog>\r\n<Item>\r\n"
                       "<FIELD0>Artist</FIELD0>\r\n<FIELD1>Title</FIELD1>\r\n<FIELD2>Rating</FIELD2>\r\n</Item>\r\n"));
    EXPECT_TRUE(
        xml.contains("<Item>\r\n<FIELD0>Tom &amp; &lt;Jerry&gt;</FIELD0>\r\n<FIELD2>\r\n4</FIELD2>\r\n</Item>"));
    // é becomes the single byte E9, while 中 (U+4E2D) becomes the decimal reference 20013 and 文
    // (U+6587) becomes 25991.
    EXPECT_TRUE(xml.contains("<FIELD0>Caf\xE9 &#20013;&#25991; &quot;q&quot;</FIELD0>"));
    EXPECT_TRUE(xml.contains("<FIELD1>badchar</FIELD1>"));
    EXPECT_TRUE(xml.endsWith("</Item>\r\n</Catalog>\r\n"));

    // An independent parser reads the texts back.
    QXmlStreamReader reader(xml);
    QStringList texts;
    while (!reader.atEnd()) {
        // The filter matters: readElementText reports an error when it meets a child element, as
        // it would on Catalog or Item.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name().startsWith(QLatin1String("FIELD")))
            texts << reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    EXPECT_TRUE(texts.contains(QStringLiteral("Café 中文 \"q\"")));
    // Holds only if the emoji was written as one code point, since XML does not allow references
    // to the two halves of a surrogate pair.
    EXPECT_TRUE(texts.contains(QStringLiteral("😀")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Tom & <Jerry>")));

    QString error;
    // "0" starts with a digit and so is no XML name; the result is then empty and the reason goes
    // to the error string.
    EXPECT_TRUE(BuildXml(g, QStringLiteral("0"), QStringLiteral("0"), {}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    for (const char *bad : {"", "1a", "a b", "-x", "a<b"})
        EXPECT_FALSE(IsXmlName(QLatin1String(bad))) << bad;
    for (const char *good : {"a", "_x", "Item-1.2", "ns:tag"})
        EXPECT_TRUE(IsXmlName(QLatin1String(good))) << good;

    QTemporaryDir dir;
    // The names L and R are valid, so the failure comes from the missing folder "no", which this
    // export does not make, unlike the web page export.
    const FileResult r = SaveToXML(g, dir.filePath(QStringLiteral("no/such.xml")), QStringLiteral("L"),
                                   QStringLiteral("R"));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(TextExport, WidthsAlignmentAndContinuationLines)
{
    StringGrid g;
    g.setColCount(4);
    g.setRowCount(3);
    g.setRowCells(0,
                  {QStringLiteral("Artist"), QStringLiteral("Empty"), QStringLiteral("Rating"), QStringLiteral("N")});
    g.setRowCells(1, {QStringLiteral("Abba"), QString(), QStringLiteral("\r\n4"), QStringLiteral("7")});
    g.setRowCells(2, {QStringLiteral("Cher"), QString(), QString(), QStringLiteral("12")});
    // Clears the header "Empty" at column 1, row 0, which leaves that column without text in all
    // three rows.
    g.setCell(1, 0, QString());
    const GridCellLookFn look = [](int col, int) {
        GridCellLook l;
        l.hAlign = col == 3 ? GridCellLook::Right : col == 2 ? GridCellLook::Center : GridCellLook::Left;
        return l;
    };
    const QString text = BuildFixedWidthText(g, look);
    const QString sp = QStringLiteral(" ");
    // The widths are 6, 0, 6 and 2, each followed by one space, so the empty column still adds a
    // space. In the second row the 7 is right-aligned: 7 + 1 + 7 characters, one space of padding,
    // then the digit. The 4 goes on a continuation line, centred in 6 with 3 spaces before it and
    // 2 after, plus the separator; the last column has nothing there and is left out.
    EXPECT_EQ(text, QStringLiteral("Artist  Rating  N \r\n") + QStringLiteral("Abba") + sp.repeated(12)
                        + QStringLiteral("7 \r\n") + sp.repeated(11) + QStringLiteral("4") + sp.repeated(3)
                        + QStringLiteral("\r\nCher") + sp.repeated(11) + QStringLiteral("12 \r\n"));
}

TEST(TextExport, LongLinesAndLineBreakKinds)
{
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(2);
    const QString longText(300, QLatin1Char('x'));
    g.setRowCells(0, {longText, QStringLiteral("b")});
    // A lone CR and a lone LF each break the cell, just as CR LF does.
    g.setRowCells(1, {QStringLiteral("one\rtwo\nthree"), QStringLiteral("c")});
    const QStringList lines = BuildFixedWidthText(g).split(QStringLiteral("\r\n"));
    // Four lines, plus the empty piece that split leaves after the closing line break.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(0), longText + QStringLiteral(" b "));
    // Column 0 is 300 wide, so "one" takes 297 spaces of padding and one separator before the c.
    EXPECT_EQ(lines.at(1), QStringLiteral("one") + QString(298, QLatin1Char(' ')) + QStringLiteral("c "));
    // With no further column to line up, this continuation line ends at its text, without padding
    // to 300.
    EXPECT_EQ(lines.at(2), QStringLiteral("two"));
    EXPECT_EQ(lines.at(3), QStringLiteral("three"));
}

TEST(PictureExport, FileNameRule)
{
    // Filters 1 and 3 mean JPEG and filter 2 means BMP. A matching ending is kept in whatever case
    // it was typed; another ending is added to, not replaced, so "list.png" under filter 2 becomes
    // "list.png.bmp".
    const struct {
        const char *chosen;
        int filter;
        const char *path;
        bool jpeg;
    } cases[] = {
        {"/o/list.JPG", 1, "/o/list.JPG", true},      {"/o/list", 1, "/o/list.jpg", true},
        {"/o/list.png", 2, "/o/list.png.bmp", false}, {"/o/list.BMP", 2, "/o/list.BMP", false},
        {"/o/list.bmp", 3, "/o/list.bmp.jpg", true},  {"/o/list.jpg", 3, "/o/list.jpg", true},
    };
    for (const auto &c : cases) {
        const GridPictureTarget t = GridPictureTargetFor(QLatin1String(c.chosen), c.filter);
        EXPECT_EQ(t.path, QLatin1String(c.path)) << c.chosen;
        // The format follows the filter and not the typed ending: "/o/list.bmp" with filter 3 is
        // still a JPEG.
        EXPECT_EQ(t.jpeg, c.jpeg) << c.chosen;
    }
}
