// The web page and the grid picture of a small rated, coloured catalog, side by side with the view
// they come from. (Pictures of them for a look by eye: tests/tools/screenshots.)

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "formats/export_html.h"
#include "platform/grid_cell_look.h"
#include "shell/grid_picture_export.h"
#include "formats/jpeg_file.h"
#include "platform/rating_images.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextBrowser>

// Takes one catalog through the real view, the saved page and the saved picture. The rows are
// picked for their edge cases: markup characters, a letter beyond ASCII, a row without stars and
// one without a colour.
TEST(ExportLook, PageAndPictureOfARatedColouredCatalog)
{
    StringGridView view;
    StringGrid &grid = *view.grid();
    CatalogDocument::InitCatalogGrid(grid);
    const struct {
        const char *artist, *title, *album;
        int stars;
        QColor color;
    } rows[] = {
        {"Miles Davis", "So What", "Kind of Blue", 5, QColor(0xFF, 0xE0, 0xE0)},
        {"Nina Simone", "Feeling Good", "I Put a Spell on You", 4, QColor()},
        {"Ben & Jerry", "<Live> \"Take 2\"", "Cool Cuts", 0, QColor(0xE0, 0xF0, 0xFF)},
        {"Ástor Piazzolla", "Libertango", "Libertango", 3, QColor(0xFF, 0xE0, 0xE0)},
    };
    // One row more than the data, as row 0 is the header; the four entries go into rows 1 to 4.
    grid.setRowCount(int(std::size(rows)) + 1);
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const int r = i + 1;
        grid.setCell(ColArtist, r, QString::fromUtf8(rows[i].artist));
        grid.setCell(ColTitle, r, QString::fromUtf8(rows[i].title));
        grid.setCell(ColAlbum, r, QString::fromUtf8(rows[i].album));
        // No stars means neither text nor picture. Otherwise 5 stars give the text "\r\n5" and
        // picture 4, as the pictures count from 0.
        if (rows[i].stars > 0) {
            grid.setCell(ColRating, r, QStringLiteral("\r\n%1").arg(rows[i].stars));
            grid.setCellImage(ColRating, r, rows[i].stars - 1);
        }
        grid.setCell(ColFileName, r, QStringLiteral("%1.mp3").arg(r));
        // A default QColor is invalid, so the second entry sets no row colour.
        if (rows[i].color.isValid())
            grid.setRowColor(r, rows[i].color);
    }
    // Only a few columns, so the page and the picture fit on one screen.
    for (int c = ColYear; c < ColFileName; ++c)
        if (c != ColRating)
            grid.hideColumn(c);
    // The view takes its star pictures as pixmaps, whereas SaveToHTML further down is given the
    // images themselves.
    QVector<QPixmap> stars;
    for (const QImage &image : RatingStarImages())
        stars << QPixmap::fromImage(image);
    view.gridModel()->setImageList(stars);
    view.resize(640, 200);
    view.show();

    QTemporaryDir dir;
    const QString folder = dir.path();

    const QString page = folder + QStringLiteral("/catalog.html");
    ASSERT_TRUE(SaveToHTML(grid, page, ViewCellLook(view), RatingStarImages()));
    // Three of the four rows have stars, and each of them gets its own file.
    EXPECT_EQ(QDir(folder + QStringLiteral("/images")).entryList({QStringLiteral("img*.jpg")}).size(), 3);

    const GridPictureTarget target = GridPictureTargetFor(folder + QStringLiteral("/grid"), 1);
    ASSERT_TRUE(SaveGridPicture(GridPicture(&view), target));
    const QImage picture = DecodeJpeg(testsupport::readAll(target.path));
    // The picture has to match the widget's size, 640 by 200, even after the trip through the JPEG
    // file.
    EXPECT_EQ(picture.size(), view.size());

    QTextBrowser browser;
    browser.setSearchPaths({folder});
    browser.setHtml(QString::fromUtf8(testsupport::readAll(page).mid(3)).replace(QStringLiteral("file://"), QString()));
    browser.resize(640, 220);
    // grab draws the browser into a pixmap without showing it; the check is only that a picture
    // comes out.
    const QImage rendered = browser.grab().toImage();
    EXPECT_FALSE(rendered.isNull());
}
