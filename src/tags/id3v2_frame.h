#pragma once

// The frame base class, the frame container and the registry of frame classes.

#include "tags/id3v2_header.h"
#include "tags/id3v2_terms.h"
#include "tags/id3v2_types.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TJvID3Controller;
class TJvID3Frames;
class TJvID3Stream;

enum class TJvID3FrameClass {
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

// The class registered for a frame identity (TJvID3SkipFrame's for every identity without entry).
TJvID3FrameClass ID3RegisteredClass(TJvID3FrameID AFrameID);
const char *ID3FrameClassName(TJvID3FrameClass AClass);

// What the frame header of one frame holds, as read from a tag.
struct TJvID3FrameHeaderData {
    quint32 Size = 0;
    TJvID3FrameHeaderFlags Flags;
    quint32 DecompressedSize = 0;
    quint8 EncryptionID = 0;
    quint8 GroupID = 0;
    quint32 DataLengthIndicator = 0;
    qint64 HeaderLength = 0; // bytes after the ID
};

class TJvID3Frame {
public:
    TJvID3Frame(TJvID3Controller *AOwner, TJvID3FrameID AFrameID, const QByteArray &AFrameIDStr = QByteArray());
    virtual ~TJvID3Frame();
    TJvID3Frame(const TJvID3Frame &) = delete;
    TJvID3Frame &operator=(const TJvID3Frame &) = delete;

    virtual TJvID3FrameClass FrameClass() const = 0;
    QString ClassName() const { return QString::fromLatin1(ID3FrameClassName(FrameClass())); }

    // Identity.
    TJvID3FrameID FrameID() const { return FFrameID; }
    void SetFrameID(TJvID3FrameID AFrameID);
    QByteArray FrameName() const;
    void SetFrameName(const QByteArray &AName);
    QString Name() const { return FName; }
    void SetName(const QString &AName) { FName = AName; }

    // Header fields.
    TJvID3Encoding Encoding() const { return FEncoding; }
    void SetEncoding(TJvID3Encoding AEncoding);
    TJvID3FrameHeaderFlags Flags() const { return FFlags; }
    void SetFlags(TJvID3FrameHeaderFlags AFlags);
    quint8 EncryptionID() const { return FEncryptionID; }
    void SetEncryptionID(quint8 AID) { FEncryptionID = AID; }
    quint8 GroupID() const { return FGroupID; }
    void SetGroupID(quint8 AID) { FGroupID = AID; }
    quint32 DataLengthIndicator() const { return FDataLengthIndicator; }
    quint32 DecompressedSize() const { return FDecompressedSize; }

    int Index() const;
    TJvID3Controller *Controller() const { return FController; }
    TJvID3Frames *Frames() const { return FFrames; }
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
    virtual void ChangeToVersion(TJvID3Version ANewVersion);
    virtual bool SupportsVersion(TJvID3Version AVersion) const;
    virtual bool GetIsEmpty() const { return true; }
    virtual bool SameUniqueIDAs(const TJvID3Frame &Frame) const;
    virtual bool NeedsUnicode() const { return false; }
    virtual quint32 GetFrameSize(TJvID3Encoding ToEncoding) const = 0;
    void UpdateFrameSize();
    virtual bool CheckFrame(TJvID3HandleError HandleError);
    virtual void Clear();
    virtual void Assign(const TJvID3Frame *Source);

    // The whole frame at the controller's current stream position. Read is handed the header
    // the container has read (after the ID); it answers false when the frame ran past the tag.
    bool Read(const TJvID3FrameHeaderData &AHeader, qint64 AFrameStart);
    void Write();

    // Frame header of the controller's read version, after the ID (the stream at the header).
    static TJvID3FrameHeaderData ReadHeader(TJvID3Stream &AStream, TJvID3Version AVersion);

    // Frame errors: "Error in frame %0:s (%1:s), %2:s".
    [[noreturn]] void ErrorFrame(const QString &message) const;

protected:
    TJvID3Stream &Stream() const;
    TJvID3Version WriteVersionOrDefault() const;
    void WriteHeader(TJvID3Stream &AStream, TJvID3Version AVersion, quint32 ASize, TJvID3FrameHeaderFlags AFlags) const;
    void MarkChanged() { FChanged = true; }
    QByteArray FrameIDText() const { return FFrameIDStr; }
    void SetFrameIDText(const QByteArray &AText) { FFrameIDStr = AText; }
    // The original bytes of a frame read from a tag stay valid for the write as long as nothing
    // changed; raw frames (compressed or encrypted) depend on them.
    bool KeptRawAvailable(TJvID3Version AVersion) const;
    virtual bool KeepsCodecFlags() const { return false; }

private:
    friend class TJvID3Frames;
    friend class TJvID3Controller;
    void Detach();

    TJvID3Controller *FController = nullptr;
    TJvID3Frames *FFrames = nullptr;
    TJvID3FrameID FFrameID = fiUnknownFrame;
    QByteArray FFrameIDStr;
    quint32 FFrameSize = 0;
    quint32 FDataLengthIndicator = 0;
    quint32 FDecompressedSize = 0;
    TJvID3Encoding FEncoding = ienISO_8859_1;
    quint8 FEncryptionID = 0;
    TJvID3FrameHeaderFlags FFlags;
    quint8 FGroupID = 0;
    QString FName;

    bool FChanged = true;
    bool FReading = false;
    QByteArray FOriginal; // the frame as read, ID and header included
    TJvID3Version FOriginalVersion = iveLowerThan2_2;
    bool FOriginalTagUnsync = false; // the tag's unsynchronisation flag when it was read
};

// The frames of one tag, in order. Owns its frames.
class TJvID3Frames : public TJvID3Base {
public:
    explicit TJvID3Frames(TJvID3Controller *AController) : TJvID3Base(AController) {}
    ~TJvID3Frames() override;

    void Read() override;
    void Write() override;
    void Reset() override { Clear(); }
    void ChangeToVersion(TJvID3Version ANewVersion) override;

    int Count() const { return int(FList.size()); }
    TJvID3Frame *Frames(int i) const { return FList.at(i); }
    TJvID3Frame *operator[](int i) const { return FList.at(i); }

    void Add(TJvID3Frame *Frame);
    void Remove(TJvID3Frame *Frame);
    void Clear();
    int IndexOf(const TJvID3Frame *Frame) const { return int(FList.indexOf(const_cast<TJvID3Frame *>(Frame))); }
    void SetIndex(TJvID3Frame *Frame, int NewIndex);
    TJvID3Frame *FindFrame(TJvID3FrameID AFrameID) const;
    TJvID3Frame *FindFrame(const QByteArray &AFrameName) const;
    TJvID3Frame *FrameByID(TJvID3FrameID AFrameID) const;
    TJvID3Frame *FrameByName(const QByteArray &AFrameName) const;
    void GetFrameNames(QStringList &List) const;
    QList<TJvID3FrameID> GetFrameIDs() const;
    bool HasFrameID(TJvID3FrameID AFrameID) const { return FindFrame(AFrameID) != nullptr; }
    bool CheckFrames(TJvID3HandleError HandleError, bool AOnlyChanged = false);
    bool CheckIsUnique(const TJvID3Frame *Frame) const;
    void RemoveEmptyFrames(bool AOnlyChanged = false);

private:
    QList<TJvID3Frame *> FList;
};
