/*
 * Models the content of ID3v2 frames as objects: raw bytes, pictures, texts, lists, numbers,
 * dates, links and counters. A frame is built for a controller and an identity, filled by
 * ReadFrame or by setters, and written out by WriteFrame, with GetFrameSize giving a size for a
 * chosen encoding. Code holding an Id3v2Frame pointer works through these virtual calls and asks
 * FrameClass for the concrete class. The static Find and FindOrCreate take the key that suits the
 * class, such as an identity, owner, description, picture type or index. Classes with a blob share
 * FData of Id3v2BinaryFrame; text-like ones share GetText and SetTextValue of
 * Id3v2CustomTextFrame.
 */
#pragma once

// The frame classes: fields, byte layout, size, emptiness and duplicate rules, checks and version
// conversion of every registered frame identity.

#include "tags/id3v2_frame.h"

#include <QDateTime>
#include <QStringList>

// A forward declaration is enough because QImage appears here only by reference; code that calls
// AssignTo or AssignFrom has to include the full QImage header itself.
class QImage;

// Creates a frame of the class registered for the identity (raw: a skip frame that keeps its
// compression and encryption flags, whatever the identity).
Id3v2Frame *ID3CreateFrame(Id3v2Controller *AOwner, Id3v2FrameID AFrameID, bool ARaw = false);

// ---------------------------------------------------------------------------------------------

class Id3v2BinaryFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    // Names the exact class, not the family: the classes derived from this one override it, so a
    // picture answers Picture and a test for Binary does not match it, although the object is an
    // Id3v2BinaryFrame.
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::Binary; }
    // Static, so there is no virtual dispatch: a derived class hides this rule with its own, and
    // the class named in the call decides which one runs. The controller is const, so asking
    // cannot alter it through this pointer.
    static bool CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID);
    // Derived classes that declare their own Find hide this one and its signature. Id3v2SkipFrame
    // declares none, so Id3v2SkipFrame::Find resolves to this function and returns an
    // Id3v2BinaryFrame pointer.
    static Id3v2BinaryFrame *Find(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2BinaryFrame *FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    // Looks at the payload alone. A derived class with further fields needs its own test, or a
    // frame holding just a description or a URL would count as empty.
    bool GetIsEmpty() const override { return FData.isEmpty(); }
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override;
    // Raw bytes have the same length in any text encoding, so the parameter is ignored. The cast
    // narrows the length to 32 bits.
    quint32 GetFrameSize(Id3v2Encoding) const override { return quint32(FData.size()); }
    // Arbitrary bytes have no form to check, so the error handling mode plays no part; derived
    // classes inherit this pass unless they override it, as the picture frame does.
    bool CheckFrame(Id3v2HandleError) override { return true; }
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QByteArray Data() const { return FData; }
    void SetData(const QByteArray &AData);
    // Takes an explicit length, so zero bytes may occur inside the buffer. A bare char pointer
    // passed alone would select the QByteArray overload instead, whose conversion stops at the
    // first zero byte.
    bool SetData(const char *Buffer, qint64 Size);
    bool LoadFromFile(const QString &AFileName);
    bool SaveToFile(const QString &AFileName) const;
    bool LoadFromStream(QIODevice &AStream);
    bool SaveToStream(QIODevice &AStream) const;

protected:
    // The byte count comes from the caller, so a derived ReadFrame can consume its own leading
    // fields first and pass on just what remains for the payload.
    void ReadData(qint64 Size);
    void WriteData();
    // Protected so that derived classes can use it directly; Id3v2PictureFrame::IsLink, for one,
    // decides on whether it is empty.
    QByteArray FData;
};

class Id3v2SkipFrame : public Id3v2BinaryFrame {
public:
    // Written out instead of inherited because of the extra flag. FRaw is fixed here: it has no
    // setter, and the inherited Assign cannot reach a private member of this class, so the target
    // of an Assign keeps its own value.
    Id3v2SkipFrame(Id3v2Controller *AOwner, Id3v2FrameID AFrameID, bool ARaw = false)
        : Id3v2BinaryFrame(AOwner, AFrameID)
        , FRaw(ARaw)
    {
    }
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::Skip; }
    // Accepts any identity, since the content is carried as opaque bytes and is not interpreted.
    static bool CanAddFrame(const Id3v2Controller *, Id3v2FrameID) { return true; }
    void ChangeToVersion(Id3v2Version ANewVersion) override;
    bool SupportsVersion(Id3v2Version AVersion) const override;
    // Two skip frames never count as duplicates, even with equal identity and equal bytes, because
    // their content is not understood well enough to tell which field would make them unique.
    bool SameUniqueIDAs(const Id3v2Frame &) const override { return false; }
    // A compressed or encrypted frame kept as it was read.
    bool IsRaw() const { return FRaw; }

protected:
    // The payload of a raw frame is still in its compressed or encrypted form, so its flags must
    // stay with it; without them a reader would take the bytes for plain content. Other skip
    // frames answer false.
    bool KeepsCodecFlags() const override { return FRaw; }

private:
    bool FRaw;
};

class Id3v2AudioEncryptionFrame : public Id3v2BinaryFrame {
public:
    using Id3v2BinaryFrame::Id3v2BinaryFrame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::AudioEncryption; }
    static bool CanAddFrame(const Id3v2Controller *, Id3v2FrameID) { return true; }
    // Searches by owner instead of by frame identity, so the owner is what tells several frames of
    // this class apart for the caller.
    static Id3v2AudioEncryptionFrame *Find(Id3v2Controller *AController, const QByteArray &AOwnerID);
    static Id3v2AudioEncryptionFrame *FindOrCreate(Id3v2Controller *AController, const QByteArray &AOwnerID);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override;
    // The encoding is ignored because the added fields are a byte string and two 16-bit numbers,
    // none of which changes length with the text encoding.
    quint32 GetFrameSize(Id3v2Encoding) const override;
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QByteArray OwnerID() const { return FOwnerID; }
    void SetOwnerID(const QByteArray &V);
    quint16 PreviewStart() const { return FPreviewStart; }
    void SetPreviewStart(quint16 V);
    quint16 PreviewLength() const { return FPreviewLength; }
    void SetPreviewLength(quint16 V);

private:
    QByteArray FOwnerID;
    // Start and length are limited to 0 to 65535. A larger integer passed to the setters is
    // reduced modulo 65536 by the conversion, so 70000 would arrive as 4464.
    quint16 FPreviewStart = 0;
    quint16 FPreviewLength = 0;
};

class Id3v2GeneralObjFrame : public Id3v2BinaryFrame {
public:
    using Id3v2BinaryFrame::Id3v2BinaryFrame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::GeneralObj; }
    static bool CanAddFrame(const Id3v2Controller *, Id3v2FrameID) { return true; }
    // The lookup key is the content description; neither the file name nor the MIME type can be
    // used to pick an object here.
    static Id3v2GeneralObjFrame *Find(Id3v2Controller *AController, const QString &AContentDescription = QString());
    static Id3v2GeneralObjFrame *FindOrCreate(Id3v2Controller *AController,
                                              const QString &AContentDescription = QString());

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override;
    // Needed because the description and the file name are QStrings that may hold characters
    // outside a one-byte encoding. The MIME type is a byte string and has no such question.
    bool NeedsUnicode() const override;
    // Depends on the target encoding because of the two texts: a three-letter file name takes 3
    // bytes in a one-byte encoding and 6 in UTF-16, before any byte order mark or terminator.
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QString ContentDescription() const { return FContentDescription; }
    void SetContentDescription(const QString &V);
    QByteArray MIMEType() const { return FMIMEType; }
    void SetMIMEType(const QByteArray &V);
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &V);

private:
    QString FContentDescription;
    QByteArray FMIMEType;
    QString FFileName;
};

// The values follow from the order, starting at 0: ptCoverFront is 3 and ptPublisherLogotype is
// 20, which are the picture type numbers of the ID3v2 standard. Inserting or moving an entry would
// shift the later numbers and change what they mean in a tag.
enum Id3v2PictureType {
    ptOther,
    ptFileIcon,
    ptOtherFileIcon,
    ptCoverFront,
    ptCoverBack,
    ptLeafletPage,
    ptMedia,
    ptLeadArtist,
    ptArtist,
    ptConductor,
    ptBand,
    ptComposer,
    ptLyricist,
    ptRecordingLocation,
    ptDuringRecording,
    ptDuringPerformance,
    ptMovieVideoScreenCapture,
    ptBrightColouredFish,
    ptIllustration,
    ptBandLogotype,
    ptPublisherLogotype
};

class Id3v2PictureFrame : public Id3v2BinaryFrame {
public:
    using Id3v2BinaryFrame::Id3v2BinaryFrame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::Picture; }
    static bool CanAddFrame(const Id3v2Controller *, Id3v2FrameID) { return true; }
    // Keyed by picture type alone, so when several pictures share a type, the description cannot
    // be used here to choose between them.
    static Id3v2PictureFrame *Find(Id3v2Controller *AController, Id3v2PictureType AType);
    static Id3v2PictureFrame *FindOrCreate(Id3v2Controller *AController, Id3v2PictureType AType);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override;
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    // Replaces the unconditional pass inherited from Id3v2BinaryFrame, so a picture can fail its
    // check; the argument selects how an error is handled.
    bool CheckFrame(Id3v2HandleError HandleError) override;
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QByteArray MIMEType() const { return FMIMEType; }
    void SetMIMEType(const QByteArray &V);
    Id3v2PictureType PictureType() const { return FPictureType; }
    void SetPictureType(Id3v2PictureType V);
    QString Description() const { return FDescription; }
    void SetDescription(const QString &V);
    QByteArray URL() const { return FURL; }
    void SetURL(const QByteArray &V);

    // The picture decoded from memory; false for a link or empty or undecodable data.
    bool AssignTo(QImage &AImage) const;
    // The image's bytes in the given format ("PNG", "JPG") become the data.
    bool AssignFrom(const QImage &AImage, const char *AFormat = "PNG");

    // 2.2 image format ("JPG", "PNG" ...) and MIME type, each way.
    static QByteArray ImageFormatToMIME(const QByteArray &AFormat);
    static QByteArray MIMEToImageFormat(const QByteArray &AMIME);

private:
    // Embedded data takes precedence: with both data and a URL set, the frame is a picture and not
    // a link. With neither set it is not a link either, so false does not prove that there is a
    // picture.
    bool IsLink() const { return FData.isEmpty() && !FURL.isEmpty(); }
    QByteArray FMIMEType;
    Id3v2PictureType FPictureType = ptOther;
    QString FDescription;
    QByteArray FURL;
};

class Id3v2DoubleListFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::DoubleList; }
    static bool CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID);
    // Searches by identity because this class serves more than one; callers have to say which list
    // they want.
    static Id3v2DoubleListFrame *Find(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2DoubleListFrame *FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    // Version handling is overridden together with SupportsVersion below; the two need to agree,
    // or a conversion could lead to a version the frame says it does not support.
    void ChangeToVersion(Id3v2Version ANewVersion) override;
    bool SupportsVersion(Id3v2Version AVersion) const override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override;
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    bool CheckFrame(Id3v2HandleError) override { return true; }
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QStringList List() const { return FList; }
    void SetList(const QStringList &AList);
    QString Names(int i) const;
    QString Values(int i) const;

private:
    // The single store behind both Names and Values. There is no separate list for either side, so
    // SetList replaces names and values in one step.
    QStringList FList;
};

class Id3v2ContentFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::Content; }
    // Adding is not limited by what the tag already holds; telling duplicates apart is left to
    // SameUniqueIDAs.
    static bool CanAddFrame(const Id3v2Controller *, Id3v2FrameID) { return true; }
    // Takes neither a language nor a description, so it cannot single out one of several frames
    // that share an identity; such a caller has to look at Language and Description itself.
    static Id3v2ContentFrame *Find(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2ContentFrame *FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override;
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    bool CheckFrame(Id3v2HandleError HandleError) override;
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QByteArray Language() const { return FLanguage; }
    void SetLanguage(const QByteArray &V);
    QString Description() const { return FDescription; }
    void SetDescription(const QString &V);
    QString Text() const { return FText; }
    void SetText(const QString &V);

private:
    // Kept as bytes, so unlike the text and the description its length does not vary with the
    // encoding chosen for the frame.
    QByteArray FLanguage;
    QString FText;
    QString FDescription;
};

class Id3v2PopularimeterFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::Popularimeter; }
    static bool CanAddFrame(const Id3v2Controller *, Id3v2FrameID) { return true; }
    // The e-mail address is the key, so ratings from different users can sit side by side in one
    // tag.
    static Id3v2PopularimeterFrame *Find(Id3v2Controller *AController, const QByteArray &AEMailAddress = QByteArray());
    static Id3v2PopularimeterFrame *FindOrCreate(Id3v2Controller *AController,
                                                 const QByteArray &AEMailAddress = QByteArray());

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override;
    // The 6 covers the terminating zero of the address, one rating byte and a four-byte counter.
    // An address of 5 bytes therefore gives 11. Widening either number means changing this sum
    // along with ReadFrame and WriteFrame.
    quint32 GetFrameSize(Id3v2Encoding) const override { return quint32(FEMailAddress.size() + 6); }
    bool CheckFrame(Id3v2HandleError) override { return true; }
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QByteArray EMailAddress() const { return FEMailAddress; }
    void SetEMailAddress(const QByteArray &V);
    quint8 Rating() const { return FRating; }
    void SetRating(quint8 V);
    quint32 Counter() const { return FCounter; }
    void SetCounter(quint32 V);

private:
    quint8 FRating = 0;
    quint32 FCounter = 0;
    QByteArray FEMailAddress;
};

class Id3v2PlayCounterFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::PlayCounter; }
    static bool CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2PlayCounterFrame *Find(Id3v2Controller *AController);
    static Id3v2PlayCounterFrame *FindOrCreate(Id3v2Controller *AController);

    void ReadFrame() override;
    void WriteFrame() override;
    // Zero plays is a valid count, so the frame is not treated as empty even right after
    // construction, when FCounter is 0.
    bool GetIsEmpty() const override { return false; }
    // Identity alone decides, so two play counters are duplicates whatever their counts; the same
    // rule is used by the terms of use, ownership and text-like frames below.
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override { return Frame.FrameID() == FrameID(); }
    // Fixed at the four bytes of the 32-bit counter, which limits the count to 4294967295.
    quint32 GetFrameSize(Id3v2Encoding) const override { return 4; }
    bool CheckFrame(Id3v2HandleError) override { return true; }
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    quint32 Counter() const { return FCounter; }
    void SetCounter(quint32 V);

private:
    quint32 FCounter = 0;
};

class Id3v2TermsOfUseFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::TermsOfUse; }
    static bool CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2TermsOfUseFrame *Find(Id3v2Controller *AController);
    static Id3v2TermsOfUseFrame *FindOrCreate(Id3v2Controller *AController);

    void ReadFrame() override;
    void WriteFrame() override;
    // Version 2.2 is left out, so a frame of this class has no place in a 2.2 tag.
    bool SupportsVersion(Id3v2Version AVersion) const override { return AVersion == ive2_3 || AVersion == ive2_4; }
    // Both fields must be empty: a language left behind after the text is cleared still makes the
    // frame count as filled.
    bool GetIsEmpty() const override { return FText.isEmpty() && FLanguage.isEmpty(); }
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override { return Frame.FrameID() == FrameID(); }
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    bool CheckFrame(Id3v2HandleError HandleError) override;
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QByteArray Language() const { return FLanguage; }
    void SetLanguage(const QByteArray &V);
    QString Text() const { return FText; }
    void SetText(const QString &V);

private:
    QString FText;
    QByteArray FLanguage;
};

class Id3v2OwnershipFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::Ownership; }
    static bool CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2OwnershipFrame *Find(Id3v2Controller *AController);
    static Id3v2OwnershipFrame *FindOrCreate(Id3v2Controller *AController);

    void ReadFrame() override;
    void WriteFrame() override;
    bool SupportsVersion(Id3v2Version AVersion) const override { return AVersion == ive2_3 || AVersion == ive2_4; }
    // An invalid QDate, which is what a default-constructed one is, stands for no date. Any one of
    // the three fields is enough to make the frame non-empty.
    bool GetIsEmpty() const override { return FPricePayed.isEmpty() && FSeller.isEmpty() && !FDateOfPurch.isValid(); }
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override { return Frame.FrameID() == FrameID(); }
    // The seller is the one QString here; the price is a byte string and the date has no free
    // text, so the seller is what can call for Unicode.
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    bool CheckFrame(Id3v2HandleError) override { return true; }
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QByteArray PricePayed() const { return FPricePayed; }
    void SetPricePayed(const QByteArray &V);
    QDate DateOfPurch() const { return FDateOfPurch; }
    void SetDateOfPurch(const QDate &V);
    QString Seller() const { return FSeller; }
    void SetSeller(const QString &V);

private:
    QByteArray FPricePayed;
    QString FSeller;
    QDate FDateOfPurch;
};

// Frames whose value is one text.
class Id3v2CustomTextFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    static bool CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2CustomTextFrame *Find(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2CustomTextFrame *FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID);

    // Reading, writing, sizing and version rules are shared from here. The text, number and
    // timestamp classes add no layout of their own, so a change here reaches them all; the list
    // class overrides reading, writing and size.
    void ReadFrame() override;
    void WriteFrame() override;
    void ChangeToVersion(Id3v2Version ANewVersion) override;
    bool SupportsVersion(Id3v2Version AVersion) const override;
    // Works on the rendered text, so a derived class is empty exactly when its GetText returns
    // nothing, unless it replaces this test as the number frame does.
    bool GetIsEmpty() const override { return GetText().isEmpty(); }
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override { return Frame.FrameID() == FrameID(); }
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    bool CheckFrame(Id3v2HandleError) override { return true; }

    QString Text() const { return GetText(); }
    // A non-virtual front for the virtual setter, so text given through a base pointer still goes
    // through the derived class and ends up in its own field, be it a list, a number or a date.
    void SetText(const QString &AText) { SetTextValue(AText); }

    // This and SetTextValue are the two functions a new derived class must supply. They should
    // mirror each other, since the stored value is reached as text through this pair.
    virtual QString GetText() const = 0;
    virtual void SetTextValue(const QString &AText) = 0;
};

class Id3v2TextFrame : public Id3v2CustomTextFrame {
public:
    using Id3v2CustomTextFrame::Id3v2CustomTextFrame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::Text; }
    // Hides the base version to return the narrower type, which spares callers a cast; the base
    // version serves code that accepts any of the text-like classes.
    static Id3v2TextFrame *Find(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2TextFrame *FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    bool CheckFrame(Id3v2HandleError HandleError) override;
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;
    QString GetText() const override { return FText; }
    void SetTextValue(const QString &AText) override;

private:
    QString FText;
};

class Id3v2SimpleListFrame : public Id3v2CustomTextFrame {
public:
    using Id3v2CustomTextFrame::Id3v2CustomTextFrame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::SimpleList; }
    static Id3v2SimpleListFrame *Find(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2SimpleListFrame *FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    bool CheckFrame(Id3v2HandleError HandleError) override;
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;
    QString GetText() const override;
    void SetTextValue(const QString &AText) override;

    QStringList List() const { return FList; }
    void SetList(const QStringList &AList);
    // Entries have three characters for fiLanguage, as in "eng"; -1 means that no fixed length
    // applies. Callers must test for -1 before using the result as a length.
    int FixedStringLength() const { return FrameID() == fiLanguage ? 3 : -1; }
    QString Separator() const;
    // Depends on the frame's identity, not on its content: fiContentType is the one identity that
    // answers true, whatever the list holds.
    bool IsNullSeparator() const { return FrameID() == fiContentType; }

private:
    QStringList FList;
};

class Id3v2NumberFrame : public Id3v2CustomTextFrame {
public:
    using Id3v2CustomTextFrame::Id3v2CustomTextFrame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::Number; }
    static Id3v2NumberFrame *Find(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2NumberFrame *FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    bool GetIsEmpty() const override;
    bool CheckFrame(Id3v2HandleError HandleError) override;
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;
    QString GetText() const override;
    void SetTextValue(const QString &AText) override;

    quint32 Value() const { return FValue; }
    void SetValue(quint32 V);

private:
    // Zero is both the initial state and an ordinary value, and no flag records whether a number
    // was ever set. Negative numbers cannot be represented.
    quint32 FValue = 0;
};

class Id3v2TimestampFrame : public Id3v2CustomTextFrame {
public:
    using Id3v2CustomTextFrame::Id3v2CustomTextFrame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::Timestamp; }
    static Id3v2TimestampFrame *Find(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2TimestampFrame *FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;
    QString GetText() const override;
    void SetTextValue(const QString &AText) override;

    QDateTime Value() const { return FValue; }
    void SetValue(const QDateTime &V);

private:
    // Starts as an invalid QDateTime, which means no time is set. The class has no emptiness test
    // of its own, so what GetText returns for such a value decides whether the frame is empty.
    QDateTime FValue;
};

class Id3v2URLFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::URL; }
    static bool CanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2URLFrame *Find(Id3v2Controller *AController, Id3v2FrameID AFrameID);
    static Id3v2URLFrame *FindOrCreate(Id3v2Controller *AController, Id3v2FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override { return FURL.isEmpty(); }
    bool SameUniqueIDAs(const Id3v2Frame &Frame) const override;
    // Just the bytes of the URL, with no encoding byte and no terminator counted: a URL of 20
    // bytes gives 20.
    quint32 GetFrameSize(Id3v2Encoding) const override { return quint32(FURL.size()); }
    bool CheckFrame(Id3v2HandleError) override { return true; }
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QByteArray URL() const { return FURL; }
    void SetURL(const QByteArray &V);

private:
    QByteArray FURL;
};

class Id3v2UserFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::User; }
    static bool CanAddFrame(const Id3v2Controller *, Id3v2FrameID) { return true; }
    // Selected by position instead of description, so an index kept by a caller may point to
    // another frame once frames are added or removed.
    static Id3v2UserFrame *Find(Id3v2Controller *AController, int AIndex);
    static Id3v2UserFrame *FindOrCreate(Id3v2Controller *AController, int AIndex);

    void ReadFrame() override;
    void WriteFrame() override;
    // A description without a value still counts as content, so both must be cleared to empty the
    // frame. No SameUniqueIDAs is declared in this class, so the rule of Id3v2Frame applies to it.
    bool GetIsEmpty() const override { return FValue.isEmpty() && FDescription.isEmpty(); }
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    bool CheckFrame(Id3v2HandleError) override { return true; }
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QString Description() const { return FDescription; }
    void SetDescription(const QString &V);
    QString Value() const { return FValue; }
    void SetValue(const QString &V);

private:
    QString FValue;
    QString FDescription;
};

class Id3v2URLUserFrame : public Id3v2Frame {
public:
    using Id3v2Frame::Id3v2Frame;
    Id3v2FrameClass FrameClass() const override { return Id3v2FrameClass::URLUser; }
    static bool CanAddFrame(const Id3v2Controller *, Id3v2FrameID) { return true; }
    static Id3v2URLUserFrame *Find(Id3v2Controller *AController, int AIndex);
    static Id3v2URLUserFrame *FindOrCreate(Id3v2Controller *AController, int AIndex);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override { return FURL.isEmpty() && FDescription.isEmpty(); }
    bool NeedsUnicode() const override;
    // Only the description varies with the encoding; the URL is a byte string and keeps its
    // length. This is what separates the layout from Id3v2UserFrame, where both parts are text.
    quint32 GetFrameSize(Id3v2Encoding ToEncoding) const override;
    bool CheckFrame(Id3v2HandleError) override { return true; }
    void Clear() override;
    void Assign(const Id3v2Frame *Source) override;

    QString Description() const { return FDescription; }
    void SetDescription(const QString &V);
    QByteArray URL() const { return FURL; }
    void SetURL(const QByteArray &V);

private:
    QString FDescription;
    QByteArray FURL;
};

// Class-level rule of the registered class: whether a frame of that identity may be added.
bool ID3ClassCanAddFrame(const Id3v2Controller *AController, Id3v2FrameID AFrameID);
