#include "document/add_file_row.h"

#include "platform/file_extension.h"
#include "platform/fileops.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

#include <QRect>

#include <iterator>

namespace {

std::function<void(const QString &)> &tagReader()
{
    static std::function<void(const QString &)> reader;
    return reader;
}

} // namespace

void SetCatalogTagReader(std::function<void(const QString &path)> reader)
{
    tagReader() = std::move(reader);
}

const std::function<void(const QString &path)> &CatalogTagReader()
{
    return tagReader();
}

namespace {

// Whether row holds no cell (a row the add jobs have just made).
bool rowIsEmpty(const StringGrid &sg, int row)
{
    for (int c = 0; c < CatalogColumnCount; ++c)
        if (!sg.isCellEmpty(c, row))
            return false;
    return true;
}

bool writeRow(StringGrid &sg, int row, QStringView fileName, const StructTags &tags, const StructHeaderInfo &header,
              const QString &date, const std::function<bool()> &between = {})
{
    if (row < 0)
        return true;
    if (row >= sg.rowCount())
        sg.setRowCount(row + 1);
    // The name and the folder as parts of the path: a long path is copied once, into the row.
    const SplitPathView parts = SplitCatalogPathView(fileName);
    const QString size = FileSizeText(header.SizeMB);
    const int columns[] = {ColArtist,   ColTitle,    ColAlbum,        ColYear,      ColTrack,    ColGenre,
                           ColComment,  ColComposer, ColOrigArtist,   ColCopyright, ColURL,      ColEncodedBy,
                           ColLyrics,   ColImage,    ColImageComment, ColRating,    ColBitrate,  ColFrequency,
                           ColDuration, ColFileName, ColFilePath,     ColFileSize,  ColFileDate, ColEditedMark};
    const QStringView texts[] = {
        tags.Artist,     tags.Title,    tags.Album,           tags.Year,      tags.Track,     tags.Genre,
        tags.Comment,    tags.Composer, tags.OrigArtist,      tags.Copyright, tags.URL,       tags.EncodedBy,
        tags.Lyrics,     tags.Pictures, tags.PictureComments, tags.Rating,    header.Bitrate, header.SampleRate,
        header.Duration, parts.name,    parts.folder,         size,           date,           QStringView()};
    static_assert(std::size(columns) == std::size(texts));
    if (rowIsEmpty(sg, row)) {
        // A new row gets its text in one piece, without room to spare: one allocation for its cells
        // instead of one growth for each, and one change notice. A long one is written into that
        // memory a piece at a time when the caller lets events through.
        const qsizetype count = qsizetype(std::size(columns));
        if (between && !LoadRowCellsInPieces(sg, row, columns, texts, count, StringGrid::CharsPerPiece, between))
            return false;
        if (!between)
            sg.loadRowCells(row, columns, texts, count);
        sg.reportCellsChanged(QRect(0, row, CatalogColumnCount, 1));
        return true;
    }
    for (size_t i = 0; i < std::size(columns); ++i)
        sg.setCell(columns[i], row, texts[i]);
    return true;
}

} // namespace

void WriteCatalogRow(StringGrid &sg, int row, const QString &fileName, const StructTags &tags,
                     const StructHeaderInfo &header)
{
    writeRow(sg, row, fileName, tags, header, FileDateTextOf(fileName));
}

bool WriteMissingFileRow(StringGrid &sg, int row, QStringView fileName, const std::function<bool()> &between)
{
    ReadMissingFileTags(LowerExtension(fileName));
    return writeRow(sg, row, fileName, CurrentTags, CurrentHeaderInfo, QString(), between);
}

void AddFileRow(StringGrid &sg, const QString &fileName, bool insertMode, int &rowCounter, int &insertRow)
{
    int row;
    if (insertMode) {
        row = insertRow++;
    } else if (sg.rowCount() == 2 && CatalogDocument::IsBlankRow(sg, 1)) {
        row = rowCounter - 1;
    } else {
        ++rowCounter;
        row = rowCounter - 1;
    }
    // No file has a path longer than the system takes: its row is that of a missing file, and the
    // path is handed to no reader.
    if (fileops::tooLongForAFile(fileName)) {
        WriteMissingFileRow(sg, row, fileName);
        return;
    }
    if (tagReader())
        tagReader()(fileName);
    else
        ReadTagsByExtension(fileName);
    WriteCatalogRow(sg, row, fileName, CurrentTags, CurrentHeaderInfo);
}
