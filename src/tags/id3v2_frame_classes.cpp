/*
 * Implements the ID3v2 frame types: each reads its fields from the tag stream into members, writes
 * them back, reports its encoded size and tells whether another frame has the same identity. A
 * factory picks the C++ class from the class registered for a frame ID, and the Find and
 * FindOrCreate methods rely on that pairing when they cast. Setters store a value and call
 * UpdateFrameSize only when it really changes, so code that edits a frame goes through them.
 * ReadFrame, WriteFrame and GetFrameSize of a type describe one byte layout and must be changed
 * together. On a version change, some frames convert their content by finding or adding the
 * matching frame in the same controller.
 */
#include "tags/id3v2_frame_classes.h"

#include "platform/fileops.h"
#include "tags/id3v2_controller.h"
#include "tags/id3v2_stream.h"

#include <QFile>

namespace {

using C = Id3v2FrameClass;

// Returns the first frame, in tag order, that has the given class and satisfies the predicate. A
// null or inactive controller gives null rather than an error, so a Find call needs no check
// beforehand.
template<typename T, typename Pred>
T *findFirst(Id3v2Controller *c, C cls, Pred pred)
{
    if (!c || !c->Active())
        return nullptr;
    for (int i = 0; i < c->Frames().Count(); ++i) {
        Id3v2Frame *f = c->Frames()[i];
        // The class test must come first: it is what makes the static_cast valid, and the short
        // circuit means the predicate runs only for frames of this class. findByIndex counts on
        // that.
        if (f->FrameClass() == cls && pred(static_cast<T *>(f)))
            return static_cast<T *>(f);
    }
    return nullptr;
}

// Being marked noreturn, this relies on ID3Error never coming back. The frame ID is shown in its
// four-character form, whatever version the tag has.
[[noreturn]] void classError(const char *className, Id3v2FrameID id)
{
    const QString frame = QString::fromLatin1(FrameIDToString(id, 4));
    ID3Error(QStringLiteral("Frame class '%1' cannot be used to represent frame ID '%2'")
                 .arg(QString::fromLatin1(className), frame),
             QString(), QStringLiteral("A frame %1 cannot be made as a frame of another kind").arg(frame));
}

// FindOrCreate methods call this first. Find treats a null controller as "not found", which would
// otherwise lead straight to AddFrame on a null pointer.
void requireController(Id3v2Controller *c)
{
    if (!c)
        ID3Error(QStringLiteral("The frame belongs to no tag"));
}

// Adds a frame only when the class registered for the ID is one of those the caller can represent,
// since the result is cast to T without a further check. Asking for a number ID through
// Id3v2TextFrame, for example, ends in classError and no frame is added.
template<typename T>
T *createByID(Id3v2Controller *c, Id3v2FrameID id, std::initializer_list<C> classes, const char *className)
{
    bool ok = false;
    for (C cls : classes)
        ok = ok || ID3RegisteredClass(id) == cls;
    if (!ok)
        classError(className, id);
    return static_cast<T *>(c->AddFrame(id));
}

// These four classes share Id3v2CustomTextFrame as their base, so a frame that passes here may be
// cast to it. A new text-like class has to be added here as well as in the factory.
bool isCustomText(C cls)
{
    return cls == C::Text || cls == C::SimpleList || cls == C::Number || cls == C::Timestamp;
}

// Counts by frame ID, not by class. The controller must not be null; the CanAddFrame methods test
// that before they call.
int countFrames(const Id3v2Controller *c, Id3v2FrameID id)
{
    int n = 0;
    for (int i = 0; i < c->Frames().Count(); ++i)
        if (c->Frames()[i]->FrameID() == id)
            ++n;
    return n;
}

bool hasNonAscii8(const QString &s)
{
    return ID3NeedsUnicode(s);
}

// Language check shared by content and terms-of-use frames.
bool checkLanguage(Id3v2Frame *frame, QByteArray &language, Id3v2HandleError HandleError, bool &changed)
{
    changed = false;
    const QString code = QString::fromLatin1(language);
    // XXX is accepted in any letter case as the marker for an unspecified language, next to the
    // codes that IsValidLanguageCode knows.
    const bool valid = code.compare(QLatin1String("XXX"), Qt::CaseInsensitive) == 0 || IsValidLanguageCode(code);
    if (valid) {
        // A valid code can still be changed: in auto-correct mode it is brought to lower case, so
        // ENG becomes eng. The other modes leave the spelling alone.
        if (HandleError == heAutoCorrect && language != language.toLower()) {
            language = language.toLower();
            changed = true;
        }
        return true;
    }
    switch (HandleError) {
    case heAutoCorrect:
        language = "XXX";
        changed = true;
        return true;
    case heRaise:
        frame->ErrorFrame(QStringLiteral("'%1' is an invalid language value").arg(code));
    case heBoolean:
        break;
    }
    return false;
}

} // namespace

// Builds the object for a frame ID. A raw frame becomes a skip frame whatever its ID, so its
// content is not interpreted. Every other ID gets the class it is registered under, and the casts
// after AddFrame and in the Find methods hold only as long as this mapping and the registration
// agree.
Id3v2Frame *ID3CreateFrame(Id3v2Controller *AOwner, Id3v2FrameID AFrameID, bool ARaw)
{
    if (ARaw)
        return new Id3v2SkipFrame(AOwner, AFrameID, true);
    switch (ID3RegisteredClass(AFrameID)) {
    case C::Skip:
        return new Id3v2SkipFrame(AOwner, AFrameID);
    case C::Binary:
        return new Id3v2BinaryFrame(AOwner, AFrameID);
    case C::AudioEncryption:
        return new Id3v2AudioEncryptionFrame(AOwner, AFrameID);
    case C::GeneralObj:
        return new Id3v2GeneralObjFrame(AOwner, AFrameID);
    case C::Picture:
        return new Id3v2PictureFrame(AOwner, AFrameID);
    case C::DoubleList:
        return new Id3v2DoubleListFrame(AOwner, AFrameID);
    case C::Content:
        return new Id3v2ContentFrame(AOwner, AFrameID);
    case C::Popularimeter:
        return new Id3v2PopularimeterFrame(AOwner, AFrameID);
    case C::PlayCounter:
        return new Id3v2PlayCounterFrame(AOwner, AFrameID);
    case C::TermsOfUse:
        return new Id3v2TermsOfUseFrame(AOwner, AFrameID);
    case C::Ownership:
        return new Id3v2OwnershipFrame(AOwner, AFrameID);
    case C::Text:
        return new Id3v2TextFrame(AOwner, AFrameID);
    case C::SimpleList:
        return new Id3v2SimpleListFrame(AOwner, AFrameID);
    case C::Number:
        return new Id3v2NumberFrame(AOwner, AFrameID);
    case C::Timestamp:
        return new Id3v2TimestampFrame(AOwner, AFrameID);
    case C::URL:
        return new Id3v2URLFrame(AOwner, AFrameID);
    case C::User:
        return new Id3v2UserFrame(AOwner, AFrameID);
    case C::URLUser:
        return new Id3v2URLUserFrame(AOwner, AFrameID);
    }
    // Reached only when the registered value matches none of the cases; such a frame is still kept
    // as a skip frame.
    return new Id3v2SkipFrame(AOwner, AFrameID);
}

// Asks the class registered for the ID whether the tag may take one more such frame. Classes
// without a rule of their own, such as pictures or comments, fall to the default and may be
// repeated.
bool ID3ClassCanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    switch (ID3RegisteredClass(AFrameID)) {
    case C::Binary:
        return Id3v2BinaryFrame::CanAddFrame(AController, AFrameID);
    case C::DoubleList:
        return Id3v2DoubleListFrame::CanAddFrame(AController, AFrameID);
    case C::PlayCounter:
        return Id3v2PlayCounterFrame::CanAddFrame(AController, AFrameID);
    case C::TermsOfUse:
        return Id3v2TermsOfUseFrame::CanAddFrame(AController, AFrameID);
    case C::Ownership:
        return Id3v2OwnershipFrame::CanAddFrame(AController, AFrameID);
    // The four text-like classes share one rule, kept in their common base.
    case C::Text:
    case C::SimpleList:
    case C::Number:
    case C::Timestamp:
        return Id3v2CustomTextFrame::CanAddFrame(AController, AFrameID);
    case C::URL:
        return Id3v2URLFrame::CanAddFrame(AController, AFrameID);
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------------------------
// Binary and skip frames

bool Id3v2BinaryFrame::CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return AFrameID != fiCDID || !AController || countFrames(AController, AFrameID) == 0;
}

Id3v2BinaryFrame *Id3v2BinaryFrame::Find(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return findFirst<Id3v2BinaryFrame>(AController, C::Binary, [&](auto *f) { return f->FrameID() == AFrameID; });
}

Id3v2BinaryFrame *Id3v2BinaryFrame::FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<Id3v2BinaryFrame>(AController, AFrameID, {C::Binary}, "Id3v2BinaryFrame");
}

// Two fiCDID frames always count as the same one, whatever data they hold, which matches the limit
// in CanAddFrame. Other binary frames are never seen as duplicates here, not even with equal data.
bool Id3v2BinaryFrame::SameUniqueIDAs(const Id3v2Frame &Frame) const
{
    return FrameID() == fiCDID && Frame.FrameID() == fiCDID;
}

// Replaces the payload with the next Size bytes. Derived frames call this last, after their own
// header fields, with whatever is left of the frame.
void Id3v2BinaryFrame::ReadData(qint64 Size)
{
    FData = Stream().ReadBytes(Size);
}

void Id3v2BinaryFrame::WriteData()
{
    Stream().Write(FData);
}

void Id3v2BinaryFrame::ReadFrame()
{
    ReadData(Stream().BytesTillEndOfFrame());
}

void Id3v2BinaryFrame::WriteFrame()
{
    WriteData();
}

void Id3v2BinaryFrame::Clear()
{
    FData.clear();
    Id3v2Frame::Clear();
}

// Copies the payload from any source derived from the binary frame. For another kind of source, or
// null, the cast gives null and the payload stays as it was; the base part is called in either
// case. The other Assign methods follow the same pattern.
void Id3v2BinaryFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2BinaryFrame *>(Source))
        FData = s->FData;
    Id3v2Frame::Assign(Source);
}

void Id3v2BinaryFrame::SetData(const QByteArray &AData)
{
    if (FData != AData) {
        FData = AData;
        UpdateFrameSize();
    }
}

// A null buffer is accepted only together with a size of zero, which empties the payload. Null
// with a positive size is refused and the old data stays.
bool Id3v2BinaryFrame::SetData(const char *Buffer, qint64 Size)
{
    if (!Buffer && Size > 0)
        return false;
    SetData(QByteArray(Buffer, Buffer ? Size : 0));
    return true;
}

// Returns false and leaves the payload untouched when the file cannot be opened.
bool Id3v2BinaryFrame::LoadFromFile(const QString &AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return LoadFromStream(f);
}

bool Id3v2BinaryFrame::SaveToFile(const QString &AFileName) const
{
    return bool(fileops::saveWholeFile(AFileName, FData));
}

// Takes everything from the device's current position to its end, so a caller that wants the whole
// content must rewind first.
bool Id3v2BinaryFrame::LoadFromStream(QIODevice &AStream)
{
    QByteArray data = AStream.readAll();
    SetData(data);
    return true;
}

// A partial write counts as failure: the number of bytes written must equal the payload size.
bool Id3v2BinaryFrame::SaveToStream(QIODevice &AStream) const
{
    return AStream.write(FData) == FData.size();
}

// Rewrites the stored ID text to the length the new version uses: three characters for 2.2, four
// for the others. Nothing happens when the text is empty, already has that length, or belongs to a
// raw frame.
void Id3v2SkipFrame::ChangeToVersion(Id3v2Version ANewVersion)
{
    // Only a frame of unknown identity carries its own text; known identities take the table's.
    const QByteArray text = FrameIDText();
    const int target = ANewVersion == ive2_2 ? 3 : 4;
    if (text.isEmpty() || text.size() == target || FRaw)
        return;
    // A text that resolves to a known ID is replaced by that ID's spelling in the target length.
    // One that resolves to the error or padding ID has no counterpart there, so the text is
    // cleared.
    const Id3v2FrameID id = StringToFrameID(text);
    SetFrameIDText(id != fiErrorFrame && id != fiPaddingFrame ? FrameIDToString(id, target) : QByteArray());
    MarkChanged();
}

// A raw frame was never interpreted and cannot be converted, so it depends on whether its kept
// bytes can be used for the asked version.
bool Id3v2SkipFrame::SupportsVersion(Id3v2Version AVersion) const
{
    if (FRaw)
        return KeptRawAvailable(AVersion);
    return Id3v2Frame::SupportsVersion(AVersion);
}

// ---------------------------------------------------------------------------------------------
// Audio encryption

Id3v2AudioEncryptionFrame *Id3v2AudioEncryptionFrame::Find(Id3v2Controller *AController, const QByteArray &AOwnerID)
{
    return findFirst<Id3v2AudioEncryptionFrame>(AController, C::AudioEncryption,
                                                [&](auto *f) { return f->FOwnerID == AOwnerID; });
}

// A new frame gets the owner ID it was searched by, so a second call with the same ID finds it
// instead of adding another.
Id3v2AudioEncryptionFrame *Id3v2AudioEncryptionFrame::FindOrCreate(Id3v2Controller *AController,
                                                                   const QByteArray &AOwnerID)
{
    requireController(AController);
    if (auto *f = Find(AController, AOwnerID))
        return f;
    auto *f = static_cast<Id3v2AudioEncryptionFrame *>(AController->AddFrame(fiAudioCrypto));
    f->SetOwnerID(AOwnerID);
    return f;
}

// The fields must be read in the order WriteFrame puts them out: owner text, preview start,
// preview length. The encrypted data has no length field of its own and simply takes the rest of
// the frame.
void Id3v2AudioEncryptionFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    s.ReadAnsiString(FOwnerID);
    s.ReadFixedNumber2(FPreviewStart);
    s.ReadFixedNumber2(FPreviewLength);
    ReadData(s.BytesTillEndOfFrame());
}

void Id3v2AudioEncryptionFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteAnsiString(FOwnerID);
    // The owner ID has variable length, so a zero byte has to mark where it ends and the two
    // numbers begin.
    s.WriteZero();
    s.WriteFixedNumber2(FPreviewStart);
    s.WriteFixedNumber2(FPreviewLength);
    WriteData();
}

bool Id3v2AudioEncryptionFrame::GetIsEmpty() const
{
    return FData.isEmpty() && FOwnerID.isEmpty() && FPreviewStart == 0 && FPreviewLength == 0;
}

// Identity is the owner ID alone; preview range and data may differ between frames that count as
// the same.
bool Id3v2AudioEncryptionFrame::SameUniqueIDAs(const Id3v2Frame &Frame) const
{
    auto *o = dynamic_cast<const Id3v2AudioEncryptionFrame *>(&Frame);
    return o && o->FOwnerID == FOwnerID;
}

// The 5 is one zero byte after the owner ID plus two bytes for each of the two preview numbers. An
// owner ID of 10 bytes with 100 bytes of data gives 115. The encoding is ignored because the frame
// holds no encoded text.
quint32 Id3v2AudioEncryptionFrame::GetFrameSize(Id3v2Encoding) const
{
    return quint32(FOwnerID.size() + 5 + FData.size());
}

void Id3v2AudioEncryptionFrame::Clear()
{
    FOwnerID.clear();
    FPreviewStart = FPreviewLength = 0;
    Id3v2BinaryFrame::Clear();
}

// The base call copies the payload, so a plain binary source still hands over its data while the
// owner ID and preview values here stay unchanged.
void Id3v2AudioEncryptionFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2AudioEncryptionFrame *>(Source)) {
        FOwnerID = s->FOwnerID;
        FPreviewStart = s->FPreviewStart;
        FPreviewLength = s->FPreviewLength;
    }
    Id3v2BinaryFrame::Assign(Source);
}

void Id3v2AudioEncryptionFrame::SetOwnerID(const QByteArray &V)
{
    if (FOwnerID != V) {
        FOwnerID = V;
        UpdateFrameSize();
    }
}

void Id3v2AudioEncryptionFrame::SetPreviewStart(quint16 V)
{
    if (FPreviewStart != V) {
        FPreviewStart = V;
        UpdateFrameSize();
    }
}

void Id3v2AudioEncryptionFrame::SetPreviewLength(quint16 V)
{
    if (FPreviewLength != V) {
        FPreviewLength = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// General object

Id3v2GeneralObjFrame *Id3v2GeneralObjFrame::Find(Id3v2Controller *AController, const QString &AContentDescription)
{
    return findFirst<Id3v2GeneralObjFrame>(AController, C::GeneralObj, [&](auto *f) {
        return AContentDescription.isEmpty() || f->FContentDescription == AContentDescription;
    });
}

// With an empty description this returns any general object already present, and adds one only
// when the tag has none.
Id3v2GeneralObjFrame *Id3v2GeneralObjFrame::FindOrCreate(Id3v2Controller *AController,
                                                         const QString &AContentDescription)
{
    requireController(AController);
    if (auto *f = Find(AController, AContentDescription))
        return f;
    auto *f = static_cast<Id3v2GeneralObjFrame *>(AController->AddFrame(fiGeneralObject));
    f->SetContentDescription(AContentDescription);
    return f;
}

// The encoding byte comes first because it decides how the file name and description are decoded.
// The MIME type is always a single-byte string and is not affected by it.
void Id3v2GeneralObjFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadAnsiString(FMIMEType);
    s.ReadUserString(FFileName, FContentDescription);
    ReadData(s.BytesTillEndOfFrame());
}

void Id3v2GeneralObjFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    s.WriteAnsiString(FMIMEType);
    s.WriteZero();
    s.WriteStringEnc(FFileName);
    // These terminators follow the frame's encoding, unlike the plain zero byte after the MIME
    // type; in a two-byte encoding one zero byte would not end the string.
    s.WriteTerminatorEnc();
    s.WriteStringEnc(FContentDescription);
    s.WriteTerminatorEnc();
    WriteData();
}

bool Id3v2GeneralObjFrame::GetIsEmpty() const
{
    return FData.isEmpty() && FMIMEType.isEmpty() && FFileName.isEmpty() && FContentDescription.isEmpty();
}

// The description alone identifies an object, so two objects with the same file name but different
// descriptions can stand side by side.
bool Id3v2GeneralObjFrame::SameUniqueIDAs(const Id3v2Frame &Frame) const
{
    auto *o = dynamic_cast<const Id3v2GeneralObjFrame *>(&Frame);
    return o && o->FContentDescription == FContentDescription;
}

// The MIME type is left out because it is written as single-byte text under any encoding.
bool Id3v2GeneralObjFrame::NeedsUnicode() const
{
    return hasNonAscii8(FFileName) || hasNonAscii8(FContentDescription);
}

// Adds up what WriteFrame puts out: the encoding byte, the MIME type with its zero byte, both
// encoded strings with their terminators, and the data.
quint32 Id3v2GeneralObjFrame::GetFrameSize(Id3v2Encoding e) const
{
    return quint32(1 + FMIMEType.size() + 1 + Id3v2Stream::StringSize(FFileName, e) + Id3v2Stream::TerminatorSize(e)
                   + Id3v2Stream::StringSize(FContentDescription, e) + Id3v2Stream::TerminatorSize(e) + FData.size());
}

void Id3v2GeneralObjFrame::Clear()
{
    FContentDescription.clear();
    FMIMEType.clear();
    FFileName.clear();
    Id3v2BinaryFrame::Clear();
}

void Id3v2GeneralObjFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2GeneralObjFrame *>(Source)) {
        FContentDescription = s->FContentDescription;
        FMIMEType = s->FMIMEType;
        FFileName = s->FFileName;
    }
    Id3v2BinaryFrame::Assign(Source);
}

void Id3v2GeneralObjFrame::SetContentDescription(const QString &V)
{
    if (FContentDescription != V) {
        FContentDescription = V;
        UpdateFrameSize();
    }
}

void Id3v2GeneralObjFrame::SetMIMEType(const QByteArray &V)
{
    if (FMIMEType != V) {
        FMIMEType = V;
        UpdateFrameSize();
    }
}

void Id3v2GeneralObjFrame::SetFileName(const QString &V)
{
    if (FFileName != V) {
        FFileName = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// Picture

QByteArray Id3v2PictureFrame::ImageFormatToMIME(const QByteArray &AFormat)
{
    const QByteArray f = AFormat.toUpper().trimmed();
    if (f == "-->")
        return f;
    if (f == "JPG" || f == "JPEG")
        return "image/jpeg";
    if (f.isEmpty())
        return QByteArray();
    return "image/" + f.toLower();
}

// The way back, for writing version 2.2. The result always has three characters, because that
// field has a fixed width and no terminator.
QByteArray Id3v2PictureFrame::MIMEToImageFormat(const QByteArray &AMIME)
{
    if (AMIME == "-->")
        return AMIME;
    QByteArray sub = AMIME.toLower();
    // Only the part after the slash counts. A type without a slash is used whole, so both
    // "image/gif" and "gif" give GIF.
    const int slash = sub.indexOf('/');
    if (slash >= 0)
        sub = sub.mid(slash + 1);
    if (sub == "jpeg" || sub == "jpg" || sub == "pjpeg")
        return "JPG";
    if (sub == "x-png")
        return "PNG";
    // Longer names are cut and shorter ones padded with blanks: image/tiff becomes TIF, and an
    // empty type becomes three blanks, which ImageFormatToMIME trims back to empty.
    QByteArray f = sub.toUpper().left(3);
    while (f.size() < 3)
        f.append(' ');
    return f;
}

// Looks at the picture type only. When several pictures share a type but differ in description,
// the first in the tag is returned.
Id3v2PictureFrame *Id3v2PictureFrame::Find(Id3v2Controller *AController, Id3v2PictureType AType)
{
    return findFirst<Id3v2PictureFrame>(AController, C::Picture, [&](auto *f) { return f->FPictureType == AType; });
}

Id3v2PictureFrame *Id3v2PictureFrame::FindOrCreate(Id3v2Controller *AController, Id3v2PictureType AType)
{
    requireController(AController);
    if (auto *f = Find(AController, AType))
        return f;
    auto *f = static_cast<Id3v2PictureFrame *>(AController->AddFrame(fiPicture));
    f->SetPictureType(AType);
    return f;
}

void Id3v2PictureFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    // The layout follows the version being read: 2.2 stores three format characters without a
    // terminator, later versions a terminated MIME string. Without a controller the later layout
    // is assumed.
    const bool v22 = Controller() && Controller()->ReadVersion() == ive2_2;
    if (v22)
        FMIMEType = ImageFormatToMIME(s.ReadBytes(3));
    else
        s.ReadAnsiString(FMIMEType);
    quint8 type = 0;
    s.ReadByte(type);
    // Type bytes of 21 and above are outside the accepted range and would give an enum value that
    // means nothing, so they become ptOther; 20 is still taken as it stands.
    FPictureType = type >= 21 ? ptOther : Id3v2PictureType(type);
    s.ReadStringEnc(FDescription);
    // With the link marker as type, the rest of the frame is an address and not image data. Any
    // earlier data is dropped so that the frame does not hold both.
    if (FMIMEType == "-->") {
        s.ReadAnsiString(FURL);
        FData.clear();
    } else {
        ReadData(s.BytesTillEndOfFrame());
    }
}

void Id3v2PictureFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    // A linked picture is written with the marker in place of its MIME type, because ReadFrame
    // uses that marker to tell an address from image data.
    const QByteArray mime = IsLink() ? QByteArray("-->") : FMIMEType;
    // The write version decides between the fixed three characters and the terminated string.
    // GetFrameSize makes the same choice and has to stay in step.
    if (WriteVersionOrDefault() == ive2_2) {
        s.WriteAnsiString(MIMEToImageFormat(mime));
    } else {
        s.WriteAnsiString(mime);
        s.WriteZero();
    }
    s.WriteByte(quint8(FPictureType));
    s.WriteStringEnc(FDescription);
    s.WriteTerminatorEnc();
    if (IsLink())
        s.WriteAnsiString(FURL);
    else
        WriteData();
}

// MIME type and picture type do not count: a frame that has only these carries no picture, link or
// description and is treated as empty.
bool Id3v2PictureFrame::GetIsEmpty() const
{
    return FData.isEmpty() && FURL.isEmpty() && FDescription.isEmpty();
}

bool Id3v2PictureFrame::SameUniqueIDAs(const Id3v2Frame &Frame) const
{
    auto *o = dynamic_cast<const Id3v2PictureFrame *>(&Frame);
    if (!o || o->FPictureType != FPictureType)
        return false;
    // A tag can hold only one picture of each of the two icon types, so for them the type alone
    // settles identity. For other types the description must match too.
    if (FPictureType == ptFileIcon || FPictureType == ptOtherFileIcon)
        return true;
    return o->FDescription == FDescription;
}

bool Id3v2PictureFrame::NeedsUnicode() const
{
    return hasNonAscii8(FDescription);
}

quint32 Id3v2PictureFrame::GetFrameSize(Id3v2Encoding e) const
{
    const QByteArray mime = IsLink() ? QByteArray("-->") : FMIMEType;
    // Three bytes for version 2.2, otherwise the MIME text plus its zero byte: image/png takes 9 +
    // 1 = 10.
    const qint64 mimeSize = WriteVersionOrDefault() == ive2_2 ? 3 : mime.size() + 1;
    return quint32(1 + mimeSize + 1 + Id3v2Stream::StringSize(FDescription, e) + Id3v2Stream::TerminatorSize(e)
                   + (IsLink() ? FURL.size() : FData.size()));
}

// Limits the description to 64 QString units. Auto-correct cuts a text of 70 to its first 64 and
// accepts the frame, going through the setter so that the size is updated; in boolean mode the
// frame is left alone and false is returned.
bool Id3v2PictureFrame::CheckFrame(Id3v2HandleError HandleError)
{
    if (FDescription.size() <= 64)
        return true;
    switch (HandleError) {
    case heAutoCorrect:
        SetDescription(FDescription.left(64));
        return true;
    case heRaise:
        ErrorFrame(QStringLiteral("'%1' is an invalid value. String is too long").arg(FDescription));
    case heBoolean:
        break;
    }
    return false;
}

void Id3v2PictureFrame::Clear()
{
    FMIMEType.clear();
    FPictureType = ptOther;
    FDescription.clear();
    FURL.clear();
    Id3v2BinaryFrame::Clear();
}

void Id3v2PictureFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2PictureFrame *>(Source)) {
        FMIMEType = s->FMIMEType;
        FPictureType = s->FPictureType;
        FDescription = s->FDescription;
        FURL = s->FURL;
    }
    Id3v2BinaryFrame::Assign(Source);
}

void Id3v2PictureFrame::SetMIMEType(const QByteArray &V)
{
    if (FMIMEType != V) {
        FMIMEType = V;
        UpdateFrameSize();
    }
}

void Id3v2PictureFrame::SetPictureType(Id3v2PictureType V)
{
    if (FPictureType != V) {
        FPictureType = V;
        UpdateFrameSize();
    }
}

void Id3v2PictureFrame::SetDescription(const QString &V)
{
    if (FDescription != V) {
        FDescription = V;
        UpdateFrameSize();
    }
}

void Id3v2PictureFrame::SetURL(const QByteArray &V)
{
    if (FURL != V) {
        FURL = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// Double list

namespace {
// Items are read while at least one code unit is left in the frame.
bool moreItems(Id3v2Stream &s)
{
    // In the two UTF-16 encodings a single leftover byte is no character, so it must not start
    // another item. The caller has to have read the encoding byte before asking.
    const qint64 unit = (s.SourceEncoding() == ienUTF_16 || s.SourceEncoding() == ienUTF_16BE) ? 2 : 1;
    // The end of the tag is tested besides the end of the frame, so a frame that claims to reach
    // past the tag does not keep the reading loop going.
    return s.BytesTillEndOfFrame() >= unit && s.BytesTillEndOfTag() >= unit;
}
} // namespace

bool Id3v2DoubleListFrame::CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

Id3v2DoubleListFrame *Id3v2DoubleListFrame::Find(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return findFirst<Id3v2DoubleListFrame>(AController, C::DoubleList,
                                           [&](auto *f) { return f->FrameID() == AFrameID; });
}

Id3v2DoubleListFrame *Id3v2DoubleListFrame::FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<Id3v2DoubleListFrame>(AController, AFrameID, {C::DoubleList}, "Id3v2DoubleListFrame");
}

// The stream holds names and values in turn, each as its own string; in memory every pair is one
// "name=value" entry, which Names and Values take apart again.
void Id3v2DoubleListFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    FList.clear();
    while (moreItems(s)) {
        QString name, value;
        s.ReadStringEnc(name);
        // With an odd number of strings the last name has no partner. It is kept with an empty
        // value rather than read past the end.
        if (moreItems(s))
            s.ReadStringEnc(value);
        FList << name + QLatin1Char('=') + value;
    }
}

// Each string gets a terminator, the last one included, since ReadFrame relies on them to tell
// names from values. GetFrameSize therefore counts two terminators per pair.
void Id3v2DoubleListFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    for (int i = 0; i < FList.size(); ++i) {
        s.WriteStringEnc(Names(i));
        s.WriteTerminatorEnc();
        s.WriteStringEnc(Values(i));
        s.WriteTerminatorEnc();
    }
}

// Carries the list over to the frame ID that the target version uses, reusing such a frame when
// the tag has one and replacing its list. This frame itself is not removed here; SupportsVersion
// reports that it does not fit. Nothing happens without a controller or with an empty list.
void Id3v2DoubleListFrame::ChangeToVersion(Id3v2Version ANewVersion)
{
    Id3v2Controller *c = Controller();
    if (!c || GetIsEmpty())
        return;
    if (ANewVersion == ive2_4 && FrameID() == fiInvolvedPeople) {
        auto *f = Id3v2DoubleListFrame::Find(c, fiInvolvedPeople2);
        if (!f)
            f = static_cast<Id3v2DoubleListFrame *>(c->AddFrame(fiInvolvedPeople2));
        f->SetList(FList);
    } else if ((ANewVersion == ive2_2 || ANewVersion == ive2_3)
               && (FrameID() == fiInvolvedPeople2 || FrameID() == fiMusicianCreditList)) {
        auto *f = Id3v2DoubleListFrame::Find(c, fiInvolvedPeople);
        if (!f)
            f = static_cast<Id3v2DoubleListFrame *>(c->AddFrame(fiInvolvedPeople));
        f->SetList(FList);
    }
}

// fiInvolvedPeople exists in 2.2 and 2.3 only, the other list IDs in 2.4 only. ChangeToVersion
// bridges the two groups.
bool Id3v2DoubleListFrame::SupportsVersion(Id3v2Version AVersion) const
{
    if (FrameID() == fiInvolvedPeople)
        return AVersion == ive2_2 || AVersion == ive2_3;
    return AVersion == ive2_4;
}

bool Id3v2DoubleListFrame::GetIsEmpty() const
{
    // An entry of just "=" is what ReadFrame makes from an empty name and an empty value, so a
    // list with only that entry counts as empty too.
    return FList.isEmpty() || (FList.size() == 1 && (FList[0].isEmpty() || FList[0] == QLatin1String("=")));
}

bool Id3v2DoubleListFrame::SameUniqueIDAs(const Id3v2Frame &Frame) const
{
    return Frame.FrameID() == FrameID();
}

bool Id3v2DoubleListFrame::NeedsUnicode() const
{
    for (const QString &s : FList)
        if (hasNonAscii8(s))
            return true;
    return false;
}

quint32 Id3v2DoubleListFrame::GetFrameSize(Id3v2Encoding e) const
{
    // Starts at 1 for the encoding byte. Names and Values are measured separately because the "="
    // between them exists only in memory and is never written.
    qint64 size = 1;
    for (int i = 0; i < FList.size(); ++i)
        size += Id3v2Stream::StringSize(Names(i), e) + Id3v2Stream::StringSize(Values(i), e)
                + 2 * Id3v2Stream::TerminatorSize(e);
    return quint32(size);
}

void Id3v2DoubleListFrame::Clear()
{
    FList.clear();
    Id3v2Frame::Clear();
}

void Id3v2DoubleListFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2DoubleListFrame *>(Source))
        FList = s->FList;
    Id3v2Frame::Assign(Source);
}

void Id3v2DoubleListFrame::SetList(const QStringList &AList)
{
    if (FList != AList) {
        FList = AList;
        UpdateFrameSize();
    }
}

// Splits at the first "=". An entry without one is all name, and Values then returns nothing for
// it. The index must be valid, as with QList::at.
QString Id3v2DoubleListFrame::Names(int i) const
{
    const QString &item = FList.at(i);
    const int eq = int(item.indexOf(QLatin1Char('=')));
    return eq < 0 ? item : item.left(eq);
}

QString Id3v2DoubleListFrame::Values(int i) const
{
    const QString &item = FList.at(i);
    const int eq = int(item.indexOf(QLatin1Char('=')));
    // Everything after the first "=" belongs to the value, so "x=y=z" gives the name x and the
    // value y=z.
    return eq < 0 ? QString() : item.mid(eq + 1);
}

// ---------------------------------------------------------------------------------------------
// Content (COMM, USLT)

Id3v2ContentFrame *Id3v2ContentFrame::Find(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return findFirst<Id3v2ContentFrame>(AController, C::Content, [&](auto *f) { return f->FrameID() == AFrameID; });
}

// Matches by frame ID only. Language and description are not compared, so with several comments in
// a tag this returns the first one.
Id3v2ContentFrame *Id3v2ContentFrame::FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<Id3v2ContentFrame>(AController, AFrameID, {C::Content}, "Id3v2ContentFrame");
}

// Order matters: the encoding comes first because both strings need it, then the language as a
// fixed field without terminator, then the description. The text runs last and needs no terminator
// when written.
void Id3v2ContentFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadLanguage(FLanguage);
    s.ReadStringEnc(FDescription);
    s.ReadStringEnc(FText);
}

void Id3v2ContentFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    // The language field has no terminator and is always three bytes wide. A code of any other
    // length is replaced by XXX, or the description after it would be read from the wrong place.
    s.WriteLanguage(FLanguage.size() == 3 ? FLanguage : QByteArray("XXX"));
    s.WriteStringEnc(FDescription);
    s.WriteTerminatorEnc();
    s.WriteStringEnc(FText);
}

bool Id3v2ContentFrame::GetIsEmpty() const
{
    // The unspecified language XXX, in either case, counts as no language, so a frame with nothing
    // else in it is still empty.
    return (FLanguage.isEmpty() || FLanguage.toUpper() == "XXX") && FDescription.isEmpty() && FText.isEmpty();
}

bool Id3v2ContentFrame::SameUniqueIDAs(const Id3v2Frame &Frame) const
{
    auto *o = dynamic_cast<const Id3v2ContentFrame *>(&Frame);
    // Frame ID, language and description together make the identity; the text does not count. The
    // comparison is exact, so eng and ENG are two different languages here.
    return o && o->FrameID() == FrameID() && o->FLanguage == FLanguage && o->FDescription == FDescription;
}

bool Id3v2ContentFrame::NeedsUnicode() const
{
    return hasNonAscii8(FDescription) || hasNonAscii8(FText);
}

quint32 Id3v2ContentFrame::GetFrameSize(Id3v2Encoding e) const
{
    // The 4 is one encoding byte plus three language bytes. Only the description has a terminator;
    // the text ends with the frame.
    return quint32(4 + Id3v2Stream::StringSize(FDescription, e) + Id3v2Stream::TerminatorSize(e)
                   + Id3v2Stream::StringSize(FText, e));
}

bool Id3v2ContentFrame::CheckFrame(Id3v2HandleError HandleError)
{
    // The check runs on a copy, and a corrected code goes back through SetLanguage, so the frame
    // size is updated only when something was changed.
    QByteArray language = FLanguage;
    bool changed = false;
    const bool ok = checkLanguage(this, language, HandleError, changed);
    if (changed)
        SetLanguage(language);
    return ok;
}

void Id3v2ContentFrame::Clear()
{
    FLanguage.clear();
    FText.clear();
    FDescription.clear();
    Id3v2Frame::Clear();
}

void Id3v2ContentFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2ContentFrame *>(Source)) {
        FLanguage = s->FLanguage;
        FText = s->FText;
        FDescription = s->FDescription;
    }
    Id3v2Frame::Assign(Source);
}

void Id3v2ContentFrame::SetLanguage(const QByteArray &V)
{
    if (FLanguage != V) {
        FLanguage = V;
        UpdateFrameSize();
    }
}

void Id3v2ContentFrame::SetDescription(const QString &V)
{
    if (FDescription != V) {
        FDescription = V;
        UpdateFrameSize();
    }
}

void Id3v2ContentFrame::SetText(const QString &V)
{
    if (FText != V) {
        FText = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// Popularimeter and play counter

Id3v2PopularimeterFrame *Id3v2PopularimeterFrame::Find(Id3v2Controller *AController, const QByteArray &AEMailAddress)
{
    return findFirst<Id3v2PopularimeterFrame>(AController, C::Popularimeter, [&](auto *f) {
        return AEMailAddress.isEmpty() || f->FEMailAddress == AEMailAddress;
    });
}

Id3v2PopularimeterFrame *Id3v2PopularimeterFrame::FindOrCreate(Id3v2Controller *AController,
                                                               const QByteArray &AEMailAddress)
{
    requireController(AController);
    if (auto *f = Find(AController, AEMailAddress))
        return f;
    auto *f = static_cast<Id3v2PopularimeterFrame *>(AController->AddFrame(fiPopularimeter));
    f->SetEMailAddress(AEMailAddress);
    return f;
}

// The counter comes last and ReadNumber is given no length, so address and rating have to be
// consumed before it.
void Id3v2PopularimeterFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    s.ReadAnsiString(FEMailAddress);
    s.ReadByte(FRating);
    s.ReadNumber(FCounter);
}

void Id3v2PopularimeterFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteAnsiString(FEMailAddress);
    s.WriteZero();
    s.WriteByte(FRating);
    s.WriteNumber(FCounter);
}

bool Id3v2PopularimeterFrame::GetIsEmpty() const
{
    return FRating == 0 && FCounter == 0 && FEMailAddress.isEmpty();
}

// One rating per address: frames with the same address are the same entry, whatever their rating
// and counter.
bool Id3v2PopularimeterFrame::SameUniqueIDAs(const Id3v2Frame &Frame) const
{
    auto *o = dynamic_cast<const Id3v2PopularimeterFrame *>(&Frame);
    return o && o->FEMailAddress == FEMailAddress;
}

void Id3v2PopularimeterFrame::Clear()
{
    FRating = 0;
    FCounter = 0;
    FEMailAddress.clear();
    Id3v2Frame::Clear();
}

void Id3v2PopularimeterFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2PopularimeterFrame *>(Source)) {
        FRating = s->FRating;
        FCounter = s->FCounter;
        FEMailAddress = s->FEMailAddress;
    }
    Id3v2Frame::Assign(Source);
}

void Id3v2PopularimeterFrame::SetEMailAddress(const QByteArray &V)
{
    if (FEMailAddress != V) {
        FEMailAddress = V;
        UpdateFrameSize();
    }
}

void Id3v2PopularimeterFrame::SetRating(quint8 V)
{
    if (FRating != V) {
        FRating = V;
        UpdateFrameSize();
    }
}

void Id3v2PopularimeterFrame::SetCounter(quint32 V)
{
    if (FCounter != V) {
        FCounter = V;
        UpdateFrameSize();
    }
}

// A tag has a single play counter, which is why Find takes no further key and accepts the first
// frame of the class.
bool Id3v2PlayCounterFrame::CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

Id3v2PlayCounterFrame *Id3v2PlayCounterFrame::Find(Id3v2Controller *AController)
{
    return findFirst<Id3v2PlayCounterFrame>(AController, C::PlayCounter, [](auto *) { return true; });
}

Id3v2PlayCounterFrame *Id3v2PlayCounterFrame::FindOrCreate(Id3v2Controller *AController)
{
    requireController(AController);
    if (auto *f = Find(AController))
        return f;
    return static_cast<Id3v2PlayCounterFrame *>(AController->AddFrame(fiPlayCounter));
}

void Id3v2PlayCounterFrame::ReadFrame()
{
    Stream().ReadNumber(FCounter);
}

void Id3v2PlayCounterFrame::WriteFrame()
{
    Stream().WriteNumber(FCounter);
}

void Id3v2PlayCounterFrame::Clear()
{
    FCounter = 0;
    Id3v2Frame::Clear();
}

void Id3v2PlayCounterFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2PlayCounterFrame *>(Source))
        FCounter = s->FCounter;
    Id3v2Frame::Assign(Source);
}

void Id3v2PlayCounterFrame::SetCounter(quint32 V)
{
    if (FCounter != V) {
        FCounter = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// Terms of use and ownership

bool Id3v2TermsOfUseFrame::CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

Id3v2TermsOfUseFrame *Id3v2TermsOfUseFrame::Find(Id3v2Controller *AController)
{
    return findFirst<Id3v2TermsOfUseFrame>(AController, C::TermsOfUse, [](auto *) { return true; });
}

Id3v2TermsOfUseFrame *Id3v2TermsOfUseFrame::FindOrCreate(Id3v2Controller *AController)
{
    requireController(AController);
    if (auto *f = Find(AController))
        return f;
    return static_cast<Id3v2TermsOfUseFrame *>(AController->AddFrame(fiTermsOfUse));
}

// The same layout as a content frame without the description: encoding, three language bytes, then
// text up to the end of the frame.
void Id3v2TermsOfUseFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadLanguage(FLanguage);
    s.ReadStringEnc(FText);
}

void Id3v2TermsOfUseFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    // Keeps the language at exactly three bytes, as GetFrameSize assumes with its fixed 4.
    s.WriteLanguage(FLanguage.size() == 3 ? FLanguage : QByteArray("XXX"));
    s.WriteStringEnc(FText);
}

bool Id3v2TermsOfUseFrame::NeedsUnicode() const
{
    return hasNonAscii8(FText);
}

quint32 Id3v2TermsOfUseFrame::GetFrameSize(Id3v2Encoding e) const
{
    return quint32(4 + Id3v2Stream::StringSize(FText, e));
}

bool Id3v2TermsOfUseFrame::CheckFrame(Id3v2HandleError HandleError)
{
    QByteArray language = FLanguage;
    bool changed = false;
    const bool ok = checkLanguage(this, language, HandleError, changed);
    if (changed)
        SetLanguage(language);
    return ok;
}

void Id3v2TermsOfUseFrame::Clear()
{
    FText.clear();
    FLanguage.clear();
    Id3v2Frame::Clear();
}

void Id3v2TermsOfUseFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2TermsOfUseFrame *>(Source)) {
        FText = s->FText;
        FLanguage = s->FLanguage;
    }
    Id3v2Frame::Assign(Source);
}

void Id3v2TermsOfUseFrame::SetLanguage(const QByteArray &V)
{
    if (FLanguage != V) {
        FLanguage = V;
        UpdateFrameSize();
    }
}

void Id3v2TermsOfUseFrame::SetText(const QString &V)
{
    if (FText != V) {
        FText = V;
        UpdateFrameSize();
    }
}

bool Id3v2OwnershipFrame::CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

Id3v2OwnershipFrame *Id3v2OwnershipFrame::Find(Id3v2Controller *AController)
{
    return findFirst<Id3v2OwnershipFrame>(AController, C::Ownership, [](auto *) { return true; });
}

Id3v2OwnershipFrame *Id3v2OwnershipFrame::FindOrCreate(Id3v2Controller *AController)
{
    requireController(AController);
    if (auto *f = Find(AController))
        return f;
    return static_cast<Id3v2OwnershipFrame *>(AController->AddFrame(fiOwnership));
}

// The price is single-byte text with its own terminator, while the seller follows the frame's
// encoding and takes the rest. The date between them has a fixed width and no terminator.
void Id3v2OwnershipFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadAnsiString(FPricePayed);
    s.ReadDate(FDateOfPurch);
    s.ReadStringEnc(FSeller);
}

void Id3v2OwnershipFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    s.WriteAnsiString(FPricePayed);
    s.WriteZero();
    s.WriteDate(FDateOfPurch);
    s.WriteStringEnc(FSeller);
}

// Only the seller can call for Unicode, because the price is written as single-byte text in every
// encoding.
bool Id3v2OwnershipFrame::NeedsUnicode() const
{
    return hasNonAscii8(FSeller);
}

quint32 Id3v2OwnershipFrame::GetFrameSize(Id3v2Encoding e) const
{
    // The 10 is one encoding byte, one zero byte after the price and eight date bytes. A price of
    // 7 bytes thus takes 17 before the seller is counted.
    return quint32(FPricePayed.size() + 10 + Id3v2Stream::StringSize(FSeller, e));
}

void Id3v2OwnershipFrame::Clear()
{
    FPricePayed.clear();
    FSeller.clear();
    FDateOfPurch = QDate();
    Id3v2Frame::Clear();
}

void Id3v2OwnershipFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2OwnershipFrame *>(Source)) {
        FPricePayed = s->FPricePayed;
        FSeller = s->FSeller;
        FDateOfPurch = s->FDateOfPurch;
    }
    Id3v2Frame::Assign(Source);
}

void Id3v2OwnershipFrame::SetPricePayed(const QByteArray &V)
{
    if (FPricePayed != V) {
        FPricePayed = V;
        UpdateFrameSize();
    }
}

void Id3v2OwnershipFrame::SetDateOfPurch(const QDate &V)
{
    if (FDateOfPurch != V) {
        FDateOfPurch = V;
        UpdateFrameSize();
    }
}

void Id3v2OwnershipFrame::SetSeller(const QString &V)
{
    if (FSeller != V) {
        FSeller = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// Text frames

bool Id3v2CustomTextFrame::CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

// Has its own loop because findFirst accepts just one class, while here any of the four text-like
// classes will do. The result can be read through GetText whatever the concrete type.
Id3v2CustomTextFrame *Id3v2CustomTextFrame::Find(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    if (!AController || !AController->Active())
        return nullptr;
    for (int i = 0; i < AController->Frames().Count(); ++i) {
        Id3v2Frame *f = AController->Frames()[i];
        if (isCustomText(f->FrameClass()) && f->FrameID() == AFrameID)
            return static_cast<Id3v2CustomTextFrame *>(f);
    }
    return nullptr;
}

Id3v2CustomTextFrame *Id3v2CustomTextFrame::FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<Id3v2CustomTextFrame>(AController, AFrameID, {C::Text, C::SimpleList, C::Number, C::Timestamp},
                                            "Id3v2CustomTextFrame");
}

// Decodes one string and hands it to SetTextValue, which each derived type overrides to parse its
// own form. A number or timestamp frame therefore needs no reading code of its own.
void Id3v2CustomTextFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    QString text;
    s.ReadStringEnc(text);
    SetTextValue(text);
}

// Writes the text that GetText formats from the typed value. There is no terminator, and
// GetFrameSize likewise counts the encoding byte and the text alone.
void Id3v2CustomTextFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    s.WriteStringEnc(GetText());
}

bool Id3v2CustomTextFrame::NeedsUnicode() const
{
    return hasNonAscii8(GetText());
}

quint32 Id3v2CustomTextFrame::GetFrameSize(Id3v2Encoding e) const
{
    return quint32(1 + Id3v2Stream::StringSize(GetText(), e));
}

// Versions other than 2.2, 2.3 and 2.4 are refused. Of the known ones, the separate date and time
// IDs end with 2.3, the combined timestamps and sort orders start with 2.4, and IDs not listed fit
// all three.
bool Id3v2CustomTextFrame::SupportsVersion(Id3v2Version AVersion) const
{
    if (AVersion != ive2_2 && AVersion != ive2_3 && AVersion != ive2_4)
        return false;
    switch (FrameID()) {
    case fiDate:
    case fiTime:
    case fiOrigYear:
    case fiRecordingDates:
    case fiSize:
    case fiYear:
        return AVersion != ive2_4;
    case fiEncodingTime:
    case fiOrigReleaseTime:
    case fiRecordingTime:
    case fiReleaseTime:
    case fiTaggingTime:
    case fiMood:
    case fiProducedNotice:
    case fiAlbumSortOrder:
    case fiPerformerSortOrder:
    case fiTitleSortOrder:
    case fiSetSubTitle:
        return AVersion == ive2_4;
    case fiFileOwner:
    case fiEncoderSettings:
        return AVersion != ive2_2;
    default:
        return true;
    }
}

// Converts dates between the two schemes: older versions spread year, day and time over separate
// frames, 2.4 puts them in one timestamp. New frames are added to the controller and the old ones
// are not removed here. IDs outside these groups need no conversion.
void Id3v2CustomTextFrame::ChangeToVersion(Id3v2Version ANewVersion)
{
    Id3v2Controller *c = Controller();
    if (!c)
        return;
    // A missing frame yields an empty text, so the length tests below fail and the default values
    // stay in force.
    auto textOf = [c](Id3v2FrameID id) {
        auto *f = Id3v2CustomTextFrame::Find(c, id);
        return f ? f->GetText() : QString();
    };
    const Id3v2FrameID id = FrameID();
    if (ANewVersion == ive2_4) {
        // Any of the three frames can start the conversion, and whichever comes first gathers all
        // three. The test for an existing recording time stops the others from adding a second one
        // and keeps a timestamp that was already there.
        if ((id == fiYear || id == fiDate || id == fiTime) && !c->HasFrame(fiRecordingTime)) {
            // A tag may have a date or time but no year. A timestamp cannot do without one, so the
            // current year stands in.
            int year = QDate::currentDate().year();
            if (auto *y = Id3v2NumberFrame::Find(c, fiYear))
                year = int(y->Value());
            const QString dat = textOf(fiDate);
            int day = 1, month = 1;
            // The text is DDMM, day first: 2503 gives day 25 and month 3. Any other length leaves
            // the first of January.
            if (dat.size() == 4) {
                day = dat.left(2).toInt();
                month = dat.mid(2, 2).toInt();
            }
            QDateTime value(QDate(year, month, day), QTime(0, 0));
            const QString tim = textOf(fiTime);
            // The time text is HHMM, so 1430 sets 14:30. Without a usable text the value stays at
            // midnight, which GetText writes as a bare date.
            if (c->HasFrame(fiTime) && tim.size() == 4)
                value.setTime(QTime(tim.left(2).toInt(), tim.mid(2, 2).toInt()));
            auto *f = static_cast<Id3v2TimestampFrame *>(c->AddFrame(fiRecordingTime));
            f->SetValue(value);
        }
        // The original release has only a year in the older versions, so 1987 becomes the first of
        // January 1987 at midnight.
        if (id == fiOrigYear && !c->HasFrame(fiOrigReleaseTime)) {
            auto *y = static_cast<Id3v2NumberFrame *>(this);
            auto *f = static_cast<Id3v2TimestampFrame *>(c->AddFrame(fiOrigReleaseTime));
            f->SetValue(QDateTime(QDate(int(y->Value()), 1, 1), QTime(0, 0)));
        }
    } else if (ANewVersion == ive2_2 || ANewVersion == ive2_3) {
        // The split happens only when none of the three older frames exists, so values already in
        // the tag are not overwritten or mixed with new ones. An empty timestamp has no date to
        // split and is skipped.
        if (id == fiRecordingTime && !GetIsEmpty() && !c->HasFrame(fiYear) && !c->HasFrame(fiDate)
            && !c->HasFrame(fiTime)) {
            const QDateTime v = static_cast<Id3v2TimestampFrame *>(this)->Value();
            static_cast<Id3v2NumberFrame *>(c->AddFrame(fiYear))->SetValue(quint32(v.date().year()));
            // Day before month, two digits each, as the older date frame expects: 25 March 2004 at
            // 14:30 gives the year 2004, the date 2503 and the time 1430.
            static_cast<Id3v2TextFrame *>(c->AddFrame(fiDate))
                ->SetText(QString::asprintf("%.2d%.2d", v.date().day(), v.date().month()));
            static_cast<Id3v2TextFrame *>(c->AddFrame(fiTime))
                ->SetText(QString::asprintf("%.2d%.2d", v.time().hour(), v.time().minute()));
        }
        if (id == fiOrigReleaseTime && !GetIsEmpty() && !c->HasFrame(fiOrigYear)) {
            const QDateTime v = static_cast<Id3v2TimestampFrame *>(this)->Value();
            static_cast<Id3v2NumberFrame *>(c->AddFrame(fiOrigYear))->SetValue(quint32(v.date().year()));
        }
    }
}

Id3v2TextFrame *Id3v2TextFrame::Find(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return findFirst<Id3v2TextFrame>(AController, C::Text, [&](auto *f) { return f->FrameID() == AFrameID; });
}

Id3v2TextFrame *Id3v2TextFrame::FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<Id3v2TextFrame>(AController, AFrameID, {C::Text}, "Id3v2TextFrame");
}

namespace {
// Accepts only the digits 0 to 9, not the digits of other scripts that QChar would also recognise.
// An empty string is not a number here, which lets validPartInSet reject a missing half.
bool allDigits(const QString &s)
{
    return !s.isEmpty()
           && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Valid forms are empty, a number, or two numbers with a slash between. "3" and "3/12" pass;
// "/12", "3/" and "1/2/3" fail, the last because its second half "2/3" is not all digits.
bool validPartInSet(const QString &s)
{
    if (s.isEmpty() || allDigits(s))
        return true;
    const int slash = int(s.indexOf(QLatin1Char('/')));
    return slash > 0 && allDigits(s.left(slash)) && allDigits(s.mid(slash + 1));
}
} // namespace

// Checks the text by frame ID; IDs without a fixed format always pass. Each case sets the
// replacement and the message, and the shared code below acts on them according to the error mode.
bool Id3v2TextFrame::CheckFrame(Id3v2HandleError HandleError)
{
    QString replacement, message;
    bool valid = true;
    switch (FrameID()) {
    case fiDate:
        // Day 1 to 31 and month 1 to 12 are tested separately, so 3112 passes and 3113 fails. The
        // length and digit tests come first, so the conversions see two digits each. An empty text
        // is invalid.
        valid = FText.size() == 4 && allDigits(FText) && FText.left(2).toInt() >= 1 && FText.left(2).toInt() <= 31
                && FText.mid(2).toInt() >= 1 && FText.mid(2).toInt() <= 12;
        replacement = QStringLiteral("0101");
        message = QStringLiteral("'%1' is an invalid date value.\r\nValue must be of format 'DDMM'");
        break;
    case fiTime:
        valid = FText.size() == 4 && allDigits(FText) && FText.left(2).toInt() <= 23 && FText.mid(2).toInt() <= 59;
        replacement = QStringLiteral("0000");
        message = QStringLiteral("'%1' is an invalid time value.\r\nValue must be of format 'HHMM'");
        break;
    case fiPartInSet:
    case fiTrackNum:
        // No replacement is set for these IDs, so auto-correct empties the text, which
        // validPartInSet accepts.
        valid = validPartInSet(FText);
        message = QStringLiteral("'%1' is an invalid 'part in set' value");
        break;
    default:
        return true;
    }
    if (valid)
        return true;
    switch (HandleError) {
    case heAutoCorrect:
        SetTextValue(replacement);
        return true;
    case heRaise:
        ErrorFrame(message.arg(FText));
    case heBoolean:
        break;
    }
    return false;
}

void Id3v2TextFrame::Clear()
{
    FText.clear();
    Id3v2Frame::Clear();
}

void Id3v2TextFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2TextFrame *>(Source))
        FText = s->FText;
    Id3v2Frame::Assign(Source);
}

void Id3v2TextFrame::SetTextValue(const QString &AText)
{
    if (FText != AText) {
        FText = AText;
        UpdateFrameSize();
    }
}

// Simple lists -------------------------------------------------------------------------------

Id3v2SimpleListFrame *Id3v2SimpleListFrame::Find(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return findFirst<Id3v2SimpleListFrame>(AController, C::SimpleList,
                                           [&](auto *f) { return f->FrameID() == AFrameID; });
}

Id3v2SimpleListFrame *Id3v2SimpleListFrame::FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<Id3v2SimpleListFrame>(AController, AFrameID, {C::SimpleList}, "Id3v2SimpleListFrame");
}

// Content types and languages have no separator: language codes are told apart by their fixed
// length, and a content type text is not split at all.
QString Id3v2SimpleListFrame::Separator() const
{
    return (FrameID() == fiContentType || FrameID() == fiLanguage) ? QString() : QStringLiteral("/");
}

QString Id3v2SimpleListFrame::GetText() const
{
    return FList.join(Separator());
}

void Id3v2SimpleListFrame::SetTextValue(const QString &AText)
{
    QStringList list;
    if (FrameID() == fiLanguage) {
        // Cuts the text into codes of three letters: "engfra" gives eng and fra. One or two
        // letters left at the end form no code and are dropped.
        for (int i = 0; i + 3 <= AText.size(); i += 3)
            list << AText.mid(i, 3);
    } else if (Separator().isEmpty()) {
        // An empty text gives an empty list. Splitting it would produce a list with one empty item
        // instead.
        if (!AText.isEmpty())
            list << AText;
    } else if (!AText.isEmpty()) {
        list = AText.split(Separator());
    }
    SetList(list);
}

void Id3v2SimpleListFrame::SetList(const QStringList &AList)
{
    if (FList != AList) {
        FList = AList;
        UpdateFrameSize();
    }
}

// Either the items come as separate terminated strings, or the whole list is one text that the
// base class reads and SetTextValue splits. WriteFrame and GetFrameSize branch on the same test
// and must agree with it.
void Id3v2SimpleListFrame::ReadFrame()
{
    if (!IsNullSeparator()) {
        Id3v2CustomTextFrame::ReadFrame();
        return;
    }
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    QStringList list;
    while (moreItems(s)) {
        QString item;
        s.ReadStringEnc(item);
        list << item;
    }
    SetList(list);
}

void Id3v2SimpleListFrame::WriteFrame()
{
    if (!IsNullSeparator()) {
        Id3v2CustomTextFrame::WriteFrame();
        return;
    }
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    // Each item is terminated, the last one too, which is why the size calculation adds a
    // terminator for every item.
    for (const QString &item : FList) {
        s.WriteStringEnc(item);
        s.WriteTerminatorEnc();
    }
}

quint32 Id3v2SimpleListFrame::GetFrameSize(Id3v2Encoding e) const
{
    if (!IsNullSeparator())
        return Id3v2CustomTextFrame::GetFrameSize(e);
    // One encoding byte, then each item with its terminator. In a one-byte encoding the items Rock
    // and Pop take 1 + 5 + 4 = 10 bytes.
    qint64 size = 1;
    for (const QString &item : FList)
        size += Id3v2Stream::StringSize(item, e) + Id3v2Stream::TerminatorSize(e);
    return quint32(size);
}

bool Id3v2SimpleListFrame::CheckFrame(Id3v2HandleError HandleError)
{
    if (Encoding() > ienUTF_8)
        ErrorFrame(QStringLiteral("Unknown encoding"));
    // Corrections are made on a copy, so in the other modes the frame's own list stays as it was.
    QStringList list = FList;
    bool ok = true;
    if (FrameID() == fiLanguage) {
        for (QString &item : list) {
            if (item.compare(QLatin1String("XXX"), Qt::CaseInsensitive) == 0 || IsValidLanguageCode(item))
                continue;
            if (HandleError == heAutoCorrect) {
                item = QStringLiteral("XXX");
            } else if (HandleError == heRaise) {
                ErrorFrame(QStringLiteral("'%1' is an invalid language value").arg(item));
            } else {
                ok = false;
                break;
            }
        }
    } else if (!Separator().isEmpty()) {
        const QString sep = Separator();
        for (QString &item : list) {
            // An item that contains the separator would be split in two when the text is read
            // again: AC/DC would come back as AC and DC. Auto-correct removes the separator and
            // leaves ACDC.
            if (!item.contains(sep))
                continue;
            if (HandleError == heAutoCorrect) {
                item.remove(sep);
            } else if (HandleError == heRaise) {
                ErrorFrame(QStringLiteral("Invalid char '%1' in string '%2' in list").arg(sep, item));
            } else {
                ok = false;
                break;
            }
        }
    }
    // All corrections are stored in one step through the setter, which does nothing when no item
    // was changed.
    if (ok && HandleError == heAutoCorrect)
        SetList(list);
    return ok;
}

void Id3v2SimpleListFrame::Clear()
{
    FList.clear();
    Id3v2Frame::Clear();
}

void Id3v2SimpleListFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2SimpleListFrame *>(Source))
        FList = s->FList;
    Id3v2Frame::Assign(Source);
}

// Numbers ------------------------------------------------------------------------------------

Id3v2NumberFrame *Id3v2NumberFrame::Find(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return findFirst<Id3v2NumberFrame>(AController, C::Number, [&](auto *f) { return f->FrameID() == AFrameID; });
}

Id3v2NumberFrame *Id3v2NumberFrame::FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<Id3v2NumberFrame>(AController, AFrameID, {C::Number}, "Id3v2NumberFrame");
}

QString Id3v2NumberFrame::GetText() const
{
    // Years are padded to four digits, so 987 is written as 0987. Other numbers are written
    // without padding.
    if (FrameID() == fiOrigYear || FrameID() == fiYear)
        return QString::asprintf("%.4u", FValue);
    return QString::number(FValue);
}

// Blanks around the number are ignored. A text that is not a plain unsigned number, such as
// "3/12", "-1" or one too large for 32 bits, sets 0 rather than keeping the old value.
void Id3v2NumberFrame::SetTextValue(const QString &AText)
{
    bool ok = false;
    const quint32 v = AText.trimmed().toUInt(&ok);
    SetValue(ok ? v : 0);
}

bool Id3v2NumberFrame::GetIsEmpty() const
{
    // A year of 0 would be formatted as 0000, which is not an empty text, so for the year IDs the
    // value itself is tested.
    if (FrameID() == fiOrigYear || FrameID() == fiYear)
        return FValue == 0;
    return Id3v2CustomTextFrame::GetIsEmpty();
}

bool Id3v2NumberFrame::CheckFrame(Id3v2HandleError HandleError)
{
    // Only years have an upper bound: the frame text has four digits, so 9999 is the last valid
    // value and 10000 fails. Auto-correct resets the year to 0, which GetIsEmpty treats as no
    // year.
    if ((FrameID() != fiOrigYear && FrameID() != fiYear) || FValue < 10000)
        return true;
    switch (HandleError) {
    case heAutoCorrect:
        SetValue(0);
        return true;
    case heRaise:
        ErrorFrame(QStringLiteral("'%1' is an invalid value. Value is too big").arg(FValue));
    case heBoolean:
        break;
    }
    return false;
}

void Id3v2NumberFrame::Clear()
{
    FValue = 0;
    Id3v2Frame::Clear();
}

void Id3v2NumberFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2NumberFrame *>(Source))
        FValue = s->FValue;
    Id3v2Frame::Assign(Source);
}

void Id3v2NumberFrame::SetValue(quint32 V)
{
    if (FValue != V) {
        FValue = V;
        UpdateFrameSize();
    }
}

// Timestamps ---------------------------------------------------------------------------------

Id3v2TimestampFrame *Id3v2TimestampFrame::Find(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return findFirst<Id3v2TimestampFrame>(AController, C::Timestamp, [&](auto *f) { return f->FrameID() == AFrameID; });
}

Id3v2TimestampFrame *Id3v2TimestampFrame::FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<Id3v2TimestampFrame>(AController, AFrameID, {C::Timestamp}, "Id3v2TimestampFrame");
}

// An invalid value gives an empty text. Years beyond 9999 are written as 9999 to keep the field at
// four digits.
QString Id3v2TimestampFrame::GetText() const
{
    if (!FValue.isValid())
        return QString();
    const QDate d = FValue.date();
    const QTime t = FValue.time();
    const int year = qMin(d.year(), 9999);
    // Midnight stands for "no time given", so only the date is written. A real time of 00:00:00
    // cannot be told apart from that.
    if (t == QTime(0, 0))
        return QString::asprintf("%.4d-%.2d-%.2d", year, d.month(), d.day());
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d", year, d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

// Reads as much of "yyyy-MM-ddTHH:mm:ss" as is there, so a bare year or a year and month are valid
// input. Position decides which field a digit belongs to, and parsing stops at the first character
// that does not fit.
void Id3v2TimestampFrame::SetTextValue(const QString &AText)
{
    int fields[6] = {0, 0, 0, 0, 0, 0};
    int field = 0;
    int consumed = 0;
    bool any = false;
    for (QChar ch : AText.left(19)) {
        const int position = consumed + 1;
        // Counted from 1, these are the places of the separators in the 19-character form.
        // Whatever character stands there is accepted and moves on to the next field.
        if (position == 5 || position == 8 || position == 11 || position == 14 || position == 17) {
            ++field;
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            fields[field] = fields[field] * 10 + (ch.unicode() - '0');
            any = true;
        } else {
            break;
        }
        consumed = position;
    }
    // Without a single digit there is no date, and the value becomes invalid, which GetText shows
    // as an empty text.
    if (!any) {
        SetValue(QDateTime());
        return;
    }
    // A missing month or day is 0 here and becomes 1, because QDate has no partial dates.
    // "2004-05" therefore ends up as 2004-05-01.
    QDateTime value(QDate(fields[0], fields[1] ? fields[1] : 1, fields[2] ? fields[2] : 1), QTime(0, 0));
    // Position 11 is the separator before the time, so a time is set only when at least one
    // character after it was read. "2004-05-06T07" gives 07:00:00.
    if (consumed > 11)
        value.setTime(QTime(fields[3], fields[4], fields[5]));
    SetValue(value);
}

void Id3v2TimestampFrame::Clear()
{
    FValue = QDateTime();
    Id3v2Frame::Clear();
}

void Id3v2TimestampFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2TimestampFrame *>(Source))
        FValue = s->FValue;
    Id3v2Frame::Assign(Source);
}

void Id3v2TimestampFrame::SetValue(const QDateTime &V)
{
    if (FValue != V) {
        FValue = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// URL frames

bool Id3v2URLFrame::CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    if (AFrameID == fiWWWCommercialInfo || AFrameID == fiWWWArtist)
        return true;
    return !AController || countFrames(AController, AFrameID) == 0;
}

Id3v2URLFrame *Id3v2URLFrame::Find(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    return findFirst<Id3v2URLFrame>(AController, C::URL, [&](auto *f) { return f->FrameID() == AFrameID; });
}

Id3v2URLFrame *Id3v2URLFrame::FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<Id3v2URLFrame>(AController, AFrameID, {C::URL}, "Id3v2URLFrame");
}

void Id3v2URLFrame::ReadFrame()
{
    Stream().ReadAnsiString(FURL);
}

void Id3v2URLFrame::WriteFrame()
{
    Stream().WriteAnsiString(FURL);
}

// Follows CanAddFrame: for the two repeatable IDs the address is part of the identity, while for
// the others the same ID is enough to make two frames equal.
bool Id3v2URLFrame::SameUniqueIDAs(const Id3v2Frame &Frame) const
{
    auto *o = dynamic_cast<const Id3v2URLFrame *>(&Frame);
    if (!o || o->FrameID() != FrameID())
        return false;
    if (FrameID() == fiWWWCommercialInfo || FrameID() == fiWWWArtist)
        return o->FURL == FURL;
    return true;
}

void Id3v2URLFrame::Clear()
{
    FURL.clear();
    Id3v2Frame::Clear();
}

void Id3v2URLFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2URLFrame *>(Source))
        FURL = s->FURL;
    Id3v2Frame::Assign(Source);
}

void Id3v2URLFrame::SetURL(const QByteArray &V)
{
    if (FURL != V) {
        FURL = V;
        UpdateFrameSize();
    }
}

namespace {
// Returns the frame at the given position among frames of one class, counted from 0 in tag order.
// This works because findFirst calls the predicate only for frames of that class, so others do not
// advance the counter. An index past the last such frame gives null.
template<typename T>
T *findByIndex(Id3v2Controller *c, C cls, int index)
{
    int n = 0;
    return findFirst<T>(c, cls, [&](auto *) { return n++ == index; });
}
} // namespace

Id3v2UserFrame *Id3v2UserFrame::Find(Id3v2Controller *AController, int AIndex)
{
    return findByIndex<Id3v2UserFrame>(AController, C::User, AIndex);
}

// The index is only used for the search. When it is beyond the frames present, a single new frame
// is added, not as many as would be needed to reach that index.
Id3v2UserFrame *Id3v2UserFrame::FindOrCreate(Id3v2Controller *AController, int AIndex)
{
    requireController(AController);
    if (auto *f = Find(AController, AIndex))
        return f;
    return static_cast<Id3v2UserFrame *>(AController->AddFrame(fiUserText));
}

void Id3v2UserFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadUserString(FDescription, FValue);
}

void Id3v2UserFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    s.WriteUserString(FDescription, FValue);
}

bool Id3v2UserFrame::NeedsUnicode() const
{
    return hasNonAscii8(FDescription) || hasNonAscii8(FValue);
}

quint32 Id3v2UserFrame::GetFrameSize(Id3v2Encoding e) const
{
    // The description needs a terminator to separate it from the value; the value ends with the
    // frame and has none.
    return quint32(1 + Id3v2Stream::StringSize(FDescription, e) + Id3v2Stream::TerminatorSize(e)
                   + Id3v2Stream::StringSize(FValue, e));
}

void Id3v2UserFrame::Clear()
{
    FValue.clear();
    FDescription.clear();
    Id3v2Frame::Clear();
}

void Id3v2UserFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2UserFrame *>(Source)) {
        FValue = s->FValue;
        FDescription = s->FDescription;
    }
    Id3v2Frame::Assign(Source);
}

void Id3v2UserFrame::SetDescription(const QString &V)
{
    if (FDescription != V) {
        FDescription = V;
        UpdateFrameSize();
    }
}

void Id3v2UserFrame::SetValue(const QString &V)
{
    if (FValue != V) {
        FValue = V;
        UpdateFrameSize();
    }
}

Id3v2URLUserFrame *Id3v2URLUserFrame::Find(Id3v2Controller *AController, int AIndex)
{
    return findByIndex<Id3v2URLUserFrame>(AController, C::URLUser, AIndex);
}

// As with user texts, a missing index leads to one added frame, whose position need not be the
// index asked for.
Id3v2URLUserFrame *Id3v2URLUserFrame::FindOrCreate(Id3v2Controller *AController, int AIndex)
{
    requireController(AController);
    if (auto *f = Find(AController, AIndex))
        return f;
    return static_cast<Id3v2URLUserFrame *>(AController->AddFrame(fiWWWUser));
}

// The description follows the frame's encoding, but the address after it is always single-byte
// text and must be read as such even in a UTF-16 frame.
void Id3v2URLUserFrame::ReadFrame()
{
    Id3v2Stream &s = Stream();
    Id3v2Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadStringEnc(FDescription);
    s.ReadAnsiString(FURL);
}

void Id3v2URLUserFrame::WriteFrame()
{
    Id3v2Stream &s = Stream();
    s.WriteEnc();
    s.WriteStringEnc(FDescription);
    s.WriteTerminatorEnc();
    s.WriteAnsiString(FURL);
}

// The address is left out because its bytes are the same in every encoding.
bool Id3v2URLUserFrame::NeedsUnicode() const
{
    return hasNonAscii8(FDescription);
}

quint32 Id3v2URLUserFrame::GetFrameSize(Id3v2Encoding e) const
{
    // Only the description and its terminator grow with the encoding. The address counts one byte
    // per character and has no terminator, since it ends with the frame.
    return quint32(1 + Id3v2Stream::StringSize(FDescription, e) + Id3v2Stream::TerminatorSize(e) + FURL.size());
}

void Id3v2URLUserFrame::Clear()
{
    FDescription.clear();
    FURL.clear();
    Id3v2Frame::Clear();
}

void Id3v2URLUserFrame::Assign(const Id3v2Frame *Source)
{
    if (auto *s = dynamic_cast<const Id3v2URLUserFrame *>(Source)) {
        FDescription = s->FDescription;
        FURL = s->FURL;
    }
    Id3v2Frame::Assign(Source);
}

void Id3v2URLUserFrame::SetDescription(const QString &V)
{
    if (FDescription != V) {
        FDescription = V;
        UpdateFrameSize();
    }
}

void Id3v2URLUserFrame::SetURL(const QByteArray &V)
{
    if (FURL != V) {
        FURL = V;
        UpdateFrameSize();
    }
}
