#pragma once

// The frame classes: fields, byte layout, size, emptiness and duplicate rules, checks and version
// conversion of every registered frame identity.

#include "tags/id3v2_frame.h"

#include <QDateTime>
#include <QStringList>

class QImage;

// Creates a frame of the class registered for the identity (raw: a skip frame that keeps its
// compression and encryption flags, whatever the identity).
TJvID3Frame *ID3CreateFrame(TJvID3Controller *AOwner, TJvID3FrameID AFrameID, bool ARaw = false);

// ---------------------------------------------------------------------------------------------

class TJvID3BinaryFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::Binary; }
    static bool CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3BinaryFrame *Find(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3BinaryFrame *FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override { return FData.isEmpty(); }
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override;
    quint32 GetFrameSize(TJvID3Encoding) const override { return quint32(FData.size()); }
    bool CheckFrame(TJvID3HandleError) override { return true; }
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    QByteArray Data() const { return FData; }
    void SetData(const QByteArray &AData);
    bool SetData(const char *Buffer, qint64 Size);
    bool LoadFromFile(const QString &AFileName);
    bool SaveToFile(const QString &AFileName) const;
    bool LoadFromStream(QIODevice &AStream);
    bool SaveToStream(QIODevice &AStream) const;

protected:
    void ReadData(qint64 Size);
    void WriteData();
    QByteArray FData;
};

class TJvID3SkipFrame : public TJvID3BinaryFrame {
public:
    TJvID3SkipFrame(TJvID3Controller *AOwner, TJvID3FrameID AFrameID, bool ARaw = false)
        : TJvID3BinaryFrame(AOwner, AFrameID)
        , FRaw(ARaw)
    {
    }
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::Skip; }
    static bool CanAddFrame(const TJvID3Controller *, TJvID3FrameID) { return true; }
    void ChangeToVersion(TJvID3Version ANewVersion) override;
    bool SupportsVersion(TJvID3Version AVersion) const override;
    bool SameUniqueIDAs(const TJvID3Frame &) const override { return false; }
    // A compressed or encrypted frame kept as it was read.
    bool IsRaw() const { return FRaw; }

protected:
    bool KeepsCodecFlags() const override { return FRaw; }

private:
    bool FRaw;
};

class TJvID3AudioEncryptionFrame : public TJvID3BinaryFrame {
public:
    using TJvID3BinaryFrame::TJvID3BinaryFrame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::AudioEncryption; }
    static bool CanAddFrame(const TJvID3Controller *, TJvID3FrameID) { return true; }
    static TJvID3AudioEncryptionFrame *Find(TJvID3Controller *AController, const QByteArray &AOwnerID);
    static TJvID3AudioEncryptionFrame *FindOrCreate(TJvID3Controller *AController, const QByteArray &AOwnerID);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override;
    quint32 GetFrameSize(TJvID3Encoding) const override;
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    QByteArray OwnerID() const { return FOwnerID; }
    void SetOwnerID(const QByteArray &V);
    quint16 PreviewStart() const { return FPreviewStart; }
    void SetPreviewStart(quint16 V);
    quint16 PreviewLength() const { return FPreviewLength; }
    void SetPreviewLength(quint16 V);

private:
    QByteArray FOwnerID;
    quint16 FPreviewStart = 0;
    quint16 FPreviewLength = 0;
};

class TJvID3GeneralObjFrame : public TJvID3BinaryFrame {
public:
    using TJvID3BinaryFrame::TJvID3BinaryFrame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::GeneralObj; }
    static bool CanAddFrame(const TJvID3Controller *, TJvID3FrameID) { return true; }
    static TJvID3GeneralObjFrame *Find(TJvID3Controller *AController, const QString &AContentDescription = QString());
    static TJvID3GeneralObjFrame *FindOrCreate(TJvID3Controller *AController,
                                               const QString &AContentDescription = QString());

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override;
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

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

enum TJvID3PictureType {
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

class TJvID3PictureFrame : public TJvID3BinaryFrame {
public:
    using TJvID3BinaryFrame::TJvID3BinaryFrame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::Picture; }
    static bool CanAddFrame(const TJvID3Controller *, TJvID3FrameID) { return true; }
    static TJvID3PictureFrame *Find(TJvID3Controller *AController, TJvID3PictureType AType);
    static TJvID3PictureFrame *FindOrCreate(TJvID3Controller *AController, TJvID3PictureType AType);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override;
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    bool CheckFrame(TJvID3HandleError HandleError) override;
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    QByteArray MIMEType() const { return FMIMEType; }
    void SetMIMEType(const QByteArray &V);
    TJvID3PictureType PictureType() const { return FPictureType; }
    void SetPictureType(TJvID3PictureType V);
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
    bool IsLink() const { return FData.isEmpty() && !FURL.isEmpty(); }
    QByteArray FMIMEType;
    TJvID3PictureType FPictureType = ptOther;
    QString FDescription;
    QByteArray FURL;
};

class TJvID3DoubleListFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::DoubleList; }
    static bool CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3DoubleListFrame *Find(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3DoubleListFrame *FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    void ChangeToVersion(TJvID3Version ANewVersion) override;
    bool SupportsVersion(TJvID3Version AVersion) const override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override;
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    bool CheckFrame(TJvID3HandleError) override { return true; }
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    QStringList List() const { return FList; }
    void SetList(const QStringList &AList);
    QString Names(int i) const;
    QString Values(int i) const;

private:
    QStringList FList;
};

class TJvID3ContentFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::Content; }
    static bool CanAddFrame(const TJvID3Controller *, TJvID3FrameID) { return true; }
    static TJvID3ContentFrame *Find(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3ContentFrame *FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override;
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    bool CheckFrame(TJvID3HandleError HandleError) override;
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    QByteArray Language() const { return FLanguage; }
    void SetLanguage(const QByteArray &V);
    QString Description() const { return FDescription; }
    void SetDescription(const QString &V);
    QString Text() const { return FText; }
    void SetText(const QString &V);

private:
    QByteArray FLanguage;
    QString FText;
    QString FDescription;
};

class TJvID3PopularimeterFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::Popularimeter; }
    static bool CanAddFrame(const TJvID3Controller *, TJvID3FrameID) { return true; }
    static TJvID3PopularimeterFrame *Find(TJvID3Controller *AController,
                                          const QByteArray &AEMailAddress = QByteArray());
    static TJvID3PopularimeterFrame *FindOrCreate(TJvID3Controller *AController,
                                                  const QByteArray &AEMailAddress = QByteArray());

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override;
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override;
    quint32 GetFrameSize(TJvID3Encoding) const override { return quint32(FEMailAddress.size() + 6); }
    bool CheckFrame(TJvID3HandleError) override { return true; }
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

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

class TJvID3PlayCounterFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::PlayCounter; }
    static bool CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3PlayCounterFrame *Find(TJvID3Controller *AController);
    static TJvID3PlayCounterFrame *FindOrCreate(TJvID3Controller *AController);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override { return false; }
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override { return Frame.FrameID() == FrameID(); }
    quint32 GetFrameSize(TJvID3Encoding) const override { return 4; }
    bool CheckFrame(TJvID3HandleError) override { return true; }
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    quint32 Counter() const { return FCounter; }
    void SetCounter(quint32 V);

private:
    quint32 FCounter = 0;
};

class TJvID3TermsOfUseFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::TermsOfUse; }
    static bool CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3TermsOfUseFrame *Find(TJvID3Controller *AController);
    static TJvID3TermsOfUseFrame *FindOrCreate(TJvID3Controller *AController);

    void ReadFrame() override;
    void WriteFrame() override;
    bool SupportsVersion(TJvID3Version AVersion) const override { return AVersion == ive2_3 || AVersion == ive2_4; }
    bool GetIsEmpty() const override { return FText.isEmpty() && FLanguage.isEmpty(); }
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override { return Frame.FrameID() == FrameID(); }
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    bool CheckFrame(TJvID3HandleError HandleError) override;
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    QByteArray Language() const { return FLanguage; }
    void SetLanguage(const QByteArray &V);
    QString Text() const { return FText; }
    void SetText(const QString &V);

private:
    QString FText;
    QByteArray FLanguage;
};

class TJvID3OwnershipFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::Ownership; }
    static bool CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3OwnershipFrame *Find(TJvID3Controller *AController);
    static TJvID3OwnershipFrame *FindOrCreate(TJvID3Controller *AController);

    void ReadFrame() override;
    void WriteFrame() override;
    bool SupportsVersion(TJvID3Version AVersion) const override { return AVersion == ive2_3 || AVersion == ive2_4; }
    bool GetIsEmpty() const override { return FPricePayed.isEmpty() && FSeller.isEmpty() && !FDateOfPurch.isValid(); }
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override { return Frame.FrameID() == FrameID(); }
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    bool CheckFrame(TJvID3HandleError) override { return true; }
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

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
class TJvID3CustomTextFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    static bool CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3CustomTextFrame *Find(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3CustomTextFrame *FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    void ChangeToVersion(TJvID3Version ANewVersion) override;
    bool SupportsVersion(TJvID3Version AVersion) const override;
    bool GetIsEmpty() const override { return GetText().isEmpty(); }
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override { return Frame.FrameID() == FrameID(); }
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    bool CheckFrame(TJvID3HandleError) override { return true; }

    QString Text() const { return GetText(); }
    void SetText(const QString &AText) { SetTextValue(AText); }

    virtual QString GetText() const = 0;
    virtual void SetTextValue(const QString &AText) = 0;
};

class TJvID3TextFrame : public TJvID3CustomTextFrame {
public:
    using TJvID3CustomTextFrame::TJvID3CustomTextFrame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::Text; }
    static TJvID3TextFrame *Find(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3TextFrame *FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    bool CheckFrame(TJvID3HandleError HandleError) override;
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;
    QString GetText() const override { return FText; }
    void SetTextValue(const QString &AText) override;

private:
    QString FText;
};

class TJvID3SimpleListFrame : public TJvID3CustomTextFrame {
public:
    using TJvID3CustomTextFrame::TJvID3CustomTextFrame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::SimpleList; }
    static TJvID3SimpleListFrame *Find(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3SimpleListFrame *FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    bool CheckFrame(TJvID3HandleError HandleError) override;
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;
    QString GetText() const override;
    void SetTextValue(const QString &AText) override;

    QStringList List() const { return FList; }
    void SetList(const QStringList &AList);
    int FixedStringLength() const { return FrameID() == fiLanguage ? 3 : -1; }
    QString Separator() const;
    bool IsNullSeparator() const { return FrameID() == fiContentType; }

private:
    QStringList FList;
};

class TJvID3NumberFrame : public TJvID3CustomTextFrame {
public:
    using TJvID3CustomTextFrame::TJvID3CustomTextFrame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::Number; }
    static TJvID3NumberFrame *Find(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3NumberFrame *FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    bool GetIsEmpty() const override;
    bool CheckFrame(TJvID3HandleError HandleError) override;
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;
    QString GetText() const override;
    void SetTextValue(const QString &AText) override;

    quint32 Value() const { return FValue; }
    void SetValue(quint32 V);

private:
    quint32 FValue = 0;
};

class TJvID3TimestampFrame : public TJvID3CustomTextFrame {
public:
    using TJvID3CustomTextFrame::TJvID3CustomTextFrame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::Timestamp; }
    static TJvID3TimestampFrame *Find(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3TimestampFrame *FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;
    QString GetText() const override;
    void SetTextValue(const QString &AText) override;

    QDateTime Value() const { return FValue; }
    void SetValue(const QDateTime &V);

private:
    QDateTime FValue;
};

class TJvID3URLFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::URL; }
    static bool CanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3URLFrame *Find(TJvID3Controller *AController, TJvID3FrameID AFrameID);
    static TJvID3URLFrame *FindOrCreate(TJvID3Controller *AController, TJvID3FrameID AFrameID);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override { return FURL.isEmpty(); }
    bool SameUniqueIDAs(const TJvID3Frame &Frame) const override;
    quint32 GetFrameSize(TJvID3Encoding) const override { return quint32(FURL.size()); }
    bool CheckFrame(TJvID3HandleError) override { return true; }
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    QByteArray URL() const { return FURL; }
    void SetURL(const QByteArray &V);

private:
    QByteArray FURL;
};

class TJvID3UserFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::User; }
    static bool CanAddFrame(const TJvID3Controller *, TJvID3FrameID) { return true; }
    static TJvID3UserFrame *Find(TJvID3Controller *AController, int AIndex);
    static TJvID3UserFrame *FindOrCreate(TJvID3Controller *AController, int AIndex);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override { return FValue.isEmpty() && FDescription.isEmpty(); }
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    bool CheckFrame(TJvID3HandleError) override { return true; }
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    QString Description() const { return FDescription; }
    void SetDescription(const QString &V);
    QString Value() const { return FValue; }
    void SetValue(const QString &V);

private:
    QString FValue;
    QString FDescription;
};

class TJvID3URLUserFrame : public TJvID3Frame {
public:
    using TJvID3Frame::TJvID3Frame;
    TJvID3FrameClass FrameClass() const override { return TJvID3FrameClass::URLUser; }
    static bool CanAddFrame(const TJvID3Controller *, TJvID3FrameID) { return true; }
    static TJvID3URLUserFrame *Find(TJvID3Controller *AController, int AIndex);
    static TJvID3URLUserFrame *FindOrCreate(TJvID3Controller *AController, int AIndex);

    void ReadFrame() override;
    void WriteFrame() override;
    bool GetIsEmpty() const override { return FURL.isEmpty() && FDescription.isEmpty(); }
    bool NeedsUnicode() const override;
    quint32 GetFrameSize(TJvID3Encoding ToEncoding) const override;
    bool CheckFrame(TJvID3HandleError) override { return true; }
    void Clear() override;
    void Assign(const TJvID3Frame *Source) override;

    QString Description() const { return FDescription; }
    void SetDescription(const QString &V);
    QByteArray URL() const { return FURL; }
    void SetURL(const QByteArray &V);

private:
    QString FDescription;
    QByteArray FURL;
};

// Class-level rule of the registered class: whether a frame of that identity may be added.
bool ID3ClassCanAddFrame(const TJvID3Controller *AController, TJvID3FrameID AFrameID);
