#include <gtest/gtest.h>

#include "platform/textcodec.h"

using namespace TextCodec;

TEST(TextCodec, Utf8Validity)
{
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii text, long enough for the fast path", true},
        {"caf\xC3\xA9 \xE2\x99\xAB \xF0\x9D\x84\x9E", true},
        {"caf\xE9", false},          // Latin-1 byte
        {"\xC3", false},             // truncated
        {"\x80", false},             // stray continuation
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"12345678\xE2\x82\xAC", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes.toHex().toStdString();
}

TEST(TextCodec, EightBitRules)
{
    EXPECT_EQ(encode8Bit(u"Café ♫"), QByteArray("Caf\xC3\xA9 \xE2\x99\xAB"));
    EXPECT_EQ(decode8Bit("Caf\xC3\xA9"), QStringLiteral("Café"));
    EXPECT_EQ(decode8Bit("Caf\xE9 \x80\x81\x9F"), QString(QStringLiteral("Café €")) + QChar(0x81) + QChar(0x178));
    EXPECT_EQ(detect8Bit("\xE9"), Encoding::Windows1252);
}

TEST(TextCodec, ByteOrderMarks)
{
    EXPECT_EQ(detectBom("\xFF\xFE"
                        "a")
                  .encoding,
              Encoding::Utf16LE);
    EXPECT_EQ(detectBom("\xFE\xFF").encoding, Encoding::Utf16BE);
    const Bom utf8 = detectBom("\xEF\xBB\xBFx");
    EXPECT_TRUE(utf8.found);
    EXPECT_EQ(utf8.encoding, Encoding::Utf8);
    EXPECT_EQ(utf8.length, 3);
    EXPECT_FALSE(detectBom("\xEF\xBB").found);
    EXPECT_FALSE(detectBom("").found);
}

TEST(TextCodec, StreamDecoderJoinsSplitCharacters)
{
    const QString text = QStringLiteral("A é ♫ 𝄞 \uFEFF end");
    const QByteArray utf8 = text.toUtf8();
    QByteArray le, be;
    for (const QChar ch : text) {
        le.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
        be.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    }
    const struct {
        Encoding enc;
        QByteArray bytes;
    } cases[] = {{Encoding::Utf8, utf8}, {Encoding::Utf16LE, le}, {Encoding::Utf16BE, be}};
    for (const auto &c : cases) {
        for (int chunk = 1; chunk <= 5; ++chunk) {
            StreamDecoder d(c.enc);
            QString out;
            for (int at = 0; at < c.bytes.size(); at += chunk)
                d.decode(QByteArrayView(c.bytes).sliced(at, std::min<qsizetype>(chunk, c.bytes.size() - at)), out);
            d.finish(out);
            EXPECT_EQ(out, text) << int(c.enc) << " chunk " << chunk;
        }
    }
    StreamDecoder d(Encoding::Utf8);
    QString out;
    d.decode("ab\xE2\x99", out);
    d.finish(out);
    EXPECT_EQ(out, QString(QStringLiteral("ab")) + QChar::ReplacementCharacter);
}

TEST(TextCodec, AppendUtf8GivesWhatQtGives)
{
    const QChar high(char16_t(0xD834)), low(char16_t(0xDD1E));
    const QString cases[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("sixteen ascii ch"),
        QStringLiteral("M\u00e4dchen caf\u00e9 coraz\u00f3n and some more ASCII after them"),
        QStringLiteral("\u20ac\u266b\uffff\u0800\u07ff\u0080\u007f"),
        QStringLiteral("pair ") + high + low + QStringLiteral(" in the middle of a long text"),
        QStringLiteral("lone high ") + high + QStringLiteral(" then text"),
        QStringLiteral("lone low ") + low + QStringLiteral(" then text"),
        QStringLiteral("ends on a high ") + high,
        QString(low) + high,
    };
    for (const QString &text : cases) {
        QByteArray out("prefix:");
        appendUtf8(out, text);
        EXPECT_EQ(out, "prefix:" + text.toUtf8()) << text.toStdString();
        for (qsizetype cut = 0; cut <= text.size(); ++cut) { // in two pieces
            QByteArray pieces;
            appendUtf8(pieces, QStringView(text).first(cut));
            appendUtf8(pieces, QStringView(text).sliced(cut));
            const bool splitsPair = cut > 0 && cut < text.size() && text.at(cut - 1).isHighSurrogate()
                                    && text.at(cut).isLowSurrogate();
            if (!splitsPair) {
                EXPECT_EQ(pieces, text.toUtf8()) << text.toStdString() << " cut at " << cut;
            }
        }
    }
}
