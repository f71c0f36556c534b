#include "views/export_run.h"

#include "platform/file_extension.h"
#include "formats/csv_file.h"
#include "formats/grid_binary_file.h"
#include "platform/grid_cell_look.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "formats/export_html.h"
#include "formats/export_xml_text.h"
#include "platform/program_version.h"
#include "platform/rating_images.h"
#include "formats/spreadsheet_file.h"
#include "formats/m3u_playlist.h"
#include "formats/pls_playlist.h"
#include "formats/wpl_playlist.h"

#include <memory>

namespace {

struct Format {
    const char *filter;
    QStringList keep; // extensions kept, the first one appended
};

const Format Formats[] = {
    {"Binary [*.bin] (*.bin)", {QStringLiteral(".bin")}},
    {"Excel Book [*.csv] (*.csv)", {QStringLiteral(".csv")}},
    {"Web Page [*.htm,*.html] (*.htm *.html)", {QStringLiteral(".html"), QStringLiteral(".htm")}},
    {"M3U-Playlist [*.m3u] (*.m3u)", {QStringLiteral(".m3u")}},
    {"PLS-Playlist [*.pls] (*.pls)", {QStringLiteral(".pls")}},
    {"ASCII-Text [*.txt] (*.txt)", {QStringLiteral(".txt")}},
    {"Excel Book [*.xlsx] (*.xlsx *.xls)", {QStringLiteral(".xlsx")}},
    {"XML-Data [*.xml] (*.xml)", {QStringLiteral(".xml")}},
    {"WPL-Playlist [*.wpl] (*.wpl)", {QStringLiteral(".wpl")}},
    {"All Files (*)", {}},
};

} // namespace

QStringList ExportDialogFilters()
{
    QStringList out;
    for (const Format &f : Formats)
        out << QString::fromLatin1(f.filter);
    return out;
}

QString ExportFileName(const QString &path, int format)
{
    if (format < 1 || format > 9)
        return path;
    const QString ext = LowerExtension(path);
    if (format == 7)
        return SpreadsheetFileName(path);
    const QStringList &keep = Formats[format - 1].keep;
    return keep.contains(ext) ? path : path + keep.first();
}

bool SelectionExportGrid(const StringGrid &sg, int top, int bottom, StringGrid &out, const ProgressPart &progress)
{
    out.unhideAllColumns();
    out.setColCount(CatalogColumnCount);
    top = std::max(top, 1);
    bottom = std::min(bottom, sg.rowCount() - 1);
    // A long selection's rows are made a piece at a time, the progress told between the pieces.
    if (!SetRowCountInPieces(out, 1 + std::max(bottom - top + 1, 0), [&progress] { return progress.at(0, 1); }))
        return false;
    // The rows' texts are shared, not copied (a long cell would be copied in one step).
    out.setRowFrom(sg, 0, 0, CatalogColumnCount);
    for (int r = top, k = 1; r <= bottom; ++r, ++k) {
        out.setRowFrom(sg, r, k, CatalogColumnCount);
        if (!progress.at(k, bottom - top + 1))
            return false;
    }
    for (int c = 0; c < CatalogColumnCount; ++c)
        if (c >= ColFileDate || sg.isHiddenColumn(c))
            out.hideColumn(c);
    for (int p = 0; p < out.colCount(); ++p)
        out.setColWidth(p, sg.colWidth(sg.positionOfColumn(out.columnAtPosition(p))));
    return true;
}

QString ExportRowsRefusal(int format, qint64 rows)
{
    switch (format) {
    case 1:
        return BinaryGridFile::TooManyRowsRefusal(rows);
    case 7:
        return SpreadsheetTooManyRowsRefusal(rows);
    default:
        return QString();
    }
}

FileResult ExportGridToFile(const StringGrid &grid, const QString &fileName, int format, ExportTold *told,
                            const ProgressPart &progress)
{
    QStringList *leftOut = told ? &told->leftOut : nullptr;
    switch (format) {
    case 1:
        return BinaryGridFile::SaveToBinFile(grid, fileName, progress);
    case 2:
        return CsvFile::SaveToCSV(grid, fileName, true, {}, progress);
    case 3:
        return SaveToHTML(grid, fileName, PlainCellLook(grid), RatingStarImages(), progress);
    case 4:
        return WritePlaylistAsMade(fileName, progress, [&](const PlaylistLineSink &line) {
            WriteM3uLines(grid, fileName, line, leftOut, progress);
        });
    case 5:
        return WritePlaylistAsMade(fileName, progress,
                                   [&](const PlaylistLineSink &line) { WritePlsLines(grid, line, leftOut, progress); });
    case 6:
        return SaveToASCII(grid, fileName, true, {}, progress);
    case 7: {
        SpreadsheetSaveReport report;
        const FileResult written = SaveToXLS(grid, fileName, &report, progress);
        if (written && told)
            told->notice = SpreadsheetCutCellsMessage(report);
        return written;
    }
    case 8:
        return SaveToXML(grid, fileName, QStringLiteral("catalog"), QStringLiteral("row"), {}, progress);
    case 9:
        return WritePlaylistAsMade(fileName, progress, [&](const PlaylistLineSink &line) {
            WriteWplLines(grid, fileName, ProgramVersion(), line, leftOut, progress);
        });
    default:
        return FileResult::success();
    }
}
