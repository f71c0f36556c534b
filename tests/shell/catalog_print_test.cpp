/*
 * Checks the printing of the catalog from the settings file through the page layout to the
 * finished PDF. LayoutCatalogPages is tested on plain numbers first and then serves as the
 * yardstick for the page count of a real print and for the preview. The tests of the print command
 * replace the print dialog with a function that sends the output to a temporary PDF. That
 * function, the progress window pointer and the progress timing are global, so a test that sets
 * them puts them back at its end.
 */
#include <gtest/gtest.h>

#include "catalog/progress_window.h"
#include "formats/read_progress.h"
#include "platform/fileops.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "shell/catalog_print.h"
#include "shell/print_settings_dialog.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A catalog grid with rows titled "t1"...
void makeCatalog(StringGrid &grid, int rows)
{
    CatalogDocument::InitCatalogGrid(grid);
    grid.setRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        // The remainders keep the values in small cycles: artists 0 to 6, ratings 1 to 5. Row 4
        // gets rating 5 and row 5 gets rating 1. The rating digit stands on a second line of its
        // cell, after a line break.
        grid.setCell(ColArtist, r, QStringLiteral("Artist %1").arg(r % 7));
        grid.setCell(ColTitle, r, QStringLiteral("t%1").arg(r));
        grid.setCell(ColRating, r, QStringLiteral("\r\n%1").arg(1 + r % 5));
        grid.setCell(ColFileName, r, QStringLiteral("f%1.mp3").arg(r));
    }
}

// The page objects of a PDF file.
int pdfPageCount(const QString &path)
{
    // Latin-1 turns each byte into one character, so the binary parts of the file do no harm to
    // the search.
    const QString pdf = QString::fromLatin1(testsupport::readAll(path));
    // The lookahead leaves out the "/Type /Pages" nodes of the page tree, which would otherwise
    // raise the count.
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

TEST(PrintSettingsFile, WrittenAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printsettings.ini"));
    PrintSettings s;
    s.landscape = true;
    s.marginLeft = 12.5;
    s.marginBottom = 0;
    s.repeatHeader = false;
    s.pageNumbers = false;
    ASSERT_TRUE(SaveCatalogPrintSettings(s, path).ok);
    const QByteArray text = testsupport::readAll(path);
    EXPECT_TRUE(text.startsWith("[PrintSettings]\n"));
    EXPECT_TRUE(text.contains("Orientation=Landscape\n"));
    EXPECT_EQ(LoadCatalogPrintSettings(path), s);
    // A missing file, and keys that do not read, give the defaults.
    EXPECT_EQ(LoadCatalogPrintSettings(dir.filePath(QStringLiteral("none.ini"))), PrintSettings());
    // "abc" is no number and -3 is below zero, so these two margins fall back to their defaults.
    // The fallback is for the single key: FitToWidth beside them is still taken. A margin of 0, as
    // saved above, is valid.
    const PrintSettings odd = ParsePrintSettings(
        "[Other]\nFitToWidth=0\n[printsettings]\nMarginTop=abc\nMarginLeft=-3\n"
        "FitToWidth=0\n");
    EXPECT_EQ(odd.marginTop, PrintSettings().marginTop);
    EXPECT_EQ(odd.marginLeft, PrintSettings().marginLeft);
    EXPECT_FALSE(odd.fitToWidth);
}

TEST(PrintLayout, HeaderOnEveryPageOrOnlyTheFirst)
{
    const QVector<int> widths(10, 80);
    PrintSettings s;
    PrintLayout layout = LayoutCatalogPages(QSizeF(210, 297), s, widths, 200);
    // More than two pages are needed so that pages[1], compared further down, is a full page and
    // not the short last one.
    ASSERT_GT(layout.pages.size(), 2);
    int rows = 0;
    for (const PrintPage &p : layout.pages) {
        EXPECT_TRUE(p.header);
        EXPECT_EQ(p.firstColumn, 0);
        EXPECT_EQ(p.lastColumn, 9); // fitted to the width
        // Rows are numbered from 1 and lastRow is inclusive, hence the + 1. A sum of 200 with a
        // last row of 200 rules out rows lost or printed twice between the pages.
        rows += p.lastRow - p.firstRow + 1;
    }
    EXPECT_EQ(rows, 200);
    EXPECT_EQ(layout.pages.last().lastRow, 200);

    s.repeatHeader = false;
    layout = LayoutCatalogPages(QSizeF(210, 297), s, widths, 200);
    EXPECT_TRUE(layout.pages.first().header);
    EXPECT_FALSE(layout.pages.last().header);
    // The header is as high as one data row. A page without it therefore holds one row more than
    // the first page, which still has it.
    EXPECT_EQ(layout.pages[1].lastRow - layout.pages[1].firstRow,
              layout.pages[0].lastRow - layout.pages[0].firstRow + 1);

    // Without fitting, wide columns go on further pages to the right.
    s.fitToWidth = false;
    // Ten columns need 600 pt. Eight take 480 pt and a ninth would need 540 pt, just over the 538
    // pt available. The ten rows fit the height of one page, so both pages start at the same row
    // and differ in their columns.
    layout = LayoutCatalogPages(QSizeF(210, 297), s, widths, 10);
    // Ten columns of 60 pt on 538 pt of width: columns 0 to 7, then 8 and 9.
    ASSERT_EQ(layout.pages.size(), 2);
    EXPECT_EQ(layout.pages[0].firstRow, layout.pages[1].firstRow);
    EXPECT_EQ(layout.pages[1].firstColumn, layout.pages[0].lastColumn + 1);
}

TEST(PrintToPdf, PageCountOfAPrintedCatalog)
{
    QTemporaryDir dir;
    StringGrid grid;
    makeCatalog(grid, 150);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("catalog.pdf")));
    PrintSettings s;
    const int pages = PrintCatalogGrid(grid, s, printer);
    // The expected layout is worked out apart from the printer, from an A4 page, default column
    // widths and 150 rows. The returned count, this layout and the PDF itself must all agree.
    const PrintLayout layout = LayoutCatalogPages(QSizeF(210, 297), s,
                                                  QVector<int>(grid.colCount(), StringGrid::DefaultColWidth), 150);
    EXPECT_EQ(pages, layout.pages.size());
    EXPECT_GE(pages, 2);
    // The printer object is still alive here, so the file has to be complete when PrintCatalogGrid
    // returns.
    EXPECT_EQ(pdfPageCount(dir.filePath(QStringLiteral("catalog.pdf"))), pages);
}

TEST(PrintSettingsDialogTest, ControlsGiveTheSettingsAndThePreviewShowsThePage)
{
    StringGrid grid;
    makeCatalog(grid, 100);
    PrintSettings s;
    s.landscape = true;
    s.marginTop = 20;
    PrintSettingsDialog dialog(grid, s);
    // Settings put into the dialog must come back unchanged before any control is touched.
    EXPECT_EQ(dialog.settings(), s);
    dialog.cbFitToWidth->setChecked(false);
    dialog.seMarginRight->setValue(5);
    PrintSettings changed = s;
    changed.fitToWidth = false;
    changed.marginRight = 5;
    EXPECT_EQ(dialog.settings(), changed);
    ASSERT_FALSE(dialog.lblPreview->pixmap().isNull());
    EXPECT_GT(dialog.lblPreview->pixmap().width(), dialog.lblPreview->pixmap().height()); // landscape
}

TEST(PrintPreview, ShowsAtMost69DataRows)
{
    StringGrid grid;
    makeCatalog(grid, 500);
    PrintSettings s;
    // Both layouts differ in the row count alone, so the smaller number of pages comes from the
    // preview's limit.
    const PrintLayout full = LayoutCatalogPages(QSizeF(210, 297), s, QVector<int>(23, 64), 500);
    const PrintLayout preview = LayoutCatalogPages(QSizeF(210, 297), s, QVector<int>(23, 64), PrintPreviewRows);
    EXPECT_EQ(preview.pages.last().lastRow, PrintPreviewRows);
    EXPECT_GT(full.pages.size(), preview.pages.size());
    const QImage image = RenderCatalogPreview(grid, s, 420, PrintPreviewRows);
    EXPECT_EQ(image.width(), 420);
    EXPECT_EQ(grid.rowCount(), 501); // nothing of the grid is hidden or changed
}

} // namespace

namespace {

TEST(PrintCommand, PrintsTheWholeGridWhenThePrintDialogIsConfirmed)
{
    QTemporaryDir dir;
    StringGrid grid;
    makeCatalog(grid, 120);
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    int asked = 0;
    // The function holds references to the locals asked and pdf, so it must be taken out again
    // before they go out of scope.
    SetPrintDialogRunner([&](QPrinter &printer, QWidget *) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return asked == 1; // the second time the user cancels
    });
    PrintCatalog(grid, nullptr);
    EXPECT_GE(pdfPageCount(pdf), 2);
    // Without removing the first file, the check after the cancelled print would find the old one.
    QFile::remove(pdf);
    PrintCatalog(grid, nullptr);
    EXPECT_FALSE(QFile::exists(pdf));
    SetPrintDialogRunner({});
}

} // namespace

namespace {

// A PDF file's bytes without the time it was made.
QByteArray pdfWithoutDate(const QString &path)
{
    // Two prints of the same pages differ in their creation time, which would spoil a comparison
    // of the bytes.
    return QString::fromLatin1(testsupport::readAll(path))
        .remove(QRegularExpression(QStringLiteral("/CreationDate \\(D:[^)]*\\)")))
        .toLatin1();
}

// A long print shows the progress window and lets the events through between its pages: the pages
// are those of a print in one step; its Cancel stops the print and leaves no file.
TEST(PrintCommand, ALongPrintShowsItsProgressAndCancelStopsIt)
{
    QTemporaryDir dir;
    StringGrid grid;
    makeCatalog(grid, 400);
    const QString oneStep = dir.filePath(QStringLiteral("one-step.pdf"));
    {
        // The printer lives in its own block and is gone before the file is compared.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(oneStep);
        ASSERT_GE(PrintCatalogGrid(grid, CatalogPrintSettings(), printer), 8);
    }
    // With zero timing the progress window shows even for a print as quick as this one.
    SetReadProgressTiming(0, 0);
    TfrmProgress window;
    // The global points at a local window and has to be cleared before that window is destroyed.
    frmProgress = &window;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    SetPrintDialogRunner([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    // Cancel at the tick cancelAt (0: never); the ticks the print let events through with its window.
    auto print = [&](int cancelAt) {
        int ticks = 0;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, &window, [&] {
            // The order of the two conditions matters: ticks go up only while the window is
            // visible. The first counted tick is 1, so a cancelAt of 0 never matches, and a
            // cancelAt of 3 clicks Cancel on the third.
            if (window.isVisible() && ++ticks == cancelAt)
                window.btnCancel->click();
        });
        // An interval of 0 fires whenever events are processed, so the ticks show how often the
        // print let them through.
        clock.start(0);
        PrintCatalog(grid, nullptr);
        EXPECT_FALSE(window.isVisible());
        return ticks;
    };
    EXPECT_GE(print(0), 8) << "events let through between the pages";
    // Equal bytes show that letting events in between the pages does not alter what is printed.
    EXPECT_EQ(pdfWithoutDate(pdf), pdfWithoutDate(oneStep));
    QFile::remove(pdf);
    print(3);
    EXPECT_FALSE(QFile::exists(pdf));
    SetPrintDialogRunner({});
    frmProgress = nullptr;
    SetReadProgressTiming(300, 50);
}

} // namespace
