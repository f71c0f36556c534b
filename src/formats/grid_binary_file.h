#pragma once

// The binary grid file: a grid's cells in the component stream format of the Windows program the
// catalog comes from. The file is a plain sequence of records, each a complete object:
//   "TPF0", class name (length byte + bytes), object name (always empty: one 0 byte),
//   properties (name as length byte + bytes, then one typed value), 0 byte, 0 byte.
// A value is a type byte and its payload (the ValueType table below; integers little-endian).
//
// Records: a header ("TGridPropIO": ColCount, RowCount, ColWidths, RowHeights, FullGrid, ID), then
// one cell record per cell, rows outer, columns inner ("TGridCellIO": Col, Row, Cell, HasProp). A
// cell with HasProp is followed by its properties ("TGridCellPropIO", each named
// "CellProperties.<name>", then HasGraphic), and one with HasGraphic by its graphic
// ("TGridGraphicIO", each named "CellGraphic.<name>"), which some graphic kinds follow with a
// payload record (bitmap, icon, picture, lists).
//
// Writing: the columns of SavedColumns() (cell_save_text.h), every row with the header row; each
// cell is numbered by its position among the written columns ("Col") and its row ("Row"), so a file
// never addresses a column its header does not count. A cell of a coloured row carries properties
// with its brush colour; a cell with an image carries properties and an image-list graphic with the
// image's index. Col and Row are 16-bit: a grid of more than 65,535 rows or columns is refused.
//
// Reading trusts nothing in the file: a header that claims more cells than the file's size can hold
// is refused as damaged; cells outside the grid are ignored; a file picture's file is never opened;
// bitmap, icon and picture payloads are skipped; the cell-object slot is a plain number. Kept: the
// text, the brush colour (as the row's colour), the image index of an image-list graphic and the
// column widths. Cell position j goes to column ReadColumns(grid)[j] (csv_file.h): the grid keeps its
// column count and hidden columns.
//
// Errors keep the texts of the format: "Invalid stream format" (a record without "TPF0"),
// "Property %s does not exist", "Stream read error" (a truncated record), "Invalid property value".

#include "formats/import_limits.h"
#include "formats/progress_part.h"
#include "platform/fileops.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class StringGrid;

namespace BinaryGridFile {

enum ValueType : quint8 {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

inline constexpr int MaxRowsOrColumns = 65535;
inline constexpr int DefaultRowHeight = 22;
// A file larger than this is refused before it is read.
inline constexpr qint64 MaxFileBytes = MaxImportFileBytes;

// Colours as the format stores them: 0x00BBGGRR, 0xFF0000nn for system colour nn, clNone, clDefault.
inline constexpr qint32 clNone = 0x1FFFFFFF;
inline constexpr qint32 clDefault = 0x20000000;
// The colour's name when it has one ("clBlack", "clWindow", "clNone" ...), else empty.
QString ColorIdent(qint32 color);
// The value of a colour name; nullopt when it is none.
std::optional<qint32> ColorFromIdent(const QString &ident);

// The x87 80-bit extended float of value, and back.
QByteArray ToExtended(double value);
double FromExtended(QByteArrayView tenBytes);

// --- Records as read -------------------------------------------------------------------------

struct Header {
    int colCount = 0;
    int rowCount = 0;
    QString colWidths;
    QString rowHeights;
    bool fullGrid = false;
    qint64 id = 0;
};

struct CellProps {
    bool isBaseCell = true;
    int spanX = -1, spanY = -1;
    QString alignment = QStringLiteral("taLeftJustify");
    QString vAlignment = QStringLiteral("vtaTop");
    qint32 brushColor = clNone;
    qint32 fontColor = clNone;
    QString fontName;
    int fontSize = 0;
    QStringList fontStyle;
    bool wordWrap = false;
    qint64 cellObject = 0;
};

struct Graphic {
    int cellType = 2; // ctNone
    int cellIndex = 0;
    double cellValue = 0;
    QString cellText;
};

struct CellEntry {
    int col = 0;
    int row = 0;
    QString text;
    // A text of more bytes than a piece of reading (ReadPieceBytes) is not decoded by the reader: its
    // bytes in the file's data are here instead (UTF-16 little-endian when textWide, else UTF-8), and
    // text is empty. LoadFromBytes decodes it into its cell a piece at a time.
    QByteArrayView textBytes;
    bool textWide = false;
    bool hasProps = false;
    CellProps props;
    bool hasGraphic = false;
    Graphic graphic;
};

// Reads the records of a file's bytes one by one.
class Reader {
public:
    explicit Reader(QByteArrayView data);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // The header; false with error() when it is damaged.
    bool readHeader(Header &header);
    // The next cell with its properties, graphic and payload; false at the end (error() empty) or on
    // an error.
    bool nextCell(CellEntry &cell);
    const QString &error() const;
    // How many bytes of the data the records read so far took.
    qsizetype position() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The file's bytes for the grid; empty with *error set when the grid is too large for the format.
QByteArray SaveToBytes(const StringGrid &grid, QString *error = nullptr);
// Writes the file through QSaveFile; a failure leaves the old file. The rows are told to progress;
// its Cancel leaves the old file too.
FileResult SaveToBinFile(const StringGrid &grid, const QString &path, const ProgressPart &progress = {});
// The refusal SaveToBinFile gives a grid of rows rows (its header row included) of the catalog's
// columns, told before any is copied; empty when the file can hold them.
QString TooManyRowsRefusal(qint64 rows);

// Reads file bytes into the grid, telling progress how far it is between the cells, and within a
// long cell text between its pieces (a mebibyte of the file each). On an error or
// the progress's Cancel (a failure without a text) the cells placed so far stay (callers read into
// a grid of their own and drop it).
FileResult LoadFromBytes(StringGrid &grid, QByteArrayView data, const ProgressPart &progress = {});
// Reads a file: one that is no regular file, cannot be read or is larger than MaxFileBytes fails
// with the reason. A long reading (the file's bytes read a piece at a time, then its cells) shows
// its progress through the read-progress watch in force (read_progress.h).
FileResult LoadFromBinFile(StringGrid &grid, const QString &path);

} // namespace BinaryGridFile
