#pragma once

// Whether an XML document is well-formed, checked as its bytes come, a block at a time, at the
// speed of a few bytes a nanosecond, for the parts of a workbook package before it takes a file's
// place. XML 1.0 without a document type declaration (a document holding one is refused) and
// without namespaces: UTF-8, a byte-order mark allowed at the start, of characters XML allows; the
// XML declaration (version, UTF-8 encoding, standalone) only at the start; one root element, start
// and end tags matched, an element's attribute names unique and its values quoted without "<";
// references only to the five predefined entities and to characters XML allows; no "]]>" in text;
// comments without "--", CDATA sections in the root element, processing instructions not named
// "xml", each closed; before and after the root element only spaces, comments and processing
// instructions.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string>
#include <vector>

class XmlWellFormedCheck {
public:
    // Checks the next bytes of the document; false once it is not well-formed (problem() says why).
    bool feed(const char *data, qint64 size);
    // The document ends here: false when it is not well-formed or not complete.
    bool finish();
    // What is wrong and at which byte of the document; empty while nothing is.
    const QString &problem() const { return m_problem; }

private:
    enum class Where { Start, Prolog, Content, Epilog };
    enum class Body { None, Comment, CData, Instruction };
    // What a step over the bytes from i came to: the index after what it took, NeedMore when the
    // construct at i continues beyond the bytes at hand, Failed once the document is not
    // well-formed.
    static constexpr qint64 NeedMore = -1, Failed = -2;

    qint64 scan(const unsigned char *b, qint64 n);
    qint64 markup(const unsigned char *b, qint64 n, qint64 i);
    qint64 startTag(const unsigned char *b, qint64 n, qint64 i);
    qint64 endTag(const unsigned char *b, qint64 n, qint64 i);
    qint64 declaration(const unsigned char *b, qint64 n, qint64 i);
    qint64 instruction(const unsigned char *b, qint64 n, qint64 i);
    qint64 body(const unsigned char *b, qint64 n, qint64 i);
    qint64 reference(const unsigned char *b, qint64 n, qint64 i);
    qint64 character(const unsigned char *b, qint64 n, qint64 i);
    qint64 name(const unsigned char *b, qint64 n, qint64 i);
    qint64 attributeValue(const unsigned char *b, qint64 n, qint64 i);
    // Whether the tag whose attributes are m_attributes (in b) names one twice.
    bool repeatsAttribute(const unsigned char *b);
    qint64 fail(const QString &what, qint64 i);

    Where m_where = Where::Start;
    Body m_body = Body::None;
    QByteArray m_carry;          // the bytes of a construct that continues in the next block
    qint64 m_offset = 0;         // where in the document the bytes being scanned begin
    qint64 m_declarationAt = -1; // where the XML declaration may stand (after a byte-order mark)
    std::string m_names;         // the names of the open elements, one after another
    std::vector<int> m_ends;     // where each of them ends in m_names
    std::vector<std::pair<qint64, qint64>> m_attributes; // the names of a tag's attributes (start, length)
    std::vector<QByteArrayView> m_sortedNames;           // of a tag of many attributes
    QString m_problem;
};
