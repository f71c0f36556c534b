#pragma once

// CSV text of a grid: one line per grid row, ended by CR LF (the last one too), fields separated by
// the delimiter ("," unless set).
//
// Writing a cell (its saved text, cell_save_text.h):
//  - every double quote is doubled;
//  - a text with a double quote but no delimiter is enclosed in double quotes ("quoted"); with
//    alwaysQuotes every text is;
//  - an empty text is written as two double quotes (quoteEmptyCells), or "^" (javaCsv);
//  - a text with the delimiter or with any line break (CR LF, CR or LF, one at its end included):
//    javaCsv writes every line break as "~"; a quoted text keeps its line breaks as bare LFs inside
//    the quotes; any other text gets every line break as the character 11 (vertical tab) and is
//    enclosed in double quotes. So a record never ends early.
//
// Reading:
//  - a UTF-8 or UTF-16 byte-order mark selects that encoding; without one the text is UTF-8 when it
//    is valid UTF-8, else Windows-1252; lines end at CR LF, a lone CR or a lone LF;
//  - a line with an odd number of double quotes opens a record that goes on over the following
//    lines (joined with CR LF) until one with an odd number closes it, at most MaxRecordLines lines;
//  - the delimiter, unless set, is detected from the first two lines (DetectDelimiter);
//  - the first line fills row 0 (the header row), each further line that holds a cell (a field with
//    text that the grid has a column for) the next row: an empty line, or one of empty fields, makes
//    no row; field j goes to the grid column ReadColumns(grid)[j] and fields beyond are dropped, so
//    the grid keeps its column count and its hidden columns; the row count becomes the number of
//    rows made;
//  - in a field, leading spaces are dropped; a field beginning with a double quote ends at the first
//    double quote that closes a run of an odd number of them and is followed by another character
//    (or at a final double quote), its doubled quotes made one; text between that quote and the next
//    delimiter is dropped (at the end of the line it becomes one more field); an unclosed quote gives
//    an empty field; the character 11 becomes CR LF (javaCsv: "~" becomes CR LF, "^" empty).

#include "formats/cell_save_text.h"
#include "formats/import_limits.h"
#include "formats/progress_part.h"
#include "platform/fileops.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

class StringGrid;

namespace CsvFile {

struct Options {
    QChar delimiter = QChar(0); // 0: "," on writing, detection on reading
    bool alwaysQuotes = false;
    bool quoteEmptyCells = true;
    bool javaCsv = false;
    CellSaveOptions save;
};

inline constexpr int MaxRecordLines = 1000;
// A file larger than this is refused before it is read.
inline constexpr qint64 MaxFileBytes = MaxImportFileBytes;

// --- Writing ---------------------------------------------------------------------------------

// The CSV form of one cell text (already the saved text).
QString EncodeField(const QString &text, QChar delimiter, const Options &options = {});
// The same appended to out as UTF-8.
void AppendEncodedField(QByteArray &out, QStringView text, QChar delimiter, const Options &options = {});
// The CSV text of the whole grid: every row, the columns of SavedColumns().
QString GridToCsv(const StringGrid &grid, const Options &options = {});
// Writes the grid to path through QSaveFile. unicode: UTF-8 with its byte-order mark; else 8-bit
// text without a mark (UTF-8 too on this system). A failure leaves the old file and gives the
// system's reason; the rows are told to progress, whose Cancel leaves the old file too.
FileResult SaveToCSV(const StringGrid &grid, const QString &path, bool unicode = true, const Options &options = {},
                     const ProgressPart &progress = {});

// --- Reading ---------------------------------------------------------------------------------

// The grid column of each field position: the shown columns in display order, then the hidden ones
// in ascending order.
QVector<int> ReadColumns(const StringGrid &grid);

// The text's lines (CR LF, CR, LF), a final line break giving no empty last line.
QStringList SplitLines(QStringView text);
// The same as views into text, put into lines (which is returned).
const QList<QStringView> &SplitLineViews(QStringView text, QList<QStringView> &lines);
// Joins the lines of quoted records that span several lines.
QStringList JoinRecords(const QStringList &lines);
// The delimiter found in the first two lines, or QChar(0) when none of the candidates occurs.
QChar DetectDelimiter(QStringView first, QStringView second);
// The fields of one record.
QStringList SplitFields(QStringView record, QChar delimiter, const Options &options = {});

// What bounds a reading and who is told how far it is.
struct Reading {
    // Told how far the reading is, now and then; its Cancel ends the reading, which fails without a
    // text, the rows stored so far left in the grid.
    ReadProgress *progress = nullptr;
    // Where the progress stands when the records are read (what came before them, such as the
    // decoding of the text): the reading counts on from it to progressLead + 2 × the text's length.
    qint64 progressLead = 0;
};

// Reads CSV text into the grid (see above), in two passes over the records: the rows are counted
// before the grid changes, and more rows below the header (each holds a cell) than a catalog takes
// (ImportItemsFit) fail with ImportTooManyItemsMessage(), the grid unchanged. maxRows > 0 reads at
// most that many records. Fails with "File is empty" when the text has no line.
FileResult ReadCsvText(StringGrid &grid, QStringView text, int maxRows = -1, const Options &options = {},
                       const Reading &reading = {});
// Decodes file bytes by their byte-order mark, else as 8-bit text.
QString DecodeCsvBytes(const QByteArray &bytes);
// Reads a file: a file of zero bytes changes nothing; a file that is no regular file, cannot be read
// or is larger than MaxFileBytes fails with the reason; its rows are bounded as ReadCsvText's, and
// a long reading (its decoding included) shows its progress through the read-progress watch in
// force (read_progress.h).
FileResult LoadFromCSV(StringGrid &grid, const QString &path, int maxRows = -1, const Options &options = {});

} // namespace CsvFile
