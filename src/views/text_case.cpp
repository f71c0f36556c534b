/*
 * Both directions run through one template, foldCase, whose bool picks the mapping at compile
 * time; the overloads differ only in filling the caller's string or returning a new one.
 */
#include "views/text_case.h"

namespace {

template<bool Upper>
char32_t mapped(char32_t c)
{
    return Upper ? QChar::toUpper(c) : QChar::toLower(c);
}

template<bool Upper>
void foldCase(QStringView text, QString &out)
{
    const qsizetype n = text.size();
    // Sized before data() is taken, since resizing may move the buffer.
    out.resize(n);
    QChar *dst = out.data();
    const QChar *src = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i].unicode();
        if (c < 0x80) {
            // ASCII skips the Unicode look-up: its cases lie 32 apart, so 'a' (97) becomes 'A'
            // (65).
            if (Upper)
                dst[i] = QChar(char16_t(c >= u'a' && c <= u'z' ? c - 32 : c));
            else
                dst[i] = QChar(char16_t(c >= u'A' && c <= u'Z' ? c + 32 : c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1].unicode())) {
            const char32_t m = mapped<Upper>(QChar::surrogateToUcs4(c, src[i + 1].unicode()));
            if (QChar::requiresSurrogates(m)) {
                dst[i] = QChar(QChar::highSurrogate(m));
                dst[i + 1] = QChar(QChar::lowSurrogate(m));
            } else {
                // The mapped form would fit one unit, so the original pair stays.
                dst[i] = src[i];
                dst[i + 1] = src[i + 1];
            }
            // Steps past the low surrogate, already written with its pair.
            ++i;
        } else {
            const char32_t m = mapped<Upper>(char32_t(c));
            // Unpaired surrogates also come here.
            dst[i] = QChar(char16_t(QChar::requiresSurrogates(m) ? c : m));
        }
    }
}

} // namespace

void FoldUpper(QStringView text, QString &out)
{
    foldCase<true>(text, out);
}

QString FoldUpper(QStringView text)
{
    QString out;
    foldCase<true>(text, out);
    return out;
}

QString FoldLower(QStringView text)
{
    QString out;
    foldCase<false>(text, out);
    return out;
}

void FoldLower(QStringView text, QString &out)
{
    foldCase<false>(text, out);
}
