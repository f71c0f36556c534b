#pragma once

// Text encodings of the files the program reads and writes.
//
// 8-bit text: written as UTF-8; read as UTF-8 when the bytes are well-formed UTF-8, else as
// Windows-1252 (so files made on Windows open). Files with a byte-order mark follow the mark.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace TextCodec {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// True when bytes are well-formed UTF-8: no stray continuation bytes, no truncated sequences, no
// overlong forms, no surrogate code points and nothing above U+10FFFF. An empty text is valid.
bool isValidUtf8(QByteArrayView bytes);

// Windows-1252 to Unicode; the five bytes the code page leaves undefined map to U+0081, U+008D,
// U+008F, U+0090 and U+009D, as Windows itself maps them.
QString decodeWindows1252(QByteArrayView bytes);
char16_t windows1252ToUnicode(unsigned char byte);

// 8-bit text as the program writes and reads it.
QByteArray encode8Bit(QStringView text);
// Appends the UTF-8 of text to out, exactly as text.toUtf8() gives it (plain ASCII is copied over
// without a conversion). Pieces of a longer text give its UTF-8 when no surrogate pair is split.
void appendUtf8(QByteArray &out, QStringView text);
// The most bytes appendUtf8 makes of text (its UTF-8 length, a unit of a surrogate pair counted as 3).
qsizetype utf8SizeAtMost(QStringView text);
// The same written at out, which has room for 3 * text.size() bytes (the most it can take); returns
// the end of what was written.
char *writeUtf8(char *out, QStringView text);
QString decode8Bit(QByteArrayView bytes);
// A piece of UTF-8 text: a byte-order mark at its start is a character of the text, where
// QString::fromUtf8 would drop it. Malformed input decodes to U+FFFD.
QString decodeUtf8Piece(QByteArrayView bytes);
Encoding detect8Bit(QByteArrayView bytes); // Utf8 when valid, else Windows1252
// The same a piece of about piece bytes at a time, each piece ending before a character's first
// byte (so that the pieces are well-formed exactly when the whole is), between(bytes checked)
// called after each piece but the last: for a caller that lets events through. Nothing once
// between() gave false.
std::optional<Encoding> detect8BitInPieces(QByteArrayView bytes, qsizetype piece,
                                           const std::function<bool(qsizetype checked)> &between);

// Byte-order mark at the start of a file: FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8.
struct Bom {
    bool found = false;
    Encoding encoding = Encoding::Utf8;
    int length = 0; // bytes of the mark
};
Bom detectBom(QByteArrayView head);

// Decodes a byte stream fed in chunks of any size (a character split between two chunks is kept
// until its rest arrives). Malformed input never fails: it decodes to U+FFFD.
class StreamDecoder {
public:
    explicit StreamDecoder(Encoding encoding);
    // Appends the decoded text of chunk to out.
    void decode(QByteArrayView chunk, QString &out);
    // Appends what is left of an incomplete character (as U+FFFD) at the end of the stream.
    void finish(QString &out);
    Encoding encoding() const { return m_encoding; }

private:
    Encoding m_encoding;
    unsigned char m_pending[4] = {};
    int m_pendingSize = 0;
};

} // namespace TextCodec
