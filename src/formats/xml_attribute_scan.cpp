/*
 * Walks the bytes through a small state machine and counts the "=" signs of the tag it is in. The
 * whole position is kept in members, so a tag, comment or quoted value may be cut between two
 * calls at any byte, as long as the blocks come in document order. It checks no syntax and tells
 * apart only what decides whether an "=" belongs to a tag.
 */
#include "formats/xml_attribute_scan.h"

bool XmlAttributeScan::feed(const char *data, qint64 size)
{
    for (qint64 i = 0; i < size; ++i) {
        const char c = data[i];
        switch (m_state) {
        case State::Text:
            if (c == '<')
                m_state = State::Open;
            break;
        case State::Open:
            // Each tag counts from zero. The opening characters never enter m_tail, so "<!-->"
            // leaves its comment open.
            m_attributes = 0;
            m_marks = m_cdata = 0;
            m_tail = 0;
            m_state = c == '!' ? State::Bang : c == '?' ? State::Instruction : State::Tag;
            if (c == '>')
                m_state = State::Text;
            break;
        case State::Bang: {
            // "<!--" opens a comment, "<![CDATA[" a CDATA section, anything else a declaration.
            static const char comment[] = "--", cdata[] = "[CDATA[";
            if (m_cdata == 0 && m_marks < 2 && comment[m_marks] == c) {
                if (++m_marks == 2)
                    m_state = State::Comment;
            } else if (m_marks == 0 && m_cdata < 7 && cdata[m_cdata] == c) {
                if (++m_cdata == 7)
                    m_state = State::CData;
            } else {
                m_state = c == '>' ? State::Text : State::Declaration;
            }
            break;
        }
        case State::Tag:
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = State::Quoted;
            } else if (c == '=') {
                // With a limit of 2, the third "=" of a tag ends the scan.
                if (++m_attributes > m_limit)
                    return false;
            } else if (c == '>') {
                m_state = State::Text;
            }
            break;
        case State::Quoted:
            if (c == m_quote)
                m_state = State::Tag;
            break;
        case State::Comment:
        case State::CData:
        case State::Instruction: {
            // Only the last three bytes are kept, which is enough to match an end cut between
            // blocks; an instruction's end has two bytes and is compared with the lower 16 bits.
            m_tail = (m_tail << 8 | quint8(c)) & 0xFFFFFF;
            const quint32 end = m_state == State::Comment ? ('-' << 16 | '-' << 8 | '>')
                                : m_state == State::CData ? (']' << 16 | ']' << 8 | '>')
                                                          : quint32('?' << 8 | '>');
            if ((m_state == State::Instruction ? (m_tail & 0xFFFF) : m_tail) == end)
                m_state = State::Text;
            break;
        }
        case State::Declaration:
            if (c == '>')
                m_state = State::Text;
            break;
        }
    }
    return true;
}
