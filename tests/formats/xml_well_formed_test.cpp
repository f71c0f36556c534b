// The well-formedness check of XML documents: well-formed ones of every construct pass, each way
// of breaking one is refused with where, and the verdict is the same whatever blocks the bytes
// come in.

#include "formats/xml_well_formed.h"

#include <gtest/gtest.h>

namespace {

struct Document {
    const char *what;
    QByteArray xml;
    const char *problem; // nullptr: well-formed
};

const std::vector<Document> &documents()
{
    static const std::vector<Document> all = {
        {"empty root", "<a/>", nullptr},
        {"every construct",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<!-- first --><?pi x?>\n"
         "<a b=\"1\" c='2' d=\"&amp;&#x41;&#65;'\">t &lt;&gt; &quot;&apos; ]] ] ]> <![CDATA[<x>&]]><!---->"
         "<?pi?><e\n/></a >\n<!-- after -->\n",
         nullptr},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version='1.1'?><a/>", nullptr},
        {"other scripts", "<\xC3\xA9 \xC3\xBC=\"\xC3\xB6\">\xE6\x97\xA5\xF0\x9F\x98\x80\xEF\xBF\xBD</\xC3\xA9>",
         nullptr},
        {"nothing", "", "it holds no root element at byte 0"},
        {"only spaces", " \n", "it holds no root element at byte 2"},
        {"root not closed", "<a><b/>", "it ends before its root element is closed at byte 7"},
        {"end tag of another element", "<a><b></a></b>", "the end tag </a> of the element <b> at byte 6"},
        {"end tag without a start", "</a>", "the end tag </a> without its start tag at byte 0"},
        {"second root", "<a/><b/>", "a second root element at byte 4"},
        {"text before the root", "x<a/>", "text outside the root element at byte 0"},
        {"text after the root", "<a/>x", "text outside the root element at byte 4"},
        {"undeclared entity", "<a>&nbsp;</a>", "a reference to the undeclared entity &nbsp; at byte 3"},
        {"ampersand alone", "<a>a & b</a>", "\"&\" that begins no reference at byte 5"},
        {"reference to U+0001", "<a>&#1;</a>", "a reference to a character XML does not allow (U+0001) at byte 3"},
        {"reference to a surrogate", "<a x=\"&#xD800;\"/>",
         "a reference to a character XML does not allow (U+D800) at byte 6"},
        {"reference without digits", "<a>&#x;</a>", "a malformed character reference at byte 3"},
        {"U+0001", "<a>\x01</a>", "a character XML does not allow (U+0001) at byte 3"},
        {"U+FFFE", "<a>x\xEF\xBF\xBE</a>", "a character XML does not allow (U+FFFE) at byte 4"},
        {"U+FFFF in a value", "<a b=\"\xEF\xBF\xBF\"/>", "a character XML does not allow (U+FFFF) at byte 6"},
        {"surrogate in UTF-8", "<a>\xED\xA0\x80</a>", "a character XML does not allow (U+D800) at byte 3"},
        {"overlong UTF-8", "<a>\xC0\x80</a>", "bytes that are no UTF-8 at byte 3"},
        {"cut UTF-8", "<a>\xE6\x97</a>", "bytes that are no UTF-8 at byte 3"},
        {"U+0000 in a comment", QByteArray("<a><!--\0--></a>", 14),
         "a character XML does not allow (U+0000) at byte 7"},
        {"\"<\" in a value", "<a b=\"<\"/>", "\"<\" in an attribute value at byte 6"},
        {"attribute twice", "<a b=\"1\" c=\"\" b='2'/>", "an attribute given twice in a tag at byte 0"},
        {"value without quotes", "<a b=1/>", "an attribute value without quotes at byte 5"},
        {"attributes without a space", "<a b=\"1\"c=\"2\"/>", "an attribute without a space before it at byte 8"},
        {"]]> in text", "<a>]]]></a>", "\"]]>\" in text at byte 4"},
        {"-- in a comment", "<!-- a -- b --><a/>", "\"--\" inside a comment at byte 7"},
        {"comment ending --->", "<a><!-- a ---></a>", "\"--\" inside a comment at byte 10"},
        {"declaration after the root", "<a/><?xml version=\"1.0\"?>",
         "an XML declaration that is not at the start at byte 4"},
        {"declaration after a space", " <?xml version=\"1.0\"?><a/>",
         "an XML declaration that is not at the start at byte 1"},
        {"declaration of another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
         "an XML declaration of the encoding ISO-8859-1, not UTF-8 at byte 0"},
        {"declaration without a version", "<?xml encoding=\"UTF-8\"?><a/>", "a malformed XML declaration at byte 0"},
        {"document type", "<!DOCTYPE a><a/>", "a document type declaration at byte 0"},
        {"CDATA outside the root", "<![CDATA[x]]><a/>", "a CDATA section outside the root element at byte 0"},
        {"ends in a CDATA section", "<a><![CDATA[x</a>", "it ends inside a CDATA section at byte 17"},
        {"ends in a tag", "<a><b c=\"1\"", "it ends inside a tag or reference at byte 11"},
        {"ends in a processing instruction", "<a/><?pi x", "it ends inside a processing instruction at byte 10"},
        {"tag without a name", "<a>< b/></a>", "\"<\" that begins no tag at byte 3"},
    };
    return all;
}

} // namespace

TEST(XmlWellFormed, DocumentsAreCheckedWhateverTheirBlocks)
{
    for (const Document &d : documents()) {
        for (const qsizetype block : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), d.xml.size()}) {
            SCOPED_TRACE(std::string(d.what) + ", blocks of " + std::to_string(block));
            XmlWellFormedCheck check;
            bool fed = true;
            for (qsizetype at = 0; at < d.xml.size() && fed; at += block)
                fed = check.feed(d.xml.constData() + at, std::min(block, d.xml.size() - at));
            const bool whole = fed && check.finish();
            EXPECT_EQ(whole, d.problem == nullptr);
            EXPECT_EQ(check.problem(), d.problem ? QString::fromUtf8(d.problem) : QString());
        }
    }
}

// A tag that goes on beyond what a tag may hold is refused, not held.
TEST(XmlWellFormed, AnEndlessTagIsRefused)
{
    XmlWellFormedCheck check;
    const QByteArray open = "<a b=\"";
    ASSERT_TRUE(check.feed(open.constData(), open.size()));
    const QByteArray block(1 << 16, 'x');
    bool fed = true;
    for (int i = 0; i < 32 && fed; ++i)
        fed = check.feed(block.constData(), block.size());
    EXPECT_FALSE(fed);
    EXPECT_EQ(check.problem(), QStringLiteral("a tag, reference or declaration longer than 1048576 bytes at byte 0"));
}
