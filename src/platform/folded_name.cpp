/*
 * Case-folds a name from UTF-16, UTF-8 or Latin-1: pure ASCII is folded unit by unit into m_ascii,
 * anything else goes whole through Qt's toCaseFolded into m_other.
 */
#include "platform/folded_name.h"
#include "platform/textcodec.h"

#include <type_traits>

template<typename Char>
bool FoldedName::foldAscii(const Char *text, qsizetype size)
{
    m_ascii.resize(size);
    for (qsizetype i = 0; i < size; ++i) {
        // Byte 0xC3 becomes 0x00C3 even where char is signed.
        const auto c = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        if (c >= 0x80) {
            // Drops the prefix already folded, so m_ascii and m_other are never both filled.
            m_ascii.clear();
            return false;
        }
        m_ascii[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return true;
}

FoldedName::FoldedName(QStringView name)
{
    if (!foldAscii(name.utf16(), name.size()))
        m_other = name.toString().toCaseFolded();
}

FoldedName FoldedName::fromUtf8(QByteArrayView utf8)
{
    FoldedName n;
    if (!n.foldAscii(utf8.data(), utf8.size()))
        n.m_other = TextCodec::decodeUtf8Piece(utf8).toCaseFolded();
    return n;
}

FoldedName FoldedName::fromLatin1(QLatin1StringView latin1)
{
    FoldedName n;
    if (!n.foldAscii(latin1.data(), latin1.size()))
        n.m_other = QString(latin1).toCaseFolded();
    return n;
}
