#pragma once

// The 10-byte ID3v2 tag header and the extended header.

#include "tags/id3v2_types.h"

class Id3v2Controller;
class Id3v2Stream;

// Base of the header, the extended header and the frame container: parts of one controller's tag.
class Id3v2Base {
public:
    explicit Id3v2Base(Id3v2Controller *AController) : FController(AController) {}
    virtual ~Id3v2Base() = default;
    Id3v2Base(const Id3v2Base &) = delete;
    Id3v2Base &operator=(const Id3v2Base &) = delete;

    virtual void Read() = 0;
    virtual void Write() = 0;
    virtual void Reset() = 0;
    virtual void ChangeToVersion(Id3v2Version ANewVersion) = 0;

    Id3v2Controller *Controller() const { return FController; }

protected:
    Id3v2Stream &Stream() const;
    [[noreturn]] void Error(const QString &message) const;
    Id3v2Version WriteVersion() const;
    Id3v2Version ReadVersion() const;

    Id3v2Controller *FController;
};

class Id3v2Header : public Id3v2Base {
public:
    explicit Id3v2Header(Id3v2Controller *AController) : Id3v2Base(AController) {}

    void Read() override;
    void Write() override;
    void Reset() override;
    void ChangeToVersion(Id3v2Version ANewVersion) override;
    void Assign(const Id3v2Header &Source);

    quint8 MajorVersion() const { return FMajorVersion; }
    quint8 RevisionNumber() const { return FRevisionNumber; }
    bool HasTag() const { return FHasTag; }
    quint32 Size() const { return FSize; }
    void SetSize(quint32 ASize) { FSize = ASize; }
    Id3v2Version Version() const { return ID3MajorToVersion(FMajorVersion); }
    Id3v2HeaderFlags Flags() const { return FFlags; }
    // Refuses to add hfFooterPresent ("A tag cannot be saved with a footer").
    void SetFlags(Id3v2HeaderFlags AFlags);
    // Flags as read from a file or cleared by the writer, without the footer check.
    void SetFlagsUnchecked(Id3v2HeaderFlags AFlags) { FFlags = AFlags; }

private:
    Id3v2HeaderFlags FFlags;
    bool FHasTag = false;
    quint8 FMajorVersion = 0;
    quint8 FRevisionNumber = 0;
    quint32 FSize = 0;
};

class Id3v2ExtendedHeader : public Id3v2Base {
public:
    explicit Id3v2ExtendedHeader(Id3v2Controller *AController) : Id3v2Base(AController) {}

    void Read() override;
    void Write() override;
    // True after Read when the header flag announced an extended header that is not there.
    bool Invalid() const { return FInvalid; }
    void Reset() override;
    void ChangeToVersion(Id3v2Version ANewVersion) override;
    void Assign(const Id3v2ExtendedHeader &Source);

    Id3v2HeaderExtendedFlags Flags() const { return FFlags; }
    // Refuses to add hefCRCDataPresent ("A tag cannot be saved with a CRC").
    void SetFlags(Id3v2HeaderExtendedFlags AFlags);
    void SetFlagsUnchecked(Id3v2HeaderExtendedFlags AFlags) { FFlags = AFlags; }
    quint32 SizeOfPadding() const { return FSizeOfPadding; }
    void SetSizeOfPadding(quint32 APadding) { FSizeOfPadding = APadding; }
    quint32 TotalFrameCRC() const { return FTotalFrameCRC; }
    void SetTotalFrameCRC(quint32 ACRC) { FTotalFrameCRC = ACRC; }
    const Id3v2Restrictions &Restrictions() const { return FRestrictions; }
    void SetRestrictions(const Id3v2Restrictions &R) { FRestrictions = R; }
    // Serialised size for the controller's write version.
    quint32 Size() const;
    quint32 SizeFor(Id3v2Version AVersion) const;
    // Stream position of the 2.3 padding-size field after the last Write (-1 when none).
    qint64 PaddingFieldPosition() const { return FPaddingFieldPosition; }

private:
    bool FInvalid = false;
    Id3v2HeaderExtendedFlags FFlags;
    Id3v2Restrictions FRestrictions;
    quint32 FSizeOfPadding = 0;
    quint32 FTotalFrameCRC = 0;
    qint64 FPaddingFieldPosition = -1;
};

quint8 ID3PackRestrictions(const Id3v2Restrictions &R);
Id3v2Restrictions ID3UnpackRestrictions(quint8 b);
