#include "formats/rich_text_plain.h"

#include "platform/textcodec.h"

#include <gtest/gtest.h>

// One table for both callers: the grid writers ask for CR LF line breaks, the tag editor's text
// files for LF. Each expected text is written with LF; the CR LF reading differs only there.
TEST(RichTextPlain, DocumentsAndTheirText)
{
    const struct {
        const char *rtf;
        const char *text;
    } cases[] = {
        {R"({\rtf1\ansi Hello world\par})", "Hello world"},
        {R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}\f0 One\par Two\line Three\tab 4\par})",
         "One\nTwo\nThree\t4"},
        {R"({\rtf1 caf\'e9 \'93q\'94})", "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
        {R"({\rtf1\uc1 \u1078?\u-3913?x})", "\xD0\xB6\xEF\x82\xB7x"},
        {R"({\rtf1\uc0 \u1078 y})", "\xD0\xB6y"},
        {R"({\rtf1 a{\*\generator Writer;}b{\*\unknowndest skip}c})", "abc"},
        {R"({\rtf1 \{braces\} and \\ backslash})", "{braces} and \\ backslash"},
        {R"({\rtf1{\b bold} {\i italic}\par\par})", "bold italic\n"},
        {R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\author Me}}Text})", "Text"},
        {R"({\rtf1 x\~y\-z})", "x\xC2\xA0yz"},
        {R"({\rtf1 {\pict\pngblip 89504e47}after})", "after"},
        {R"({\rtf1 {{{ open \'zz\u)", " open zz"}, // damaged: a bad escape is text, a lone \u nothing
        // Where the grid writers and the tag editor used to read differently:
        // curly quotes, dashes, the bullet and a section break,
        {R"({\rtf1 \lquote q\rquote \emdash \bullet\sect next})",
         "\xE2\x80\x98q\xE2\x80\x99\xE2\x80\x94\xE2\x80\xA2\nnext"},
        {R"({\rtf1 \ldblquote q\rdblquote\endash r\page s})", "\xE2\x80\x9Cq\xE2\x80\x9D\xE2\x80\x93r\ns"},
        // a backslash before a line end as a paragraph mark, and the non-breaking hyphen,
        {"{\\rtf1 one\\\ntwo\\\r\nthree\\_go}", "one\ntwo\nthree\xE2\x80\x91go"},
        // field instructions and footnotes, which are no text of the document,
        {R"({\rtf1 {\field{\fldinst HYPERLINK "x"}{\fldrslt link}} text{\footnote note}})", "link text"},
        // an escape cut off by the end of the document.
        {"{\\rtf1 trunc\\'4", "trunc"},
    };
    for (const auto &c : cases) {
        const QString rtf = TextCodec::decodeWindows1252(QByteArrayView(c.rtf));
        const QString lf = QString::fromUtf8(c.text);
        QString crlf = lf;
        crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        EXPECT_EQ(RichTextToPlain(rtf, u"\n"), lf) << c.rtf;
        EXPECT_EQ(RichTextToPlain(rtf, u"\r\n"), crlf) << c.rtf;
    }
}
