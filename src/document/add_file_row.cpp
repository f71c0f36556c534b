#include "document/add_file_row.h"

#include "platform/file_extension.h"
#include "platform/fileops.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"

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

void writeRow(StringGrid &sg, int row, QStringView fileName, const StructTags &tags, const StructHeaderInfo &header,
              const QString &date)
{
    if (row < 0)
        return;
    if (row >= sg.rowCount())
        sg.setRowCount(row + 1);
    const QString *tagTexts[] = {
        &tags.Artist, &tags.Title,     &tags.Album,    &tags.Year,       &tags.Track,
        &tags.Genre,  &tags.Comment,   &tags.Composer, &tags.OrigArtist, &tags.Copyright,
        &tags.URL,    &tags.EncodedBy, &tags.Lyrics,   &tags.Pictures,   &tags.PictureComments,
    };
    for (int c = ColArtist; c <= ColImageComment; ++c)
        sg.setCell(c, row, *tagTexts[c]);
    sg.setCell(ColRating, row, tags.Rating);
    sg.setCell(ColBitrate, row, header.Bitrate);
    sg.setCell(ColFrequency, row, header.SampleRate);
    sg.setCell(ColDuration, row, header.Duration);
    // The name and the folder as parts of the path: a long path is copied once, into the row.
    const SplitPathView parts = SplitCatalogPathView(fileName);
    sg.setCell(ColFileName, row, parts.name);
    sg.setCell(ColFilePath, row, parts.folder);
    sg.setCell(ColFileSize, row, FileSizeText(header.SizeMB));
    sg.setCell(ColFileDate, row, date);
    sg.setCell(ColEditedMark, row, QString());
}

} // namespace

void WriteCatalogRow(StringGrid &sg, int row, const QString &fileName, const StructTags &tags,
                     const StructHeaderInfo &header)
{
    writeRow(sg, row, fileName, tags, header, FileDateTextOf(fileName));
}

void WriteMissingFileRow(StringGrid &sg, int row, QStringView fileName)
{
    ReadMissingFileTags(LowerExtension(fileName));
    writeRow(sg, row, fileName, CurrentTags, CurrentHeaderInfo, QString());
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
