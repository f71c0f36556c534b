/*
 * Reads, writes and converts the ten-byte tag header and the optional extended header behind it.
 * Both work on the stream that the owning controller lends through the shared base, which also
 * supplies the version to read or write. The main header has to be read first, because its
 * extended-header flag decides whether the second part is parsed at all; writing consults the same
 * flag. Converting to another version changes flags and version numbers in memory only, and bytes
 * appear when the tag is written.
 */
#include "tags/id3v2_header.h"

#include "tags/id3v2_controller.h"
#include "tags/id3v2_stream.h"

#include <QtEndian>

// Usable only while a controller is attached. ID3Error must not return here, since the next
// statement dereferences FController.
Id3v2Stream &Id3v2Base::Stream() const
{
    if (!FController)
        ID3Error(QStringLiteral("The frame belongs to no tag"));
    return FController->CurrentStream();
}

void Id3v2Base::Error(const QString &message) const
{
    ID3Error(message, FController ? FController->Name() : QString());
}

// An object without a controller counts as 2.4, so sizes can be computed before it joins a tag.
Id3v2Version Id3v2Base::WriteVersion() const
{
    return FController ? FController->WriteVersion() : ive2_4;
}

Id3v2Version Id3v2Base::ReadVersion() const
{
    return FController ? FController->ReadVersion() : ive2_4;
}

// Packs the five fields from the top bit down as 2, 1, 2, 1 and 2 bits. Values 2, 1, 1, 0 and 3
// give 128 + 32 + 8 + 0 + 3 = 0xAB. The masks keep an oversized value from spilling into its
// neighbour.
quint8 ID3PackRestrictions(const Id3v2Restrictions &R)
{
    return quint8((R.RTagSize & 3) << 6 | (R.RTextEncoding & 1) << 5 | (R.RTextFieldsSize & 3) << 3
                  | (R.RImageEncoding & 1) << 2 | (R.RImageSize & 3));
}

Id3v2Restrictions ID3UnpackRestrictions(quint8 b)
{
    Id3v2Restrictions R;
    R.RTagSize = Id3v2TagSizeRestriction((b >> 6) & 3);
    R.RTextEncoding = Id3v2TextEncodingRestriction((b >> 5) & 1);
    R.RTextFieldsSize = Id3v2TextFieldsSizeRestriction((b >> 3) & 3);
    R.RImageEncoding = Id3v2ImageEncodingRestriction((b >> 2) & 1);
    R.RImageSize = Id3v2ImageSizeRestriction(b & 3);
    return R;
}

// ---------------------------------------------------------------------------------------------
// Header

void Id3v2Header::Reset()
{
    FFlags = {};
    FHasTag = false;
    FMajorVersion = 0;
    FRevisionNumber = 0;
    FSize = 0;
}

void Id3v2Header::Assign(const Id3v2Header &Source)
{
    FFlags = Source.FFlags;
    FHasTag = Source.FHasTag;
    FMajorVersion = Source.FMajorVersion;
    FRevisionNumber = Source.FRevisionNumber;
    FSize = Source.FSize;
}

void Id3v2Header::SetFlags(Id3v2HeaderFlags AFlags)
{
    // Only switching the footer on is refused. A footer flag that Read found, which sets FFlags
    // directly, can be kept or cleared.
    if (AFlags.has(hfFooterPresent) && !FFlags.has(hfFooterPresent))
        Error(QStringLiteral("A tag cannot be saved with a footer"));
    FFlags = AFlags;
}

void Id3v2Header::Read()
{
    // Clearing first means that a short read or a missing "ID3" leaves FHasTag false and no values
    // from an earlier tag.
    Reset();
    Id3v2Stream &s = Stream();
    s.BeginReadFrame(10);
    QByteArray b = s.ReadBytes(10);
    if (b.size() == 10 && b.startsWith("ID3")) {
        FHasTag = true;
        FMajorVersion = quint8(b[3]);
        FRevisionNumber = quint8(b[4]);
        const uchar f = uchar(b[5]);
        FFlags.set(hfUnsynchronisation, f & 0x80);
        // In 2.2 this bit does not announce an extended header, so it is ignored there.
        FFlags.set(hfExtendedHeader, (f & 0x40) && Version() != ive2_2);
        FFlags.set(hfExperimentalIndicator, f & 0x20);
        FFlags.set(hfFooterPresent, f & 0x10);
        FSize = 0;
        // The size has seven bits per byte, highest byte first: 00 00 02 01 gives 2 * 128 + 1 =
        // 257. A set top bit is masked off, not rejected.
        for (int i = 6; i < 10; ++i)
            FSize = (FSize << 7) | (uchar(b[i]) & 0x7F);
    }
    s.EndReadFrame();
}

void Id3v2Header::Write()
{
    // Four bytes of seven bits hold at most 2^28 - 1, so the check comes before anything is
    // written.
    if (FSize > 0x0FFFFFFF)
        Error(QStringLiteral("Tag is too big"));
    // The major number follows the controller's write version, not FMajorVersion, which may still
    // describe the tag as it was read.
    const Id3v2Version v = WriteVersion();
    Id3v2Stream &s = Stream();
    s.BeginWriteFrame(10);
    s.Write("ID3", 3);
    quint8 major = 4;
    switch (v) {
    case iveLowerThan2_2:
    case ive2_2:
        major = 2;
        break;
    case ive2_3:
        major = 3;
        break;
    default:
        major = 4;
        break;
    }
    s.WriteByte(major);
    s.WriteByte(0);
    quint8 flags = 0;
    if (FFlags.has(hfUnsynchronisation))
        flags |= 0x80;
    // Flags the target version lacks are left out of the byte but stay set in FFlags; for 2.2 only
    // unsynchronisation is written.
    if (v == ive2_3 || v == ive2_4) {
        if (FFlags.has(hfExtendedHeader))
            flags |= 0x40;
        if (FFlags.has(hfExperimentalIndicator))
            flags |= 0x20;
    }
    if (v == ive2_4 && FFlags.has(hfFooterPresent))
        flags |= 0x10;
    s.WriteByte(flags);
    s.WriteSyncSafeInteger(FSize, 4);
    s.EndWriteFrame();
}

void Id3v2Header::ChangeToVersion(Id3v2Version ANewVersion)
{
    switch (ANewVersion) {
    case ive2_2: {
        // Saved before the flags are cleared, as it is the one flag carried over to 2.2.
        const bool unsync = FFlags.has(hfUnsynchronisation);
        FFlags = {};
        FFlags.set(hfUnsynchronisation, unsync);
        FMajorVersion = 2;
        break;
    }
    case ive2_3:
        FFlags.remove(hfFooterPresent);
        FMajorVersion = 3;
        break;
    case ive2_4:
        FMajorVersion = 4;
        break;
    default:
        Error(QStringLiteral("Version not supported"));
    }
    FRevisionNumber = 0;
}

// ---------------------------------------------------------------------------------------------
// Extended header

void Id3v2ExtendedHeader::Reset()
{
    FFlags = {};
    FInvalid = false;
    FSizeOfPadding = 0;
    FTotalFrameCRC = 0;
    FRestrictions = {};
    // -1 means that no padding field has been written.
    FPaddingFieldPosition = -1;
}

void Id3v2ExtendedHeader::Assign(const Id3v2ExtendedHeader &Source)
{
    FFlags = Source.FFlags;
    FRestrictions = Source.FRestrictions;
    FSizeOfPadding = Source.FSizeOfPadding;
    FTotalFrameCRC = Source.FTotalFrameCRC;
}

void Id3v2ExtendedHeader::SetFlags(Id3v2HeaderExtendedFlags AFlags)
{
    // As with the footer, a CRC flag that came from reading may stay, but it cannot be newly
    // switched on.
    if (AFlags.has(hefCRCDataPresent) && !FFlags.has(hefCRCDataPresent))
        Error(QStringLiteral("A tag cannot be saved with a CRC"));
    FFlags = AFlags;
}

quint32 Id3v2ExtendedHeader::SizeFor(Id3v2Version AVersion) const
{
    switch (AVersion) {
    case ive2_3:
        return FFlags.has(hefCRCDataPresent) ? 10 : 6;
    case ive2_4: {
        quint32 size = 6;
        if (FFlags.has(hefTagIsAnUpdate))
            size += 1;
        if (FFlags.has(hefCRCDataPresent))
            size += 6;
        if (FFlags.has(hefTagRestrictions))
            size += 2;
        return size;
    }
    default:
        return 0;
    }
}

quint32 Id3v2ExtendedHeader::Size() const
{
    return SizeFor(WriteVersion());
}

void Id3v2ExtendedHeader::Read()
{
    Reset();
    if (!FController || !FController->Header().Flags().has(hfExtendedHeader))
        return;
    Id3v2Stream &s = Stream();
    const Id3v2Version v = ReadVersion();
    // A header flag without a valid extended header behind it: the frames cannot be found, so the
    // tag must not be taken for an empty one (a commit would wipe every frame).
    const QByteArray &d = s.Data();
    // The checks look at the stream's data without consuming it, so a refused header leaves the
    // position where it was.
    const qint64 at = s.Position();
    bool valid = false;
    if (v == ive2_3 && at + 4 <= d.size()) {
        const quint32 size = qFromBigEndian<quint32>(d.constData() + at);
        // The size does not count its own four bytes, hence the extra 4. Only the lengths without
        // and with a CRC are accepted.
        valid = (size == 6 || size == 10) && at + 4 + size <= d.size();
    } else if (v == ive2_4 && at + 6 <= d.size()) {
        quint32 size = 0;
        bool syncSafe = true;
        for (int i = 0; i < 4; ++i) {
            syncSafe = syncSafe && !(quint8(d[at + i]) & 0x80);
            size = (size << 7) | (quint8(d[at + i]) & 0x7F);
        }
        // Here the size covers the whole extended header, itself included, so nothing is added to
        // it. The fifth byte, the number of flag bytes, must be 1.
        valid = syncSafe && size >= 6 && quint8(d[at + 4]) == 1 && at + size <= d.size();
    }
    if (!valid) {
        FInvalid = true;
        FController->MarkIncomplete(QStringLiteral("the tag announces an extended header it does not hold"));
        return;
    }
    if (v == ive2_3) {
        quint32 size = 0;
        s.ReadFixedNumber(size);
        s.BeginReadFrame(qint32(qMin<quint64>(size, quint64(s.BytesTillEndOfTag()))));
        quint8 f1 = 0, f2 = 0;
        s.ReadByte(f1);
        s.ReadByte(f2);
        FFlags.set(hefCRCDataPresent, f1 & 0x80);
        s.ReadFixedNumber(FSizeOfPadding);
        if (FFlags.has(hefCRCDataPresent))
            s.ReadFixedNumber(FTotalFrameCRC);
        s.EndReadFrame();
    } else if (v == ive2_4) {
        quint32 size = 0;
        s.ReadSyncSafeInteger(size, 4);
        if (size < 6)
            return;
        // The four size bytes are counted in the size but already consumed. With only a CRC, size
        // 12 leaves 8: count, flags, a length byte and five CRC bytes.
        s.BeginReadFrame(qint32(qMin<quint64>(size - 4, quint64(s.BytesTillEndOfTag()))));
        quint8 count = 0, f = 0, len = 0;
        s.ReadByte(count);
        s.ReadByte(f);
        FFlags.set(hefTagIsAnUpdate, f & 0x40);
        FFlags.set(hefCRCDataPresent, f & 0x20);
        FFlags.set(hefTagRestrictions, f & 0x10);
        // Data follows in flag order, each piece led by a length byte that is read only to step
        // past it. An update flag has no data beyond that byte.
        if (FFlags.has(hefTagIsAnUpdate))
            s.ReadByte(len);
        if (FFlags.has(hefCRCDataPresent)) {
            s.ReadByte(len);
            quint64 crc = 0;
            s.ReadSyncSafeInteger(crc, 5);
            // Five seven-bit bytes carry 35 bits; the cast keeps the low 32.
            FTotalFrameCRC = quint32(crc);
        }
        if (FFlags.has(hefTagRestrictions)) {
            quint8 r = 0;
            s.ReadByte(len);
            s.ReadByte(r);
            FRestrictions = ID3UnpackRestrictions(r);
        }
        s.EndReadFrame();
    }
}

void Id3v2ExtendedHeader::Write()
{
    FPaddingFieldPosition = -1;
    if (!FController || !FController->Header().Flags().has(hfExtendedHeader))
        return;
    Id3v2Stream &s = Stream();
    const Id3v2Version v = WriteVersion();
    if (v == ive2_3) {
        const quint32 size = SizeFor(v);
        s.WriteFixedNumber(size);
        s.WriteByte(FFlags.has(hefCRCDataPresent) ? 0x80 : 0);
        s.WriteByte(0);
        // Taken after the size and the two flag bytes, so it points at the first of the four
        // padding-size bytes. The 2.4 layout has no such field, and the position stays -1.
        FPaddingFieldPosition = s.Position();
        s.WriteFixedNumber(FSizeOfPadding);
        if (FFlags.has(hefCRCDataPresent))
            s.WriteFixedNumber(FTotalFrameCRC);
    } else if (v == ive2_4) {
        s.WriteSyncSafeInteger(SizeFor(v), 4);
        s.WriteByte(1);
        quint8 f = 0;
        if (FFlags.has(hefTagIsAnUpdate))
            f |= 0x40;
        if (FFlags.has(hefCRCDataPresent))
            f |= 0x20;
        if (FFlags.has(hefTagRestrictions))
            f |= 0x10;
        s.WriteByte(f);
        // The zero length byte is still required, because SizeFor counts it and Read expects it.
        if (FFlags.has(hefTagIsAnUpdate))
            s.WriteByte(0);
        if (FFlags.has(hefCRCDataPresent)) {
            s.WriteByte(5);
            s.WriteSyncSafeInteger(quint64(FTotalFrameCRC), 5);
        }
        if (FFlags.has(hefTagRestrictions)) {
            s.WriteByte(1);
            s.WriteByte(ID3PackRestrictions(FRestrictions));
        }
    }
}

// Drops the flags the target version cannot express. For 2.3 the CRC flag survives; the stored
// CRC, padding and restriction values are not touched.
void Id3v2ExtendedHeader::ChangeToVersion(Id3v2Version ANewVersion)
{
    switch (ANewVersion) {
    case ive2_2:
        FFlags = {};
        break;
    case ive2_3:
        FFlags.remove(hefTagIsAnUpdate);
        FFlags.remove(hefTagRestrictions);
        break;
    case ive2_4:
        break;
    default:
        Error(QStringLiteral("Version not supported"));
    }
}
