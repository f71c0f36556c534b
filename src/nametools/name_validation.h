#pragma once

// Statuses of the new file names of the tag to file name window, their checks before anything
// happens on disk, hand edits of single names, and the renaming itself. Everything works on the
// names grid (see RenameCol) and a small view of the file system that tests replace.

#include "platform/fileops.h"
#include "platform/string_grid.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// The Status texts, looked up in the language in use each time.
namespace RenameStatus {
QString FileNotFound();     // error
QString AlreadyExists();    // error
QString Repeating();        // error
QString IllegalCharacter(); // error
QString InvalidName();      // error
QString Ok();               // success, may be renamed
QString ByHand();           // success, may be renamed
QString Renamed();          // success
QString Fail();             // error, may be renamed again ("Fail: " and the system's text)
// A new name longer than its folder's file system takes: "Invalid Name: " and the system's text of
// the failure a rename to it would meet (error).
QString NameTooLong();
// Whether a status text counts as success.
bool IsSuccess(const QString &status);
// Whether a row with this status is renamed by the next Rename.
bool IsCandidate(const QString &status);
// IsCandidate for many rows: the texts of the language in force read once.
struct CandidateTexts {
    QString ok = Ok(), byHand = ByHand(), fail = Fail();
    bool holds(QStringView status) const
    {
        return status == ok || status == byHand || (!status.isEmpty() && status.contains(fail));
    }
};
} // namespace RenameStatus

// What validation and renaming need of the file system. The checks of a long list call its
// functions on several threads at once.
struct RenameFileSystem {
    // A regular file exists at path.
    std::function<bool(const QString &path)> exists;
    // Both paths name one file (device and inode).
    std::function<bool(const QString &a, const QString &b)> sameFile;
    // Renames without ever replacing another file.
    std::function<FileResult(const QString &from, const QString &to)> rename;
    // The longest file name, in bytes of its encoded form, that the file system of folder takes;
    // NAME_MAX when not set.
    std::function<long(const QString &folder)> nameMax;

    // The real file system (fileops).
    static RenameFileSystem real();
};

// Row colouring: on or off, and the two colours.
struct RenameColors {
    bool enabled = true;
    QColor success;
    QColor error;
};

// Old and new path of a names-grid row.
QString OldPathOfRow(const StringGrid &sg, int row);
QString NewPathOfRow(const StringGrid &sg, int row);

// The status the checks give a new name, in the order they decide (ValidateNewNames).
enum class NameStatus : quint8 {
    Ok,
    FileNotFound,
    NameTooLong,
    AlreadyExists,
    Repeating,
    IllegalCharacter,
    InvalidName
};

// The status texts of the language in force, read once for many rows.
class NameStatusTexts {
public:
    NameStatusTexts();
    const QString &operator[](NameStatus status) const { return m_texts[size_t(status)]; }

private:
    QString m_texts[7];
};

// How a long pass over the rows of the names grid goes (the checks, the Preview): a piece of rows at
// a time, each piece's rows in parts on a few threads at once (the parts only read the grids), the
// rows written in order on this thread. between, when given, is called between two pieces (and
// every few thousand rows written) with the share of the work done, from 0 to 1: a caller on the
// user interface's thread lets the events through there. Its false stops the pass.
struct NamePassSteps {
    std::function<bool(double done)> between;
    int pieceRows = StringGrid::RowsPerPiece;
    int parts = 0; // the parts of a piece; 0: one for every 8,192 of its rows, up to the machine's threads
};

// The most parts a piece of a pass is worked in at once.
int NamePassParts(const NamePassSteps &steps);
// Runs work(from, to, part) over rows first .. end-1 as steps say: a piece of rows at a time, each
// piece's rows in parts at once (work runs on several threads, each on rows of its own; part from 0
// up to NamePassParts(steps)); steps.between after each piece, its share of the work running from
// `from` to `to`. False when between stopped it.
bool NamePassInPieces(int first, int end, const NamePassSteps &steps, double from, double to,
                      const std::function<void(int first, int end, int part)> &work);
// Runs work(row) for rows first .. end-1 in order on this thread (from the last row up when
// backwards), steps.between every few thousand rows. False when between stopped it.
bool NamePassInOrder(int first, int end, bool backwards, const NamePassSteps &steps, double from, double to,
                     const std::function<void(int row)> &work);

// Gives the checks the new name of row, read by reader number reader: the parts of a pass read with
// the readers of their part numbers, each on its own thread, and the rows compared in order on this
// thread with readers 0 and 1 (NameReaders(steps) in all). An answer is valid until that reader's
// next call.
using NewNameOf = std::function<QStringView(int row, int reader)>;
int NameReaders(const NamePassSteps &steps);

// The statuses of rows first .. end-1 of the names grid sg (statuses[0] that of row first), their new
// names given by newName: the checks of ValidateNewNames, with nothing written. False, with statuses
// left incomplete, when steps.between stopped them. The steps' shares run from 0 to share.
bool CheckNewNames(const StringGrid &sg, int first, int end, const RenameFileSystem &fs, const NewNameOf &newName,
                   const NamePassSteps &steps, double share, std::vector<NameStatus> &statuses);

// Writes a row's status and, with colouring on, its colour.
void WriteNameStatus(StringGrid &sg, int row, NameStatus status, const NameStatusTexts &texts,
                     const RenameColors &colors);

// Writes the Status of rows first .. end-1 and colours them (with colouring off, all row colours go).
// The first test that applies decides: old file missing; a new name longer than the file system
// takes (its encoded bytes past the folder's limit, or the whole path past PATH_MAX); new path taken
// by another file (a change of letter case of the same file passes); a later row with the same new
// path; a forbidden character; an empty or dot-only name; else OK. Linear in the number of rows; a
// name found too long is not read further. Goes as steps say (it is not stopped).
void ValidateNewNames(StringGrid &sg, int first, int end, const RenameFileSystem &fs, const RenameColors &colors,
                      const NamePassSteps &steps = {});

// The status of a row whose New File Name was edited by hand (compared with every other row).
QString HandEditStatus(const StringGrid &sg, int row, const RenameFileSystem &fs);

// Colours the data rows by their statuses (mode 1) or removes the row colours (any other mode);
// between, when given, is called after each row.
void ApplyRowColors(StringGrid &sg, int mode, const RenameColors &colors, const std::function<void()> &between = {});

// Whether any data row may be renamed (Status OK or By Hand); between, when given, is called after
// each row looked at.
bool AnyRowRenamable(const StringGrid &sg, const std::function<void()> &between = {});

// Renames the file of every candidate row, top to bottom, into its own folder; writes "Renamed" or
// the failure into Status, colours the row, and on success makes the new name the Old File Name and
// calls renamed(row, old path, new name). After each candidate row afterRow, when given, is told
// its place among them (index from 0 of total) and the file's old path; its false stops the rename,
// the candidates after it left as they are. Returns the number of files renamed.
using RenameStep = std::function<bool(int index, int total, const QString &oldPath)>;
// between, when given, is called after each row looked at for the candidates.
int RenameRows(StringGrid &sg, const RenameFileSystem &fs, const RenameColors &colors,
               const std::function<void(int row, const QString &oldPath, const QString &newName)> &renamed,
               const RenameStep &afterRow = {}, const std::function<void()> &between = {});
