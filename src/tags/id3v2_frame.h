#pragma once

// The frame base class, the frame container and the registry of frame classes.

#include "tags/id3v2_header.h"
#include "tags/id3v2_terms.h"
#include "tags/id3v2_types.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Id3v2Controller;
class Id3v2Frames;
class Id3v2Stream;

enum class Id3v2FrameClass {
    Skip,
    Binary,
    AudioEncryption,
    GeneralObj,
    Picture,
    DoubleList,
    Content,
    Popularimeter,
    PlayCounter,
    TermsOfUse,
    Ownership,
    Text,
    SimpleList,
    Number,
    Timestamp,
    URL,
    User,
    URLUser
};

// The class registered for a frame identity (Id3v2SkipFrame's for every identity without entry).
Id3v2FrameClass ID3RegisteredClass(Id3v2FrameID AFrameID);
const char *ID3FrameClassName(Id3v2FrameClass AClass);

// What the frame header of one frame holds, as read from a tag.
struct Id3v2FrameHeaderData {
    quint32 Size = 0;
    Id3v2FrameHeaderFlags Flags;
    quint32 DecompressedSize = 0;
    quint8 EncryptionID = 0;
    quint8 GroupID = 0;
    quint32 DataLengthIndicator = 0;
    qint64 HeaderLength = 0; // bytes after the ID
};

class Id3v2Frame {
public:
    Id3v2Frame(Id3v2Controller *AOwner, Id3v2FrameID AFrameID, const QByteArray &AFrameIDStr = QByteArray());
    virtual ~Id3v2Frame();
    Id3v2Frame(const Id3v2Frame &) = delete;
    Id3v2Frame &operator=(const Id3v2Frame &) = delete;

    virtual Id3v2FrameClass FrameClass() const = 0;
    QString ClassName() const { return QString::fromLatin1(ID3FrameClassName(FrameClass())); }

    // Identity.
    Id3v2FrameID FrameID() const { return FFrameID; }
    void SetFrameID(Id3v2FrameID AFrameID);
    QByteArray FrameName() const;
    void SetFrameName(const QByteArray &AName);
    QString Name() const { return FName; }
    void SetName(const QString &AName) { FName = AName; }

    // Header fields.
    Id3v2Encoding Encoding() const { return FEncoding; }
    void SetEncoding(Id3v2Encoding AEncoding);
    Id3v2FrameHeaderFlags Flags() const { return FFlags; }
    void SetFlags(Id3v2FrameHeaderFlags AFlags);
    quint8 EncryptionID() const { return FEncryptionID; }
    void SetEncryptionID(quint8 AID) { FEncryptionID = AID; }
    quint8 GroupID() const { return FGroupID; }
    void SetGroupID(quint8 AID) { FGroupID = AID; }
    quint32 DataLengthIndicator() const { return FDataLengthIndicator; }
    quint32 DecompressedSize() const { return FDecompressedSize; }

    int Index() const;
    Id3v2Controller *Controller() const { return FController; }
    Id3v2Frames *Frames() const { return FFrames; }
    quint32 FrameSize() const { return FFrameSize; }
    bool IsEmpty() const { return GetIsEmpty(); }

    // True once any value changed after the frame was read (a new frame counts as changed).
    bool Changed() const { return FChanged; }
    // The frame as it was read from the tag (ID and header included, after the tag's own
    // unsynchronisation was removed); empty for a frame made here.
    const QByteArray &OriginalBytes() const { return FOriginal; }

    // The frame operations every class fills in.
    virtual void ReadFrame() = 0;
    virtual void WriteFrame() = 0;
    virtual void ChangeToVersion(Id3v2Version ANewVersion);
    virtual bool SupportsVersion(Id3v2Version AVersion) const;
    virtual bool GetIsEmpty() const { return true; }
    virtual bool SameUniqueIDAs(const Id3v2Frame &Frame) const;
    virtual bool NeedsUnicode() const { return false; }
    virtual quint32 GetFrameSize(Id3v2Encoding ToEncoding) const = 0;
    void UpdateFrameSize();
    virtual bool CheckFrame(Id3v2HandleError HandleError);
    virtual void Clear();
    virtual void Assign(const Id3v2Frame *Source);

    // The whole frame at the controller's current stream position. Read is handed the header
    // the container has read (after the ID); it answers false when the frame ran past the tag.
    bool Read(const Id3v2FrameHeaderData &AHeader, qint64 AFrameStart);
    void Write();

    // Frame header of the controller's read version, after the ID (the stream at the header).
    static Id3v2FrameHeaderData ReadHeader(Id3v2Stream &AStream, Id3v2Version AVersion);

    // Frame errors: "Error in frame %0:s (%1:s), %2:s".
    [[noreturn]] void ErrorFrame(const QString &message) const;

protected:
    Id3v2Stream &Stream() const;
    Id3v2Version WriteVersionOrDefault() const;
    void WriteHeader(Id3v2Stream &AStream, Id3v2Version AVersion, quint32 ASize, Id3v2FrameHeaderFlags AFlags) const;
    void MarkChanged() { FChanged = true; }
    QByteArray FrameIDText() const { return FFrameIDStr; }
    void SetFrameIDText(const QByteArray &AText) { FFrameIDStr = AText; }
    // The original bytes of a frame read from a tag stay valid for the write as long as nothing
    // changed; raw frames (compressed or encrypted) depend on them.
    bool KeptRawAvailable(Id3v2Version AVersion) const;
    virtual bool KeepsCodecFlags() const { return false; }

private:
    friend class Id3v2Frames;
    friend class Id3v2Controller;
    void Detach();

    Id3v2Controller *FController = nullptr;
    Id3v2Frames *FFrames = nullptr;
    Id3v2FrameID FFrameID = fiUnknownFrame;
    QByteArray FFrameIDStr;
    quint32 FFrameSize = 0;
    quint32 FDataLengthIndicator = 0;
    quint32 FDecompressedSize = 0;
    Id3v2Encoding FEncoding = ienISO_8859_1;
    quint8 FEncryptionID = 0;
    Id3v2FrameHeaderFlags FFlags;
    quint8 FGroupID = 0;
    QString FName;

    bool FChanged = true;
    bool FReading = false;
    QByteArray FOriginal; // the frame as read, ID and header included
    Id3v2Version FOriginalVersion = iveLowerThan2_2;
    bool FOriginalTagUnsync = false; // the tag's unsynchronisation flag when it was read
};

// The frames of one tag, in order. Owns its frames.
class Id3v2Frames : public Id3v2Base {
public:
    explicit Id3v2Frames(Id3v2Controller *AController) : Id3v2Base(AController) {}
    ~Id3v2Frames() override;

    void Read() override;
    void Write() override;
    void Reset() override { Clear(); }
    void ChangeToVersion(Id3v2Version ANewVersion) override;

    int Count() const { return int(FList.size()); }
    Id3v2Frame *Frames(int i) const { return FList.at(i); }
    Id3v2Frame *operator[](int i) const { return FList.at(i); }

    void Add(Id3v2Frame *Frame);
    void Remove(Id3v2Frame *Frame);
    void Clear();
    int IndexOf(const Id3v2Frame *Frame) const { return int(FList.indexOf(const_cast<Id3v2Frame *>(Frame))); }
    void SetIndex(Id3v2Frame *Frame, int NewIndex);
    Id3v2Frame *FindFrame(Id3v2FrameID AFrameID) const;
    Id3v2Frame *FindFrame(const QByteArray &AFrameName) const;
    Id3v2Frame *FrameByID(Id3v2FrameID AFrameID) const;
    Id3v2Frame *FrameByName(const QByteArray &AFrameName) const;
    void GetFrameNames(QStringList &List) const;
    QList<Id3v2FrameID> GetFrameIDs() const;
    bool HasFrameID(Id3v2FrameID AFrameID) const { return FindFrame(AFrameID) != nullptr; }
    bool CheckFrames(Id3v2HandleError HandleError, bool AOnlyChanged = false);
    bool CheckIsUnique(const Id3v2Frame *Frame) const;
    void RemoveEmptyFrames(bool AOnlyChanged = false);

private:
    QList<Id3v2Frame *> FList;
};
