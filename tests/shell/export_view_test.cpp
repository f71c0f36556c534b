// Exports with what the catalog view shows: its looks worked out per kind of row, the rating star
// pictures in the web page, the picture of the view as a file and on the clipboard.

#include "platform/grid_appearance.h"
#include "platform/grid_cell_look.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/export_html.h"
#include "shell/grid_picture_export.h"
#include "formats/jpeg_file.h"
#include "platform/rating_images.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

TEST(HtmlExport, RowsThatLookAlikeAreStyledAsCellByCell)
{
    // The grid's own looks are worked out once per kind of row; the page must be the one a look asked
    // cell by cell gives: bands, the active row, row colours (one of them given twice in other ways),
    // column alignments and the header.
    StringGridView view;
    // A reference into the view's own grid, so changes to g show up in the looks taken from the
    // view.
    StringGrid &g = *view.grid();
    g.setColCount(4);
    g.setRowCount(12);
    // Gives each cell its own text, "column.row", so a cell written in the wrong place would show
    // in the comparison.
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
    // The same colour on two rows that are not neighbours: both are the same kind of row.
    g.setRowColor(3, QColor(60, 60, 60));
    g.setRowColor(7, QColor(60, 60, 60));
    // Same RGB value, but QColor compares the colour model too, so this one is not == to the
    // colour of rows 3 and 7.
    g.setRowColor(8, QColor::fromHsv(0, 0, 60)); // the same colour given otherwise
    g.setRowColor(9, QColor(10, 10, 10));        // the colour of a band
    // Alignment belongs to the column, so it has to combine with each kind of row.
    view.gridModel()->setColumnAlignment(1, Qt::AlignRight | Qt::AlignTop);
    view.gridModel()->setColumnAlignment(3, Qt::AlignHCenter | Qt::AlignBottom);
    g.hideColumn(2);
    // Row 5 becomes the active row and takes the colour set above for it.
    view.setCurrentGridCell(0, 5);

    const GridCellLookFn looks = ViewCellLook(view);
    // target() gives null unless the function holds exactly a GridLooks, so this makes sure the
    // comparison below has two different ways to compare.
    ASSERT_NE(looks.target<GridLooks>(), nullptr);
    // The lambda gives the same answers but hides the GridLooks inside it.
    const GridCellLookFn cellByCell = [looks](int col, int row) { return looks(col, row); };
    const QString page = BuildHtmlDocument(g, looks, {}, QStringLiteral("/out")).text;
    EXPECT_EQ(page, BuildHtmlDocument(g, cellByCell, {}, QStringLiteral("/out")).text);
    EXPECT_TRUE(page.contains(QLatin1String("text-align: right")));
    // Row colour 60, 60, 60 written in hexadecimal; the next line looks for the active row's 30,
    // 30, 30 in the same way.
    EXPECT_TRUE(page.contains(QLatin1String("#3C3C3C")));
    EXPECT_TRUE(page.contains(QLatin1String("#1E1E1E")));

    const GridCellLookFn plain = PlainCellLook(g);
    EXPECT_EQ(BuildHtmlDocument(g, plain, {}, QStringLiteral("/out")).text,
              BuildHtmlDocument(
                  g, [plain](int col, int row) { return plain(col, row); }, {}, QStringLiteral("/out"))
                  .text);
}

TEST(HtmlExport, OneJpegPerRatedRowAndNoFolderWithoutRatings)
{
    QTemporaryDir dir;
    // A folder name with a space, which must appear as %20 in the picture addresses.
    const QString folder = dir.filePath(QStringLiteral("my out"));
    QDir().mkpath(folder);
    StringGrid g;
    g.setColCount(2);
    g.setRowCount(4);
    g.setRowCells(0, {QStringLiteral("Title"), QStringLiteral("Rating")});
    g.setCell(1, 1, QStringLiteral("\r\n3"));
    // Image indexes start at 0, so a rating of 3 has picture 2; the 5 in row 3 has picture 4.
    g.setCellImage(1, 1, 2);
    g.setCell(1, 3, QStringLiteral("\r\n5"));
    g.setCellImage(1, 3, 4);
    const QString page = folder + QStringLiteral("/list.html");
    ASSERT_TRUE(SaveToHTML(g, page, PlainCellLook(g), RatingStarImages()));
    const QString text = QString::fromUtf8(testsupport::readAll(page).mid(3));
    const QString url = QStringLiteral("file://") + QString(folder).replace(QLatin1Char(' '), QLatin1String("%20"));
    // The first picture written is img0, though it stands in row 1. The cell's leading line break
    // follows it as <br>.
    EXPECT_TRUE(text.contains(QStringLiteral("<img src= \"") + url + QStringLiteral("/images/img0.jpg\"><br>\n3</td>")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(url + QStringLiteral("/images/img1.jpg")));
    // Two rated rows give two files; the unrated row 2 gives none.
    EXPECT_EQ(QDir(folder + QStringLiteral("/images")).entryList(QDir::Files).size(), 2);
    const QImage star = DecodeJpeg(testsupport::readAll(folder + QStringLiteral("/images/img1.jpg")));
    EXPECT_EQ(star.size(), RatingStarImages().at(4).size());

    // An image index beyond the list: no picture, the line ends in upper case.
    g.setCellImage(1, 2, 9);
    // The document is built in memory with an empty list of pictures; the files checked above are
    // already written.
    EXPECT_TRUE(BuildHtmlDocument(g, PlainCellLook(g), {}, folder).text.contains(QLatin1String("</TD>")));

    StringGrid plain;
    plain.setColCount(1);
    plain.setRowCount(2);
    const QString other = dir.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    // This grid has no cell with an image, so the star pictures go unused and no folder is made.
    ASSERT_TRUE(SaveToHTML(plain, other + QStringLiteral("/p.htm"), PlainCellLook(plain), RatingStarImages()));
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/images")));
}

TEST(HtmlExport, ImagesFolderThatCannotBeMadeLeavesTheOldPage)
{
    QTemporaryDir dir;
    // Occupies the name the export needs for its folder, so the folder cannot be created.
    testsupport::writeAll(dir.filePath(QStringLiteral("images")), "a file in the way");
    const QString page = dir.filePath(QStringLiteral("p.html"));
    testsupport::writeAll(page, "old");
    StringGrid g;
    g.setColCount(1);
    g.setRowCount(2);
    // Without a cell that has a picture the folder would not be needed and the save would not
    // fail.
    g.setCellImage(0, 1, 0);
    const FileResult r = SaveToHTML(g, page, PlainCellLook(g), RatingStarImages());
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Cannot create ")));
    // The failure has to come before anything is written to the page.
    EXPECT_EQ(testsupport::readAll(page), QByteArray("old"));
}

TEST(PictureExport, JpegOfTheViewsSizeAndTheClipboard)
{
    StringGridView view;
    view.grid()->setColCount(3);
    view.grid()->setRowCount(4);
    view.grid()->setCell(0, 1, QStringLiteral("row"));
    view.resize(320, 180);
    const QImage picture = GridPicture(&view);
    EXPECT_EQ(picture.size(), QSize(320, 180));

    QTemporaryDir dir;
    // The chosen name has no ending, so filter 1 makes it grid.jpg; filter 2 below makes it
    // grid.bmp in the same folder.
    const GridPictureTarget target = GridPictureTargetFor(dir.filePath(QStringLiteral("grid")), 1);
    ASSERT_TRUE(SaveGridPicture(picture, target));
    // Decoding the saved file shows that it really is a JPEG and kept the size of the view.
    const QImage back = DecodeJpeg(testsupport::readAll(target.path));
    EXPECT_EQ(back.size(), QSize(320, 180));

    const GridPictureTarget bmp = GridPictureTargetFor(dir.filePath(QStringLiteral("grid")), 2);
    ASSERT_TRUE(SaveGridPicture(picture, bmp));
    // BM are the first two bytes of a BMP file.
    EXPECT_TRUE(testsupport::readAll(bmp.path).startsWith("BM"));

    GridPictureToClipboard(&view);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(320, 180));
}

TEST(RatingImages, FiveStripsOfStars)
{
    const QVector<QImage> images = RatingStarImages();
    // One strip for each rating from 1 to 5. An ASSERT, since first() and at(4) below need the
    // entries to exist.
    ASSERT_EQ(images.size(), 5);
    for (const QImage &i : images)
        EXPECT_EQ(i.size(), images.first().size());
    EXPECT_NE(images.at(0), images.at(4));
}
