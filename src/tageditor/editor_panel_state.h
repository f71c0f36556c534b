#pragma once

// What the tag editor's three panels show for the selected rows, worked out from the two grids
// alone; the window applies it to its fields. Also the rules by which panel fields are written
// back into the grids, and the check of in-place edits of ID3v1 cells.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class StringGrid;

struct EditorPanelState {
    // False: the one selected row has a kind the editor does not know; the panels stay as they
    // were and the message "Unknown Tag Version" is shown.
    bool knownKind = true;

    // Field texts; nullopt leaves the fields as they are. The ID3v1 list holds the six edits in
    // column order (artist, title, album, year, track, comment); the second list the twelve main
    // grid fields 0 to 11 (genre at 5, comment at 6).
    std::optional<QStringList> v1Fields;
    // The ID3v1 genre box: the name to select (empty: the empty first item).
    std::optional<QString> v1Genre;
    std::optional<QStringList> v2Fields;
    std::optional<QString> lyrics;
    std::optional<QString> pictureComment;
    // Pictures: left alone, removed, or read from the file of the one selected row.
    enum class Pictures { Keep, Clear, Load };
    Pictures pictures = Pictures::Keep;

    // Enabled groups: ID3v1 fields, second panel, lyrics editor, thumbnails and picture comment.
    std::optional<bool> v1Enabled, v2Enabled, lyricsEnabled, picturesEnabled;

    // UpdateTagKindCaptions arguments.
    std::optional<bool> v1BoxEnabled, secondBoxEnabled;
    std::optional<QString> caption;
    // Check boxes.
    std::optional<bool> v1Checked, secondChecked;
    // Lyrics and picture commands shown (nullopt: unchanged).
    std::optional<bool> lyricsCommands, pictureCommands;
    // Several rows: the lyrics label takes its language text again.
    bool resetLyricsLabel = false;
};

// The panels for rows top..bottom of the grids. noChanges is the "<No changes>" text;
// lyricsCommandsShown tells whether the lyrics commands are shown now (the one-row rules keep them
// in some cases).
EditorPanelState ComputeEditorPanels(const StringGrid &v1, const StringGrid &main, int top, int bottom,
                                     const QString &noChanges, bool lyricsCommandsShown);

// Which selected rows a panel field writes into.
enum class FieldTarget {
    V1Edit,   // ID3v1 edits: one row whatever its kind; several rows carrying ID3v1
    V1Genre,  // ID3v1 genre box: rows carrying ID3v1, also for one row
    V2Edit,   // second panel edits: one row whatever its kind; several rows carrying a second kind
    V2Always, // second genre box and comment: rows carrying a second kind, also for one row
};

// Writes text into column col of grid for the rows top..bottom that the target takes (kinds from
// the main grid's Tags Version column). A text equal to noChanges writes nothing. Returns the
// number of rows written.
int WritePanelField(StringGrid &grid, const StringGrid &main, int top, int bottom, int col, const QString &text,
                    FieldTarget target, const QString &noChanges);

// The end-of-edit check of an ID3v1 cell: genre names spelled as the list has them, digits only
// in Track and Year (cut to 3 and 4 characters), at most 30 characters elsewhere.
struct V1CellCheck {
    QString text;       // the cell's new text
    int messageKey = 0; // 0: no message; 53 "Wrong Genre"; 54 "You can only type a number here"
};
V1CellCheck CheckV1Cell(int col, const QString &text, const QStringList &genreList);

// Which panel field mirrors the text typed into an in-place editor of a cell: the column of the
// ID3v1 panel (v1Grid) or of the second panel that shows it, or -1 for none. ID3v1 cells mirror
// for rows of the kinds "ID3v1" and "ID3v1, ID3v2"; main cells columns 0 to 12 (12 being the
// lyrics) for "ID3v1, ID3v2" and columns 0 to 11 for "ID3v2"; other kinds mirror nothing.
int MirroredPanelColumn(bool v1Grid, const QString &kind, int col);

// The three status bar texts: the selection count, the first line of the selection's first cell (at
// most LongestShownLine characters of it, cut as ShownFirstLine does) and the full path of its top
// row. An empty editor gives the count with 0 and 0 and two empty texts.
QStringList EditorStatusTexts(const StringGrid &active, const StringGrid &main, int left, int top, int bottom,
                              const QString &selectedOfTotalFormat);

// The address the URL label opens for the text of the URL field, or an invalid URL when nothing is
// to be opened (empty, the no-changes text, or a scheme other than http and https). A text
// without a scheme gets "www." in front unless it holds "www.", and "http://"; a text with the
// http or https scheme opens as it stands.
QUrl EditorUrlToOpen(const QString &text, const QString &noChanges);
