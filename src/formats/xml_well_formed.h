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
    // What is checked: a whole document, or a piece of the content of an element (its elements
    // balanced within it, beginning and ending between two of its tokens), so that the pieces of a
    // large element can be checked on several threads at once.
    enum class Checked { Document, ContentPiece };
    explicit XmlWellFormedCheck(Checked checked = Checked::Document);

    // Checks the next bytes of the document; false once it is not well-formed (problem() says why).
    bool feed(const char *data, qint64 size);
    // The document ends here: false when it is not well-formed or not complete.
    bool finish();
    // Whether what was fed so far ends between two tokens of an element's content: nothing is
    // carried over and no comment, CDATA section or processing instruction is open.
    bool betweenTokens() const;
    // Passes over bytes checked elsewhere as a piece of content, between two tokens: counted for the
    // places told, nothing else changes.
    void passOver(qint64 size) { m_offset += size; }
    // What is wrong and at which byte of the document; empty while nothing is.
    const QString &problem() const { return m_problem; }

private:
    enum class Where { Start, Prolog, Content, Epilog };
    enum class Body { None, Comment, CData, Instruction };
    // What a step over the bytes from i came to: the index after what it took, NeedMore when the
    // construct at i continues beyond the bytes at hand, Failed once the document is not
    // well-formed.
    static constexpr qint64 NeedMore = -1, Failed = -2;
    // A start tag the glance at it does not take, for the full parse.
    static constexpr qint64 NotPlain = -3;

    qint64 scan(const unsigned char *b, qint64 n);
    qint64 markup(const unsigned char *b, qint64 n, qint64 i);
    qint64 startTag(const unsigned char *b, qint64 n, qint64 i);
    qint64 plainStartTag(const unsigned char *b, qint64 n, qint64 i);
    qint64 cellTags(const unsigned char *b, qint64 n, qint64 i);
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

    bool m_piece; // a piece of content, whose elements are balanced within it
    Where m_where;
    Body m_body = Body::None;
    QByteArray m_carry;          // the bytes of a construct that continues in the next block
    qint64 m_offset = 0;         // where in the document the bytes being scanned begin
    qint64 m_declarationAt = -1; // where the XML declaration may stand (after a byte-order mark)
    // The open elements, innermost last, each named by its name in the bytes being scanned (at is
    // an index in them) or, once those are gone, in m_owned.
    struct Open {
        qint64 at;
        int length;
        bool owned;
    };
    QByteArrayView openName(const Open &e) const
    {
        return QByteArrayView((e.owned ? m_owned.data() : m_bytes) + e.at, e.length);
    }
    std::vector<Open> m_open;
    std::string m_owned;           // the names of the outer open elements, one after another
    const char *m_bytes = nullptr; // the bytes being scanned
    // The names of a tag's attributes (start, length): the first few here, all of them when more.
    static constexpr int FewAttributes = 8;
    std::pair<qint64, qint64> m_few[FewAttributes];
    int m_attributeCount = 0;
    std::vector<std::pair<qint64, qint64>> m_many;
    std::vector<QByteArrayView> m_sortedNames; // of a tag of many attributes
    QString m_problem;
};
