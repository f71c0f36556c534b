#include "shell/catalog_print.h"

#include "platform/fileops.h"
#include "platform/language_text.h"
#include "platform/shown_text.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_data_folder.h"
#include "shell/import_progress.h"
#include "shell/print_settings_dialog.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;
constexpr double PointsPerScreenPixel = 0.75; // a 96 dpi screen pixel
constexpr double FontPoints = 8;
constexpr double FooterPoints = 16;
constexpr double CellPadding = 2; // points left and right of a cell's text
constexpr const char *Section = "PrintSettings";

PrintDialogRunner &dialogRunner()
{
    static PrintDialogRunner runner;
    return runner;
}

QString boolText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The text a printed cell shows: one line, of a long text no more than a cell shows; a rating as
// its stars.
QString printedText(const StringGrid &grid, int col, int row)
{
    const QStringView cell = grid.cellView(col, row);
    if (row > 0 && col == ColRating) {
        for (int stars = 5; stars >= 1; --stars)
            if (cell.contains(QChar(u'0' + stars)))
                return QString(stars, QChar(0x2605));
        return {};
    }
    QString text = CutToShown(cell, LongestShownLine, Qt::ElideRight);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.trimmed();
}

QVector<int> shownColumnWidths(const StringGrid &grid)
{
    QVector<int> widths;
    for (int p = 0; p < grid.colCount(); ++p)
        widths.append(grid.colWidth(p));
    return widths;
}

// Paints one page; device units per point given by unit; origin at the paper's top left.
void paintPage(QPainter &painter, const StringGrid &grid, const PrintSettings &settings, const PrintLayout &layout,
               const QVector<int> &widths, int pageIndex, double unit, const QSizeF &paperPoints)
{
    const PrintPage &page = layout.pages[pageIndex];
    const double left = settings.marginLeft * PointsPerMm;
    double y = settings.marginTop * PointsPerMm;
    const double rowH = layout.rowHeight;
    auto px = [unit](double points) { return points * unit; };

    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(FontPoints);
    QFont bold = font;
    bold.setBold(true);
    const QPen grid_pen(QColor(0x9a, 0x9a, 0x9a), std::max(1.0, unit * 0.5));

    auto drawRow = [&](int row, bool header) {
        double x = left;
        painter.setFont(header ? bold : font);
        for (int p = page.firstColumn; p <= page.lastColumn; ++p) {
            const double w = widths[p] * layout.scale;
            const QRectF cell(px(x), px(y), px(w), px(rowH));
            if (header)
                painter.fillRect(cell, QColor(0xe8, 0xe8, 0xe8));
            painter.setPen(grid_pen);
            painter.drawRect(cell);
            painter.setPen(Qt::black);
            const QRectF textRect = cell.adjusted(px(CellPadding), 0, -px(CellPadding), 0);
            const QString text = printedText(grid, grid.columnAtPosition(p), row);
            painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             painter.fontMetrics().elidedText(text, Qt::ElideRight, int(textRect.width())));
            x += w;
        }
        y += rowH;
    };

    if (page.header)
        drawRow(0, true);
    for (int r = page.firstRow; r <= page.lastRow; ++r)
        drawRow(r, false);

    if (settings.pageNumbers) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double bottom = paperPoints.height() - settings.marginBottom * PointsPerMm;
        const QRectF footer(px(left), px(bottom - FooterPoints),
                            px(paperPoints.width() - left - settings.marginRight * PointsPerMm), px(FooterPoints));
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Page %1 of %2").arg(pageIndex + 1).arg(layout.pages.size()));
    }
}

QSizeF paperMillimetres(bool landscape)
{
    const QSizeF a4(210, 297);
    return landscape ? a4.transposed() : a4;
}

} // namespace

PrintSettings &CatalogPrintSettings()
{
    static PrintSettings settings;
    return settings;
}

QByteArray PrintSettingsFileText(const PrintSettings &s)
{
    QString text = QStringLiteral("[%1]\n").arg(QLatin1String(Section));
    text +=
        QStringLiteral("Orientation=%1\n").arg(s.landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
    text += QStringLiteral("MarginLeft=%1\n").arg(s.marginLeft);
    text += QStringLiteral("MarginTop=%1\n").arg(s.marginTop);
    text += QStringLiteral("MarginRight=%1\n").arg(s.marginRight);
    text += QStringLiteral("MarginBottom=%1\n").arg(s.marginBottom);
    text += QStringLiteral("RepeatHeader=%1\n").arg(boolText(s.repeatHeader));
    text += QStringLiteral("FitToWidth=%1\n").arg(boolText(s.fitToWidth));
    text += QStringLiteral("PageNumbers=%1\n").arg(boolText(s.pageNumbers));
    return text.toUtf8();
}

PrintSettings ParsePrintSettings(const QByteArray &bytes)
{
    PrintSettings s;
    bool inSection = false;
    const QString text = QString::fromUtf8(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inSection = line.compare(QStringLiteral("[%1]").arg(QLatin1String(Section)), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq <= 0)
            continue;
        const QString key = line.first(eq).trimmed().toString().toLower();
        const QStringView value = line.sliced(eq + 1).trimmed();
        bool ok = false;
        const double number = value.toDouble(&ok);
        auto margin = [&](double &target) {
            if (ok && number >= 0 && number <= 100)
                target = number;
        };
        auto flag = [&](bool &target) {
            if (ok)
                target = number != 0;
        };
        if (key == QLatin1String("orientation"))
            s.landscape = value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0 || (ok && number == 1);
        else if (key == QLatin1String("marginleft"))
            margin(s.marginLeft);
        else if (key == QLatin1String("margintop"))
            margin(s.marginTop);
        else if (key == QLatin1String("marginright"))
            margin(s.marginRight);
        else if (key == QLatin1String("marginbottom"))
            margin(s.marginBottom);
        else if (key == QLatin1String("repeatheader"))
            flag(s.repeatHeader);
        else if (key == QLatin1String("fittowidth"))
            flag(s.fitToWidth);
        else if (key == QLatin1String("pagenumbers"))
            flag(s.pageNumbers);
    }
    return s;
}

QString PrintSettingsPath()
{
    return DataFolder() + QStringLiteral("printsettings.ini");
}

PrintSettings LoadCatalogPrintSettings(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PrintSettings();
    return ParsePrintSettings(file.read(64 * 1024));
}

FileResult SaveCatalogPrintSettings(const PrintSettings &settings, const QString &path)
{
    return fileops::saveWholeFile(path, PrintSettingsFileText(settings));
}

PrintLayout LayoutCatalogPages(const QSizeF &paperMm, const PrintSettings &s, const QVector<int> &widths, int dataRows)
{
    PrintLayout layout;
    layout.fontSize = FontPoints;
    layout.rowHeight = FontPoints * 1.75;
    const double availableWidth = std::max(36.0, (paperMm.width() - s.marginLeft - s.marginRight) * PointsPerMm);
    double availableHeight = (paperMm.height() - s.marginTop - s.marginBottom) * PointsPerMm;
    if (s.pageNumbers)
        availableHeight -= FooterPoints;
    double total = 0;
    for (int w : widths)
        total += std::max(w, 0) * PointsPerScreenPixel;
    layout.scale = PointsPerScreenPixel;
    if (s.fitToWidth && total > availableWidth)
        layout.scale = PointsPerScreenPixel * availableWidth / total;

    // Bands of columns that fit the width side by side.
    QVector<QPair<int, int>> bands;
    int start = 0;
    double used = 0;
    for (int p = 0; p < widths.size(); ++p) {
        const double w = std::max(widths[p], 0) * layout.scale;
        if (p > start && used + w > availableWidth + 0.01) {
            bands.append({start, p - 1});
            start = p;
            used = 0;
        }
        used += w;
    }
    if (!widths.isEmpty())
        bands.append({start, int(widths.size()) - 1});
    if (bands.isEmpty())
        bands.append({0, -1});

    const int perPageWithHeader = std::max(1, int(std::floor(availableHeight / layout.rowHeight)) - 1);
    const int perPageWithout = s.repeatHeader ? perPageWithHeader
                                              : std::max(1, int(std::floor(availableHeight / layout.rowHeight)));
    int row = 1;
    bool first = true;
    do {
        const int perPage = first ? perPageWithHeader : perPageWithout;
        const int last = std::min(dataRows, row + perPage - 1);
        for (const auto &band : bands) {
            PrintPage page;
            page.firstRow = row;
            page.lastRow = last;
            page.firstColumn = band.first;
            page.lastColumn = band.second;
            page.header = first || s.repeatHeader;
            layout.pages.append(page);
        }
        row = last + 1;
        first = false;
    } while (row <= dataRows);
    return layout;
}

int PrintCatalogGrid(const StringGrid &grid, const PrintSettings &settings, QPrinter &printer, int maxDataRows,
                     const ProgressPart &progress)
{
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const QSizeF paperMm = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const int rows = maxDataRows < 0 ? grid.rowCount() - 1 : std::min(maxDataRows, grid.rowCount() - 1);
    const QVector<int> widths = shownColumnWidths(grid);
    const PrintLayout layout = LayoutCatalogPages(paperMm, settings, widths, std::max(rows, 0));
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const double unit = printer.resolution() / 72.0;
    const QSizeF paperPoints = paperMm * PointsPerMm;
    for (int i = 0; i < layout.pages.size(); ++i) {
        if (i > 0 && !printer.newPage())
            break;
        paintPage(painter, grid, settings, layout, widths, i, unit, paperPoints);
        if (!progress.at(i + 1, layout.pages.size())) {
            printer.abort();
            return 0;
        }
    }
    painter.end();
    return int(layout.pages.size());
}

QImage RenderCatalogPreview(const StringGrid &grid, const PrintSettings &settings, int width, int maxDataRows)
{
    const QSizeF paperMm = paperMillimetres(settings.landscape);
    const QSizeF paperPoints = paperMm * PointsPerMm;
    const double unit = width / paperPoints.width();
    QImage image(QSize(width, int(std::ceil(paperPoints.height() * unit))), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Fonts in points follow the image's resolution.
    const int dotsPerMeter = int(std::lround(unit * 72.0 / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    const int rows = std::min(maxDataRows, grid.rowCount() - 1);
    const QVector<int> widths = shownColumnWidths(grid);
    const PrintLayout layout = LayoutCatalogPages(paperMm, settings, widths, std::max(rows, 0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, grid, settings, layout, widths, 0, unit, paperPoints);
    return image;
}

void SetPrintDialogRunner(PrintDialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

bool RunPrintDialog(QPrinter &printer, QWidget *parent)
{
    if (dialogRunner())
        return dialogRunner()(printer, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void PrintCatalog(const StringGrid &grid, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(CatalogPrintSettings().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!RunPrintDialog(printer, parent))
        return;
    // The dialog may have turned the paper.
    PrintSettings settings = CatalogPrintSettings();
    settings.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    const CatalogBusyScope busy(QString(), InputHold::Progress::OwnWindow);
    ImportProgress shown(LanguageText("DataPrint", 1, "Printing..."));
    shown.watchReadings();
    const QString file = printer.outputFileName();
    ReadProgress progress(file.isEmpty() ? printer.printerName() : file);
    // A print to a file that the Cancel stopped leaves no part of a file (the print replaced the file
    // when it began).
    if (PrintCatalogGrid(grid, settings, printer, -1, ProgressPart(&progress)) == 0 && progress.cancelled()
        && !file.isEmpty())
        QFile::remove(file);
}

void ShowCatalogPrintOptions(const StringGrid &grid, QWidget *parent)
{
    PrintSettingsDialog dialog(grid, CatalogPrintSettings(), parent);
    if (dialog.exec() == QDialog::Accepted)
        CatalogPrintSettings() = dialog.settings();
}
