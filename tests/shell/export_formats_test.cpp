/*
 * Checks the ways a string grid leaves the program: web page, XML, fixed-width text and picture.
 * Most tests fill a small grid, pass it to a builder that returns the result in memory and compare
 * that with the expected text; the saving functions are run on temporary folders, for their files
 * and for their errors. How cells look comes from a separate function of column and row, so the
 * same grid can be exported with different looks. Hidden columns are left out of the web page, and
 * rating pictures are written as JPEG files beside it.
 */
#include "platform/grid_appearance.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/export_html.h"
#include "shell/export_xml_text.h"
#include "platform/grid_cell_look.h"
#include "shell/grid_picture_export.h"
#include "shell/jpeg_file.h"
#include "shell/rating_images.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Three columns, the middle one hidden: header, a row of escapes and empties, a coloured row.
void smallGrid(StringGrid &g)
{
    g.setColCount(3);
    g.setRowCount(3);
    g.setRowCells(0, {QStringLiteral("A"), QStringLiteral("hidden"), QStringLiteral("  ")});
    g.setRowCells(1, {QStringLiteral("x & <y> \"q\""), QStringLiteral("h"), QString()});
    g.setRowCells(2, {QStringLiteral("   "), QStringLiteral("h"), QStringLiteral("l1\r\nl2")});
    // The one row with a colour of its own, which gives it a style class apart from the plain row.
    g.setRowColor(2, QColor(0xFF, 0xFF, 0x00));
    g.hideColumn(1);
}

// The tail shared by the three classes in the expected page; only the background colour before it
// differs.
const QString Look = QStringLiteral(";color: #000000;font-size:8pt;font-family: Tahoma;vertical-align: middle");

} // namespace

TEST(HtmlExport, ByteLayoutOfASmallGrid)
{
    StringGrid g;
    smallGrid(g);
    const HtmlDocument doc = BuildHtmlDocument(g, PlainCellLook(g), {}, QStringLiteral("/out"));
    // Classes are numbered as they first appear: c0 for the header, c1 for the plain row, c2 for
    // the yellow one. The hidden column leaves no td at all. An empty or blank cell becomes &nbsp;
    // in the data rows, while the blanks of the header stay as they are, and the line break inside
    // the last cell turns into <br> and a bare \n.
    const QString expected =
        QStringLiteral("<style>\r\n.c0 {background-color: #F0F0F0") + Look + QStringLiteral("}\r\n")
        + QStringLiteral(".c1 {background-color: #FFFFFF") + Look + QStringLiteral("}\r\n")
        + QStringLiteral(".c2 {background-color: #FFFF00") + Look + QStringLiteral("}\r\n")
        + QStringLiteral("</style>\r\n"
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
    // No colours are set, so the classes below carry neither a background nor a text colour.
    // Column 0 is bold, italic and right-aligned; column 1 is centred and wraps.
    const GridCellLookFn look = [](int col, int) {
        GridCellLook l;
        l.fontFamily = QStringLiteral("Sans");
        l.fontPointSize = 10;
        l.bold = col == 0;
        l.italic = col == 0;
        l.hAlign = col == 0 ? GridCellLook::Right : GridCellLook::Center;
        l.vAlign = GridCellLook::Top;
        l.wordWrap = col == 1;
        return l;
    };
    const QString text = BuildHtmlDocument(g, look, {}, QStringLiteral("/o")).text;
    EXPECT_TRUE(text.contains(QLatin1String(
        ".c0 {font-size:10pt;font-style: italic;font-weight: bold;font-family: Sans;text-align: right;vertical-align: top}")));
    EXPECT_TRUE(text.contains(QLatin1String(".c1 {font-size:10pt;font-family: Sans;text-align: center;vertical-align: top}")));
    // A cell whose look wraps is written without the nowrap attribute.
    EXPECT_TRUE(text.contains(QLatin1String("<td class=\"c1\">&nbsp;</td>")));
}

TEST(HtmlExport, RowsThatLookAlikeAreStyledAsCellByCell)
{
    // The grid's own looks are worked out once per kind of row; the page must be the one a look asked
    // cell by cell gives: bands, the active row, row colours (one of them given twice in other ways),
    // column alignments and the header.
    StringGridView view;
    // The grid belongs to the view, so what is set through g is also what ViewCellLook sees.
    StringGrid &g = *view.grid();
    g.setColCount(4);
    g.setRowCount(12);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 4; ++c)
            g.setCell(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
    GridAppearance::of(&g)->change([](GridAppearanceValues &v) {
        v.bandsActive = true;
        v.bandsPrimaryColor = QColor(10, 10, 10);
        v.bandsSecondaryColor = QColor(20, 20, 20);
        v.activeRowShow = true;
        v.activeRowColor = QColor(30, 30, 30);
        v.wordWrap = true;
    });
    // Rows 3 and 7 share one colour without being neighbours, so they must end up looking alike.
    g.setRowColor(3, QColor(60, 60, 60));
    g.setRowColor(7, QColor(60, 60, 60));
    // Grey of value 60 in HSV is the same RGB colour, but QColor's == also compares the colour
    // model and calls the two different.
    g.setRowColor(8, QColor::fromHsv(0, 0, 60)); // the same colour given otherwise
    // Equal to the primary band colour, so a row colour and a band meet in the same background.
    g.setRowColor(9, QColor(10, 10, 10));        // the colour of a band
    view.gridModel()->setColumnAlignment(1, Qt::AlignRight | Qt::AlignTop);
    view.gridModel()->setColumnAlignment(3, Qt::AlignHCenter | Qt::AlignBottom);
    g.hideColumn(2);
    // Makes row 5 the active row, whose colour 30, 30, 30 is looked for below as #1E1E1E.
    view.setCurrentGridCell(0, 5);

    const GridCellLookFn looks = ViewCellLook(view);
    // The function object must still hold a GridLooks, as it is by this type that a caller can
    // recognise looks that can be shared between rows.
    ASSERT_NE(looks.target<GridLooks>(), nullptr);
    // Wrapped in a lambda, the same looks no longer show their type through target(), so they can
    // only be asked cell by cell.
    const GridCellLookFn cellByCell = [looks](int col, int row) { return looks(col, row); };
    const QString page = BuildHtmlDocument(g, looks, {}, QStringLiteral("/out")).text;
    EXPECT_EQ(page, BuildHtmlDocument(g, cellByCell, {}, QStringLiteral("/out")).text);
    EXPECT_TRUE(page.contains(QLatin1String("text-align: right")));
    // 60 is 3C in hexadecimal, the colour of rows 3, 7 and 8.
    EXPECT_TRUE(page.contains(QLatin1String("#3C3C3C")));
    EXPECT_TRUE(page.contains(QLatin1String("#1E1E1E")));

    const GridCellLookFn plain = PlainCellLook(g);
    // The same comparison for the looks that need no view.
    EXPECT_EQ(BuildHtmlDocument(g, plain, {}, QStringLiteral("/out")).text,
              BuildHtmlDocument(
                  g, [plain](int col, int row) { return plain(col, row); }, {}, QStringLiteral("/out"))
                  .text);
}

TEST(HtmlExport, OneJpegPerRatedRowAndNoFolderWithoutRatings)
{
    QTemporaryDir dir;
    // The space in the name checks that the address in the page is percent-encoded, as "my%20out".
    const QString folder = dir.filePath(QStringLiteral("my out"));
    QDir().mkpath(folder);
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(4);
    g.setRowCells(0, {QStringLiteral("Title"), QStringLiteral("Rating")});
    // A rating cell holds a line break and the digit, and its image index is one less than the
    // rating: 3 stars use picture 2, 5 stars picture 4.
    g.setCell(1, 1, QStringLiteral("\r\n3"));
    g.setCellImage(1, 1, 2);
    g.setCell(1, 3, QStringLiteral("\r\n5"));
    g.setCellImage(1, 3, 4);
    const QString page = folder + QStringLiteral("/list.html");
    ASSERT_TRUE(SaveToHTML(g, page, PlainCellLook(g), RatingStarImages()));
    // The first three bytes of the file are skipped, so that text starts with the page itself.
    const QString text = QString::fromUtf8(testsupport::readAll(page).mid(3));
    const QString url = QStringLiteral("file://") + QString(folder).replace(QLatin1Char(' '), QLatin1String("%20"));
    // Pictures are numbered in the order they are written, not by row or rating: row 1 gets img0
    // and row 3 gets img1. The line break at the start of the cell text becomes the <br> after the
    // picture.
    EXPECT_TRUE(text.contains(QStringLiteral("<img src= \"") + url + QStringLiteral("/images/img0.jpg\"><br>\n3</td>")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(url + QStringLiteral("/images/img1.jpg")));
    // Row 2 has no rating and adds no file.
    EXPECT_EQ(QDir(folder + QStringLiteral("/images")).entryList(QDir::Files).size(), 2);
    const QImage star = DecodeJpeg(testsupport::readAll(folder + QStringLiteral("/images/img1.jpg")));
    // Only sizes are compared, because JPEG does not keep the pixels exactly.
    EXPECT_EQ(star.size(), RatingStarImages().at(4).size());

    // An image index beyond the list: no picture, the line ends in upper case.
    g.setCellImage(1, 2, 9);
    // An empty picture list is passed, so index 9 finds nothing to show.
    EXPECT_TRUE(BuildHtmlDocument(g, PlainCellLook(g), {}, folder).text.contains(QLatin1String("</TD>")));

    StringGrid plain;
    plain.setColCount(1);
    plain.setRowCount(2);
    const QString other = dir.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    ASSERT_TRUE(SaveToHTML(plain, other + QStringLiteral("/p.htm"), PlainCellLook(plain), RatingStarImages()));
    // Pictures are on offer, but no cell asks for one, so the folder must not be created.
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/images")));
}

TEST(HtmlExport, ImagesFolderThatCannotBeMadeLeavesTheOldPage)
{
    QTemporaryDir dir;
    // A plain file under the name of the images folder makes creating that folder fail.
    testsupport::writeAll(dir.filePath(QStringLiteral("images")), "a file in the way");
    const QString page = dir.filePath(QStringLiteral("p.html"));
    testsupport::writeAll(page, "old");
    StringGrid g;
    g.setColCount(1);
    g.setRowCount(2);
    // One cell with a picture is enough to make the export need the folder.
    g.setCellImage(0, 1, 0);
    const FileResult r = SaveToHTML(g, page, PlainCellLook(g), RatingStarImages());
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Cannot create ")));
    // The old page survives only if the folder is made before the page is opened for writing.
    EXPECT_EQ(testsupport::readAll(page), QByteArray("old"));
}

TEST(XmlExport, DeclarationFieldsEscapingAndEncoding)
{
    StringGrid g;
    g.setColCount(3);
    g.setRowCount(3);
    g.setRowCells(0, {QStringLiteral("Artist"), QStringLiteral("Title"), QStringLiteral("Rating")});
    g.setRowCells(1, {QStringLiteral("Tom & <Jerry>"), QString(), QStringLiteral("\r\n4")});
    // The literal is split after \x01 because the c of "char" is a hexadecimal digit and would be
    // read as part of the escape.
    g.setRowCells(2, {QStringLiteral("Café 中文 \"q\""), QStringLiteral("bad\x01" "char"), QStringLiteral("😀")});
    const QByteArray xml = BuildXml(g, QStringLiteral("Catalog"), QStringLiteral("Item"));
    // Row 0 is exported as an Item like the others, not used for the tag names, which are FIELD
    // and the column number.
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<Catalog>\r\n<Item>\r\n"
                               "<FIELD0>Artist</FIELD0>\r\n<FIELD1>Title</FIELD1>\r\n<FIELD2>Rating</FIELD2>\r\n</Item>\r\n"));
    // The empty Title leaves out FIELD1 altogether, and FIELD2 keeps its number. The line break in
    // the rating is kept as it is.
    EXPECT_TRUE(xml.contains("<Item>\r\n<FIELD0>Tom &amp; &lt;Jerry&gt;</FIELD0>\r\n<FIELD2>\r\n4</FIELD2>\r\n</Item>"));
    // The encoding is ISO-8859-1: é fits as the single byte E9, while characters beyond it become
    // decimal references, such as U+4E2D as 20013.
    EXPECT_TRUE(xml.contains("<FIELD0>Caf\xE9 &#20013;&#25991; &quot;q&quot;</FIELD0>"));
    // XML 1.0 does not allow the control character 1, not even as a reference, so it is dropped.
    EXPECT_TRUE(xml.contains("<FIELD1>badchar</FIELD1>"));
    EXPECT_TRUE(xml.endsWith("</Item>\r\n</Catalog>\r\n"));

    // An independent parser reads the texts back.
    QXmlStreamReader reader(xml);
    QStringList texts;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name().startsWith(QLatin1String("FIELD")))
            texts << reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    EXPECT_TRUE(texts.contains(QStringLiteral("Café 中文 \"q\"")));
    // This character takes two QChars. It must be written as one reference, since references to
    // its two halves are not well-formed and the reader would report an error.
    EXPECT_TRUE(texts.contains(QStringLiteral("😀")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Tom & <Jerry>")));

    QString error;
    // A name may not begin with a digit, so nothing is built and the reason goes into error.
    EXPECT_TRUE(BuildXml(g, QStringLiteral("0"), QStringLiteral("0"), {}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    for (const char *bad : {"", "1a", "a b", "-x", "a<b"})
        EXPECT_FALSE(IsXmlName(QLatin1String(bad))) << bad;
    // Digits, hyphens and dots are accepted after the first character, and a colon is accepted
    // too.
    for (const char *good : {"a", "_x", "Item-1.2", "ns:tag"})
        EXPECT_TRUE(IsXmlName(QLatin1String(good))) << good;

    QTemporaryDir dir;
    // The folder "no" does not exist, so the file cannot be created.
    const FileResult r = SaveToXML(g, dir.filePath(QStringLiteral("no/such.xml")), QStringLiteral("L"), QStringLiteral("R"));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Cannot Create file ")));
}

TEST(TextExport, WidthsAlignmentAndContinuationLines)
{
    StringGrid g;
    g.setColCount(4);
    g.setRowCount(3);
    g.setRowCells(0, {QStringLiteral("Artist"), QStringLiteral("Empty"), QStringLiteral("Rating"), QStringLiteral("N")});
    g.setRowCells(1, {QStringLiteral("Abba"), QString(), QStringLiteral("\r\n4"), QStringLiteral("7")});
    g.setRowCells(2, {QStringLiteral("Cher"), QString(), QString(), QStringLiteral("12")});
    // With its header blanked, column 1 is empty in all rows. Its width becomes 0, but the one
    // space that follows each column stays, which is why two spaces follow "Artist".
    g.setCell(1, 0, QString());
    const GridCellLookFn look = [](int col, int) {
        GridCellLook l;
        l.hAlign = col == 3 ? GridCellLook::Right : col == 2 ? GridCellLook::Center : GridCellLook::Left;
        return l;
    };
    const QString text = BuildFixedWidthText(g, look);
    const QString sp = QStringLiteral(" ");
    // The widths are 6, 0, 6 and 2, each followed by one space, so the columns start at 0, 7, 8
    // and 15. The rating "\r\n4" has an empty first line, so "7", right-aligned, follows "Abba"
    // after 12 spaces. The 4 comes on a line of its own, centred in 6 with the odd space on the
    // left: 8 + 3 = 11 spaces before it.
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
    // A lone \r and a lone \n both break the line.
    g.setRowCells(1, {QStringLiteral("one\rtwo\nthree"), QStringLiteral("c")});
    const QStringList lines = BuildFixedWidthText(g).split(QStringLiteral("\r\n"));
    // One line for row 0, three for row 1, and the empty piece that split leaves after the last
    // line break.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(0), longText + QStringLiteral(" b "));
    // The first column is 300 wide plus one space; less the three letters of "one" that leaves
    // 298.
    EXPECT_EQ(lines.at(1), QStringLiteral("one") + QString(298, QLatin1Char(' ')) + QStringLiteral("c "));
    EXPECT_EQ(lines.at(2), QStringLiteral("two"));
    EXPECT_EQ(lines.at(3), QStringLiteral("three"));
}

TEST(PictureExport, FileNameRule)
{
    // Filters 1 and 3 give a JPEG, filter 2 a BMP. An ending that already fits is kept, whatever
    // its case; any other is not replaced but added to, so list.png becomes list.png.bmp.
    const struct {
        const char *chosen;
        int filter;
        const char *path;
        bool jpeg;
    } cases[] = {
        {"/o/list.JPG", 1, "/o/list.JPG", true},
        {"/o/list", 1, "/o/list.jpg", true},
        {"/o/list.png", 2, "/o/list.png.bmp", false},
        {"/o/list.BMP", 2, "/o/list.BMP", false},
        {"/o/list.bmp", 3, "/o/list.bmp.jpg", true},
        {"/o/list.jpg", 3, "/o/list.jpg", true},
    };
    for (const auto &c : cases) {
        const GridPictureTarget t = GridPictureTargetFor(QLatin1String(c.chosen), c.filter);
        EXPECT_EQ(t.path, QLatin1String(c.path)) << c.chosen;
        EXPECT_EQ(t.jpeg, c.jpeg) << c.chosen;
    }
}

TEST(PictureExport, JpegOfTheViewsSizeAndTheClipboard)
{
    StringGridView view;
    view.grid()->setColCount(3);
    view.grid()->setRowCount(4);
    view.grid()->setCell(0, 1, QStringLiteral("row"));
    view.resize(320, 180);
    // The view is never shown; the picture takes its size from the resize above.
    const QImage picture = GridPicture(&view);
    EXPECT_EQ(picture.size(), QSize(320, 180));

    QTemporaryDir dir;
    const GridPictureTarget target = GridPictureTargetFor(dir.filePath(QStringLiteral("grid")), 1);
    ASSERT_TRUE(SaveGridPicture(picture, target));
    const QImage back = DecodeJpeg(testsupport::readAll(target.path));
    EXPECT_EQ(back.size(), QSize(320, 180));

    // The same chosen name with filter 2 ends in .bmp, so it does not overwrite the JPEG.
    const GridPictureTarget bmp = GridPictureTargetFor(dir.filePath(QStringLiteral("grid")), 2);
    ASSERT_TRUE(SaveGridPicture(picture, bmp));
    // A BMP file begins with the letters BM.
    EXPECT_TRUE(testsupport::readAll(bmp.path).startsWith("BM"));

    GridPictureToClipboard(&view);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(320, 180));
}

TEST(RatingImages, FiveStripsOfStars)
{
    const QVector<QImage> images = RatingStarImages();
    ASSERT_EQ(images.size(), 5);
    // Equal sizes for all five, and the first and last must differ, so the list cannot be one
    // picture repeated.
    for (const QImage &i : images)
        EXPECT_EQ(i.size(), images.first().size());
    EXPECT_NE(images.at(0), images.at(4));
}
