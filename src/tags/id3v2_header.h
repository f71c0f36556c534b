#pragma once

// The 10-byte ID3v2 tag header and the extended header.

#include "tags/id3v2_types.h"

class TJvID3Controller;
class TJvID3Stream;

// Base of the header, the extended header and the frame container: parts of one controller's tag.
class TJvID3Base {
public:
    explicit TJvID3Base(TJvID3Controller *AController) : FController(AController) {}
    virtual ~TJvID3Base() = default;
    TJvID3Base(const TJvID3Base &) = delete;
    TJvID3Base &operator=(const TJvID3Base &) = delete;

    virtual void Read() = 0;
    virtual void Write() = 0;
    virtual void Reset() = 0;
    virtual void ChangeToVersion(TJvID3Version ANewVersion) = 0;

    TJvID3Controller *Controller() const { return FController; }

protected:
    TJvID3Stream &Stream() const;
    [[noreturn]] void Error(const QString &message) const;
    TJvID3Version WriteVersion() const;
    TJvID3Version ReadVersion() const;

    TJvID3Controller *FController;
};

class TJvID3Header : public TJvID3Base {
public:
    explicit TJvID3Header(TJvID3Controller *AController) : TJvID3Base(AController) {}

    void Read() override;
    void Write() override;
    void Reset() override;
    void ChangeToVersion(TJvID3Version ANewVersion) override;
    void Assign(const TJvID3Header &Source);

    quint8 MajorVersion() const { return FMajorVersion; }
    quint8 RevisionNumber() const { return FRevisionNumber; }
    bool HasTag() const { return FHasTag; }
    quint32 Size() const { return FSize; }
    void SetSize(quint32 ASize) { FSize = ASize; }
    TJvID3Version Version() const { return ID3MajorToVersion(FMajorVersion); }
    TJvID3HeaderFlags Flags() const { return FFlags; }
    // Refuses to add hfFooterPresent ("Controller does not support footer").
    void SetFlags(TJvID3HeaderFlags AFlags);
    // Flags as read from a file or cleared by the writer, without the footer check.
    void SetFlagsUnchecked(TJvID3HeaderFlags AFlags) { FFlags = AFlags; }

private:
    TJvID3HeaderFlags FFlags;
    bool FHasTag = false;
    quint8 FMajorVersion = 0;
    quint8 FRevisionNumber = 0;
    quint32 FSize = 0;
};

class TJvID3ExtendedHeader : public TJvID3Base {
public:
    explicit TJvID3ExtendedHeader(TJvID3Controller *AController) : TJvID3Base(AController) {}

    void Read() override;
    void Write() override;
    // True after Read when the header flag announced an extended header that is not there.
    bool Invalid() const { return FInvalid; }
    void Reset() override;
    void ChangeToVersion(TJvID3Version ANewVersion) override;
    void Assign(const TJvID3ExtendedHeader &Source);

    TJvID3HeaderExtendedFlags Flags() const { return FFlags; }
    // Refuses to add hefCRCDataPresent ("Controller does not support CRC").
    void SetFlags(TJvID3HeaderExtendedFlags AFlags);
    void SetFlagsUnchecked(TJvID3HeaderExtendedFlags AFlags) { FFlags = AFlags; }
    quint32 SizeOfPadding() const { return FSizeOfPadding; }
    void SetSizeOfPadding(quint32 APadding) { FSizeOfPadding = APadding; }
    quint32 TotalFrameCRC() const { return FTotalFrameCRC; }
    void SetTotalFrameCRC(quint32 ACRC) { FTotalFrameCRC = ACRC; }
    const TJvID3Restrictions &Restrictions() const { return FRestrictions; }
    void SetRestrictions(const TJvID3Restrictions &R) { FRestrictions = R; }
    // Serialised size for the controller's write version.
    quint32 Size() const;
    quint32 SizeFor(TJvID3Version AVersion) const;
    // Stream position of the 2.3 padding-size field after the last Write (-1 when none).
    qint64 PaddingFieldPosition() const { return FPaddingFieldPosition; }

private:
    bool FInvalid = false;
    TJvID3HeaderExtendedFlags FFlags;
    TJvID3Restrictions FRestrictions;
    quint32 FSizeOfPadding = 0;
    quint32 FTotalFrameCRC = 0;
    qint64 FPaddingFieldPosition = -1;
};

quint8 ID3PackRestrictions(const TJvID3Restrictions &R);
TJvID3Restrictions ID3UnpackRestrictions(quint8 b);
