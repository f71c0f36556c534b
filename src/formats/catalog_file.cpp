#include "formats/catalog_file.h"

#include "formats/grid_text_file.h"
#include "platform/lang_format.h"
#include "platform/message_parts.h"
#include "platform/language_text.h"
#include "platform/string_grid.h"
#include "platform/textcodec.h"
#include "formats/catalog_columns.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Enough bytes for any first line a catalog can have.
constexpr qint64 HeadBytes = 256;

QString decodeHead(const QByteArray &head)
{
    const TextCodec::Bom bom = TextCodec::detectBom(head);
    const QByteArray body = head.mid(bom.length);
    QString text;
    if (!bom.found) {
        // The head may end inside a character; only its first line matters.
        text = TextCodec::decode8Bit(body);
    } else {
        TextCodec::StreamDecoder decoder(bom.encoding);
        decoder.decode(body, text);
    }
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

QString cutEmptyReason(const CatalogFileShortfall &cut)
{
    return LangFormat(
        LanguageText("CatalogFile", 1, "the file is cut short and holds no whole item (it should hold %d)"),
        {LangCount(cut.declaredItems)});
}

} // namespace

CatalogFileHeader ParseCatalogFirstLine(const QString &line)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?\\d{1,9})\\s*,\\s*(\\d{1,9})\\s*$"));
    CatalogFileHeader header;
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch()) {
        header.status = CatalogFileHeader::NotACatalog;
        return header;
    }
    header.columns = m.captured(1).toInt();
    header.rows = m.captured(2).toInt();
    header.status = header.columns == -1 ? CatalogFileHeader::UnknownFormat
                    : header.columns < 1 ? CatalogFileHeader::NotACatalog
                                         : CatalogFileHeader::Ok;
    return header;
}

CatalogFileHeader ReadCatalogFileHeader(const QString &path)
{
    CatalogFileHeader header;
    const QFileInfo info(path);
    if (!info.isFile()) {
        header.error = info.exists() ? QStringLiteral("not a regular file") : QStringLiteral("no such file");
        return header;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        header.error = file.errorString();
        return header;
    }
    const QByteArray head = file.read(HeadBytes);
    if (file.error() != QFileDevice::NoError) {
        header.error = file.errorString();
        return header;
    }
    const QString text = decodeHead(head);
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
        ++end;
    if (end == text.size() && head.size() == HeadBytes) {
        header.status = CatalogFileHeader::NotACatalog; // no line break in the head: no catalog
        return header;
    }
    return ParseCatalogFirstLine(text.left(end));
}

bool UpgradeCatalogColumns(StringGrid &grid, int fileColumns, const QString &ratingCaption)
{
    if (fileColumns == CatalogColumnCount)
        return false;
    grid.unhideAllColumns();
    if (grid.colCount() > ColRating)
        grid.insertColumns(ColRating, 1);
    grid.setColCount(CatalogColumnCount);
    grid.setCell(ColRating, 0, ratingCaption);
    return true;
}

bool NormalizeCatalogPaths(StringGrid &grid)
{
    return NormalizeCatalogPaths(grid, {});
}

bool NormalizeCatalogPaths(StringGrid &grid, const std::function<void()> &between)
{
    bool changed = false;
    const auto normalize = [&](int col, int row) {
        if (!grid.cellView(col, row).contains(QLatin1Char('\\')))
            return;
        QString text = grid.cell(col, row);
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        grid.setCell(col, row, text);
        changed = true;
    };
    normalize(ColFileDate, 0);
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (between && r % StringGrid::RowsPerPiece == 0)
            between();
        normalize(ColFilePath, r);
    }
    return changed;
}

bool ReadCatalogGrid(StringGrid &grid, const QString &path, QString *error, CatalogFileShortfall *shortfall)
{
    // Only a catalog is read: a file of another kind must never take the catalog's place (and
    // later be overwritten by a save under its name).
    const CatalogFileHeader header = ReadCatalogFileHeader(path);
    if (header.status != CatalogFileHeader::Ok) {
        if (error)
            *error = header.status == CatalogFileHeader::Unreadable
                         ? header.error
                         : LanguageText("CatalogFile", 6, "Unknown catalog format");
        return false;
    }
    GridTextFile::LoadReport report;
    const GridTextFile::Result result = GridTextFile::LoadFromFile(grid, path, &report);
    if (!result) {
        if (error)
            *error = result.error;
        return false;
    }
    // Rows the first line counts but no cell line names; an empty catalog's blank row is one. The
    // header row is always there, even when the first line counts no row (the grid keeps one). Width
    // lines say nothing about the end of the file: they come before every cell, and other tools may
    // leave some or all of them out.
    const int rowsMissing = std::max(header.rows, 1) - 1 - report.lastCellRow;
    const bool whole = !report.cut && (rowsMissing <= 0 || (rowsMissing == 1 && header.rows == 2));
    if (whole)
        return true;
    CatalogFileShortfall cut;
    cut.cut = true;
    cut.declaredItems = std::max(header.rows - 1, 0);
    // Rows before the last one named are whole: a later line followed them.
    cut.wholeItems = std::max(std::min(report.lastCellRow, header.rows) - 1, 0);
    if (shortfall)
        *shortfall = cut;
    if (cut.wholeItems == 0) {
        if (error)
            *error = cutEmptyReason(cut);
        return false;
    }
    grid.setRowCount(cut.wholeItems + 1);
    return true;
}

QString CatalogShortfallMessage(const QString &path, const CatalogFileShortfall &shortfall)
{
    if (shortfall.wholeItems == 0)
        return LangFormat(LanguageText("CatalogFile", 2, "Cannot open the catalog \"%s\": %s."),
                          {path, ReasonInSentence(cutEmptyReason(shortfall))});
    return LangFormat(LanguageText("CatalogFile", 3,
                                   "The catalog file \"%s\" is cut short: it should hold %d items, but only the first "
                                   "%d are whole. They are opened as a new catalog without a name, so that saving does "
                                   "not replace the file; use Save As to keep them under another name."),
                      {path, LangCount(shortfall.declaredItems), LangCount(shortfall.wholeItems)});
}

bool WriteCatalogGrid(StringGrid &grid, const QString &path, QString *error, const GridTextFile::SaveSteps &steps)
{
    const bool wasSavingHidden = grid.saveHiddenCells();
    if (grid.totalColCount() == CatalogColumnCount)
        grid.setSaveHiddenCells(true);
    else if (grid.colCount() == CatalogColumnCount)
        grid.setSaveHiddenCells(false);
    // Put back once the file's head is written, or when the writing ends, however it ends.
    struct Restore {
        StringGrid &grid;
        const bool saving;
        bool done = false;
        void operator()()
        {
            if (!done)
                grid.setSaveHiddenCells(saving);
            done = true;
        }
        ~Restore() { (*this)(); }
    } restore {grid, wasSavingHidden};
    GridTextFile::SaveSteps own = steps;
    own.head = [&] {
        restore();
        if (steps.head)
            steps.head();
    };
    const GridTextFile::Result result = GridTextFile::SaveToFile(grid, path, true, own);
    restore();
    if (!result && error)
        *error = result.error;
    return result.ok;
}
