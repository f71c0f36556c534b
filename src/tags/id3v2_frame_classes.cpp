#include "tags/id3v2_frame_classes.h"

#include "platform/fileops.h"
#include "tags/id3v2_controller.h"
#include "tags/id3v2_stream.h"

#include <QFile>

namespace {

using C = TJvID3FrameClass;

template<typename T, typename Pred>
T *findFirst(TJvID3Controller *c, C cls, Pred pred)
{
    if (!c || !c->Active())
        return nullptr;
    for (int i = 0; i < c->Frames().Count(); ++i) {
        TJvID3Frame *f = c->Frames()[i];
        if (f->FrameClass() == cls && pred(static_cast<T *>(f)))
            return static_cast<T *>(f);
    }
    return nullptr;
}

[[noreturn]] void classError(const char *className, TJvID3FrameID id)
{
    ID3Error(QStringLiteral("Frame class '%1' cannot be used to represent frame ID '%2'")
                 .arg(QString::fromLatin1(className), QString::fromLatin1(FrameIDToString(id, 4))));
}

void requireController(TJvID3Controller *c)
{
    if (!c)
        ID3Error(QStringLiteral("No controller specified"));
}

template<typename T>
T *createByID(TJvID3Controller *c, TJvID3FrameID id, std::initializer_list<C> classes, const char *className)
{
    bool ok = false;
    for (C cls : classes)
        ok = ok || ID3RegisteredClass(id) == cls;
    if (!ok)
        classError(className, id);
    return static_cast<T *>(c->AddFrame(id));
}

bool isCustomText(C cls)
{
    return cls == C::Text || cls == C::SimpleList || cls == C::Number || cls == C::Timestamp;
}

int countFrames(const TJvID3Controller *c, TJvID3FrameID id)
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
bool checkLanguage(TJvID3Frame *frame, QByteArray &language, TJvID3HandleError HandleError, bool &changed)
{
    changed = false;
    const QString code = QString::fromLatin1(language);
    const bool valid = code.compare(QLatin1String("XXX"), Qt::CaseInsensitive) == 0 || IsValidLanguageCode(code);
    if (valid) {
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

TJvID3Frame *ID3CreateFrame(TJvID3Controller *AOwner, TJvID3FrameID AFrameID, bool ARaw)
{
    if (ARaw)
        return new TJvID3SkipFrame(AOwner, AFrameID, true);
    switch (ID3RegisteredClass(AFrameID)) {
    case C::Skip:
        return new TJvID3SkipFrame(AOwner, AFrameID);
    case C::Binary:
        return new TJvID3BinaryFrame(AOwner, AFrameID);
    case C::AudioEncryption:
        return new TJvID3AudioEncryptionFrame(AOwner, AFrameID);
    case C::GeneralObj:
        return new TJvID3GeneralObjFrame(AOwner, AFrameID);
    case C::Picture:
        return new TJvID3PictureFrame(AOwner, AFrameID);
    case C::DoubleList:
        return new TJvID3DoubleListFrame(AOwner, AFrameID);
    case C::Content:
        return new TJvID3ContentFrame(AOwner, AFrameID);
    case C::Popularimeter:
        return new TJvID3PopularimeterFrame(AOwner, AFrameID);
    case C::PlayCounter:
        return new TJvID3PlayCounterFrame(AOwner, AFrameID);
    case C::TermsOfUse:
        return new TJvID3TermsOfUseFrame(AOwner, AFrameID);
    case C::Ownership:
        return new TJvID3OwnershipFrame(AOwner, AFrameID);
    case C::Text:
        return new TJvID3TextFrame(AOwner, AFrameID);
    case C::SimpleList:
        return new TJvID3SimpleListFrame(AOwner, AFrameID);
    case C::Number:
        return new TJvID3NumberFrame(AOwner, AFrameID);
    case C::Timestamp:
        return new TJvID3TimestampFrame(AOwner, AFrameID);
    case C::URL:
        return new TJvID3URLFrame(AOwner, AFrameID);
    case C::User:
        return new TJvID3UserFrame(AOwner, AFrameID);
    case C::URLUser:
        return new TJvID3URLUserFrame(AOwner, AFrameID);
    }
    return new TJvID3SkipFrame(AOwner, AFrameID);
}

bool ID3ClassCanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    switch (ID3RegisteredClass(AFrameID)) {
    case C::Binary:
        return TJvID3BinaryFrame::CanAddFrame(AController, AFrameID);
    case C::DoubleList:
        return TJvID3DoubleListFrame::CanAddFrame(AController, AFrameID);
    case C::PlayCounter:
        return TJvID3PlayCounterFrame::CanAddFrame(AController, AFrameID);
    case C::TermsOfUse:
        return TJvID3TermsOfUseFrame::CanAddFrame(AController, AFrameID);
    case C::Ownership:
        return TJvID3OwnershipFrame::CanAddFrame(AController, AFrameID);
    case C::Text:
    case C::SimpleList:
    case C::Number:
    case C::Timestamp:
        return TJvID3CustomTextFrame::CanAddFrame(AController, AFrameID);
    case C::URL:
        return TJvID3URLFrame::CanAddFrame(AController, AFrameID);
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------------------------
// Binary and skip frames

bool TJvID3BinaryFrame::CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return AFrameID != fiCDID || !AController || countFrames(AController, AFrameID) == 0;
}

TJvID3BinaryFrame *TJvID3BinaryFrame::Find(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return findFirst<TJvID3BinaryFrame>(AController, C::Binary, [&](auto *f) { return f->FrameID() == AFrameID; });
}

TJvID3BinaryFrame *TJvID3BinaryFrame::FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<TJvID3BinaryFrame>(AController, AFrameID, {C::Binary}, "TJvID3BinaryFrame");
}

bool TJvID3BinaryFrame::SameUniqueIDAs(const TJvID3Frame &Frame) const
{
    return FrameID() == fiCDID && Frame.FrameID() == fiCDID;
}

void TJvID3BinaryFrame::ReadData(qint64 Size)
{
    FData = Stream().ReadBytes(Size);
}

void TJvID3BinaryFrame::WriteData()
{
    Stream().Write(FData);
}

void TJvID3BinaryFrame::ReadFrame()
{
    ReadData(Stream().BytesTillEndOfFrame());
}

void TJvID3BinaryFrame::WriteFrame()
{
    WriteData();
}

void TJvID3BinaryFrame::Clear()
{
    FData.clear();
    TJvID3Frame::Clear();
}

void TJvID3BinaryFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3BinaryFrame *>(Source))
        FData = s->FData;
    TJvID3Frame::Assign(Source);
}

void TJvID3BinaryFrame::SetData(const QByteArray &AData)
{
    if (FData != AData) {
        FData = AData;
        UpdateFrameSize();
    }
}

bool TJvID3BinaryFrame::SetData(const char *Buffer, qint64 Size)
{
    if (!Buffer && Size > 0)
        return false;
    SetData(QByteArray(Buffer, Buffer ? Size : 0));
    return true;
}

bool TJvID3BinaryFrame::LoadFromFile(const QString &AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return LoadFromStream(f);
}

bool TJvID3BinaryFrame::SaveToFile(const QString &AFileName) const
{
    return bool(fileops::saveWholeFile(AFileName, FData));
}

bool TJvID3BinaryFrame::LoadFromStream(QIODevice &AStream)
{
    QByteArray data = AStream.readAll();
    SetData(data);
    return true;
}

bool TJvID3BinaryFrame::SaveToStream(QIODevice &AStream) const
{
    return AStream.write(FData) == FData.size();
}

void TJvID3SkipFrame::ChangeToVersion(TJvID3Version ANewVersion)
{
    // Only a frame of unknown identity carries its own text; known identities take the table's.
    const QByteArray text = FrameIDText();
    const int target = ANewVersion == ive2_2 ? 3 : 4;
    if (text.isEmpty() || text.size() == target || FRaw)
        return;
    const TJvID3FrameID id = StringToFrameID(text);
    SetFrameIDText(id != fiErrorFrame && id != fiPaddingFrame ? FrameIDToString(id, target) : QByteArray());
    MarkChanged();
}

bool TJvID3SkipFrame::SupportsVersion(TJvID3Version AVersion) const
{
    if (FRaw)
        return KeptRawAvailable(AVersion);
    return TJvID3Frame::SupportsVersion(AVersion);
}

// ---------------------------------------------------------------------------------------------
// Audio encryption

TJvID3AudioEncryptionFrame *TJvID3AudioEncryptionFrame::Find(TJvID3Controller *AController, const QByteArray &AOwnerID)
{
    return findFirst<TJvID3AudioEncryptionFrame>(AController, C::AudioEncryption,
                                                 [&](auto *f) { return f->FOwnerID == AOwnerID; });
}

TJvID3AudioEncryptionFrame *TJvID3AudioEncryptionFrame::FindOrCreate(TJvID3Controller *AController,
                                                                     const QByteArray &AOwnerID)
{
    requireController(AController);
    if (auto *f = Find(AController, AOwnerID))
        return f;
    auto *f = static_cast<TJvID3AudioEncryptionFrame *>(AController->AddFrame(fiAudioCrypto));
    f->SetOwnerID(AOwnerID);
    return f;
}

void TJvID3AudioEncryptionFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    s.ReadAnsiString(FOwnerID);
    s.ReadFixedNumber2(FPreviewStart);
    s.ReadFixedNumber2(FPreviewLength);
    ReadData(s.BytesTillEndOfFrame());
}

void TJvID3AudioEncryptionFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteAnsiString(FOwnerID);
    s.WriteZero();
    s.WriteFixedNumber2(FPreviewStart);
    s.WriteFixedNumber2(FPreviewLength);
    WriteData();
}

bool TJvID3AudioEncryptionFrame::GetIsEmpty() const
{
    return FData.isEmpty() && FOwnerID.isEmpty() && FPreviewStart == 0 && FPreviewLength == 0;
}

bool TJvID3AudioEncryptionFrame::SameUniqueIDAs(const TJvID3Frame &Frame) const
{
    auto *o = dynamic_cast<const TJvID3AudioEncryptionFrame *>(&Frame);
    return o && o->FOwnerID == FOwnerID;
}

quint32 TJvID3AudioEncryptionFrame::GetFrameSize(TJvID3Encoding) const
{
    return quint32(FOwnerID.size() + 5 + FData.size());
}

void TJvID3AudioEncryptionFrame::Clear()
{
    FOwnerID.clear();
    FPreviewStart = FPreviewLength = 0;
    TJvID3BinaryFrame::Clear();
}

void TJvID3AudioEncryptionFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3AudioEncryptionFrame *>(Source)) {
        FOwnerID = s->FOwnerID;
        FPreviewStart = s->FPreviewStart;
        FPreviewLength = s->FPreviewLength;
    }
    TJvID3BinaryFrame::Assign(Source);
}

void TJvID3AudioEncryptionFrame::SetOwnerID(const QByteArray &V)
{
    if (FOwnerID != V) {
        FOwnerID = V;
        UpdateFrameSize();
    }
}

void TJvID3AudioEncryptionFrame::SetPreviewStart(quint16 V)
{
    if (FPreviewStart != V) {
        FPreviewStart = V;
        UpdateFrameSize();
    }
}

void TJvID3AudioEncryptionFrame::SetPreviewLength(quint16 V)
{
    if (FPreviewLength != V) {
        FPreviewLength = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// General object

TJvID3GeneralObjFrame *TJvID3GeneralObjFrame::Find(TJvID3Controller *AController, const QString &AContentDescription)
{
    return findFirst<TJvID3GeneralObjFrame>(AController, C::GeneralObj, [&](auto *f) {
        return AContentDescription.isEmpty() || f->FContentDescription == AContentDescription;
    });
}

TJvID3GeneralObjFrame *TJvID3GeneralObjFrame::FindOrCreate(TJvID3Controller *AController,
                                                           const QString &AContentDescription)
{
    requireController(AController);
    if (auto *f = Find(AController, AContentDescription))
        return f;
    auto *f = static_cast<TJvID3GeneralObjFrame *>(AController->AddFrame(fiGeneralObject));
    f->SetContentDescription(AContentDescription);
    return f;
}

void TJvID3GeneralObjFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadAnsiString(FMIMEType);
    s.ReadUserString(FFileName, FContentDescription);
    ReadData(s.BytesTillEndOfFrame());
}

void TJvID3GeneralObjFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    s.WriteAnsiString(FMIMEType);
    s.WriteZero();
    s.WriteStringEnc(FFileName);
    s.WriteTerminatorEnc();
    s.WriteStringEnc(FContentDescription);
    s.WriteTerminatorEnc();
    WriteData();
}

bool TJvID3GeneralObjFrame::GetIsEmpty() const
{
    return FData.isEmpty() && FMIMEType.isEmpty() && FFileName.isEmpty() && FContentDescription.isEmpty();
}

bool TJvID3GeneralObjFrame::SameUniqueIDAs(const TJvID3Frame &Frame) const
{
    auto *o = dynamic_cast<const TJvID3GeneralObjFrame *>(&Frame);
    return o && o->FContentDescription == FContentDescription;
}

bool TJvID3GeneralObjFrame::NeedsUnicode() const
{
    return hasNonAscii8(FFileName) || hasNonAscii8(FContentDescription);
}

quint32 TJvID3GeneralObjFrame::GetFrameSize(TJvID3Encoding e) const
{
    return quint32(1 + FMIMEType.size() + 1 + TJvID3Stream::StringSize(FFileName, e) + TJvID3Stream::TerminatorSize(e)
                   + TJvID3Stream::StringSize(FContentDescription, e) + TJvID3Stream::TerminatorSize(e) + FData.size());
}

void TJvID3GeneralObjFrame::Clear()
{
    FContentDescription.clear();
    FMIMEType.clear();
    FFileName.clear();
    TJvID3BinaryFrame::Clear();
}

void TJvID3GeneralObjFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3GeneralObjFrame *>(Source)) {
        FContentDescription = s->FContentDescription;
        FMIMEType = s->FMIMEType;
        FFileName = s->FFileName;
    }
    TJvID3BinaryFrame::Assign(Source);
}

void TJvID3GeneralObjFrame::SetContentDescription(const QString &V)
{
    if (FContentDescription != V) {
        FContentDescription = V;
        UpdateFrameSize();
    }
}

void TJvID3GeneralObjFrame::SetMIMEType(const QByteArray &V)
{
    if (FMIMEType != V) {
        FMIMEType = V;
        UpdateFrameSize();
    }
}

void TJvID3GeneralObjFrame::SetFileName(const QString &V)
{
    if (FFileName != V) {
        FFileName = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// Picture

QByteArray TJvID3PictureFrame::ImageFormatToMIME(const QByteArray &AFormat)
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

QByteArray TJvID3PictureFrame::MIMEToImageFormat(const QByteArray &AMIME)
{
    if (AMIME == "-->")
        return AMIME;
    QByteArray sub = AMIME.toLower();
    const int slash = sub.indexOf('/');
    if (slash >= 0)
        sub = sub.mid(slash + 1);
    if (sub == "jpeg" || sub == "jpg" || sub == "pjpeg")
        return "JPG";
    if (sub == "x-png")
        return "PNG";
    QByteArray f = sub.toUpper().left(3);
    while (f.size() < 3)
        f.append(' ');
    return f;
}

TJvID3PictureFrame *TJvID3PictureFrame::Find(TJvID3Controller *AController, TJvID3PictureType AType)
{
    return findFirst<TJvID3PictureFrame>(AController, C::Picture, [&](auto *f) { return f->FPictureType == AType; });
}

TJvID3PictureFrame *TJvID3PictureFrame::FindOrCreate(TJvID3Controller *AController, TJvID3PictureType AType)
{
    requireController(AController);
    if (auto *f = Find(AController, AType))
        return f;
    auto *f = static_cast<TJvID3PictureFrame *>(AController->AddFrame(fiPicture));
    f->SetPictureType(AType);
    return f;
}

void TJvID3PictureFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    const bool v22 = Controller() && Controller()->ReadVersion() == ive2_2;
    if (v22)
        FMIMEType = ImageFormatToMIME(s.ReadBytes(3));
    else
        s.ReadAnsiString(FMIMEType);
    quint8 type = 0;
    s.ReadByte(type);
    FPictureType = type >= 21 ? ptOther : TJvID3PictureType(type);
    s.ReadStringEnc(FDescription);
    if (FMIMEType == "-->") {
        s.ReadAnsiString(FURL);
        FData.clear();
    } else {
        ReadData(s.BytesTillEndOfFrame());
    }
}

void TJvID3PictureFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    const QByteArray mime = IsLink() ? QByteArray("-->") : FMIMEType;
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

bool TJvID3PictureFrame::GetIsEmpty() const
{
    return FData.isEmpty() && FURL.isEmpty() && FDescription.isEmpty();
}

bool TJvID3PictureFrame::SameUniqueIDAs(const TJvID3Frame &Frame) const
{
    auto *o = dynamic_cast<const TJvID3PictureFrame *>(&Frame);
    if (!o || o->FPictureType != FPictureType)
        return false;
    if (FPictureType == ptFileIcon || FPictureType == ptOtherFileIcon)
        return true;
    return o->FDescription == FDescription;
}

bool TJvID3PictureFrame::NeedsUnicode() const
{
    return hasNonAscii8(FDescription);
}

quint32 TJvID3PictureFrame::GetFrameSize(TJvID3Encoding e) const
{
    const QByteArray mime = IsLink() ? QByteArray("-->") : FMIMEType;
    const qint64 mimeSize = WriteVersionOrDefault() == ive2_2 ? 3 : mime.size() + 1;
    return quint32(1 + mimeSize + 1 + TJvID3Stream::StringSize(FDescription, e) + TJvID3Stream::TerminatorSize(e)
                   + (IsLink() ? FURL.size() : FData.size()));
}

bool TJvID3PictureFrame::CheckFrame(TJvID3HandleError HandleError)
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

void TJvID3PictureFrame::Clear()
{
    FMIMEType.clear();
    FPictureType = ptOther;
    FDescription.clear();
    FURL.clear();
    TJvID3BinaryFrame::Clear();
}

void TJvID3PictureFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3PictureFrame *>(Source)) {
        FMIMEType = s->FMIMEType;
        FPictureType = s->FPictureType;
        FDescription = s->FDescription;
        FURL = s->FURL;
    }
    TJvID3BinaryFrame::Assign(Source);
}

void TJvID3PictureFrame::SetMIMEType(const QByteArray &V)
{
    if (FMIMEType != V) {
        FMIMEType = V;
        UpdateFrameSize();
    }
}

void TJvID3PictureFrame::SetPictureType(TJvID3PictureType V)
{
    if (FPictureType != V) {
        FPictureType = V;
        UpdateFrameSize();
    }
}

void TJvID3PictureFrame::SetDescription(const QString &V)
{
    if (FDescription != V) {
        FDescription = V;
        UpdateFrameSize();
    }
}

void TJvID3PictureFrame::SetURL(const QByteArray &V)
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
bool moreItems(TJvID3Stream &s)
{
    const qint64 unit = (s.SourceEncoding() == ienUTF_16 || s.SourceEncoding() == ienUTF_16BE) ? 2 : 1;
    return s.BytesTillEndOfFrame() >= unit && s.BytesTillEndOfTag() >= unit;
}
} // namespace

bool TJvID3DoubleListFrame::CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

TJvID3DoubleListFrame *TJvID3DoubleListFrame::Find(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return findFirst<TJvID3DoubleListFrame>(AController, C::DoubleList,
                                            [&](auto *f) { return f->FrameID() == AFrameID; });
}

TJvID3DoubleListFrame *TJvID3DoubleListFrame::FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<TJvID3DoubleListFrame>(AController, AFrameID, {C::DoubleList}, "TJvID3DoubleListFrame");
}

void TJvID3DoubleListFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    FList.clear();
    while (moreItems(s)) {
        QString name, value;
        s.ReadStringEnc(name);
        if (moreItems(s))
            s.ReadStringEnc(value);
        FList << name + QLatin1Char('=') + value;
    }
}

void TJvID3DoubleListFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    for (int i = 0; i < FList.size(); ++i) {
        s.WriteStringEnc(Names(i));
        s.WriteTerminatorEnc();
        s.WriteStringEnc(Values(i));
        s.WriteTerminatorEnc();
    }
}

void TJvID3DoubleListFrame::ChangeToVersion(TJvID3Version ANewVersion)
{
    TJvID3Controller *c = Controller();
    if (!c || GetIsEmpty())
        return;
    if (ANewVersion == ive2_4 && FrameID() == fiInvolvedPeople) {
        auto *f = TJvID3DoubleListFrame::Find(c, fiInvolvedPeople2);
        if (!f)
            f = static_cast<TJvID3DoubleListFrame *>(c->AddFrame(fiInvolvedPeople2));
        f->SetList(FList);
    } else if ((ANewVersion == ive2_2 || ANewVersion == ive2_3)
               && (FrameID() == fiInvolvedPeople2 || FrameID() == fiMusicianCreditList)) {
        auto *f = TJvID3DoubleListFrame::Find(c, fiInvolvedPeople);
        if (!f)
            f = static_cast<TJvID3DoubleListFrame *>(c->AddFrame(fiInvolvedPeople));
        f->SetList(FList);
    }
}

bool TJvID3DoubleListFrame::SupportsVersion(TJvID3Version AVersion) const
{
    if (FrameID() == fiInvolvedPeople)
        return AVersion == ive2_2 || AVersion == ive2_3;
    return AVersion == ive2_4;
}

bool TJvID3DoubleListFrame::GetIsEmpty() const
{
    return FList.isEmpty() || (FList.size() == 1 && (FList[0].isEmpty() || FList[0] == QLatin1String("=")));
}

bool TJvID3DoubleListFrame::SameUniqueIDAs(const TJvID3Frame &Frame) const
{
    return Frame.FrameID() == FrameID();
}

bool TJvID3DoubleListFrame::NeedsUnicode() const
{
    for (const QString &s : FList)
        if (hasNonAscii8(s))
            return true;
    return false;
}

quint32 TJvID3DoubleListFrame::GetFrameSize(TJvID3Encoding e) const
{
    qint64 size = 1;
    for (int i = 0; i < FList.size(); ++i)
        size += TJvID3Stream::StringSize(Names(i), e) + TJvID3Stream::StringSize(Values(i), e)
                + 2 * TJvID3Stream::TerminatorSize(e);
    return quint32(size);
}

void TJvID3DoubleListFrame::Clear()
{
    FList.clear();
    TJvID3Frame::Clear();
}

void TJvID3DoubleListFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3DoubleListFrame *>(Source))
        FList = s->FList;
    TJvID3Frame::Assign(Source);
}

void TJvID3DoubleListFrame::SetList(const QStringList &AList)
{
    if (FList != AList) {
        FList = AList;
        UpdateFrameSize();
    }
}

QString TJvID3DoubleListFrame::Names(int i) const
{
    const QString &item = FList.at(i);
    const int eq = int(item.indexOf(QLatin1Char('=')));
    return eq < 0 ? item : item.left(eq);
}

QString TJvID3DoubleListFrame::Values(int i) const
{
    const QString &item = FList.at(i);
    const int eq = int(item.indexOf(QLatin1Char('=')));
    return eq < 0 ? QString() : item.mid(eq + 1);
}

// ---------------------------------------------------------------------------------------------
// Content (COMM, USLT)

TJvID3ContentFrame *TJvID3ContentFrame::Find(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return findFirst<TJvID3ContentFrame>(AController, C::Content, [&](auto *f) { return f->FrameID() == AFrameID; });
}

TJvID3ContentFrame *TJvID3ContentFrame::FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<TJvID3ContentFrame>(AController, AFrameID, {C::Content}, "TJvID3ContentFrame");
}

void TJvID3ContentFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadLanguage(FLanguage);
    s.ReadStringEnc(FDescription);
    s.ReadStringEnc(FText);
}

void TJvID3ContentFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    s.WriteLanguage(FLanguage.size() == 3 ? FLanguage : QByteArray("XXX"));
    s.WriteStringEnc(FDescription);
    s.WriteTerminatorEnc();
    s.WriteStringEnc(FText);
}

bool TJvID3ContentFrame::GetIsEmpty() const
{
    return (FLanguage.isEmpty() || FLanguage.toUpper() == "XXX") && FDescription.isEmpty() && FText.isEmpty();
}

bool TJvID3ContentFrame::SameUniqueIDAs(const TJvID3Frame &Frame) const
{
    auto *o = dynamic_cast<const TJvID3ContentFrame *>(&Frame);
    return o && o->FrameID() == FrameID() && o->FLanguage == FLanguage && o->FDescription == FDescription;
}

bool TJvID3ContentFrame::NeedsUnicode() const
{
    return hasNonAscii8(FDescription) || hasNonAscii8(FText);
}

quint32 TJvID3ContentFrame::GetFrameSize(TJvID3Encoding e) const
{
    return quint32(4 + TJvID3Stream::StringSize(FDescription, e) + TJvID3Stream::TerminatorSize(e)
                   + TJvID3Stream::StringSize(FText, e));
}

bool TJvID3ContentFrame::CheckFrame(TJvID3HandleError HandleError)
{
    QByteArray language = FLanguage;
    bool changed = false;
    const bool ok = checkLanguage(this, language, HandleError, changed);
    if (changed)
        SetLanguage(language);
    return ok;
}

void TJvID3ContentFrame::Clear()
{
    FLanguage.clear();
    FText.clear();
    FDescription.clear();
    TJvID3Frame::Clear();
}

void TJvID3ContentFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3ContentFrame *>(Source)) {
        FLanguage = s->FLanguage;
        FText = s->FText;
        FDescription = s->FDescription;
    }
    TJvID3Frame::Assign(Source);
}

void TJvID3ContentFrame::SetLanguage(const QByteArray &V)
{
    if (FLanguage != V) {
        FLanguage = V;
        UpdateFrameSize();
    }
}

void TJvID3ContentFrame::SetDescription(const QString &V)
{
    if (FDescription != V) {
        FDescription = V;
        UpdateFrameSize();
    }
}

void TJvID3ContentFrame::SetText(const QString &V)
{
    if (FText != V) {
        FText = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// Popularimeter and play counter

TJvID3PopularimeterFrame *TJvID3PopularimeterFrame::Find(TJvID3Controller *AController, const QByteArray &AEMailAddress)
{
    return findFirst<TJvID3PopularimeterFrame>(AController, C::Popularimeter, [&](auto *f) {
        return AEMailAddress.isEmpty() || f->FEMailAddress == AEMailAddress;
    });
}

TJvID3PopularimeterFrame *TJvID3PopularimeterFrame::FindOrCreate(TJvID3Controller *AController,
                                                                 const QByteArray &AEMailAddress)
{
    requireController(AController);
    if (auto *f = Find(AController, AEMailAddress))
        return f;
    auto *f = static_cast<TJvID3PopularimeterFrame *>(AController->AddFrame(fiPopularimeter));
    f->SetEMailAddress(AEMailAddress);
    return f;
}

void TJvID3PopularimeterFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    s.ReadAnsiString(FEMailAddress);
    s.ReadByte(FRating);
    s.ReadNumber(FCounter);
}

void TJvID3PopularimeterFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteAnsiString(FEMailAddress);
    s.WriteZero();
    s.WriteByte(FRating);
    s.WriteNumber(FCounter);
}

bool TJvID3PopularimeterFrame::GetIsEmpty() const
{
    return FRating == 0 && FCounter == 0 && FEMailAddress.isEmpty();
}

bool TJvID3PopularimeterFrame::SameUniqueIDAs(const TJvID3Frame &Frame) const
{
    auto *o = dynamic_cast<const TJvID3PopularimeterFrame *>(&Frame);
    return o && o->FEMailAddress == FEMailAddress;
}

void TJvID3PopularimeterFrame::Clear()
{
    FRating = 0;
    FCounter = 0;
    FEMailAddress.clear();
    TJvID3Frame::Clear();
}

void TJvID3PopularimeterFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3PopularimeterFrame *>(Source)) {
        FRating = s->FRating;
        FCounter = s->FCounter;
        FEMailAddress = s->FEMailAddress;
    }
    TJvID3Frame::Assign(Source);
}

void TJvID3PopularimeterFrame::SetEMailAddress(const QByteArray &V)
{
    if (FEMailAddress != V) {
        FEMailAddress = V;
        UpdateFrameSize();
    }
}

void TJvID3PopularimeterFrame::SetRating(quint8 V)
{
    if (FRating != V) {
        FRating = V;
        UpdateFrameSize();
    }
}

void TJvID3PopularimeterFrame::SetCounter(quint32 V)
{
    if (FCounter != V) {
        FCounter = V;
        UpdateFrameSize();
    }
}

bool TJvID3PlayCounterFrame::CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

TJvID3PlayCounterFrame *TJvID3PlayCounterFrame::Find(TJvID3Controller *AController)
{
    return findFirst<TJvID3PlayCounterFrame>(AController, C::PlayCounter, [](auto *) { return true; });
}

TJvID3PlayCounterFrame *TJvID3PlayCounterFrame::FindOrCreate(TJvID3Controller *AController)
{
    requireController(AController);
    if (auto *f = Find(AController))
        return f;
    return static_cast<TJvID3PlayCounterFrame *>(AController->AddFrame(fiPlayCounter));
}

void TJvID3PlayCounterFrame::ReadFrame()
{
    Stream().ReadNumber(FCounter);
}

void TJvID3PlayCounterFrame::WriteFrame()
{
    Stream().WriteNumber(FCounter);
}

void TJvID3PlayCounterFrame::Clear()
{
    FCounter = 0;
    TJvID3Frame::Clear();
}

void TJvID3PlayCounterFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3PlayCounterFrame *>(Source))
        FCounter = s->FCounter;
    TJvID3Frame::Assign(Source);
}

void TJvID3PlayCounterFrame::SetCounter(quint32 V)
{
    if (FCounter != V) {
        FCounter = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// Terms of use and ownership

bool TJvID3TermsOfUseFrame::CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

TJvID3TermsOfUseFrame *TJvID3TermsOfUseFrame::Find(TJvID3Controller *AController)
{
    return findFirst<TJvID3TermsOfUseFrame>(AController, C::TermsOfUse, [](auto *) { return true; });
}

TJvID3TermsOfUseFrame *TJvID3TermsOfUseFrame::FindOrCreate(TJvID3Controller *AController)
{
    requireController(AController);
    if (auto *f = Find(AController))
        return f;
    return static_cast<TJvID3TermsOfUseFrame *>(AController->AddFrame(fiTermsOfUse));
}

void TJvID3TermsOfUseFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadLanguage(FLanguage);
    s.ReadStringEnc(FText);
}

void TJvID3TermsOfUseFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    s.WriteLanguage(FLanguage.size() == 3 ? FLanguage : QByteArray("XXX"));
    s.WriteStringEnc(FText);
}

bool TJvID3TermsOfUseFrame::NeedsUnicode() const
{
    return hasNonAscii8(FText);
}

quint32 TJvID3TermsOfUseFrame::GetFrameSize(TJvID3Encoding e) const
{
    return quint32(4 + TJvID3Stream::StringSize(FText, e));
}

bool TJvID3TermsOfUseFrame::CheckFrame(TJvID3HandleError HandleError)
{
    QByteArray language = FLanguage;
    bool changed = false;
    const bool ok = checkLanguage(this, language, HandleError, changed);
    if (changed)
        SetLanguage(language);
    return ok;
}

void TJvID3TermsOfUseFrame::Clear()
{
    FText.clear();
    FLanguage.clear();
    TJvID3Frame::Clear();
}

void TJvID3TermsOfUseFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3TermsOfUseFrame *>(Source)) {
        FText = s->FText;
        FLanguage = s->FLanguage;
    }
    TJvID3Frame::Assign(Source);
}

void TJvID3TermsOfUseFrame::SetLanguage(const QByteArray &V)
{
    if (FLanguage != V) {
        FLanguage = V;
        UpdateFrameSize();
    }
}

void TJvID3TermsOfUseFrame::SetText(const QString &V)
{
    if (FText != V) {
        FText = V;
        UpdateFrameSize();
    }
}

bool TJvID3OwnershipFrame::CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

TJvID3OwnershipFrame *TJvID3OwnershipFrame::Find(TJvID3Controller *AController)
{
    return findFirst<TJvID3OwnershipFrame>(AController, C::Ownership, [](auto *) { return true; });
}

TJvID3OwnershipFrame *TJvID3OwnershipFrame::FindOrCreate(TJvID3Controller *AController)
{
    requireController(AController);
    if (auto *f = Find(AController))
        return f;
    return static_cast<TJvID3OwnershipFrame *>(AController->AddFrame(fiOwnership));
}

void TJvID3OwnershipFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadAnsiString(FPricePayed);
    s.ReadDate(FDateOfPurch);
    s.ReadStringEnc(FSeller);
}

void TJvID3OwnershipFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    s.WriteAnsiString(FPricePayed);
    s.WriteZero();
    s.WriteDate(FDateOfPurch);
    s.WriteStringEnc(FSeller);
}

bool TJvID3OwnershipFrame::NeedsUnicode() const
{
    return hasNonAscii8(FSeller);
}

quint32 TJvID3OwnershipFrame::GetFrameSize(TJvID3Encoding e) const
{
    return quint32(FPricePayed.size() + 10 + TJvID3Stream::StringSize(FSeller, e));
}

void TJvID3OwnershipFrame::Clear()
{
    FPricePayed.clear();
    FSeller.clear();
    FDateOfPurch = QDate();
    TJvID3Frame::Clear();
}

void TJvID3OwnershipFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3OwnershipFrame *>(Source)) {
        FPricePayed = s->FPricePayed;
        FSeller = s->FSeller;
        FDateOfPurch = s->FDateOfPurch;
    }
    TJvID3Frame::Assign(Source);
}

void TJvID3OwnershipFrame::SetPricePayed(const QByteArray &V)
{
    if (FPricePayed != V) {
        FPricePayed = V;
        UpdateFrameSize();
    }
}

void TJvID3OwnershipFrame::SetDateOfPurch(const QDate &V)
{
    if (FDateOfPurch != V) {
        FDateOfPurch = V;
        UpdateFrameSize();
    }
}

void TJvID3OwnershipFrame::SetSeller(const QString &V)
{
    if (FSeller != V) {
        FSeller = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// Text frames

bool TJvID3CustomTextFrame::CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return !AController || countFrames(AController, AFrameID) == 0;
}

TJvID3CustomTextFrame *TJvID3CustomTextFrame::Find(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    if (!AController || !AController->Active())
        return nullptr;
    for (int i = 0; i < AController->Frames().Count(); ++i) {
        TJvID3Frame *f = AController->Frames()[i];
        if (isCustomText(f->FrameClass()) && f->FrameID() == AFrameID)
            return static_cast<TJvID3CustomTextFrame *>(f);
    }
    return nullptr;
}

TJvID3CustomTextFrame *TJvID3CustomTextFrame::FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<TJvID3CustomTextFrame>(AController, AFrameID, {C::Text, C::SimpleList, C::Number, C::Timestamp},
                                             "TJvID3CustomTextFrame");
}

void TJvID3CustomTextFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    QString text;
    s.ReadStringEnc(text);
    SetTextValue(text);
}

void TJvID3CustomTextFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    s.WriteStringEnc(GetText());
}

bool TJvID3CustomTextFrame::NeedsUnicode() const
{
    return hasNonAscii8(GetText());
}

quint32 TJvID3CustomTextFrame::GetFrameSize(TJvID3Encoding e) const
{
    return quint32(1 + TJvID3Stream::StringSize(GetText(), e));
}

bool TJvID3CustomTextFrame::SupportsVersion(TJvID3Version AVersion) const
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

void TJvID3CustomTextFrame::ChangeToVersion(TJvID3Version ANewVersion)
{
    TJvID3Controller *c = Controller();
    if (!c)
        return;
    auto textOf = [c](TJvID3FrameID id) {
        auto *f = TJvID3CustomTextFrame::Find(c, id);
        return f ? f->GetText() : QString();
    };
    const TJvID3FrameID id = FrameID();
    if (ANewVersion == ive2_4) {
        if ((id == fiYear || id == fiDate || id == fiTime) && !c->HasFrame(fiRecordingTime)) {
            int year = QDate::currentDate().year();
            if (auto *y = TJvID3NumberFrame::Find(c, fiYear))
                year = int(y->Value());
            const QString dat = textOf(fiDate);
            int day = 1, month = 1;
            if (dat.size() == 4) {
                day = dat.left(2).toInt();
                month = dat.mid(2, 2).toInt();
            }
            QDateTime value(QDate(year, month, day), QTime(0, 0));
            const QString tim = textOf(fiTime);
            if (c->HasFrame(fiTime) && tim.size() == 4)
                value.setTime(QTime(tim.left(2).toInt(), tim.mid(2, 2).toInt()));
            auto *f = static_cast<TJvID3TimestampFrame *>(c->AddFrame(fiRecordingTime));
            f->SetValue(value);
        }
        if (id == fiOrigYear && !c->HasFrame(fiOrigReleaseTime)) {
            auto *y = static_cast<TJvID3NumberFrame *>(this);
            auto *f = static_cast<TJvID3TimestampFrame *>(c->AddFrame(fiOrigReleaseTime));
            f->SetValue(QDateTime(QDate(int(y->Value()), 1, 1), QTime(0, 0)));
        }
    } else if (ANewVersion == ive2_2 || ANewVersion == ive2_3) {
        if (id == fiRecordingTime && !GetIsEmpty() && !c->HasFrame(fiYear) && !c->HasFrame(fiDate)
            && !c->HasFrame(fiTime)) {
            const QDateTime v = static_cast<TJvID3TimestampFrame *>(this)->Value();
            static_cast<TJvID3NumberFrame *>(c->AddFrame(fiYear))->SetValue(quint32(v.date().year()));
            static_cast<TJvID3TextFrame *>(c->AddFrame(fiDate))
                ->SetText(QString::asprintf("%.2d%.2d", v.date().day(), v.date().month()));
            static_cast<TJvID3TextFrame *>(c->AddFrame(fiTime))
                ->SetText(QString::asprintf("%.2d%.2d", v.time().hour(), v.time().minute()));
        }
        if (id == fiOrigReleaseTime && !GetIsEmpty() && !c->HasFrame(fiOrigYear)) {
            const QDateTime v = static_cast<TJvID3TimestampFrame *>(this)->Value();
            static_cast<TJvID3NumberFrame *>(c->AddFrame(fiOrigYear))->SetValue(quint32(v.date().year()));
        }
    }
}

TJvID3TextFrame *TJvID3TextFrame::Find(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return findFirst<TJvID3TextFrame>(AController, C::Text, [&](auto *f) { return f->FrameID() == AFrameID; });
}

TJvID3TextFrame *TJvID3TextFrame::FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<TJvID3TextFrame>(AController, AFrameID, {C::Text}, "TJvID3TextFrame");
}

namespace {
bool allDigits(const QString &s)
{
    return !s.isEmpty()
           && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool validPartInSet(const QString &s)
{
    if (s.isEmpty() || allDigits(s))
        return true;
    const int slash = int(s.indexOf(QLatin1Char('/')));
    return slash > 0 && allDigits(s.left(slash)) && allDigits(s.mid(slash + 1));
}
} // namespace

bool TJvID3TextFrame::CheckFrame(TJvID3HandleError HandleError)
{
    QString replacement, message;
    bool valid = true;
    switch (FrameID()) {
    case fiDate:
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

void TJvID3TextFrame::Clear()
{
    FText.clear();
    TJvID3Frame::Clear();
}

void TJvID3TextFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3TextFrame *>(Source))
        FText = s->FText;
    TJvID3Frame::Assign(Source);
}

void TJvID3TextFrame::SetTextValue(const QString &AText)
{
    if (FText != AText) {
        FText = AText;
        UpdateFrameSize();
    }
}

// Simple lists -------------------------------------------------------------------------------

TJvID3SimpleListFrame *TJvID3SimpleListFrame::Find(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return findFirst<TJvID3SimpleListFrame>(AController, C::SimpleList,
                                            [&](auto *f) { return f->FrameID() == AFrameID; });
}

TJvID3SimpleListFrame *TJvID3SimpleListFrame::FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<TJvID3SimpleListFrame>(AController, AFrameID, {C::SimpleList}, "TJvID3SimpleListFrame");
}

QString TJvID3SimpleListFrame::Separator() const
{
    return (FrameID() == fiContentType || FrameID() == fiLanguage) ? QString() : QStringLiteral("/");
}

QString TJvID3SimpleListFrame::GetText() const
{
    return FList.join(Separator());
}

void TJvID3SimpleListFrame::SetTextValue(const QString &AText)
{
    QStringList list;
    if (FrameID() == fiLanguage) {
        for (int i = 0; i + 3 <= AText.size(); i += 3)
            list << AText.mid(i, 3);
    } else if (Separator().isEmpty()) {
        if (!AText.isEmpty())
            list << AText;
    } else if (!AText.isEmpty()) {
        list = AText.split(Separator());
    }
    SetList(list);
}

void TJvID3SimpleListFrame::SetList(const QStringList &AList)
{
    if (FList != AList) {
        FList = AList;
        UpdateFrameSize();
    }
}

void TJvID3SimpleListFrame::ReadFrame()
{
    if (!IsNullSeparator()) {
        TJvID3CustomTextFrame::ReadFrame();
        return;
    }
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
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

void TJvID3SimpleListFrame::WriteFrame()
{
    if (!IsNullSeparator()) {
        TJvID3CustomTextFrame::WriteFrame();
        return;
    }
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    for (const QString &item : FList) {
        s.WriteStringEnc(item);
        s.WriteTerminatorEnc();
    }
}

quint32 TJvID3SimpleListFrame::GetFrameSize(TJvID3Encoding e) const
{
    if (!IsNullSeparator())
        return TJvID3CustomTextFrame::GetFrameSize(e);
    qint64 size = 1;
    for (const QString &item : FList)
        size += TJvID3Stream::StringSize(item, e) + TJvID3Stream::TerminatorSize(e);
    return quint32(size);
}

bool TJvID3SimpleListFrame::CheckFrame(TJvID3HandleError HandleError)
{
    if (Encoding() > ienUTF_8)
        ErrorFrame(QStringLiteral("Unknown encoding"));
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
    if (ok && HandleError == heAutoCorrect)
        SetList(list);
    return ok;
}

void TJvID3SimpleListFrame::Clear()
{
    FList.clear();
    TJvID3Frame::Clear();
}

void TJvID3SimpleListFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3SimpleListFrame *>(Source))
        FList = s->FList;
    TJvID3Frame::Assign(Source);
}

// Numbers ------------------------------------------------------------------------------------

TJvID3NumberFrame *TJvID3NumberFrame::Find(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return findFirst<TJvID3NumberFrame>(AController, C::Number, [&](auto *f) { return f->FrameID() == AFrameID; });
}

TJvID3NumberFrame *TJvID3NumberFrame::FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<TJvID3NumberFrame>(AController, AFrameID, {C::Number}, "TJvID3NumberFrame");
}

QString TJvID3NumberFrame::GetText() const
{
    if (FrameID() == fiOrigYear || FrameID() == fiYear)
        return QString::asprintf("%.4u", FValue);
    return QString::number(FValue);
}

void TJvID3NumberFrame::SetTextValue(const QString &AText)
{
    bool ok = false;
    const quint32 v = AText.trimmed().toUInt(&ok);
    SetValue(ok ? v : 0);
}

bool TJvID3NumberFrame::GetIsEmpty() const
{
    if (FrameID() == fiOrigYear || FrameID() == fiYear)
        return FValue == 0;
    return TJvID3CustomTextFrame::GetIsEmpty();
}

bool TJvID3NumberFrame::CheckFrame(TJvID3HandleError HandleError)
{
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

void TJvID3NumberFrame::Clear()
{
    FValue = 0;
    TJvID3Frame::Clear();
}

void TJvID3NumberFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3NumberFrame *>(Source))
        FValue = s->FValue;
    TJvID3Frame::Assign(Source);
}

void TJvID3NumberFrame::SetValue(quint32 V)
{
    if (FValue != V) {
        FValue = V;
        UpdateFrameSize();
    }
}

// Timestamps ---------------------------------------------------------------------------------

TJvID3TimestampFrame *TJvID3TimestampFrame::Find(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return findFirst<TJvID3TimestampFrame>(AController, C::Timestamp,
                                           [&](auto *f) { return f->FrameID() == AFrameID; });
}

TJvID3TimestampFrame *TJvID3TimestampFrame::FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<TJvID3TimestampFrame>(AController, AFrameID, {C::Timestamp}, "TJvID3TimestampFrame");
}

QString TJvID3TimestampFrame::GetText() const
{
    if (!FValue.isValid())
        return QString();
    const QDate d = FValue.date();
    const QTime t = FValue.time();
    const int year = qMin(d.year(), 9999);
    if (t == QTime(0, 0))
        return QString::asprintf("%.4d-%.2d-%.2d", year, d.month(), d.day());
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d", year, d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

void TJvID3TimestampFrame::SetTextValue(const QString &AText)
{
    int fields[6] = {0, 0, 0, 0, 0, 0};
    int field = 0;
    int consumed = 0;
    bool any = false;
    for (QChar ch : AText.left(19)) {
        const int position = consumed + 1;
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
    if (!any) {
        SetValue(QDateTime());
        return;
    }
    QDateTime value(QDate(fields[0], fields[1] ? fields[1] : 1, fields[2] ? fields[2] : 1), QTime(0, 0));
    if (consumed > 11)
        value.setTime(QTime(fields[3], fields[4], fields[5]));
    SetValue(value);
}

void TJvID3TimestampFrame::Clear()
{
    FValue = QDateTime();
    TJvID3Frame::Clear();
}

void TJvID3TimestampFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3TimestampFrame *>(Source))
        FValue = s->FValue;
    TJvID3Frame::Assign(Source);
}

void TJvID3TimestampFrame::SetValue(const QDateTime &V)
{
    if (FValue != V) {
        FValue = V;
        UpdateFrameSize();
    }
}

// ---------------------------------------------------------------------------------------------
// URL frames

bool TJvID3URLFrame::CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    if (AFrameID == fiWWWCommercialInfo || AFrameID == fiWWWArtist)
        return true;
    return !AController || countFrames(AController, AFrameID) == 0;
}

TJvID3URLFrame *TJvID3URLFrame::Find(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    return findFirst<TJvID3URLFrame>(AController, C::URL, [&](auto *f) { return f->FrameID() == AFrameID; });
}

TJvID3URLFrame *TJvID3URLFrame::FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID)
{
    requireController(AController);
    if (auto *f = Find(AController, AFrameID))
        return f;
    return createByID<TJvID3URLFrame>(AController, AFrameID, {C::URL}, "TJvID3URLFrame");
}

void TJvID3URLFrame::ReadFrame()
{
    Stream().ReadAnsiString(FURL);
}

void TJvID3URLFrame::WriteFrame()
{
    Stream().WriteAnsiString(FURL);
}

bool TJvID3URLFrame::SameUniqueIDAs(const TJvID3Frame &Frame) const
{
    auto *o = dynamic_cast<const TJvID3URLFrame *>(&Frame);
    if (!o || o->FrameID() != FrameID())
        return false;
    if (FrameID() == fiWWWCommercialInfo || FrameID() == fiWWWArtist)
        return o->FURL == FURL;
    return true;
}

void TJvID3URLFrame::Clear()
{
    FURL.clear();
    TJvID3Frame::Clear();
}

void TJvID3URLFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3URLFrame *>(Source))
        FURL = s->FURL;
    TJvID3Frame::Assign(Source);
}

void TJvID3URLFrame::SetURL(const QByteArray &V)
{
    if (FURL != V) {
        FURL = V;
        UpdateFrameSize();
    }
}

namespace {
template<typename T>
T *findByIndex(TJvID3Controller *c, C cls, int index)
{
    int n = 0;
    return findFirst<T>(c, cls, [&](auto *) { return n++ == index; });
}
} // namespace

TJvID3UserFrame *TJvID3UserFrame::Find(TJvID3Controller *AController, int AIndex)
{
    return findByIndex<TJvID3UserFrame>(AController, C::User, AIndex);
}

TJvID3UserFrame *TJvID3UserFrame::FindOrCreate(TJvID3Controller *AController, int AIndex)
{
    requireController(AController);
    if (auto *f = Find(AController, AIndex))
        return f;
    return static_cast<TJvID3UserFrame *>(AController->AddFrame(fiUserText));
}

void TJvID3UserFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadUserString(FDescription, FValue);
}

void TJvID3UserFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    s.WriteUserString(FDescription, FValue);
}

bool TJvID3UserFrame::NeedsUnicode() const
{
    return hasNonAscii8(FDescription) || hasNonAscii8(FValue);
}

quint32 TJvID3UserFrame::GetFrameSize(TJvID3Encoding e) const
{
    return quint32(1 + TJvID3Stream::StringSize(FDescription, e) + TJvID3Stream::TerminatorSize(e)
                   + TJvID3Stream::StringSize(FValue, e));
}

void TJvID3UserFrame::Clear()
{
    FValue.clear();
    FDescription.clear();
    TJvID3Frame::Clear();
}

void TJvID3UserFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3UserFrame *>(Source)) {
        FValue = s->FValue;
        FDescription = s->FDescription;
    }
    TJvID3Frame::Assign(Source);
}

void TJvID3UserFrame::SetDescription(const QString &V)
{
    if (FDescription != V) {
        FDescription = V;
        UpdateFrameSize();
    }
}

void TJvID3UserFrame::SetValue(const QString &V)
{
    if (FValue != V) {
        FValue = V;
        UpdateFrameSize();
    }
}

TJvID3URLUserFrame *TJvID3URLUserFrame::Find(TJvID3Controller *AController, int AIndex)
{
    return findByIndex<TJvID3URLUserFrame>(AController, C::URLUser, AIndex);
}

TJvID3URLUserFrame *TJvID3URLUserFrame::FindOrCreate(TJvID3Controller *AController, int AIndex)
{
    requireController(AController);
    if (auto *f = Find(AController, AIndex))
        return f;
    return static_cast<TJvID3URLUserFrame *>(AController->AddFrame(fiWWWUser));
}

void TJvID3URLUserFrame::ReadFrame()
{
    TJvID3Stream &s = Stream();
    TJvID3Encoding enc;
    s.ReadEnc(enc);
    SetEncoding(enc);
    s.ReadStringEnc(FDescription);
    s.ReadAnsiString(FURL);
}

void TJvID3URLUserFrame::WriteFrame()
{
    TJvID3Stream &s = Stream();
    s.WriteEnc();
    s.WriteStringEnc(FDescription);
    s.WriteTerminatorEnc();
    s.WriteAnsiString(FURL);
}

bool TJvID3URLUserFrame::NeedsUnicode() const
{
    return hasNonAscii8(FDescription);
}

quint32 TJvID3URLUserFrame::GetFrameSize(TJvID3Encoding e) const
{
    return quint32(1 + TJvID3Stream::StringSize(FDescription, e) + TJvID3Stream::TerminatorSize(e) + FURL.size());
}

void TJvID3URLUserFrame::Clear()
{
    FDescription.clear();
    FURL.clear();
    TJvID3Frame::Clear();
}

void TJvID3URLUserFrame::Assign(const TJvID3Frame *Source)
{
    if (auto *s = dynamic_cast<const TJvID3URLUserFrame *>(Source)) {
        FDescription = s->FDescription;
        FURL = s->FURL;
    }
    TJvID3Frame::Assign(Source);
}

void TJvID3URLUserFrame::SetDescription(const QString &V)
{
    if (FDescription != V) {
        FDescription = V;
        UpdateFrameSize();
    }
}

void TJvID3URLUserFrame::SetURL(const QByteArray &V)
{
    if (FURL != V) {
        FURL = V;
        UpdateFrameSize();
    }
}
