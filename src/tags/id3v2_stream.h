#pragma once

// The in-memory image of an ID3v2 tag with the primitives every frame is made of: frame
// bracketing, text encodings, strings, numbers, sync-safe integers, dates and padding; and the
// unsynchronisation transforms.

#include "tags/id3v2_types.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class QIODevice;

class Id3v2Stream {
public:
    Id3v2Stream() = default;

    // Name of the owning controller, put in front of error messages.
    void SetErrorName(const QString &name) { m_errorName = name; }
    const QString &ErrorName() const { return m_errorName; }
    [[noreturn]] void Error(const QString &message) const;

    // Plain stream operations.
    const QByteArray &Data() const { return m_data; }
    qint64 Size() const { return m_data.size(); }
    qint64 Position() const { return m_position; }
    void Seek(qint64 position) { m_position = qBound<qint64>(0, position, m_data.size()); }
    void Clear();
    qint64 Read(char *buffer, qint64 count);      // bytes read, fewer at the end of the data
    QByteArray ReadBytes(qint64 count);           // at most count bytes, limited by the frame
    void Write(const char *buffer, qint64 count); // overwrites or grows
    void Write(const QByteArray &bytes) { Write(bytes.constData(), bytes.size()); }
    void Truncate(qint64 size);

    // Frame bracketing.
    void BeginReadFrame(qint32 AFrameSize);
    void BeginWriteFrame(qint32 AFrameSize);
    void EndReadFrame();
    void EndWriteFrame();
    bool CanRead(qint64 ACount) const;
    bool InFrame(qint64 P) const;
    bool ReadingFrame() const { return m_readingFrame; }
    bool WritingFrame() const { return m_writingFrame; }
    qint64 BytesTillEndOfFrame() const { return qint64(m_startPosition) + m_currentFrameSize - m_position; }
    qint64 BytesTillEndOfTag() const { return m_data.size() - m_position; }

    // Encodings.
    void InitAllowedEncodings(Id3v2Version AVersion, Id3v2ForceEncoding AEncoding);
    Id3v2Encoding SourceEncoding() const { return m_sourceEncoding; }
    void SetSourceEncoding(Id3v2Encoding AEncoding);
    Id3v2Encoding DestEncoding() const { return m_destEncoding; }
    Id3v2Encodings AllowedEncodings() const { return m_allowedEncodings; }

    qint32 ReadEnc(Id3v2Encoding &AEncoding);
    qint32 WriteEnc();

    // Strings in the current encoding.
    qint32 ReadStringEnc(QString &S);
    qint32 WriteStringEnc(const QString &S);
    qint32 WriteTerminatorEnc();
    qint32 ReadUserString(QString &S1, QString &S2);
    qint32 WriteUserString(const QString &S1, const QString &S2);

    // 8-bit strings: up to a zero byte or the end of the frame (the zero byte consumed), and
    // written without terminator.
    qint32 ReadAnsiString(QByteArray &S);
    qint32 WriteAnsiString(const QByteArray &S);
    qint32 WriteZero();

    qint32 ReadLanguage(QByteArray &Language);
    qint32 WriteLanguage(const QByteArray &Language);

    qint32 ReadNumber(quint32 &AValue);
    qint32 WriteNumber(quint32 AValue);
    qint32 ReadFixedNumber(quint32 &AValue);
    qint32 WriteFixedNumber(quint32 AValue);
    qint32 ReadFixedNumber3(quint32 &AValue);
    qint32 WriteFixedNumber3(quint32 AValue);
    qint32 ReadFixedNumber2(quint16 &AValue);
    qint32 WriteFixedNumber2(quint16 AValue);
    qint32 ReadByte(quint8 &AValue);
    qint32 WriteByte(quint8 AValue);

    qint32 ReadSyncSafeInteger(quint32 &AValue, int ASize);
    qint32 ReadSyncSafeInteger(quint64 &AValue, int ASize);
    qint32 ReadSyncSafeInteger(quint32 &AValue) { return ReadSyncSafeInteger(AValue, 4); }
    qint32 WriteSyncSafeInteger(quint32 AValue, int ASize);
    qint32 WriteSyncSafeInteger(quint64 AValue, int ASize);
    qint32 WriteSyncSafeInteger(quint32 AValue) { return WriteSyncSafeInteger(AValue, 4); }

    qint32 ReadDate(QDate &ADate);
    qint32 WriteDate(const QDate &ADate);

    void WritePadding(qint64 Count);

    // Replaces the whole content by ASize bytes of another stream; position 0 afterwards.
    void ReadFromStream(QIODevice &AStream, qint64 ASize);
    void ReadFromStream(Id3v2Stream &AStream, qint64 ASize);
    void SetData(const QByteArray &data);

    // Sizes of a string and of a terminator in an encoding, as the writer produces them.
    static qint32 StringSize(const QString &S, Id3v2Encoding AEncoding);
    static qint32 TerminatorSize(Id3v2Encoding AEncoding);

private:
    qint64 ReadLimit() const;

    QByteArray m_data;
    qint64 m_position = 0;
    bool m_readingFrame = false;
    bool m_writingFrame = false;
    Id3v2Encoding m_sourceEncoding = ienISO_8859_1;
    Id3v2Encoding m_destEncoding = ienISO_8859_1;
    Id3v2Encodings m_allowedEncodings {ienISO_8859_1};
    qint32 m_startPosition = 0;
    qint32 m_currentFrameSize = 0;
    QString m_errorName;
};

// 8-bit text of ISO-8859-1 frames: read as UTF-8 when the bytes are valid UTF-8, else as
// Windows-1252; written as ISO-8859-1, characters above 255 becoming "?".
QString ID3DecodeAnsi(const QByteArray &bytes);
QByteArray ID3EncodeLatin1(const QString &text);
// True when the text does not come back unchanged through an ISO-8859-1 frame.
bool ID3NeedsUnicode(const QString &text);

// Unsynchronisation. Both read Count bytes from Source at its position and append the result to
// Dest; an empty read raises "Could not read data from stream".
void RemoveUnsync(QIODevice &Source, Id3v2Stream &Dest, qint64 Count, const QString &errorName = QString());
void RemoveUnsync(Id3v2Stream &Source, Id3v2Stream &Dest, qint64 Count);
void ApplyUnsync(QIODevice &Source, Id3v2Stream &Dest, qint64 Count, const QString &errorName = QString());
void ApplyUnsync(Id3v2Stream &Source, Id3v2Stream &Dest, qint64 Count);

// The same transforms over plain byte arrays (whole input).
QByteArray ID3RemoveUnsync(const QByteArray &data);
QByteArray ID3ApplyUnsync(const QByteArray &data);
