// The attribute count of XML tags on their way to the XML reader: "=" signs of a tag outside its
// quoted values, with comments, CDATA sections, processing instructions and declarations passed
// over, whichever block boundaries fall between.

#include "formats/xml_attribute_scan.h"

#include <QByteArray>

#include <gtest/gtest.h>

TEST(XmlAttributeScan, CountsTheAttributesOfEachTagAcrossBlocks)
{
    const QByteArray three = R"(<c a="1" b='x=y' c = "=="/>)";
    const struct {
        QByteArray document;
        bool within; // with a limit of 3
    } cases[] = {
        {three, true},
        {three + three + "<d a=\"\" b=\"\" c=\"\">text = = = =</d>", true},
        {R"(<c a="1" b="2" c="3" d="4"/>)", false},
        {"<!-- a= b= c= d= -> still = a comment --><e/>", true},
        {"<![CDATA[<a b= c= d= e=>]]><e a=\"\"/>", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" x=\"\"?><e/>", true},
        {"<!DOCTYPE a SYSTEM \"a=b=c=d=\"><e/>", true},
        {"<!-- --><e a= b= c= d=>", false},
        {"<![CDATA[]]><e a= b= c= d=>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        // Whole, and a byte at a time.
        XmlAttributeScan whole(3);
        EXPECT_EQ(whole.feed(c.document.constData(), c.document.size()), c.within);
        XmlAttributeScan bytes(3);
        bool within = true;
        for (qsizetype i = 0; i < c.document.size() && within; ++i)
            within = bytes.feed(c.document.constData() + i, 1);
        EXPECT_EQ(within, c.within);
    }
}
