#pragma once

// A watch over the bytes of an XML document on their way to Qt's XML reader, which checks each
// attribute of a tag against every one before it: a tag of a hundred thousand attributes (a few
// kilobytes packed) keeps it busy for minutes inside one step, where no Cancel reaches it. The scan
// counts the attributes of each tag (its "=" signs outside quoted values), comments, CDATA sections
// and processing instructions passed over, across blocks, and tells when a tag holds more than a
// limit.

#include <QtGlobal>

class XmlAttributeScan {
public:
    explicit XmlAttributeScan(int limit) : m_limit(limit) {}

    // Scans the next bytes of the document; false once a tag holds more attributes than the limit.
    bool feed(const char *data, qint64 size);

private:
    enum class State { Text, Open, Bang, Tag, Quoted, Comment, CData, Instruction, Declaration };

    int m_limit;
    State m_state = State::Text;
    char m_quote = 0;
    int m_attributes = 0;
    int m_marks = 0;    // of "<!": the characters of "--" matched so far
    int m_cdata = 0;    // of "<!": the characters of "[CDATA[" matched so far
    quint32 m_tail = 0; // the last bytes read in a comment, CDATA section or instruction
};
