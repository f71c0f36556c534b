#pragma once

// Printing the catalog grid: the print settings (kept in "printsettings.ini" of the data folder,
// section "PrintSettings"), the page layout, the painting of pages from the grid, and the Print and
// Print Options commands.

#include "formats/progress_part.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;
class StringGrid;
struct FileResult;

struct PrintSettings {
    bool landscape = false;
    // Margins in millimetres.
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    bool repeatHeader = true; // the header row on every page, not only on the first
    bool fitToWidth = true;   // columns shrunk to the page width; else further pages to the right
    bool pageNumbers = true;  // "Page n of m" under every page

    bool operator==(const PrintSettings &) const = default;
};

// The settings in force for the catalog grid.
PrintSettings &CatalogPrintSettings();

// The file text and its reading (a missing key, or one that does not read, keeps its default).
QByteArray PrintSettingsFileText(const PrintSettings &settings);
PrintSettings ParsePrintSettings(const QByteArray &text);
// "printsettings.ini" in the data folder.
QString PrintSettingsPath();
PrintSettings LoadCatalogPrintSettings(const QString &path = PrintSettingsPath());
FileResult SaveCatalogPrintSettings(const PrintSettings &settings, const QString &path = PrintSettingsPath());

// One printed page: a range of data rows and a range of shown columns (display positions).
struct PrintPage {
    int firstRow = 1, lastRow = 0; // grid rows; lastRow < firstRow: no data row
    int firstColumn = 0, lastColumn = -1;
    bool header = true;
};

// Page layout in points (1/72 inch) for a paper size in millimetres, the column widths of the
// shown columns in screen pixels and a number of data rows.
struct PrintLayout {
    QVector<PrintPage> pages;
    double scale = 1;     // points per screen pixel of a column width
    double rowHeight = 0; // points
    double fontSize = 0;  // points
};
PrintLayout LayoutCatalogPages(const QSizeF &paperMillimetres, const PrintSettings &settings,
                               const QVector<int> &columnWidths, int dataRows);

// Prints the shown columns of grid (its header row and at most maxDataRows data rows; -1: all) on
// printer, the pages told to progress. Returns the number of pages printed (0 when the printer
// could not start, or when progress's Cancel stopped the print: the print run is then aborted).
int PrintCatalogGrid(const StringGrid &grid, const PrintSettings &settings, QPrinter &printer, int maxDataRows = -1,
                     const ProgressPart &progress = {});
// Page 1 as an image of the given width in pixels (the preview).
QImage RenderCatalogPreview(const StringGrid &grid, const PrintSettings &settings, int width, int maxDataRows);

// The dialog that asks for a printer before printing. Replaceable so that tests print to a file
// without a window; the default shows the system's print dialog. True: print.
using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent)>;
void SetPrintDialogRunner(PrintDialogRunner runner); // empty: the default again
// Asks for a printer through the runner in force. True: print.
bool RunPrintDialog(QPrinter &printer, QWidget *parent);

// The Print command: the print dialog, then the whole grid with the settings in force. A long print
// shows the progress window (a bar and Cancel) and lets the events through between the pages; open,
// save, drops and jobs wait meanwhile.
void PrintCatalog(const StringGrid &grid, QWidget *parent);
// The Print Options command: the print settings dialog with a preview of the first 69 data rows.
// The sg grid is only read.
void ShowCatalogPrintOptions(const StringGrid &grid, QWidget *parent);

// Number of data rows that the print settings dialog previews.
inline constexpr int PrintPreviewRows = 69;
