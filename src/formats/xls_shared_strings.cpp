#include "formats/xls_shared_strings.h"

#include "formats/xls_records.h"

#include <limits>
#include <vector>

namespace {

bool isHigh(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLow(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The bytes read, read again included, between two tellings of the progress.
constexpr qint64 WorkPerPace = qint64(1) << 20;

// A string's flags: 16-bit characters, phonetic data, formatting runs; no other bit is set.
constexpr quint8 WideFlag = 0x01, PhoneticFlag = 0x04, RunsFlag = 0x08;
constexpr quint8 StringFlags = WideFlag | PhoneticFlag | RunsFlag;

} // namespace

bool XlsContinued::atEnd() const
{
    for (qsizetype p = m_pos.part; p < m_parts.size(); ++p)
        if (m_parts[p].size() > (p == m_pos.part ? m_pos.at : 0))
            return false;
    return true;
}

bool XlsContinued::nextPart()
{
    if (m_pos.part + 1 >= m_parts.size())
        return false;
    ++m_pos.part;
    m_pos.at = 0;
    return true;
}

bool XlsContinued::take(quint8 *out, int n)
{
    for (int i = 0; i < n; ++i) {
        while (m_pos.at >= m_parts[m_pos.part].size())
            if (!nextPart())
                return false;
        out[i] = quint8(m_parts[m_pos.part][m_pos.at++]);
    }
    m_work += n;
    return true;
}

bool XlsContinued::skip(qint64 n)
{
    m_work += n;
    while (n > 0) {
        if (m_pos.at >= m_parts[m_pos.part].size()) {
            if (!nextPart())
                return false;
            continue;
        }
        const qint64 step = std::min<qint64>(n, m_parts[m_pos.part].size() - m_pos.at);
        m_pos.at += step;
        n -= step;
    }
    return true;
}

qint64 XlsContinued::unitsLeftInRecord() const
{
    return (m_parts[m_pos.part].size() - m_pos.at) / 2;
}

qint64 XlsContinued::charactersLeftInRecord(qint64 limit) const
{
    const QByteArrayView d = m_parts[m_pos.part];
    qint64 characters = 0;
    char16_t before = 0;
    for (qsizetype at = m_pos.at; at + 2 <= d.size() && characters < limit; at += 2) {
        const char16_t u = XlsU16(d, at);
        // A high surrogate ending the record is a character whose rest is in the next one.
        if (!(isLow(u) && isHigh(before)) && !(isHigh(u) && at + 4 > d.size()))
            ++characters;
        before = u;
    }
    return characters;
}

// The next code unit of a string's characters: at a record's end the characters go on after a byte
// of flags.
bool XlsContinued::unit(bool &wide, bool strict, char16_t &u)
{
    if (m_pos.at >= m_parts[m_pos.part].size()) {
        if (!nextPart() || m_parts[m_pos.part].isEmpty())
            return false;
        if (m_flagsAtRecords) {
            const quint8 flags = quint8(m_parts[m_pos.part][0]);
            if (strict && (flags & ~WideFlag))
                return false;
            wide = flags & WideFlag;
            m_pos.at = 1;
            ++m_work;
            if (m_pos.at >= m_parts[m_pos.part].size())
                return false;
        }
    }
    const QByteArrayView d = m_parts[m_pos.part];
    if (wide) {
        if (m_pos.at + 2 > d.size()) {
            // A character broken by the record's end: where no byte of flags comes between (Gnumeric
            // cuts a long formula result into records wherever 8,224 bytes end), it goes on in the
            // next record.
            quint8 bytes[2];
            if (m_flagsAtRecords || !take(bytes, 2))
                return false;
            u = char16_t(bytes[0] | bytes[1] << 8);
            return true;
        }
        u = XlsU16(d, m_pos.at);
        m_pos.at += 2;
        m_work += 2;
    } else {
        u = quint8(d[m_pos.at++]);
        ++m_work;
    }
    return true;
}

bool XlsContinued::chars(qint64 count, bool wide, bool countCodePoints, bool strict, QString &out)
{
    if (!countCodePoints) {
        // Whole runs at a time: as many characters as the record holds, then the next record.
        while (count > 0) {
            const QByteArrayView d = m_parts[m_pos.part];
            qint64 fit = (d.size() - m_pos.at) / (wide ? 2 : 1);
            if (fit == 0) {
                char16_t u = 0;
                if (!unit(wide, strict, u))
                    return false;
                out.append(QChar(u));
                --count;
                continue;
            }
            fit = std::min(fit, count);
            const char *from = d.data() + m_pos.at;
            if (wide) {
                const qsizetype start = out.size();
                out.resize(start + fit);
                char16_t *to = reinterpret_cast<char16_t *>(out.data() + start);
                for (qint64 i = 0; i < fit; ++i)
                    to[i] = qFromLittleEndian<quint16>(from + 2 * i);
                m_pos.at += 2 * fit;
                m_work += 2 * fit;
            } else {
                out.append(QLatin1StringView(from, fit));
                m_pos.at += fit;
                m_work += fit;
            }
            count -= fit;
        }
        return true;
    }
    // Characters, a surrogate pair counting once; a pair the count ends in is taken whole.
    char16_t before = 0;
    while (count > 0) {
        char16_t u = 0;
        if (!unit(wide, strict, u))
            return false;
        if (!(isLow(u) && isHigh(before)))
            --count;
        out.append(QChar(u));
        before = u;
    }
    if (isHigh(before)) {
        const Position at = m_pos;
        const bool wasWide = wide;
        const qint64 work = m_work;
        char16_t u = 0;
        if (unit(wide, strict, u) && isLow(u)) {
            out.append(QChar(u));
        } else {
            m_pos = at;
            wide = wasWide;
            m_work = work;
        }
    }
    return true;
}

bool XlsReadString(XlsContinued &data, bool byteCount, QString &out)
{
    quint8 head[3] = {};
    if (!data.take(head, byteCount ? 2 : 3))
        return false;
    const qint64 count = byteCount ? head[0] : head[0] | head[1] << 8;
    const quint8 flags = byteCount ? head[1] : head[2];
    qint64 runs = 0, phonetic = 0;
    quint8 b[4] = {};
    if (flags & RunsFlag) {
        if (!data.take(b, 2))
            return false;
        runs = b[0] | b[1] << 8;
    }
    if (flags & PhoneticFlag) {
        if (!data.take(b, 4))
            return false;
        phonetic = qint64(b[0]) | qint64(b[1]) << 8 | qint64(b[2]) << 16 | qint64(b[3]) << 24;
    }
    return data.chars(count, flags & WideFlag, false, false, out) && data.skip(4 * runs + phonetic);
}

bool XlsSharedStrings::read(const QVector<QByteArrayView> &parts, const std::function<bool(qint64 done)> &pace)
{
    m_cancelled = false;
    m_told = 0;
    for (const Reading how : {Reading::Checked, Reading::GnumericCounts, Reading::Lengths}) {
        if (decode(parts, how, pace)) {
            m_reading = how;
            return true;
        }
        if (m_cancelled)
            break;
    }
    m_text = QString();
    m_ends = QVector<quint32>();
    return false;
}

bool XlsSharedStrings::decode(const QVector<QByteArrayView> &parts, Reading how,
                              const std::function<bool(qint64)> &pace)
{
    m_text.resize(0);
    m_ends.resize(0);
    if (parts.isEmpty() || parts[0].size() < 8)
        return false;
    qint64 bytes = 0;
    QVector<qint64> partStarts; // the bytes of the table before each part, for the progress
    for (const QByteArrayView part : parts) {
        partStarts.append(bytes);
        bytes += part.size();
    }
    if (bytes > std::numeric_limits<quint32>::max())
        return false;
    // A string takes three bytes at least, a character one: what the table holds bounds both.
    const quint32 unique = XlsU32(parts[0], 4);
    m_text.reserve(bytes);
    m_ends.reserve(std::min<qint64>(unique, bytes / 3 + 1));
    const bool checked = how != Reading::Lengths;
    XlsContinued data(parts);
    data.seek({0, 8});
    // The strings read by their count as code units that Gnumeric may have counted in characters:
    // where to go back to when what follows does not come out whole. Going back reads at most a
    // few times the table in all.
    struct Choice {
        quint32 string;
        XlsContinued::Position at;
        qsizetype text;
    };
    std::vector<Choice> choices;
    const qint64 work = 4 * bytes + (qint64(1) << 20);
    bool byCharacters = false; // the string gone back to is read the other way
    qsizetype paced = 0;       // the furthest record told
    qint64 pacedWork = 0;      // the work when the progress was last told
    for (quint32 i = 0; i < unique;) {
        const XlsContinued::Position start = data.position();
        const qsizetype textStart = m_text.size();
        bool read = true;
        quint8 head[3] = {};
        read = data.take(head, 3);
        const qint64 count = head[0] | head[1] << 8;
        const quint8 flags = head[2];
        read = read && !(checked && (flags & ~StringFlags));
        qint64 runs = 0, phonetic = 0;
        quint8 b[4] = {};
        if (read && (flags & RunsFlag)) {
            read = data.take(b, 2);
            runs = b[0] | b[1] << 8;
        }
        if (read && (flags & PhoneticFlag)) {
            read = data.take(b, 4);
            phonetic = qint64(b[0]) | qint64(b[1]) << 8 | qint64(b[2]) << 16 | qint64(b[3]) << 24;
        }
        bool codePoints = false;
        if (read && how == Reading::GnumericCounts && (flags & WideFlag)) {
            const qint64 units = data.unitsLeftInRecord();
            if (count > units) {
                codePoints = true;
            } else if (2 * count > units && data.charactersLeftInRecord(count) < count) {
                // Read as code units it fits; read as characters it does not: either may be right.
                if (byCharacters)
                    codePoints = true;
                else
                    choices.push_back({i, start, textStart});
            }
        }
        byCharacters = false;
        read = read && data.chars(count, flags & WideFlag, codePoints, checked, m_text)
               && data.skip(4 * runs + phonetic);
        if (read) {
            m_ends.append(quint32(m_text.size()));
            ++i;
            // The progress is told at each record reached, and as the strings are read again.
            if (data.part() > paced || data.work() - pacedWork > WorkPerPace) {
                paced = std::max(paced, data.part());
                pacedWork = data.work();
                if (pace && !pace(std::max(m_told, partStarts[paced]))) {
                    m_cancelled = true;
                    return false;
                }
                m_told = std::max(m_told, partStarts[paced]);
            }
            if (i < unique || !checked || data.atEnd())
                continue;
            read = false; // bytes left over
        }
        if (how != Reading::GnumericCounts || choices.empty() || data.work() > work)
            return false;
        const Choice back = choices.back();
        choices.pop_back();
        i = back.string;
        data.seek(back.at);
        m_text.resize(back.text);
        m_ends.resize(back.string);
        byCharacters = true;
    }
    return !checked || data.atEnd();
}
