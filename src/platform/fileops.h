#pragma once

// File operations that never lose data: whole-file saves through QSaveFile, renames and moves that
// never replace an existing file silently, copies that never copy a file onto itself, a safe
// replacement of a file's contents through a temporary file in the same folder, and lifting write
// protection for the length of one write. Every failure carries the system's error text.

#include <QByteArray>
#include <QByteArrayView>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>
#include <memory>
#include <sys/types.h>

struct FileResult {
    bool ok = true;
    QString error; // the system's error text when !ok
    int code = 0;  // the C library's errno code of a failure that came from the system, else 0

    explicit operator bool() const { return ok; }
    static FileResult success() { return {}; }
    static FileResult failure(const QString &error) { return {false, error}; }
    // The text of the C library's errno code.
    static FileResult fromErrno(int errorCode);
};

class QFileDevice;

namespace fileops {

// Writes all of bytes to an open file (a QFile or QSaveFile written only through this function)
// straight to its descriptor. A failure carries the system's reason ("No space left on device"), not
// Qt's "Unknown error" of a short or buffered write.
FileResult writeAll(QFileDevice &file, QByteArrayView bytes);

// Writes a whole file through QSaveFile: the old file stays intact until the new one is complete.
// The mode bits of an existing file are kept; an existing path that is no regular file (a FIFO, a
// device, a folder) is refused.
FileResult saveWholeFile(const QString &path, const QByteArray &bytes);
// The same, giving the file exactly the mode bits mode (e.g. 0600), whether it existed or not.
FileResult saveWholeFile(const QString &path, const QByteArray &bytes, int mode);

// The same written in pieces, for large files built as they are written: the writer appends to
// buffer() and calls pieceDone() now and then (the buffer is written out once it holds a mebibyte,
// then reused), and commit() writes the rest and replaces the file. Same guarantees as saveWholeFile:
// until commit() succeeds the old file stays as it was; a failure is kept and reported by commit().
class SaveStream {
public:
    explicit SaveStream(const QString &path);
    ~SaveStream();
    SaveStream(const SaveStream &) = delete;
    SaveStream &operator=(const SaveStream &) = delete;

    QByteArray &buffer() { return m_buffer; }
    void pieceDone()
    {
        if (m_buffer.size() >= FlushAt)
            flush();
    }
    FileResult commit();
    // The failure so far (the file could not be made, or a piece could not be written): a writer
    // learns before its other work that this file will not be written.
    const FileResult &result() const;
    // The bytes written so far that are on their way to the disk: a long file is sent there as it
    // is written, a window of a few mebibytes at a time (not waited for), so that
    // commit() waits for the last windows only.
    qint64 sentToDisk() const;

private:
    static constexpr qsizetype FlushAt = qsizetype(1) << 20;
    void flush();
    struct Impl;
    std::unique_ptr<Impl> d;
    QByteArray m_buffer;
};

// How far a batch of files is: it looks at every name, writes each file, then puts the files in
// place, a third of its positions each. step is told before each name is looked at and each file
// written; its answer false (the user's Cancel) stops the batch, which puts every name back as it
// was and fails without a text. What puts the files in place can no longer be stopped: it is told to
// putting. A batch without a step tells nothing.
//
// finish is the batch's last step, one it stands or falls with (the page its pictures belong to put
// in place): it runs once every file is in place, before the old files kept are removed, and its
// failure puts every name back as it was and is the batch's failure.
struct BatchProgress {
    std::function<bool(qint64 done, qint64 total)> step;
    std::function<void(qint64 done, qint64 total)> putting;
    std::function<FileResult()> finish;
    explicit operator bool() const { return bool(step); }
    // Whether the batch keeps the old files it replaces until it is over, to put them back.
    bool undoable() const { return step || finish; }
};

// Writes many whole files as one batch, with the same guarantee as saveWholeFile for each: every
// file is first written to a locked temporary file beside its target, the file system is flushed
// once per group of files (not once per file), and only then is each renamed over its target. An
// interrupted batch leaves each target old or new, never partial. The first failure stops the batch
// and names the file; the files renamed before it stay written. With a step or a finish, a file
// replaced is kept under a temporary name until the batch is over (then removed, the part told to
// putting), so that a Cancel or a failure, its finish's too, puts every name back as it was.
FileResult saveWholeFiles(const QVector<QPair<QString, QByteArray>> &files, const BatchProgress &progress = {});

// The same for files that share a few contents (the same picture under many names): each name i of
// files is given contents[files[i].second]. Each content is written and flushed once per folder, and
// every name becomes a hard link to it: a missing name is linked at once, an existing one gets a link
// under a temporary name, renamed over it once every name is ready. A regular file that already is
// what the name would become (its bytes, our ownership and the mode new files get) is left as it is,
// so writing the same files again changes nothing. A failure or a Cancel before the renames puts
// every name back as it was (the names linked are removed); the renames are told to putting. With a
// step or a finish, each old file is kept under a temporary name until the batch is over, so that a
// failed rename or finish puts every name back as well; without, a failed rename stops there, the
// names renamed before it staying written. A file system without hard links (or a content with as
// many names as it allows) gets a copy under every name instead: what was linked is put back and the
// whole batch goes to saveWholeFiles, with the progress.
FileResult saveWholeFilesSharing(const QVector<QByteArray> &contents, const QVector<QPair<QString, int>> &files,
                                 const BatchProgress &progress = {});

// Reads a whole regular file into *bytes. Fails, with a reason naming the file, when it does not
// exist, is no regular file (FIFOs and devices are never opened), is larger than maxBytes or cannot
// be read.
// With between, the file is read a piece of pieceBytes at a time and between(done, total) is called
// after each piece but the last, done bytes of total read; false stops the reading: a failure without
// a text.
FileResult readWholeFile(const QString &path, qint64 maxBytes, QByteArray *bytes,
                         const std::function<bool(qint64 done, qint64 total)> &between = {},
                         qint64 pieceBytes = qint64(8) << 20);

// Renames without ever replacing an existing target (renameat2 RENAME_NOREPLACE; where the file
// system lacks it, link + unlink). A change of letter case only, on a file system that ignores case,
// is allowed.
FileResult renameNoReplace(const QString &from, const QString &to);

// Whether a path is longer than any the system takes (PATH_MAX bytes, and a character takes one
// byte at least): no file can be found or made by it, so no call needs to try (each would only
// copy and encode the whole path to be refused).
bool tooLongForAFile(QStringView path);

// Whether two paths name the same file (same device and inode; links followed). False when either
// does not exist.
bool isSameFile(const QString &a, const QString &b);

// Copies a regular file with its mode bits and modification time. Never copies a file onto itself;
// an existing target is replaced only when replaceExisting is set (atomically, by rename). The copy
// is written to a temporary file beside the target first, so a failed copy leaves no partial target.
FileResult copyFile(const QString &from, const QString &to, bool replaceExisting = false);

// Moves a file without replacing an existing target. Across file systems: copies, checks the size of
// the copy, then removes the source (a failed removal is reported; the copy stays).
FileResult moveFile(const QString &from, const QString &to);

// Faults for tests, off by default: the rename of every moveFile fails with errorCode (EXDEV makes
// moves take their way across file systems), and every copy fails with "no space left" after
// this many bytes (-1: never).
// writeAll, likewise, fails with "no space left" once this many bytes were written through it since
// the call (-1: never); freeBytes answers the given count instead of the file system's (-1: the
// file system's). The hard links of saveWholeFilesSharing fail with errorCode (EPERM: a file system
// without hard links; 0: they are made).
namespace faults {
void setRenameError(int errorCode);
void setCopyFailAfter(qint64 bytes);
void setWriteFailAfter(qint64 bytes);
void setFreeBytes(qint64 bytes);
void setLinkError(int errorCode);
} // namespace faults

// The bytes the user may still write on the file system that holds path; -1 when unknown.
qint64 freeBytes(const QString &path);
// Writers that cannot tell why their output came out short (libraries that do not report failed
// writes) call this: the system's "No space left on device" when the file system of path has less
// than a few blocks left, else an empty text.
QString fullDiskReason(const QString &path);

// Checks a finished temporary file against the file it is to replace, before the rename.
using ReplaceCheck = std::function<FileResult(const QString &original, const QString &tempPath)>;

// Replaces the contents of path safely: a temporary file is made in the same folder (a copy of the
// original when copyOriginal is set, else empty), edit(tempPath) fills or changes it, check (when
// given) accepts it, then it is flushed to disk, given the original's mode bits and renamed over the
// original. When edit or check returns a failure, or any step fails, the original is left untouched
// and the temporary file is removed.
//
// Temporary files are hidden, end in ".quavrel-tmp" (no reader takes them for audio) and stay locked
// by their writer. Leftovers of interrupted writes are removed at the next write into their folder;
// a file whose writer still runs is never removed.
FileResult replaceFileSafely(const QString &path, bool copyOriginal,
                             const std::function<FileResult(const QString &tempPath)> &edit,
                             const ReplaceCheck &check = {});

// Whether a file name is that of a temporary file of a write in progress or interrupted.
bool isTemporaryWriteName(const QString &fileName);
// Removes the temporary files of interrupted writes in a folder (no running process holds their
// lock, and they are at least two seconds old); answers how many were removed.
int removeInterruptedWrites(const QString &folder);
// The same for a whole new content.
FileResult replaceFileContents(const QString &path, const QByteArray &bytes);

// Lifts write protection of one file for the lifetime of the object: adds the owner's write bit, but
// only on a regular file the user owns. The destructor restores the exact original mode of whatever
// file is then at that path (also after a rename over it).
class WriteProtectionLift {
public:
    explicit WriteProtectionLift(const QString &path);
    ~WriteProtectionLift();
    WriteProtectionLift(const WriteProtectionLift &) = delete;
    WriteProtectionLift &operator=(const WriteProtectionLift &) = delete;

    // True when the file is writable now (it was, or its protection was lifted).
    bool ok() const { return m_result.ok; }
    const FileResult &result() const { return m_result; }
    // Whether the mode was changed (and will be restored).
    bool lifted() const { return m_lifted; }

private:
    QString m_path;
    mode_t m_mode = 0;
    bool m_lifted = false;
    FileResult m_result;
};

} // namespace fileops
