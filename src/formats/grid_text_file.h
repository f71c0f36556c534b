#pragma once

// The grid text file: the line-based text format in which a StringGrid's cells and column widths are
// stored (catalog files, the player's playlist).
//
// Layout, each line ended by CR LF:
//   C "," R                 C: columns written, R: row count
//   "cw " c "," w           one line per column c = 0 .. C-1: the width at display position c
//   c "," r "," text        one line per non-empty cell, rows in order, columns in order within a row
// C is colCount() plus the hidden columns when saveHiddenCells() is on, else colCount(); the cells of
// the column indexes 0 .. C-1 are written (extra cells beyond the total column count never are).
//
// Escaping of a cell text:
// - A text holding a CR is written with every CR as TAB (9), every LF as BS (8) and every NUL as the
//   character 1; a text without a CR is written unchanged. The reader reverses this only when the
//   text holds a BS. This is EncodeCellLineBreaks / DecodeCellLineBreaks, and every file written by
//   older versions of the format is read exactly this way.
// - That escape does not bring every text back (a lone CR or LF, a NUL without a CR, a CR with a TAB,
//   BS or character 1 beside it, a BS without a CR). Such a text is written as its cell line holding
//   the same text with its line breaks made CR LF and its NULs dropped (escaped as above, so it never
//   holds a raw CR or LF), followed at once by an exact-text line:
//       "-1,-1," exact
//   where exact is the whole text with "%" written as "%25", CR as "%0D", LF as "%0A" and NUL as
//   "%00". The old format never writes a column -1, and its readers ignore such a line, so they still
//   see the approximate text; this reader gives the cell the exact text instead. An exact-text line
//   that does not directly follow a cell line that was taken into the grid is ignored.
//   Texts that the old escape brings back (lyrics and rating cells with CR LF line breaks, texts
//   without line breaks) never get an exact-text line, so their lines are byte for byte the old ones.
//
// Encodings: written as UTF-16LE with the mark FF FE when the Unicode flag is on, else as UTF-8 without
// a mark. Read by the byte-order mark (FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8); a file without
// a mark is UTF-8 when it is well-formed UTF-8 (but for a character cut off by its end), else
// Windows-1252. Lines end at CR LF, a lone CR or a lone LF; a NUL character ends the text.
//
// Failures never throw: the functions return a Result whose error holds the system's message (or
// a plain message of ours for the few failures the system does not know).

#include <QRect>
#include <QString>
#include <QStringView>

#include <functional>

class StringGrid;

namespace GridTextFile {

struct Result {
    bool ok = true;
    QString error; // empty when ok
    explicit operator bool() const { return ok; }
    static Result failure(const QString &message) { return Result {false, message}; }
};

// What a save does besides writing, for a caller that lets the events through while a long grid
// is written: head() once the first line and the width lines are written (the grid's columns, shown
// or hidden, are not looked at again: only the cells by their column index), between() now and
// then among the rows, every SaveRowsPerLook rows, within a long cell between the pieces of a
// mebibyte it is written in, and while the file is put to disk at the end (the cells must not
// change meanwhile).
struct SaveSteps {
    std::function<void()> head;
    std::function<void()> between;
};
constexpr int SaveRowsPerLook = 256;

// Writes the whole grid through QSaveFile: an existing file is only replaced once the new one is
// complete; on failure it is left as it was and nothing else is written.
Result SaveToFile(const StringGrid &grid, const QString &path, bool unicode, const SaveSteps &steps = {});

// Reads a grid text file into grid. The grid is not emptied first: cells the file does not name keep
// their text (within the new counts). Width lines set the widths of shown positions below the new
// colCount(); cell lines outside the new counts are dropped; no line is ever an error. Pending events
// are processed about every 50 ms while reading (isBusy() is true meanwhile, and a second load or a
// save is refused). When done the grid reports one cellsChanged with the rectangle left 0, top 0,
// right colCount(), bottom rowCount(). Events are let through inside a long line too.
// The file is read a mebibyte at a time, so a load holds the grid and one block, never the whole file.
// Errors, with the grid unchanged: the file cannot be opened or its first block read, it is no regular
// file, or its first line asks for more than MaxRows rows or MaxColumns columns, or for more rows and
// columns together than the file has bytes (no real file does; this keeps a damaged file from
// exhausting memory). A read error further on stops the load with the
// system's reason and leaves the cells read so far (callers read into a grid they can drop or restore).
// Should the grid be destroyed while events are processed, the load stops with an error.
//
// The writer ends every line, the last one included, with CR LF. A caller that must know whether the
// file is whole (a catalog) passes a report: it then learns the counts of the first line, the last
// row the file held, and whether the text was cut short. A last line without its line break (as a
// script writes one) is read when it is a whole cell line: its column and row, each followed by
// its comma, and a text. The text ends inside its last line's column or row, or inside a
// character, or a NUL ends it within a line: then the file was cut short, and with a report that
// line is not read (a cell line cut before its row number would name a cell of row 0). Without a
// report the last line is read like any other.
struct LoadReport {
    int columns = 0; // the counts of the first line
    int rows = 0;
    int lastCellRow = -1; // the last row a cell line was taken into
    bool cut = false;     // the text was cut short (see above)
};
// A load given a progress function calls it where it would process pending events, with the part
// of the file read (0 to 1), also inside a line of many megabytes; false stops the load, which
// then fails. The caller's function lets the events through (a progress window with Cancel).
using LoadProgress = std::function<bool(double done)>;
Result LoadFromFile(StringGrid &grid, const QString &path, LoadReport *report = nullptr,
                    const LoadProgress &progress = {});

constexpr int MaxRows = 5'000'000;
constexpr int MaxColumns = 10'000;

// How often a load, or a catalog save (CatalogDocument), processes pending events, in milliseconds
// (default PumpGapMs; 0: at every look).
void setEventInterval(int milliseconds);
int eventInterval();

// True while a load runs; code reached from the event processing of a load (a second open, a save,
// closing the window) checks it and declines.
bool isBusy();

// The escape of the old format and its reverse (see above). With multiline off, the decoded text is
// cut before its first CR.
QString EncodeCellLineBreaks(QStringView text);
QString DecodeCellLineBreaks(QStringView text, bool multiline);
// True when DecodeCellLineBreaks(EncodeCellLineBreaks(text), true) gives text back.
bool EscapeRoundTrips(QStringView text);

// The text before the first delimiter; it and the delimiter are removed from line. A line without
// the delimiter gives an empty token and stays as it is.
QString GetNextToken(QString &line, QChar delimiter);

// A decimal integer as the format reads numbers: leading blanks skipped, a sign allowed, "$" or "0x"
// reads the rest as hexadecimal. A field that is not a whole number gives the value of its leading
// digits (after blanks and sign) without the sign, at most the largest int; no leading digits give 0.
int ReadNumber(QStringView field);

} // namespace GridTextFile
