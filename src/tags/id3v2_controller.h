#pragma once

// The ID3v2 controller: binds one audio file to the tag objects, reads the tag at Open, lets
// callers find, add and change frames, and writes the whole tag back at Commit. The tag is the one
// at the start of the file, or, in a RIFF WAVE file, the body of its ID3 chunk (riff_id3_chunk.h).
//
// Writing: the tag keeps its size when the new content fits with at least one byte of padding to
// spare, else it grows by the padding rule. Either way the whole file (new tag, then everything
// after the old tag) is written to a temporary file in the same folder, synced, given the
// original's mode bits and renamed over the original.
// A tag that was not read completely (cut short, clamped to the file, or of an unread version) is
// never written back.

#include "tags/id3v2_file_info.h"
#include "tags/id3v2_frame.h"
#include "tags/id3v2_header.h"
#include "tags/id3v2_stream.h"
#include "tags/tag_write_check.h"
#include "tags/tag_write_result.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

// A change of the file's last bytes made in the same replacement as its tag (the ID3v1 tag of an
// MPEG file): the last Cut bytes give way to Append.
struct TagFileEndChange {
    qint64 Cut = 0;
    QByteArray Append;
    bool IsEmpty() const { return Cut == 0 && Append.isEmpty(); }
};

class Id3v2Controller {
public:
    explicit Id3v2Controller(const QString &AName = QString());
    ~Id3v2Controller();
    Id3v2Controller(const Id3v2Controller &) = delete;
    Id3v2Controller &operator=(const Id3v2Controller &) = delete;

    QString Name() const { return FName; }
    void SetName(const QString &AName) { FName = AName; }

    // Activation.
    bool Active() const { return FActive; }
    void SetActive(bool AActive);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &AFileName);
    // Reads a tag from a device (whole-device image) instead of a file; for checks and tools that
    // never write. Commit is refused afterwards.
    void OpenFromDevice(QIODevice &ADevice);
    // The same for readers that need one kind of frame: only frames of that id are read, the
    // others are passed over without being copied, and no file info is read.
    void OpenFrameFromDevice(QIODevice &ADevice, Id3v2FrameID AOnly);
    // False for frames a one-frame read passes over.
    bool ReadsFrame(Id3v2FrameID AID) const { return !FReadsOnlyOne || AID == FOnlyFrame; }

    void Commit();
    void Erase();

    bool Modified() const { return FModified; }
    void SetModified(bool AModified) { FModified = AModified; }
    quint32 TagSize() const { return FActive ? FHeader.Size() : 0; }
    // False when the tag was read only in part; such a tag is never committed.
    bool ReadComplete() const { return FReadComplete; }
    QString IncompleteReason() const { return FIncompleteReason; }

    int FrameCount() const { return FFrames.Count(); }
    Id3v2Frames &Frames() { return FFrames; }
    const Id3v2Frames &Frames() const { return FFrames; }
    Id3v2Header &Header() { return FHeader; }
    Id3v2ExtendedHeader &ExtendedHeader() { return FExtendedHeader; }
    const Id3v2FileInfo &FileInfo() const { return FFileInfo; }

    Id3v2Version ReadVersion() const;
    Id3v2Version WriteVersion() const;
    Id3v2Version Version() const { return FHeader.Version(); }
    void SetVersion(Id3v2Version AVersion);

    Id3v2ControllerOptions Options() const { return FOptions; }
    void SetOptions(Id3v2ControllerOptions AOptions) { FOptions = AOptions; }
    Id3v2ForceEncoding ReadEncodingAs() const { return FReadEncodingAs; }
    Id3v2ForceEncoding WriteEncodingAs() const { return FWriteEncodingAs; }
    void SetReadEncodingAs(Id3v2ForceEncoding AEncoding);
    void SetWriteEncodingAs(Id3v2ForceEncoding AEncoding);
    Id3v2ForceVersion ReadVersionAs() const { return FReadVersionAs; }
    Id3v2ForceVersion WriteVersionAs() const { return FWriteVersionAs; }
    void SetReadVersionAs(Id3v2ForceVersion AVersion) { FReadVersionAs = AVersion; }
    void SetWriteVersionAs(Id3v2ForceVersion AVersion) { FWriteVersionAs = AVersion; }

    Id3v2FrameClass GetFrameClass(Id3v2FrameID AFrameID) const { return ID3RegisteredClass(AFrameID); }

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void ID3Event(Id3v2Event AEvent);

    Id3v2Frame *AddFrame(Id3v2FrameID AFrameID);
    bool CanAddFrame(Id3v2FrameID AFrameID) const;
    bool HasFrame(Id3v2FrameID AFrameID) const { return FFrames.FindFrame(AFrameID) != nullptr; }
    bool FindFirstFrame(Id3v2FrameID AFrameID, Id3v2Frame *&Frame) const;
    bool FindNextFrame(Id3v2FrameID AFrameID, Id3v2Frame *&From) const;
    int GetFrameCountFor(Id3v2FrameID AFrameID) const;
    void EnsureExists(const QList<Id3v2FrameID> &FrameIDs);

    Id3v2ControllerStates State() const { return FState; }
    // The stream frames read from and write to: the tag image, or the temporary stream while one
    // unsynchronised 2.4 frame is handled.
    Id3v2Stream &CurrentStream();
    Id3v2Stream &TagStream();
    Id3v2Stream &TempStream();
    void BeginUseTempStream();
    void EndUseTempStream();

    [[noreturn]] void Error(const QString &message) const;

    // Used while reading the frames: a frame ran past the end of the tag.
    void MarkIncomplete(const QString &reason);
    // Creates a frame of the given class whatever its identity (raw frames) and adds it.
    Id3v2Frame *AddRawFrame(Id3v2FrameID AFrameID);

    // The tag as Commit would write it over an old tag of AOldSize bytes (header, extended header,
    // frames, padding), without checks and without touching any file.
    QByteArray TagImage(qint64 AOldSize = 0) { return BuildTagImage(AOldSize); }
    // What the next Commit must store, beyond the frames it may change (changed, added and deleted
    // frames are allowed to differ; every other frame must come back byte for byte). Callers add the
    // values they set; the written file is checked before it replaces the original.
    TagWriteExpectation &WriteExpectation() { return FWriteExpectation; }
    // A change of the file's end the next Commit makes in the same replacement; callers state what it
    // must store in WriteExpectation().
    void SetFileEndChange(const TagFileEndChange &AChange) { FFileEnd = AChange; }

    // The serialised tag (header, extended header, frames, padding) of the last Commit; for tests.
    const QByteArray &LastWrittenTag() const { return FLastWritten; }

private:
    void DoOpen();
    void DoClose();
    void ReadTag(QIODevice &AFile);
    QByteArray BuildTagImage(qint64 AOldSize);
    void BeginReading();
    void EndReading();
    void BeginWriting();
    void EndWriting();
    QString UniqueFrameName(const Id3v2Frame *Frame) const;
    void AttachFrame(Id3v2Frame *Frame);

    friend class Id3v2Frame;

    QString FName;
    Id3v2ControllerStates FState;
    std::unique_ptr<Id3v2Stream> FStream;
    std::unique_ptr<Id3v2Stream> FTempStream;
    Id3v2Frames FFrames;
    Id3v2FileInfo FFileInfo;
    Id3v2Header FHeader;
    Id3v2ExtendedHeader FExtendedHeader;
    bool FActive = false;
    QString FFileName;
    bool FModified = false;
    Id3v2ControllerOptions FOptions {coAutoCorrect, coRemoveEmptyFrames};
    Id3v2ForceEncoding FWriteEncodingAs = ifeAuto;
    Id3v2ForceEncoding FReadEncodingAs = ifeAuto;
    Id3v2ForceVersion FReadVersionAs = ifvDontCare;
    Id3v2ForceVersion FWriteVersionAs = ifvDontCare;
    int FUpdateCount = 0;
    bool FDestroying = false;
    bool FReadComplete = true;
    bool FFromDevice = false;
    bool FInRiffChunk = false; // the file is a wave file: its tag is its ID3 chunk's body
    bool FReadsOnlyOne = false;
    Id3v2FrameID FOnlyFrame = fiErrorFrame;
    QString FIncompleteReason;
    QByteArray FLastWritten;
    QList<QByteArray> FReadFrameNames;
    Id3v2Version FReadTagVersion = iveLowerThan2_2;
    TagWriteExpectation FWriteExpectation;
    TagFileEndChange FFileEnd;
};

// Saves the changes made through controller into the file at path, with the file's write protection
// lifted for the write, and closes the controller. Throws Id3v2Error as Commit does.
TagWriteResult CommitId3v2Changes(Id3v2Controller &controller, const QString &path);

// Size of the tag at the start of a device: the header's size + 10 when it begins with "ID3", plus
// 10 for the footer of a 2.4 tag that has one; else 0. The device's position is left at 0.
qint64 GetTagSizeInFile(QIODevice &Stream);
// Padding for a new tag of NewSize bytes replacing one of OldSize bytes.
qint64 ID3PaddingSize(qint64 OldSize, qint64 NewSize);
// Gives the file a tag space of NewSize bytes (NewSize 0 removes the tag): writes a new file of
// ATag (NewSize bytes; zero-filled when empty) followed by everything after the old tag, and
// replaces the original with it once the new file passes the tag write check with the expectation.
// AEnd changes the end of the file in the same new file. Raises Id3v2Error with the reason on
// failure, file untouched.
void ChangeTagSize(const QString &FileName, qint64 NewSize, const QByteArray &ATag = QByteArray(),
                   const TagWriteExpectation &expectation = TagWriteExpectation(),
                   const TagFileEndChange &AEnd = TagFileEndChange());
