#pragma once

// Statuses of the new file names of the tag to file name window, their checks before anything
// happens on disk, hand edits of single names, and the renaming itself. Everything works on the
// names grid (see RenameCol) and a small view of the file system that tests replace.

#include "platform/fileops.h"

#include <QColor>
#include <QString>

#include <functional>

class StringGrid;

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

// What validation and renaming need of the file system.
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

// Writes the Status of rows first .. end-1 and colours them (with colouring off, all row colours go).
// The first test that applies decides: old file missing; a new name longer than the file system
// takes (its encoded bytes past the folder's limit, or the whole path past PATH_MAX); new path taken
// by another file (a change of letter case of the same file passes); a later row with the same new
// path; a forbidden character; an empty or dot-only name; else OK. Linear in the number of rows; a
// name found too long is not read further. between, when given, is called after each row of either
// pass (a caller on the user interface's thread lets the events through there).
void ValidateNewNames(StringGrid &sg, int first, int end, const RenameFileSystem &fs, const RenameColors &colors,
                      const std::function<void()> &between = {});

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
