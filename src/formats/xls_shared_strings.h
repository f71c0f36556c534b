#pragma once

// The texts of an old binary workbook (BIFF8 .xls): strings of 8-bit (Latin-1) or 16-bit (UTF-16)
// characters, and the shared-string table most of its text cells take their texts from.
//
// A record holds at most 8,224 bytes: a longer string goes on in the CONTINUE records after it, its
// characters broken at a record's end and going on after a byte of flags of their own (whether the
// rest is 8-bit or 16-bit); a string's count, formatting runs and phonetic data go on without one.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>

// The data of a record and of the CONTINUE records after it, read as one.
class XlsContinued {
public:
    struct Position {
        qsizetype part = 0;
        qsizetype at = 0;
    };

    explicit XlsContinued(const QVector<QByteArrayView> &parts) : m_parts(parts) {}

    Position position() const { return m_pos; }
    void seek(Position p) { m_pos = p; }
    // The part being read (0: the record itself).
    qsizetype part() const { return m_pos.part; }
    // Whether no byte is left.
    bool atEnd() const;
    // The bytes read so far, counting those read again after a seek back.
    qint64 work() const { return m_work; }

    // Whether a string's characters go on after a byte of flags at each record's end (true, as the
    // format says) or straight on in the same width (Gnumeric's STRING records of formula results,
    // where a 16-bit character may begin in one record and end in the next).
    void setFlagsAtRecords(bool flags) { m_flagsAtRecords = flags; }

    // Bytes that go on across records without a byte of flags.
    bool take(quint8 *out, int n);
    bool skip(qint64 n);

    // Appends count characters of a string, 16-bit at first when wide; at each record's end the
    // rest goes on after a byte of flags (strict: nothing in it but the width). countCodePoints:
    // count is of characters, a surrogate pair counting once, not of UTF-16 code units. False when
    // the parts end first, or a 16-bit character is broken by a record's end (where a byte of flags
    // comes between).
    bool chars(qint64 count, bool wide, bool countCodePoints, bool strict, QString &out);
    // The whole characters (a surrogate pair counting once) the 16-bit code units left in this
    // record hold, counted up to limit.
    qint64 charactersLeftInRecord(qint64 limit) const;
    // The 16-bit code units left in this record.
    qint64 unitsLeftInRecord() const;

private:
    bool nextPart();
    bool unit(bool &wide, bool strict, char16_t &u);

    const QVector<QByteArrayView> &m_parts;
    Position m_pos;
    qint64 m_work = 0;
    bool m_flagsAtRecords = true;
};

// Reads a string at the position of data: its count of characters (8-bit when byteCount, else
// 16-bit), its flags, then its characters; formatting runs and phonetic data are passed over.
// Old (BIFF5) files have no flags: their 8-bit texts are read by the caller.
bool XlsReadString(XlsContinued &data, bool byteCount, QString &out);

// The shared-string table (the SST record and its continuations), its strings one after another in
// one text.
//
// Gnumeric writes the count of a string that does not fit in the rest of its record as a count of
// characters, a character beyond U+FFFF (a surrogate pair) counting once, where the format counts
// UTF-16 code units: read as the format says, every string after the first such one is taken from
// the wrong place. So the table is read as the format says with every flag checked, and when that
// does not come out whole, with the counts as Gnumeric writes them (where a string that fits in its
// record can be read either way, both are tried), and, when neither comes out whole, as the format
// says with only the strings' lengths checked (as before).
class XlsSharedStrings {
public:
    enum class Reading { Checked, GnumericCounts, Lengths };

    // False when the strings do not fit their records, or when pace(bytes read) answered false
    // (told at each record reached and every mebibyte read again, never going back).
    bool read(const QVector<QByteArrayView> &parts, const std::function<bool(qint64 done)> &pace = {});
    qsizetype size() const { return m_ends.size(); }
    QStringView at(qsizetype i) const
    {
        const quint32 start = i == 0 ? 0 : m_ends[i - 1];
        return QStringView(m_text).sliced(start, m_ends[i] - start);
    }
    // How the table was read.
    Reading reading() const { return m_reading; }
    bool cancelled() const { return m_cancelled; }

private:
    bool decode(const QVector<QByteArrayView> &parts, Reading how, const std::function<bool(qint64)> &pace);

    QString m_text;
    QVector<quint32> m_ends; // by string: where its text ends
    Reading m_reading = Reading::Checked;
    bool m_cancelled = false;
    qint64 m_told = 0; // the furthest position told to the progress, over every reading tried
};
