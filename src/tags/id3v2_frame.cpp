/*
 * Reads and writes ID3v2 frames in the 2.2, 2.3 and 2.4 layouts and manages the list that owns
 * them. On reading, the container takes an ID and header from the tag stream, has the controller
 * create a frame and passes it the header; the frame then bounds its content and calls the virtual
 * ReadFrame. On writing, each frame puts back its stored bytes if they still apply, or else builds
 * a new header and calls WriteFrame. The changed flag links the two paths: it is cleared after a
 * read and set by later edits, and it decides whether the stored bytes may be reused.
 */
#include "tags/id3v2_frame.h"

#include "tags/id3v2_controller.h"
#include "tags/id3v2_stream.h"
#include "platform/memory_reserve.h"

#include <QHash>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Registry

Id3v2FrameClass ID3RegisteredClass(Id3v2FrameID AFrameID)
{
    using C = Id3v2FrameClass;
    // Built once, on the first call, and then shared. An identity belongs to one class here: a
    // second insert of the same key would replace the first.
    static const QHash<int, C> table = [] {
        QHash<int, C> t;
        auto put = [&t](C c, std::initializer_list<const char *> ids) {
            for (const char *id : ids)
                t.insert(ID3LongTextToFrameID(id), c);
        };
        put(C::AudioEncryption, {"AENC"});
        put(C::Picture, {"APIC"});
        put(C::Content, {"COMM", "USLT"});
        put(C::GeneralObj, {"GEOB"});
        put(C::DoubleList, {"IPLS", "TIPL", "TMCL"});
        put(C::Binary, {"MCDI"});
        put(C::Ownership, {"OWNE"});
        put(C::PlayCounter, {"PCNT"});
        put(C::Popularimeter, {"POPM"});
        put(C::SimpleList, {"TCOM", "TCON", "TEXT", "TLAN", "TOLY", "TOPE", "TPE1"});
        put(C::Number, {"TDLY", "TLEN", "TORY", "TSIZ", "TYER"});
        put(C::Timestamp, {"TDEN", "TDOR", "TDRC", "TDRL", "TDTG"});
        put(C::Text, {"TALB", "TBPM", "TCOP", "TDAT", "TENC", "TFLT", "TIME", "TIT1", "TIT2", "TIT3", "TKEY",
                      "TMED", "TMOO", "TOAL", "TOFN", "TOWN", "TPE2", "TPE3", "TPE4", "TPOS", "TPRO", "TPUB",
                      "TRCK", "TRDA", "TRSN", "TRSO", "TSOA", "TSOP", "TSOT", "TSRC", "TSSE", "TSST"});
        put(C::User, {"TXXX"});
        put(C::TermsOfUse, {"USER"});
        put(C::URL, {"WCOM", "WCOP", "WOAF", "WOAR", "WOAS", "WORS", "WPAY", "WPUB"});
        put(C::URLUser, {"WXXX"});
        return t;
    }();
    // An identity without an entry gets Skip. SetFrameID and SetFrameName compare against this
    // answer, so adding an entry also changes which frames accept that identity.
    return table.value(AFrameID, C::Skip);
}

const char *ID3FrameClassName(Id3v2FrameClass AClass)
{
    // The switch has no default, so a compiler can warn when a new enumerator lacks a name. The
    // return after it serves values outside the enumeration.
    switch (AClass) {
    case Id3v2FrameClass::Skip:
        return "Id3v2SkipFrame";
    case Id3v2FrameClass::Binary:
        return "Id3v2BinaryFrame";
    case Id3v2FrameClass::AudioEncryption:
        return "Id3v2AudioEncryptionFrame";
    case Id3v2FrameClass::GeneralObj:
        return "Id3v2GeneralObjFrame";
    case Id3v2FrameClass::Picture:
        return "Id3v2PictureFrame";
    case Id3v2FrameClass::DoubleList:
        return "Id3v2DoubleListFrame";
    case Id3v2FrameClass::Content:
        return "Id3v2ContentFrame";
    case Id3v2FrameClass::Popularimeter:
        return "Id3v2PopularimeterFrame";
    case Id3v2FrameClass::PlayCounter:
        return "Id3v2PlayCounterFrame";
    case Id3v2FrameClass::TermsOfUse:
        return "Id3v2TermsOfUseFrame";
    case Id3v2FrameClass::Ownership:
        return "Id3v2OwnershipFrame";
    case Id3v2FrameClass::Text:
        return "Id3v2TextFrame";
    case Id3v2FrameClass::SimpleList:
        return "Id3v2SimpleListFrame";
    case Id3v2FrameClass::Number:
        return "Id3v2NumberFrame";
    case Id3v2FrameClass::Timestamp:
        return "Id3v2TimestampFrame";
    case Id3v2FrameClass::URL:
        return "Id3v2URLFrame";
    case Id3v2FrameClass::User:
        return "Id3v2UserFrame";
    case Id3v2FrameClass::URLUser:
        return "Id3v2URLUserFrame";
    }
    return "Id3v2Frame";
}

// ---------------------------------------------------------------------------------------------
// Frame base

Id3v2Frame::Id3v2Frame(Id3v2Controller *AOwner, Id3v2FrameID AFrameID, const QByteArray &AFrameIDStr)
    : FController(AOwner)
    , FFrameID(AFrameID)
    , FFrameIDStr(AFrameID == fiUnknownFrame ? AFrameIDStr : QByteArray())
{
}

// By now the derived part is gone, so the list event that Detach sets off must not lead to a
// virtual call on this frame.
Id3v2Frame::~Id3v2Frame()
{
    Detach();
}

void Id3v2Frame::Detach()
{
    // The pointer is cleared before Remove is called, so the frame no longer claims a container
    // while the change event runs.
    if (FFrames) {
        Id3v2Frames *frames = FFrames;
        FFrames = nullptr;
        frames->Remove(this);
    }
}

void Id3v2Frame::SetFrameID(Id3v2FrameID AFrameID)
{
    // A frame object cannot change its class, so a new identity must be registered for the same
    // class. Frames that keep codec flags hold undecoded content and may take an identity of
    // another class. ID3Error does not return, so the frame is unchanged after a refusal.
    if (AFrameID == fiErrorFrame || AFrameID == fiPaddingFrame
        || (ID3RegisteredClass(AFrameID) != FrameClass() && !KeepsCodecFlags()))
        ID3Error(QStringLiteral("Frame ID '%1' not supported by this frame")
                     .arg(QString::fromLatin1(FrameIDToString(AFrameID, 4))),
                 FController ? FController->Name() : QString());
    if (FFrameID != AFrameID) {
        FFrameID = AFrameID;
        // The stored text belongs to an unknown identity; left in place, it would hide the new one
        // in FrameName.
        FFrameIDStr.clear();
        UpdateFrameSize();
    }
}

QByteArray Id3v2Frame::FrameName() const
{
    // Text kept for an unknown identity is returned as it stands, whatever the version. Its length
    // may therefore not fit the version being written, which Write checks.
    if (!FFrameIDStr.isEmpty())
        return FFrameIDStr;
    int size = 4;
    if (FController) {
        // The same identity has a three-character name in 2.2 and a four-character one later.
        // While the controller is reading, the version of the tag being read counts, otherwise the
        // version to be written; without a controller the size stays 4.
        Id3v2Version v = FController->State().has(icsReading) ? FController->ReadVersion()
                                                              : FController->WriteVersion();
        size = v == ive2_2 ? 3 : 4;
    }
    return FrameIDToString(FFrameID, size);
}

void Id3v2Frame::SetFrameName(const QByteArray &AName)
{
    const Id3v2FrameID id = StringToFrameID(AName);
    if (id == fiErrorFrame || id == fiPaddingFrame || (ID3RegisteredClass(id) != FrameClass() && !KeepsCodecFlags()))
        ID3Error(QStringLiteral("Frame ID string '%1' not supported by this frame").arg(QString::fromLatin1(AName)),
                 FController ? FController->Name() : QString());
    FFrameID = id;
    // The text is kept just for an identity that has no number of its own; for a known one
    // FrameName derives it from FFrameID.
    FFrameIDStr = id == fiUnknownFrame ? AName : QByteArray();
}

void Id3v2Frame::SetEncoding(Id3v2Encoding AEncoding)
{
    if (FEncoding != AEncoding) {
        FEncoding = AEncoding;
        UpdateFrameSize();
    }
}

void Id3v2Frame::SetFlags(Id3v2FrameHeaderFlags AFlags)
{
    // Nothing here can compress or encrypt content, so these two flags can be kept or removed but
    // not newly set. Both checks come before the assignment, so a refused call changes nothing.
    if (AFlags.has(fhfIsCompressed) && !FFlags.has(fhfIsCompressed))
        ID3Error(QStringLiteral("A frame cannot be saved compressed"), FController ? FController->Name() : QString());
    if (AFlags.has(fhfIsEncrypted) && !FFlags.has(fhfIsEncrypted))
        ID3Error(QStringLiteral("A frame cannot be saved encrypted"), FController ? FController->Name() : QString());
    if (!(AFlags == FFlags)) {
        FFlags = AFlags;
        MarkChanged();
    }
}

int Id3v2Frame::Index() const
{
    return FFrames ? FFrames->IndexOf(this) : -1;
}

// Does nothing by default; a class whose content or identity differs between versions overrides
// it.
void Id3v2Frame::ChangeToVersion(Id3v2Version) {}

bool Id3v2Frame::SupportsVersion(Id3v2Version AVersion) const
{
    return AVersion == ive2_2 || AVersion == ive2_3 || AVersion == ive2_4;
}

bool Id3v2Frame::SameUniqueIDAs(const Id3v2Frame &) const
{
    // By default two frames with the same identity are not duplicates, so CheckIsUnique lets them
    // stand side by side. A class that must be unique by some key overrides this.
    return false;
}

void Id3v2Frame::UpdateFrameSize()
{
    // GetFrameSize is pure virtual in this class, so this method must not run from the base
    // constructor or destructor.
    FFrameSize = GetFrameSize(FEncoding);
    // While Read is running, setters called from ReadFrame may end up here; they must neither mark
    // the frame as changed nor raise an event for each value.
    if (!FReading) {
        FChanged = true;
        if (FController)
            FController->ID3Event(ideFrameChange);
    }
}

bool Id3v2Frame::CheckFrame(Id3v2HandleError)
{
    return false;
}

void Id3v2Frame::Clear()
{
    // The base has no content to empty. The call refreshes the size and, outside a read, marks the
    // frame as changed.
    UpdateFrameSize();
}

void Id3v2Frame::Assign(const Id3v2Frame *Source)
{
    // A null source means "make empty" and goes through the virtual Clear, so an override runs as
    // well.
    if (!Source) {
        Clear();
        return;
    }
    // Header values are copied, but not the identity, the name, the owner or the original bytes.
    // The closing UpdateFrameSize marks the frame as changed, so its own old bytes are not written
    // in place of the new values.
    FFlags = Source->FFlags;
    FEncryptionID = Source->FEncryptionID;
    FGroupID = Source->FGroupID;
    FDecompressedSize = Source->FDecompressedSize;
    FEncoding = Source->FEncoding;
    FDataLengthIndicator = Source->FDataLengthIndicator;
    UpdateFrameSize();
}

void Id3v2Frame::ErrorFrame(const QString &message) const
{
    const QString frame = QString::fromLatin1(FrameName());
    // Two texts are passed on: the first includes the frame's descriptive name, the second leaves
    // it out.
    ID3Error(QStringLiteral("Error in frame %1 (%2), %3").arg(frame, FName, message),
             FController ? FController->Name() : QString(),
             QStringLiteral("Error in frame %1, %2").arg(frame, message));
}

Id3v2Stream &Id3v2Frame::Stream() const
{
    if (!FController)
        ID3Error(QStringLiteral("The frame belongs to no tag"));
    return FController->CurrentStream();
}

Id3v2Version Id3v2Frame::WriteVersionOrDefault() const
{
    return FController ? FController->WriteVersion() : ive2_4;
}

bool Id3v2Frame::KeptRawAvailable(Id3v2Version AVersion) const
{
    // The stored bytes fit only the version they were read from, because ID length, size coding
    // and flag bits differ between versions.
    if (FChanged || FOriginal.isEmpty() || FOriginalVersion != AVersion)
        return false;
    // In 2.4 the tag's unsynchronisation flag also decides how Read treats the content of a frame.
    // If the flag has changed since the frame was read, the old bytes would be interpreted
    // differently, so the frame has to be built anew.
    if (AVersion == ive2_4 && FController
        && FController->Header().Flags().has(hfUnsynchronisation) != FOriginalTagUnsync)
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Frame header

Id3v2FrameHeaderData Id3v2Frame::ReadHeader(Id3v2Stream &s, Id3v2Version AVersion)
{
    Id3v2FrameHeaderData h;
    const qint64 start = s.Position();
    // A 2.2 header is just a three-byte size without flags, so HeaderLength becomes 3.
    if (AVersion == ive2_2) {
        s.ReadFixedNumber3(h.Size);
    } else if (AVersion == ive2_3) {
        quint8 f1 = 0, f2 = 0;
        s.ReadFixedNumber(h.Size);
        s.ReadByte(f1);
        s.ReadByte(f2);
        h.Flags.set(fhfOnTagAlterDiscardFrame, f1 & 0x80);
        h.Flags.set(fhfOnFileAlterDiscardFrame, f1 & 0x40);
        h.Flags.set(fhfReadOnly, f1 & 0x20);
        h.Flags.set(fhfIsCompressed, f2 & 0x80);
        h.Flags.set(fhfIsEncrypted, f2 & 0x40);
        h.Flags.set(fhfContainsGroupInformation, f2 & 0x20);
        // The optional fields follow the flags in a fixed order: decompressed size, encryption
        // method, group. WriteHeader uses the same order, and the two must stay in step.
        if (h.Flags.has(fhfIsCompressed))
            s.ReadFixedNumber(h.DecompressedSize);
        if (h.Flags.has(fhfIsEncrypted))
            s.ReadByte(h.EncryptionID);
        if (h.Flags.has(fhfContainsGroupInformation))
            s.ReadByte(h.GroupID);
    } else {
        quint8 f1 = 0, f2 = 0;
        // Some writers store 2.4 frame sizes as plain numbers: a size whose bytes are not
        // sync-safe is read as one, as other readers do.
        const QByteArray size = s.ReadBytes(4);
        const bool syncSafe = size.size() == 4
                              && std::none_of(size.begin(), size.end(), [](char c) { return quint8(c) & 0x80; });
        // Sync-safe bytes carry seven bits each: 00 00 02 01 gives 2 * 128 + 1 = 257. With 00 00
        // 00 80 the last byte has its top bit set, so the size is read as plain 128.
        h.Size = 0;
        for (char c : size)
            h.Size = syncSafe ? (h.Size << 7) | (quint8(c) & 0x7F) : (h.Size << 8) | quint8(c);
        s.ReadByte(f1);
        s.ReadByte(f2);
        h.Flags.set(fhfOnTagAlterDiscardFrame, f1 & 0x40);
        h.Flags.set(fhfOnFileAlterDiscardFrame, f1 & 0x20);
        h.Flags.set(fhfReadOnly, f1 & 0x10);
        h.Flags.set(fhfContainsGroupInformation, f2 & 0x40);
        h.Flags.set(fhfIsCompressed, f2 & 0x08);
        h.Flags.set(fhfIsEncrypted, f2 & 0x04);
        h.Flags.set(fhfUnsynchronisationApplied, f2 & 0x02);
        h.Flags.set(fhfDataLengthIndicator, f2 & 0x01);
        // In 2.4 the order differs from 2.3: group, encryption method, data length.
        if (h.Flags.has(fhfContainsGroupInformation))
            s.ReadByte(h.GroupID);
        if (h.Flags.has(fhfIsEncrypted))
            s.ReadByte(h.EncryptionID);
        if (h.Flags.has(fhfDataLengthIndicator))
            s.ReadSyncSafeInteger(h.DataLengthIndicator, 4);
    }
    // Covers size, flags and optional fields but not the ID. With a 2.3 group byte it is 4 + 2 + 1
    // = 7, from which Read works out one extra byte.
    h.HeaderLength = s.Position() - start;
    return h;
}

void Id3v2Frame::WriteHeader(Id3v2Stream &s, Id3v2Version AVersion, quint32 ASize, Id3v2FrameHeaderFlags AFlags) const
{
    // Assign can copy compression or encryption flags into a frame that writes plain content. Such
    // a frame must not announce them, so they count only where the codec flags are kept.
    const bool codec = KeepsCodecFlags();
    if (AVersion == ive2_2) {
        // The 2.2 size field has 24 bits; a larger value would lose its top byte.
        if (ASize > 0xFFFFFF)
            ErrorFrame(QStringLiteral("Frame size is too big"));
        s.WriteFixedNumber3(ASize);
    } else if (AVersion == ive2_3) {
        // The optional fields count in the stored size. Content of 50 bytes with a decompressed
        // size and a group byte is stored as 50 + 4 + 1 = 55, and Read subtracts the same 5 again.
        // Each condition here must match one that writes the field below.
        quint32 extra = 0;
        if (codec && AFlags.has(fhfIsCompressed))
            extra += 4;
        if (codec && AFlags.has(fhfIsEncrypted))
            extra += 1;
        if (AFlags.has(fhfContainsGroupInformation))
            extra += 1;
        s.WriteFixedNumber(ASize + extra);
        quint8 f1 = 0, f2 = 0;
        if (AFlags.has(fhfOnTagAlterDiscardFrame))
            f1 |= 0x80;
        if (AFlags.has(fhfOnFileAlterDiscardFrame))
            f1 |= 0x40;
        if (AFlags.has(fhfReadOnly))
            f1 |= 0x20;
        if (codec && AFlags.has(fhfIsCompressed))
            f2 |= 0x80;
        if (codec && AFlags.has(fhfIsEncrypted))
            f2 |= 0x40;
        if (AFlags.has(fhfContainsGroupInformation))
            f2 |= 0x20;
        s.WriteByte(f1);
        s.WriteByte(f2);
        if (codec && AFlags.has(fhfIsCompressed))
            s.WriteFixedNumber(FDecompressedSize);
        if (codec && AFlags.has(fhfIsEncrypted))
            s.WriteByte(FEncryptionID);
        if (AFlags.has(fhfContainsGroupInformation))
            s.WriteByte(FGroupID);
    } else {
        quint32 extra = 0;
        if (AFlags.has(fhfContainsGroupInformation))
            extra += 1;
        if (codec && AFlags.has(fhfIsEncrypted))
            extra += 1;
        // The data length takes four bytes and is written from FDataLengthIndicator, so the caller
        // has to set that member before this call.
        if (AFlags.has(fhfDataLengthIndicator))
            extra += 4;
        s.WriteSyncSafeInteger(ASize + extra, 4);
        quint8 f1 = 0, f2 = 0;
        if (AFlags.has(fhfOnTagAlterDiscardFrame))
            f1 |= 0x40;
        if (AFlags.has(fhfOnFileAlterDiscardFrame))
            f1 |= 0x20;
        if (AFlags.has(fhfReadOnly))
            f1 |= 0x10;
        if (AFlags.has(fhfContainsGroupInformation))
            f2 |= 0x40;
        if (codec && AFlags.has(fhfIsCompressed))
            f2 |= 0x08;
        if (codec && AFlags.has(fhfIsEncrypted))
            f2 |= 0x04;
        if (AFlags.has(fhfUnsynchronisationApplied))
            f2 |= 0x02;
        if (AFlags.has(fhfDataLengthIndicator))
            f2 |= 0x01;
        s.WriteByte(f1);
        s.WriteByte(f2);
        if (AFlags.has(fhfContainsGroupInformation))
            s.WriteByte(FGroupID);
        if (codec && AFlags.has(fhfIsEncrypted))
            s.WriteByte(FEncryptionID);
        if (AFlags.has(fhfDataLengthIndicator))
            s.WriteSyncSafeInteger(FDataLengthIndicator, 4);
    }
}

// ---------------------------------------------------------------------------------------------
// Reading and writing one frame

namespace {
// Brackets the use of the controller's temporary stream, so it is given back also when ReadFrame
// or WriteFrame throws. The destructor may run during unwinding, where a second exception would
// end the program; hence the wrapper around the closing call.
struct TempStreamUse {
    Id3v2Controller *c;
    explicit TempStreamUse(Id3v2Controller *controller) : c(controller) { c->BeginUseTempStream(); }
    ~TempStreamUse()
    {
        EndWithoutThrowing([this] { c->EndUseTempStream(); });
    }
};
// Keeps FReading true for the length of a scope and resets it on each way out, exceptions
// included.
struct ReadingFlag {
    bool &flag;
    explicit ReadingFlag(bool &f) : flag(f) { flag = true; }
    ~ReadingFlag() { flag = false; }
};
} // namespace

bool Id3v2Frame::Read(const Id3v2FrameHeaderData &AHeader, qint64 AFrameStart)
{
    // Stays in force to the end of the method, so the UpdateFrameSize calls below raise no event.
    ReadingFlag reading(FReading);
    Id3v2Stream &tag = FController->TagStream();
    const Id3v2Version v = FController->ReadVersion();
    FFlags = AHeader.Flags;
    FDecompressedSize = AHeader.DecompressedSize;
    FEncryptionID = AHeader.EncryptionID;
    FGroupID = AHeader.GroupID;
    FDataLengthIndicator = AHeader.DataLengthIndicator;

    // The extra header bytes (decompressed size, encryption method, group, data length) count in
    // the frame size.
    const qint64 extra = AHeader.HeaderLength - (v == ive2_2 ? 3 : v == ive2_3 ? 6 : 6);
    const qint64 dataSize = qint64(AHeader.Size) - extra;
    // A negative size means the optional fields alone exceed the stated frame size. In either case
    // the next frame cannot be located from here, so the stream goes to its end and false tells
    // the container to stop.
    if (dataSize < 0 || tag.BytesTillEndOfTag() < dataSize) {
        tag.Seek(tag.Size());
        FController->MarkIncomplete(
            QStringLiteral("frame %1 runs past the end of the tag").arg(QString::fromLatin1(FrameName())));
        UpdateFrameSize();
        FChanged = false;
        return false;
    }

    const bool tagUnsync = FController->Header().Flags().has(hfUnsynchronisation);
    // Only 2.4 applies unsynchronisation frame by frame; the tag's flag is taken to cover frames
    // that do not set their own. Frames with codec flags keep their bytes untouched.
    const bool unsync = v == ive2_4 && !KeepsCodecFlags()
                        && (AHeader.Flags.has(fhfUnsynchronisationApplied) || tagUnsync);
    if (unsync) {
        Id3v2Stream &tmp = FController->TempStream();
        tmp.Clear();
        // Takes dataSize bytes from the tag and leaves the restored content in the temporary
        // stream. That content may be shorter, so the frame length passed on is tmp.Size(), not
        // dataSize.
        RemoveUnsync(tag, tmp, dataSize);
        tmp.Seek(0);
        TempStreamUse use(FController);
        tmp.BeginReadFrame(qint32(tmp.Size()));
        ReadFrame();
        tmp.EndReadFrame();
    } else {
        tag.BeginReadFrame(qint32(dataSize));
        ReadFrame();
        tag.EndReadFrame();
    }
    // Copies from the ID up to the tag's present position, so both branches above must leave the
    // tag stream exactly at the end of the frame.
    FOriginal = tag.Data().mid(AFrameStart, tag.Position() - AFrameStart);
    FOriginalVersion = v;
    FOriginalTagUnsync = tagUnsync;
    UpdateFrameSize();
    // Comes last because a new frame starts out as changed; without it the stored bytes would not
    // be reused by Write.
    FChanged = false;
    return true;
}

void Id3v2Frame::Write()
{
    const Id3v2Version v = FController->WriteVersion();
    Id3v2Stream &tag = FController->TagStream();
    // An untouched frame goes back as it was read, also when its identity belongs to another
    // version: the tag's version did not change, so nothing is converted.
    if (KeptRawAvailable(v)) {
        tag.Write(FOriginal);
        return;
    }
    // A frame with no form in this version is left out silently and stays in the list.
    if (!SupportsVersion(v))
        return;
    // An identity without text in this version would be written as zero bytes and end the tag
    // for every reader: such a frame is left out.
    const int idLength = v == ive2_2 ? 3 : 4;
    const QByteArray id = FrameName();
    // An unknown four-letter name, for instance, has no place in a 2.2 tag, where IDs have three
    // bytes.
    if (id.size() != idLength || id == QByteArray(idLength, '\0'))
        return;

    // In automatic mode the narrow encoding is used unless the content needs Unicode. This must
    // precede both size calculations, since the encoding is handed to the stream there.
    if (FController->WriteEncodingAs() == ifeAuto && !KeepsCodecFlags())
        FEncoding = NeedsUnicode() ? ienUTF_16 : ienISO_8859_1;

    // A copy is altered, so the flags needed for this one write do not stay in the frame.
    Id3v2FrameHeaderFlags flags = FFlags;
    const bool unsync = v == ive2_4 && !KeepsCodecFlags()
                        && (flags.has(fhfUnsynchronisationApplied)
                            || FController->Header().Flags().has(hfUnsynchronisation));
    if (unsync) {
        Id3v2Stream &tmp = FController->TempStream();
        tmp.Clear();
        QByteArray data;
        {
            TempStreamUse use(FController);
            tmp.SetSourceEncoding(FEncoding);
            // The size is calculated for the encoding the stream will write, which may differ from
            // the frame's own.
            const quint32 size = GetFrameSize(tmp.DestEncoding());
            tmp.BeginWriteFrame(qint32(size));
            WriteFrame();
            tmp.EndWriteFrame();
            data = tmp.Data();
        }
        // The data length is the size before unsynchronisation, the header size the one after it.
        // If 100 bytes grow to 101, the indicator holds 100 and the stored size is 101 + 4 = 105.
        // The content must therefore be complete before the header is written.
        FDataLengthIndicator = quint32(data.size());
        flags.add(fhfUnsynchronisationApplied);
        flags.add(fhfDataLengthIndicator);
        const QByteArray unsynced = ID3ApplyUnsync(data);
        tag.Write(id);
        WriteHeader(tag, v, quint32(unsynced.size()), flags);
        tag.Write(unsynced);
    } else {
        if (!KeepsCodecFlags()) {
            // The content goes out as it is, so flags left from an earlier read would make a
            // reader expect a data length or undo an unsynchronisation that was not applied.
            flags.remove(fhfUnsynchronisationApplied);
            flags.remove(fhfDataLengthIndicator);
        }
        tag.SetSourceEncoding(FEncoding);
        const quint32 size = GetFrameSize(tag.DestEncoding());
        tag.Write(id);
        WriteHeader(tag, v, size, flags);
        tag.BeginWriteFrame(qint32(size));
        WriteFrame();
        tag.EndWriteFrame();
    }
}

// ---------------------------------------------------------------------------------------------
// Container

Id3v2Frames::~Id3v2Frames()
{
    Clear();
}

void Id3v2Frames::Add(Id3v2Frame *Frame)
{
    // Asked before the list is touched, while the frame does not yet belong to this container.
    if (FController && !FController->CanAddFrame(Frame->FrameID()))
        Error(QStringLiteral("Tag already contains a '%1' frame")
                  .arg(QString::fromLatin1(FrameIDToString(Frame->FrameID(), 4))));
    FList.append(Frame);
    // The frame takes over this container's controller, whatever it was created with. Both
    // pointers are set before the event, so a listener finds the frame fully attached.
    Frame->FFrames = this;
    Frame->FController = FController;
    if (FController)
        FController->ID3Event(ideFrameListChange);
}

void Id3v2Frames::Remove(Id3v2Frame *Frame)
{
    // Takes the frame out without deleting it; the caller then owns it. A frame that is not in the
    // list causes no event.
    if (FList.removeOne(Frame)) {
        Frame->FFrames = nullptr;
        if (FController)
            FController->ID3Event(ideFrameListChange);
    }
}

void Id3v2Frames::Clear()
{
    // The loop ends because the destructor of a frame removes it from FList through Detach. Going
    // from the back avoids shifting the remaining entries.
    while (!FList.isEmpty())
        delete FList.last();
}

void Id3v2Frames::SetIndex(Id3v2Frame *Frame, int NewIndex)
{
    const int old = IndexOf(Frame);
    if (old < 0)
        return;
    // An index out of range is moved to the nearest end: with three frames, 9 becomes 2 and -1
    // becomes 0.
    NewIndex = qBound(0, NewIndex, int(FList.size()) - 1);
    if (old != NewIndex) {
        FList.move(old, NewIndex);
        if (FController)
            FController->ID3Event(ideFrameListChange);
    }
}

Id3v2Frame *Id3v2Frames::FindFrame(Id3v2FrameID AFrameID) const
{
    for (Id3v2Frame *f : FList)
        if (f->FrameID() == AFrameID)
            return f;
    return nullptr;
}

Id3v2Frame *Id3v2Frames::FindFrame(const QByteArray &AFrameName) const
{
    // FrameName depends on the controller's state and version, so the same frame may answer to a
    // three-character name at one time and a four-character one at another.
    for (Id3v2Frame *f : FList)
        if (f->FrameName() == AFrameName)
            return f;
    return nullptr;
}

Id3v2Frame *Id3v2Frames::FrameByID(Id3v2FrameID AFrameID) const
{
    // Unlike FindFrame, a missing frame is reported as an error here, so callers use this where
    // the frame is expected to exist.
    Id3v2Frame *f = FindFrame(AFrameID);
    if (!f)
        Error(QStringLiteral("Frame not found"));
    return f;
}

Id3v2Frame *Id3v2Frames::FrameByName(const QByteArray &AFrameName) const
{
    Id3v2Frame *f = FindFrame(AFrameName);
    if (!f)
        Error(QStringLiteral("Frame not found"));
    return f;
}

void Id3v2Frames::GetFrameNames(QStringList &List) const
{
    List.clear();
    for (Id3v2Frame *f : FList)
        List << QString::fromLatin1(f->FrameName());
}

QList<Id3v2FrameID> Id3v2Frames::GetFrameIDs() const
{
    // Each identity is listed once, in order of first appearance, whereas GetFrameNames repeats
    // the name for each frame.
    QList<Id3v2FrameID> ids;
    for (Id3v2Frame *f : FList)
        if (!ids.contains(f->FrameID()))
            ids << f->FrameID();
    return ids;
}

bool Id3v2Frames::CheckIsUnique(const Id3v2Frame *Frame) const
{
    const int index = IndexOf(Frame);
    // Only earlier frames are compared, so the first of several equal frames counts as unique and
    // the later ones as duplicates. A frame outside the list has index -1 and is reported as
    // unique.
    for (int i = 0; i < index; ++i) {
        const Id3v2Frame *other = FList.at(i);
        if (other->FrameID() == Frame->FrameID() && Frame->SameUniqueIDAs(*other))
            return false;
    }
    return true;
}

bool Id3v2Frames::CheckFrames(Id3v2HandleError HandleError, bool AOnlyChanged)
{
    // Walks a copy, since a check may change the list itself. The first frame that fails ends the
    // whole check.
    for (Id3v2Frame *f : QList<Id3v2Frame *>(FList)) {
        if (AOnlyChanged && !f->Changed())
            continue;
        if (!f->CheckFrame(HandleError))
            return false;
    }
    bool result = true;
    // Runs backwards so that a deletion does not shift the frames still to be visited. With equal
    // frames at 0 and 2, the one at 2 is deleted and the one at 0 stays.
    for (int i = int(FList.size()) - 1; i >= 0; --i) {
        // Deleting a frame raises an event, and the list may have shrunk by more than one entry
        // since the last step.
        if (i >= FList.size())
            continue;
        Id3v2Frame *f = FList.at(i);
        if (AOnlyChanged && !f->Changed())
            continue;
        if (CheckIsUnique(f))
            continue;
        switch (HandleError) {
        case heAutoCorrect:
            delete f;
            break;
        case heRaise:
            // ErrorFrame does not return, so control does not run on into the next case.
            f->ErrorFrame(QStringLiteral("Frame is a duplicate of another frame in the tag"));
        case heBoolean:
            result = false;
            break;
        }
    }
    return result;
}

void Id3v2Frames::RemoveEmptyFrames(bool AOnlyChanged)
{
    for (int i = int(FList.size()) - 1; i >= 0; --i) {
        Id3v2Frame *f = FList.at(i);
        if (AOnlyChanged && !f->Changed())
            continue;
        // The base class answers true for IsEmpty, so a frame class that does not override
        // GetIsEmpty loses its frames here.
        if (f->IsEmpty())
            delete f;
    }
}

void Id3v2Frames::ChangeToVersion(Id3v2Version ANewVersion)
{
    if (ANewVersion != ive2_2 && ANewVersion != ive2_3 && ANewVersion != ive2_4)
        Error(QStringLiteral("Version not supported"));
    // Conversion comes first, because it may give a frame a form the new version supports. Frames
    // still unsupported afterwards are deleted in the second loop. The bounds test covers a
    // conversion that removes frames.
    for (int i = int(FList.size()) - 1; i >= 0; --i)
        if (i < FList.size())
            FList.at(i)->ChangeToVersion(ANewVersion);
    for (int i = int(FList.size()) - 1; i >= 0; --i) {
        Id3v2Frame *f = FList.at(i);
        if (!f->SupportsVersion(ANewVersion))
            delete f;
    }
}

void Id3v2Frames::Read()
{
    const Id3v2Version v = ReadVersion();
    if (v != ive2_2 && v != ive2_3 && v != ive2_4)
        Error(QStringLiteral("Unknown version"));
    const int idLength = v == ive2_2 ? 3 : 4;
    // The smallest frame header: 3 bytes of ID and 3 of size in 2.2; 4 of ID, 4 of size and 2 of
    // flags later.
    const qint64 minSize = v == ive2_2 ? 6 : 10;
    Id3v2Stream &tag = FController->TagStream();
    auto restIsPadding = [&tag](qint64 from) {
        const QByteArray &d = tag.Data();
        for (qint64 i = from; i < d.size(); ++i)
            if (d[i] != 0)
                return false;
        return true;
    };
    while (tag.BytesTillEndOfTag() >= minSize) {
        const qint64 start = tag.Position();
        const QByteArray id = tag.ReadBytes(idLength);
        if (id.size() < idLength)
            break;
        const Id3v2FrameID fid = StringToFrameID(id);
        if (fid == fiErrorFrame || fid == fiPaddingFrame) {
            // Checked from the start of the ID, so its bytes count too. Zeros up to the end are
            // ordinary padding; anything else marks the tag as incomplete.
            if (!restIsPadding(start))
                FController->MarkIncomplete(QStringLiteral("unreadable data after the last frame"));
            tag.Seek(tag.Size());
            return;
        }
        const Id3v2FrameHeaderData header = Id3v2Frame::ReadHeader(tag, v);
        // The body's size as Id3v2Frame::Read counts it.
        const qint64 dataSize = qint64(header.Size) - (header.HeaderLength - (v == ive2_2 ? 3 : 6));
        const qint64 declaredEnd = start + idLength + (v == ive2_2 ? 3 : 6) + qint64(header.Size);
        // Example for 2.4: a size of 2 with the data length flag gives 2 - 4 = -2. The header was
        // read up to start + 14, but the frame ends at start + 4 + 6 + 2 = start + 12, so the seek
        // goes back two bytes.
        if (dataSize < 0 && declaredEnd <= tag.Size()) {
            // A frame whose flags announce more header bytes (a data length, a group) than its size
            // holds: its bytes cannot be read, but its size says where the next frame begins. The
            // frames after it are read; the tag counts as read in part and is not written.
            FController->MarkIncomplete(
                QStringLiteral("frame %1 is shorter than its flags say").arg(QString::fromLatin1(id)));
            tag.Seek(declaredEnd);
            continue;
        }
        if (!FController->ReadsFrame(fid)) {
            // Passed over.
            if (dataSize < 0 || tag.BytesTillEndOfTag() < dataSize) {
                FController->MarkIncomplete(
                    QStringLiteral("frame %1 runs past the end of the tag").arg(QString::fromLatin1(id)));
                tag.Seek(tag.Size());
                return;
            }
            tag.Seek(tag.Position() + dataSize);
            continue;
        }
        // Compressed or encrypted content cannot be parsed by the class registered for the
        // identity, so such a frame is created as a raw one.
        const bool raw = header.Flags.has(fhfIsCompressed) || header.Flags.has(fhfIsEncrypted);
        Id3v2Frame *frame = raw ? FController->AddRawFrame(fid) : FController->AddFrame(fid);
        // Keeps the text of an unknown ID, and has to come before Read, whose messages use the
        // frame's name.
        frame->SetFrameName(id);
        if (!frame->Read(header, start))
            return;
    }
    // Reached when too few bytes are left for another header; a short remainder of zeros is still
    // padding.
    if (!restIsPadding(tag.Position()))
        FController->MarkIncomplete(QStringLiteral("unreadable data after the last frame"));
}

void Id3v2Frames::Write()
{
    // The order of the list is the order in the tag. The loop walks a copy, so a change to the
    // list during a write does not disturb it.
    for (Id3v2Frame *f : QList<Id3v2Frame *>(FList))
        f->Write();
}
