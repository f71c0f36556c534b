#include "formats/spreadsheet_reader.h"

#include "platform/string_grid.h"
#include "formats/csv_file.h"
#include "formats/import_limits.h"
#include "formats/progress_part.h"
#include "formats/read_progress.h"
#include "formats/spreadsheet_dates.h"
#include "formats/spreadsheet_file.h"
#include "formats/workbook_cell_text.h"
#include "formats/xls_binary_reader.h"
#include "formats/xls_damage.h"
#include "formats/xml_attribute_scan.h"
#include "formats/zip_damage.h"
#include "formats/zip_entry_device.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// The most characters decimalText() writes.
constexpr int ShortDecimalChars = 24;

// The powers of ten a number's decimals are tried with: up to nine decimals.
constexpr double PowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// n / 10^decimals (n below 10^15, decimals at most 9) written into out as QLocale::c() writes it
// with 15 significant digits: the digits of n with a point before its last decimals, no trailing
// zeros, "-" before it when negative and not 0. The length written.
qsizetype decimalText(bool negative, quint64 n, int decimals, char16_t *out)
{
    while (decimals > 0 && n % 10 == 0) {
        n /= 10;
        --decimals;
    }
    char16_t digits[ShortDecimalChars];
    int count = 0;
    for (quint64 m = n; m > 0 || count <= decimals; m /= 10)
        digits[count++] = char16_t(u'0' + m % 10);
    qsizetype length = 0;
    if (negative && n != 0)
        out[length++] = u'-';
    for (int i = count - 1; i >= decimals; --i)
        out[length++] = digits[i];
    if (decimals > 0) {
        out[length++] = u'.';
        for (int i = decimals - 1; i >= 0; --i)
            out[length++] = digits[i];
    }
    return length;
}

// A number that is n / 10^k, n of at most 15 digits and k at most 9, from 0.0001 on (most numbers of
// workbooks), written into out by decimalText(); 0 for any other number. The number is then the
// double nearest to n / 10^k, which lies closer to n / 10^k than to any other number of 15
// significant digits: rounded to 15 digits it is n / 10^k.
qsizetype shortDecimalText(double value, char16_t *out)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15) || (magnitude != 0 && magnitude < 1e-4))
        return 0;
    if (const quint64 whole = quint64(magnitude); double(whole) == magnitude)
        return decimalText(value < 0, whole, 0, out);
    for (int k = 1; k < int(std::size(PowersOfTen)); ++k) {
        const double scaled = magnitude * PowersOfTen[k];
        if (scaled >= 1e15)
            return 0;
        const quint64 n = quint64(scaled + 0.5);
        if (double(n) / PowersOfTen[k] == magnitude)
            return decimalText(value < 0, n, k, out);
    }
    return 0;
}

// The rows a sheet's references and its rows without one may reach, beyond the sheet's own
// 1,048,576: a row holding a cell is taken up to the rows a catalog takes, and the blank rows
// between them are bounded by the file; the reading keeps nothing by row.
constexpr qint64 ReadMaxRows = std::numeric_limits<int>::max() - 1;

// What the XML of a cell or of a shared text may take and still count as making it, the rest of it
// making nothing: its tags with their attributes, with the row's tags and the spaces before it (a
// real cell takes 20 to 100 characters), and eight characters for each character of its text (the
// longest escape, "&#x10FFFF;", takes ten for two UTF-16 code units).
constexpr qint64 MarkupChars = 256;
constexpr qint64 XmlCharsPerTextChar = 8;

// The characters of a cell or shared text whose XML took span characters and whose text has
// length characters that count as making it.
qint64 madeChars(qint64 span, qint64 length)
{
    return length > 0 ? std::min(span, MarkupChars + XmlCharsPerTextChar * length) : 0;
}

// The bytes the XML reader may have taken in ahead of what it has told.
constexpr qint64 ReadAheadBytes = qint64(2) << 20;

// The reading of one .xlsx workbook: its archive, what one part may inflate to, how far the reading
// is over the parts it reads, what its XML has made nothing of so far, and why it stopped early.
struct WorkbookReading {
    enum class Stop {
        None,
        TooDeep,
        TooManyAttributes,
        TooLong,
        MakesNothing,
        TooManySharedTexts,
        PartTooLarge,
        Damaged,
        NoSharedText,
        Cancelled
    };

    WorkbookReading(const ZipArchive &archive, qint64 size, const QString &path)
        : zip(archive)
        , fileSize(size)
        , limit(MaxImportUnpackedBytes(size))
        , progress(path)
    {
    }
    const ZipArchive &zip;
    qint64 fileSize;
    // What a part that is not metered may inflate to (bytes), and what the metered ones may make
    // nothing of (characters) in all.
    qint64 limit;
    ReadProgress progress;
    qint64 done = 0;         // bytes of the parts read so far
    qint64 total = 0;        // bytes of the parts the reading reads (the sheet twice)
    bool totalKnown = false; // the parts the reading reads are known
    qint64 wasted = 0;       // characters of the metered parts read before that made nothing
    qint64 sharedTexts = 0;  // the shared texts, when there were too many
    Stop stop = Stop::None;
    QString part;     // the part that was too large or damaged
    ZipDamage damage; // what is wrong with it; the size it declares, when too large
    // The shared texts: their part, whether its XML broke off, how many it held, and the one (from 1)
    // a cell took beyond them.
    QString sharedPart;
    bool sharedMalformed = false;
    qint64 sharedHeld = 0;
    qint64 sharedTaken = 0;

    bool stopped() const { return stop != Stop::None; }
    // A part that could not be read: why.
    FileResult failure() const
    {
        switch (stop) {
        case Stop::TooDeep:
            return FileResult::failure(ImportXmlTooDeepMessage());
        case Stop::TooManyAttributes:
            return FileResult::failure(ImportXmlTooManyAttributesMessage());
        case Stop::TooLong:
            return FileResult::failure(ImportXmlRunTooLongMessage());
        case Stop::MakesNothing:
            return FileResult::failure(ImportUnpacksToNothingMessage(fileSize));
        case Stop::TooManySharedTexts:
            return FileResult::failure(ImportTooManySharedTextsMessage(sharedTexts, fileSize));
        case Stop::PartTooLarge:
            return FileResult::failure(ImportPartTooLargeMessage(part, damage.declared, fileSize));
        case Stop::Damaged:
            return FileResult::failure(ZipDamageMessage(damage, part));
        case Stop::NoSharedText: {
            // The part missing, empty or broken off is what is wrong, else the cell.
            const qint64 size = zip.entrySize(sharedPart);
            const ZipDamage::Kind kind = size < 0          ? ZipDamage::Kind::Missing
                                         : size == 0       ? ZipDamage::Kind::Empty
                                         : sharedMalformed ? ZipDamage::Kind::Malformed
                                                           : ZipDamage::Kind::NoSharedText;
            return FileResult::failure(ZipDamageMessage({kind, sharedHeld, sharedTaken, {}}, sharedPart));
        }
        case Stop::Cancelled:
            return FileResult::failure(QString());
        case Stop::None:
            break;
        }
        return FileResult::failure(QString::fromLatin1(IncorrectXlsFile));
    }
    // The declared size of a part (0 when missing), for the progress: at most limit unless metered,
    // else at most 256 TiB (a part that declares more is not read to its end: it cannot hold it).
    qint64 partSize(const QString &name, bool metered = false) const
    {
        const qint64 size = zip.entrySize(name);
        return std::clamp<qint64>(size, 0, metered ? qint64(1) << 48 : limit);
    }
};

// One XML part of the workbook read as a stream: its elements nested at most MaxImportXmlDepth
// deep and holding at most MaxImportXmlAttributes attributes, the progress told every few hundred
// tokens, the user's Cancel taken.
//
// A metered part (the sheet, the shared texts) may inflate to any size; its reader takes stock after
// each cell or shared text and after what lies between them (checkpoint()), crediting the
// characters read since the last time to what they made, and what made nothing, with what the
// parts read before made nothing of, stays within the reading's limit. Between two stock-takings
// the part inflates no further than MaxImportXmlRunBytes.
class PartXml {
public:
    // A part of at most reading.limit bytes.
    PartXml(WorkbookReading &reading, const QString &name) : PartXml(reading, name, -1) {}
    // A metered part, read after parts that made nothing of wastedBefore characters.
    PartXml(WorkbookReading &reading, const QString &name, qint64 wastedBefore)
        : m_reading(reading)
        , m_name(name)
        , m_device(reading.zip)
        , m_wastedBefore(wastedBefore)
    {
        m_opened = m_device.openEntry(name, wastedBefore < 0 ? reading.limit : std::numeric_limits<qint64>::max());
        if (m_device.beyondLimit())
            stopAtPart(WorkbookReading::Stop::PartTooLarge, ZipDamage {ZipDamage::Kind::None, 0, m_device.size(), {}});
        tellDamage();
        m_device.setScan(&m_scan);
        // A long token (a cell of megabytes, in one piece for the XML reader) tells the progress as
        // its bytes come.
        m_device.setPace([this] { return m_reading.progress.at(position(), m_reading.total); });
        if (m_opened && wastedBefore >= 0)
            m_device.setReach(MaxImportXmlRunBytes + ReadAheadBytes);
        if (m_opened)
            xml.setDevice(&m_device);
    }
    ~PartXml() { m_reading.done += m_device.delivered(); }
    PartXml(const PartXml &) = delete;
    PartXml &operator=(const PartXml &) = delete;

    // False when the part is missing, damaged or, not metered, larger than a part may inflate to
    // (the last two stop the reading).
    bool opened() const { return m_opened; }
    bool atEnd() const { return xml.atEnd(); }
    // QXmlStreamReader::readNext(); an element nested too deep, a run of the part too long or the
    // user's Cancel ends the part with an error.
    void next()
    {
        xml.readNext();
        if (xml.isStartElement()) {
            if (++m_depth > MaxImportXmlDepth)
                stop(WorkbookReading::Stop::TooDeep);
        } else if (xml.isEndElement()) {
            --m_depth;
        }
        if (m_device.refused())
            stop(WorkbookReading::Stop::TooManyAttributes);
        if (m_device.overran())
            stop(WorkbookReading::Stop::TooLong);
        if (m_device.halted())
            stop(WorkbookReading::Stop::Cancelled);
        tellDamage();
        if ((++m_tokens & 255) == 0 && !m_reading.progress.at(position(), m_reading.total))
            stop(WorkbookReading::Stop::Cancelled);
    }
    // Whether the part holds what it declares, its checksum right (what its reader left unread is
    // read now).
    bool whole()
    {
        const bool complete = m_opened && m_device.complete();
        if (m_device.overran())
            stop(WorkbookReading::Stop::TooLong);
        tellDamage();
        return complete;
    }
    // Whether the part was read to its end, well-formed and whole. A part whose XML breaks off is
    // read on to its end all the same (no further than it declares), so that damaged packed bytes
    // are told as what they are, and else its XML.
    bool ok()
    {
        if (!xml.hasError())
            return whole();
        if (!m_reading.stopped()) {
            m_device.setReach(0);
            whole();
            stopAtPart(WorkbookReading::Stop::Damaged, ZipDamage {ZipDamage::Kind::Malformed, 0, 0, {}});
        }
        return false;
    }
    // Ends the part with an error: why the reading stops.
    void stop(WorkbookReading::Stop why)
    {
        if (m_reading.stop == WorkbookReading::Stop::None)
            m_reading.stop = why;
        xml.raiseError(QStringLiteral("stopped"));
    }
    // Ends the reading for what is wrong with this part.
    void stopAtPart(WorkbookReading::Stop why, const ZipDamage &damage)
    {
        if (m_reading.stop == WorkbookReading::Stop::None) {
            m_reading.part = m_name;
            m_reading.damage = damage;
        }
        stop(why);
    }

    WorkbookReading &reading() { return m_reading; }
    // How far the reading is, for its progress: nowhere until it knows which parts it reads.
    qint64 position() const { return m_reading.totalKnown ? m_reading.done + m_device.delivered() : 0; }

    // Metered parts: the characters read since the last checkpoint.
    qint64 sinceCheckpoint() const { return xml.characterOffset() - m_mark; }
    // Credits made characters of those read since the last checkpoint to what they made; false (the
    // part stopped) once what made nothing is more than the reading takes.
    bool checkpoint(qint64 made)
    {
        m_made += made;
        m_mark = xml.characterOffset();
        if (m_wastedBefore + wasted() > m_reading.limit) {
            stop(WorkbookReading::Stop::MakesNothing);
            return false;
        }
        m_device.setReach(m_device.delivered() + MaxImportXmlRunBytes + ReadAheadBytes);
        return true;
    }
    // The characters read so far, and those of them that made nothing.
    qint64 read() const { return xml.characterOffset(); }
    qint64 wasted() const { return xml.characterOffset() - m_made; }

    QXmlStreamReader xml;

private:
    // Stops the reading when the device found the part damaged.
    void tellDamage()
    {
        if (m_device.damage())
            stopAtPart(WorkbookReading::Stop::Damaged, m_device.damage());
    }

    WorkbookReading &m_reading;
    QString m_name;
    XmlAttributeScan m_scan {MaxImportXmlAttributes};
    ZipEntryDevice m_device;
    qint64 m_wastedBefore;
    bool m_opened = false;
    int m_depth = 0;
    quint32 m_tokens = 0;
    qint64 m_mark = 0; // where the last checkpoint was
    qint64 m_made = 0; // characters credited to what they made
};

// Appends the text of the current element, its children's included, to out.
void appendElementText(PartXml &x, QString &out)
{
    int depth = 1;
    while (!x.atEnd()) {
        x.next();
        if (x.xml.isCharacters() || x.xml.isEntityReference())
            out.append(x.xml.text());
        else if (x.xml.isStartElement())
            ++depth;
        else if (x.xml.isEndElement() && --depth == 0)
            return;
    }
}

// Appends the text of every <t> inside the current element to out, its escapes decoded (rich runs
// joined; phonetic runs left out).
void appendTextOf(PartXml &x, QLatin1String end, QString &out)
{
    int skip = 0;
    while (!x.atEnd()) {
        x.next();
        if (x.xml.isStartElement()) {
            if (x.xml.name() == QLatin1String("rPh")) {
                ++skip;
            } else if (x.xml.name() == QLatin1String("t") && skip == 0) {
                const qsizetype from = out.size();
                appendElementText(x, out);
                DecodeWorkbookEscapes(out, from);
            }
        } else if (x.xml.isEndElement()) {
            if (x.xml.name() == QLatin1String("rPh"))
                --skip;
            else if (x.xml.name() == end)
                break;
        }
    }
}

// Which columns hold a cell the reading keeps, by column: keptBefore[c] is the number of them left
// of column c, so that whether columns a to b hold one is keptBefore[b + 1] - keptBefore[a] > 0.
using KeptColumns = std::vector<int>;

// The shared strings, their texts one after another in one text: no text of its own per string.
// Which of them the sheet takes is known once it has been through, so they are held only while
// they take no more memory than an import of the file may take for what makes nothing
// (ImportAllowance); beyond that only their lengths are kept, and the texts the kept cells take are
// read again before the cells are placed.
class SharedStrings {
public:
    qsizetype size() const { return m_ends.size(); }
    qsizetype length(qsizetype i) const { return m_ends[i] - start(i); }
    // The text of string i; a null view when the texts are not held.
    QStringView at(qsizetype i) const
    {
        return m_held ? QStringView(m_texts).sliced(start(i), length(i)) : QStringView();
    }
    bool held() const { return m_held; }
    // A cell of column col takes string i.
    void take(qsizetype i, int col)
    {
        Taken &t = m_taken[size_t(i)];
        t.first = std::min(t.first, quint16(col));
        t.last = std::max(t.last, quint16(col));
    }

    // Reads the shared-strings part of partBytes (as far as it is well-formed), holding the texts
    // within memory bytes; a part of more strings than memory holds their lengths of is refused.
    void read(PartXml &x, qint64 memory, qint64 partBytes)
    {
        // The texts and their ends take their memory once, as much as the part could hold (its
        // characters, a string in every few of them) within what they may take, and give back what
        // they did not use at the end: grown by appends, the allocator would copy them whole at
        // every growth (and hold both meanwhile).
        // A part declaring more than its packed bytes can inflate to (deflate makes at most 1,032
        // bytes of one) takes no room ahead for it: what really comes grows the texts.
        const qint64 inflatable = x.reading().fileSize * MaxInflateRatio;
        const qint64 room = std::max<qint64>(std::min({partBytes, inflatable, memory}), 0);
        m_texts.reserve(qsizetype(std::min(room, memory / qint64(sizeof(QChar)))));
        m_ends.reserve(qsizetype(std::min(room / ShortestStringChars, memory / IndexBytes) + 1));
        qint64 end = 0;
        forEachString(
            x, [this](qsizetype) { return m_held ? &m_texts : nullptr; },
            [&](qsizetype, qsizetype length) {
                end += length;
                m_ends.append(end);
                const qint64 index = IndexBytes * m_ends.size();
                if (index > memory) {
                    x.reading().sharedTexts = memory / IndexBytes;
                    x.stop(WorkbookReading::Stop::TooManySharedTexts);
                    return false;
                }
                if (m_held && index + qint64(sizeof(QChar)) * m_texts.size() > memory) {
                    m_held = false;
                    m_texts = QString();
                }
                return true;
            });
        m_texts.squeeze();
        m_ends.squeeze();
        m_taken.assign(size_t(m_ends.size()), Taken());
    }
    // The characters the strings no kept cell takes unpacked to, at least.
    qint64 untakenChars(const KeptColumns &kept) const
    {
        qint64 chars = 0;
        for (qsizetype i = 0; i < size(); ++i)
            if (length(i) > 0 && !takenBy(kept, i))
                chars += StringTagChars + length(i);
        return chars;
    }
    // Reads the part again, holding the texts of the strings kept cells take: false when it does
    // not hold what it held before.
    bool readTaken(PartXml &x, const KeptColumns &kept)
    {
        m_texts = QString();
        qint64 takenChars = 0;
        for (qsizetype i = 0; i < size(); ++i)
            if (takenBy(kept, i))
                takenChars += length(i);
        m_texts.reserve(qsizetype(takenChars));
        qint64 formerEnd = 0;
        qsizetype count = 0;
        const bool read = forEachString(
            x, [&](qsizetype i) { return i < size() && takenBy(kept, i) ? &m_texts : nullptr; },
            [&](qsizetype i, qsizetype length) {
                if (i >= size() || length != m_ends[i] - formerEnd)
                    return false;
                formerEnd = m_ends[i];
                m_ends[i] = m_texts.size();
                count = i + 1;
                return true;
            });
        m_texts.squeeze();
        m_held = true;
        return read && count == size();
    }

private:
    // What a string's length and the columns taking it cost, by string.
    static constexpr qint64 IndexBytes = sizeof(qint64) + 2 * sizeof(quint16);
    // The tags of a string: <si><t></t></si>.
    static constexpr qint64 StringTagChars = 16;
    // The most bytes deflate makes of one packed byte.
    static constexpr qint64 MaxInflateRatio = 1032;
    // The fewest characters a string takes in the part: <si/>.
    static constexpr qint64 ShortestStringChars = 5;

    struct Taken {
        quint16 first = std::numeric_limits<quint16>::max(), last = 0; // the columns of its cells
    };

    // Reads the strings of the part one after another, taking stock after each and after what lies
    // between them: the text of string i is appended to into(i) (left out when null), then
    // done(i, its length) answers whether to go on. False when stopped.
    template<typename Into, typename Done>
    static bool forEachString(PartXml &x, Into &&into, Done &&done)
    {
        QString other;
        for (qsizetype i = 0; !x.atEnd();) {
            x.next();
            if (!x.xml.isStartElement() || x.xml.name() != QLatin1String("si")) {
                if (!x.xml.isWhitespace() && !x.checkpoint(0))
                    return false;
                continue;
            }
            QString *text = into(i);
            if (!text) {
                other.resize(0);
                text = &other;
            }
            const qsizetype before = text->size();
            appendTextOf(x, QLatin1String("si"), *text);
            const qsizetype length = text->size() - before;
            if (!x.checkpoint(madeChars(x.sinceCheckpoint(), length)) || !done(i++, length))
                return false;
        }
        return true;
    }
    qsizetype start(qsizetype i) const { return i == 0 ? 0 : m_ends[i - 1]; }
    bool takenBy(const KeptColumns &kept, qsizetype i) const
    {
        const Taken &t = m_taken[size_t(i)];
        return t.first <= t.last && kept[t.last + 1] - kept[t.first] > 0;
    }

    QString m_texts;
    QVector<qint64> m_ends; // by string: where its text ends (counting every string's)
    std::vector<Taken> m_taken;
    bool m_held = true;
};

// What each cell style shows its numbers as (a number, a date, a time alone, a duration): by the style's
// format, built-in or declared in the styles part.
QVector<SpreadsheetNumberFormat> dateStyles(PartXml &x)
{
    QHash<int, QString> codes;
    QVector<SpreadsheetNumberFormat> dates;
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.next();
        QXmlStreamReader &xml = x.xml;
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            dates.append(SpreadsheetNumberFormatOf(id, codes.value(id)));
        }
    }
    return dates;
}

// The id of the active sheet's relation, from the workbook part; date1904 tells the workbook's date
// system.
QString activeSheetId(PartXml &x, bool &date1904)
{
    int active = 0;
    QStringList ids;
    date1904 = false;
    while (!x.atEnd()) {
        x.next();
        QXmlStreamReader &xml = x.xml;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView v = a.value(QLatin1String("date1904"));
            date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("workbookView"))
            active = xml.attributes().value(QLatin1String("activeTab")).toInt();
        else if (xml.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id"))
                    ids << a.value().toString();
    }
    if (ids.isEmpty())
        return QString();
    return ids.value(active >= 0 && active < ids.size() ? active : 0);
}

// The path of the part the relation id names, from the workbook's relations part.
QString relationTarget(PartXml &x, const QString &id)
{
    while (!x.atEnd()) {
        x.next();
        QXmlStreamReader &r = x.xml;
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")
            && r.attributes().value(QLatin1String("Id")) == id) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return QString();
}

// The text of the current <v> element into value, reusing its buffer; like readElementText(), a
// child element is an error.
void readValue(PartXml &x, QString &value)
{
    value.resize(0);
    while (!x.atEnd()) {
        x.next();
        QXmlStreamReader &xml = x.xml;
        if (xml.isCharacters() || xml.isEntityReference())
            value.append(xml.text());
        else if (xml.isEndElement())
            return;
        else if (xml.isStartElement())
            return xml.raiseError(QStringLiteral("Expected character data."));
    }
}

// What a sheet's cells are read with besides the sheet itself.
struct SheetContext {
    SharedStrings shared;
    QVector<SpreadsheetNumberFormat> dates; // by cell style: what its numbers show as
    bool date1904 = false;
};

// One non-empty cell of a sheet as it is read: its place, its text (valid during the call; a null
// view for a shared text not held) and its length, and the characters of its XML, with the spaces
// and row tags before it, that count as making it.
struct SheetCell {
    int col, row;
    QStringView text;
    qsizetype length;
    qint64 made;
};

// A row number ("12") as a 0-based row, at most maxRow; false when it is none.
bool rowNumber(QStringView number, qint64 maxRow, int &row)
{
    bool ok = false;
    const qint64 r = number.toLongLong(&ok);
    if (!ok || r < 1 || r > maxRow)
        return false;
    row = int(r - 1);
    return true;
}

// A cell reference ("B3") as a 0-based column and row, its row at most maxRow; false when it is
// none.
bool cellRef(QStringView ref, qint64 maxRow, int &col, int &row)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z' && c <= SpreadsheetMaxCols) {
        c = c * 26 + (ref[i].unicode() - u'A' + 1);
        ++i;
    }
    if (i == 0 || i == ref.size() || c > SpreadsheetMaxCols || !rowNumber(ref.mid(i), maxRow, row))
        return false;
    col = int(c - 1);
    return true;
}

// Where the next row and the next cell without a reference go: a row without one is the row after
// the previous row, a cell without one the column after the previous cell of its row (the first in
// a row of its own). A reference places its row or cell, and those after it go on from there.
class SheetCursor {
public:
    // A row starts; r is its reference.
    void row(QStringView r)
    {
        if (r.isEmpty() || !rowNumber(r, ReadMaxRows, m_row))
            m_row = m_row < ReadMaxRows - 1 ? m_row + 1 : int(ReadMaxRows);
        m_col = 0;
    }
    // A cell with the reference ref: false when it has no place in the sheet (its reference names
    // none, or it lies right of the sheet's last column), else its place.
    bool cell(QStringView ref, int &col, int &row)
    {
        if (ref.isEmpty()) {
            m_row = std::max(m_row, 0);
            col = m_col;
            row = m_row;
            m_col = std::min(m_col + 1, SpreadsheetMaxCols);
            return col < SpreadsheetMaxCols && row < ReadMaxRows;
        }
        if (!cellRef(ref, ReadMaxRows, col, row)) {
            m_col = std::min(m_col + 1, SpreadsheetMaxCols);
            return false;
        }
        m_row = row;
        m_col = col + 1;
        return true;
    }

private:
    int m_row = -1;
    int m_col = 0;
};

// Reads the cells of a sheet part, calling cell(SheetCell) for each non-empty one, rows in order,
// taking stock after each cell: a cell is credited with what its XML made (madeChars), unless it
// lies left of or at the previous cell of its row (a cell given again makes nothing more), and what
// made nothing is bounded as PartXml::checkpoint() says. False when the part is broken or stopped.
template<typename Cell>
bool readSheetCells(PartXml &x, SheetContext &context, Cell &&cell)
{
    QString value; // reused by every cell, so that reading a value allocates nothing
    QString made;  // a text made from the value, when it is not the value itself
    SheetCursor cursor;
    int lastRow = -1, lastCol = -1; // the previous cell credited
    bool rowMade = false;           // whether a cell of the row was credited
    while (!x.atEnd()) {
        x.next();
        if (x.xml.isStartElement() && x.xml.name() == QLatin1String("row")) {
            cursor.row(x.xml.attributes().value(QLatin1String("r")));
            rowMade = false;
            continue;
        }
        if (!x.xml.isStartElement() || x.xml.name() != QLatin1String("c")) {
            // What lies outside the cells makes nothing, except the tags of a row holding a cell and
            // the spaces around them, which count with the next cell.
            const bool withNextCell = x.xml.isWhitespace()
                                      || (rowMade && x.xml.isEndElement() && x.xml.name() == QLatin1String("row"));
            if (!withNextCell && !x.checkpoint(0))
                break;
            continue;
        }
        int col = 0, row = 0;
        const QXmlStreamAttributes attributes = x.xml.attributes();
        const bool placed = cursor.cell(attributes.value(QLatin1String("r")), col, row);
        const QStringView type = attributes.value(QLatin1String("t"));
        const int style = attributes.value(QLatin1String("s")).toInt();
        value.resize(0);
        bool inlineText = false;
        while (!x.atEnd()) {
            x.next();
            if (x.xml.isStartElement() && x.xml.name() == QLatin1String("v")) {
                readValue(x, value);
            } else if (x.xml.isStartElement() && x.xml.name() == QLatin1String("is")) {
                value.resize(0);
                appendTextOf(x, QLatin1String("is"), value);
                inlineText = true;
            } else if (x.xml.isEndElement() && x.xml.name() == QLatin1String("c")) {
                break;
            }
        }
        // Cells beyond the sheet's limits and error cells are passed over.
        if (!placed || type == QLatin1String("e")) {
            if (!x.checkpoint(0))
                break;
            continue;
        }
        QStringView text;
        qsizetype length = 0;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0) {
                x.stopAtPart(WorkbookReading::Stop::Damaged, ZipDamage {ZipDamage::Kind::Malformed, 0, 0, {}});
                return false;
            }
            if (index >= context.shared.size()) {
                x.reading().sharedTaken = qint64(index) + 1;
                x.stop(WorkbookReading::Stop::NoSharedText);
                return false;
            }
            text = context.shared.at(index);
            length = context.shared.length(index);
            if (length > 0)
                context.shared.take(index, col);
        } else if (type == QLatin1String("b")) {
            text = value == QLatin1String("1") ? u"TRUE" : u"FALSE";
        } else if (inlineText || type == QLatin1String("str") || type == QLatin1String("inlineStr")) {
            if (!inlineText)
                DecodeWorkbookEscapes(value);
            text = value;
        } else if (type == QLatin1String("d")) {
            made = IsoDateTimeText(value);
            text = made;
        } else {
            bool number = false;
            const double serial = value.toDouble(&number);
            if (number) {
                SpreadsheetNumberTextTo(serial, made);
                if (style >= 0 && style < context.dates.size()) {
                    const QString date = SpreadsheetStyledNumberText(serial, context.dates[style], context.date1904);
                    if (!date.isEmpty())
                        made = date;
                }
                text = made;
            } else {
                text = value;
            }
        }
        if (type != QLatin1String("s"))
            length = text.size();
        qint64 credit = 0;
        if (length > 0) {
            if (row != lastRow || col > lastCol)
                credit = madeChars(x.sinceCheckpoint(), length);
            lastRow = row;
            lastCol = col;
            rowMade = rowMade || credit > 0;
            cell(SheetCell {col, row, text, length, credit});
        }
        if (!x.checkpoint(credit))
            break;
    }
    return x.ok();
}

// The used range of a sheet's cells (the smallest rectangle holding every non-empty one), found by a
// first pass over them, with the last row, the characters and the XML characters credited of each
// column, and the first column of each row, so that what the caller keeps, how many rows hold it
// and how much of the sheet made it is known before anything is placed. Its memory does not grow
// with the rows: each row is counted by its first column.
class UsedRange {
public:
    int left = SpreadsheetMaxCols, top = std::numeric_limits<int>::max(), right = -1, bottom = -1;

    void add(const SheetCell &cell)
    {
        const int col = cell.col, row = cell.row;
        left = std::min(left, col);
        top = std::min(top, row);
        right = std::max(right, col);
        bottom = std::max(bottom, row);
        Column &column = m_columns[size_t(col)];
        column.bottom = std::max(column.bottom, row);
        column.characters += cell.length;
        column.made += cell.made;
        // The cells of a row come one after another: a row is counted when the next one begins (a
        // row given again, or out of order, counts again).
        if (row != m_row) {
            endRow();
            m_row = row;
            m_rowFirst = col;
        } else {
            m_rowFirst = std::min(m_rowFirst, col);
        }
    }
    bool isEmpty() const { return right < 0; }
    bool contains(int col, int row) const { return col >= left && col <= right && row >= top && row <= bottom; }
    // Narrows the range to the cells kept(col) answers true for: its bottom becomes the last row
    // holding one of them (-1 when none is kept), and the rows below the first holding one are
    // counted (keptRows()), with the XML characters that made them (keptMade()); their characters.
    template<typename Kept>
    qint64 keepOnly(Kept &&kept)
    {
        endRow();
        qint64 characters = 0;
        int last = -1, lastColumn = -1;
        m_keptMade = 0;
        for (int col = std::max(left, 0); col <= right; ++col) {
            const Column &column = m_columns[size_t(col)];
            if (column.bottom < 0 || !kept(col))
                continue;
            last = std::max(last, column.bottom);
            lastColumn = col;
            characters += column.characters;
            m_keptMade += column.made;
        }
        bottom = last;
        // A row holds a kept cell when its first cell lies at or left of the last kept column: exact
        // when the kept columns are the range's first ones, as the import's are; else a row whose
        // first cell falls in a column left out between kept ones counts as holding one.
        m_keptRows = 0;
        for (int col = 0; col <= lastColumn; ++col)
            m_keptRows += m_rowsByFirst[size_t(col)];
        for (const int first : m_topRows)
            m_keptRows -= first <= lastColumn;
        return characters;
    }
    qint64 keptRows() const { return m_keptRows; }
    qint64 keptMade() const { return m_keptMade; }

private:
    struct Column {
        int bottom = -1;
        qint64 characters = 0;
        qint64 made = 0;
    };
    void endRow()
    {
        if (m_row < 0)
            return;
        ++m_rowsByFirst[size_t(m_rowFirst)];
        if (m_row < m_topRow) {
            m_topRow = m_row;
            m_topRows.clear();
        }
        if (m_row == m_topRow)
            m_topRows.push_back(m_rowFirst);
        m_row = -1;
    }

    std::vector<Column> m_columns = std::vector<Column>(SpreadsheetMaxCols);
    std::vector<qint64> m_rowsByFirst = std::vector<qint64>(SpreadsheetMaxCols); // rows, by their first column
    std::vector<int> m_topRows; // the first columns of the rows counted at the top row
    int m_topRow = std::numeric_limits<int>::max();
    int m_row = -1; // the row being counted
    int m_rowFirst = 0;
    qint64 m_keptRows = 0;
    qint64 m_keptMade = 0;
};

// Where the cells of a used range go: the range's column j into the grid column
// CsvFile::ReadColumns(grid)[j] (the shown columns in display order, then the hidden ones), as a
// CSV file's field j does, and the rest into shown columns added after them. A column at or right
// of keptColumns (negative: none) is no place: its cells are passed over.
class RangeColumns {
public:
    RangeColumns(const StringGrid &grid, int keptColumns)
        : m_columns(CsvFile::ReadColumns(grid))
        , m_total(grid.totalColCount())
        , m_kept(keptColumns < 0 ? SpreadsheetMaxCols + m_total : keptColumns)
    {
    }
    // The grid column of the range's column j, or -1 when its cells are not kept.
    int target(int j) const
    {
        const int col = j < m_columns.size() ? m_columns[j] : m_total + j - int(m_columns.size());
        return col < m_kept ? col : -1;
    }
    // The shown columns to add to the grid for a range of width columns: as many as hold cells
    // that are kept.
    int added(int width) const
    {
        const int beyond = width - int(m_columns.size());
        return std::clamp(std::min(beyond, m_kept - m_total), 0, std::max(beyond, 0));
    }

private:
    QVector<int> m_columns;
    int m_total;
    int m_kept;
};

// Places the cells of a used range at the top left of the grid, in a second pass over them: the
// range's first row into the header row, its columns as RangeColumns says, rows down to the range's
// bottom only. A row's cells are gathered and stored in one piece; one notice at the end.
class CellPlacer {
public:
    CellPlacer(StringGrid &grid, const UsedRange &range, const RangeColumns &columns)
        : m_grid(grid)
        , m_range(range)
        , m_columns(columns)
    {
        grid.beginUpdate();
        if (const int added = columns.added(range.right - range.left + 1); added > 0)
            grid.setColCount(grid.colCount() + added);
    }
    ~CellPlacer()
    {
        // The row in hand is placed when the reading ends, not while an exception (no memory for a
        // cell) gives the grid up.
        if (std::uncaught_exceptions() == m_uncaught)
            flushRow();
        m_grid.endUpdate();
        m_grid.reportCellsChanged(QRect(0, 0, m_grid.colCount(), m_grid.rowCount()));
    }
    CellPlacer(const CellPlacer &) = delete;
    CellPlacer &operator=(const CellPlacer &) = delete;

    void place(int col, int row, QStringView text)
    {
        if (!m_range.contains(col, row))
            return;
        const int target = m_columns.target(col - m_range.left);
        if (target < 0)
            return;
        if (row - m_range.top != m_row) {
            flushRow();
            m_row = row - m_range.top;
        }
        m_text.append(text);
        m_cols.append(target);
        m_ends.append(m_text.size());
    }

private:
    void flushRow()
    {
        if (m_cols.isEmpty())
            return;
        m_views.resize(m_cols.size());
        for (qsizetype i = 0, start = 0; i < m_cols.size(); start = m_ends[i++])
            m_views[i] = QStringView(m_text).sliced(start, m_ends[i] - start);
        // The grid takes a row whose cells come in the order of its columns in one piece: the
        // catalog's shown columns, which come first, are not in that order when some lie hidden
        // between them.
        if (!std::is_sorted(m_cols.cbegin(), m_cols.cend())) {
            m_order.resize(m_cols.size());
            std::iota(m_order.begin(), m_order.end(), 0);
            std::sort(m_order.begin(), m_order.end(), [this](int a, int b) { return m_cols[a] < m_cols[b]; });
            m_sortedCols.resize(m_cols.size());
            m_sortedViews.resize(m_cols.size());
            for (qsizetype i = 0; i < m_order.size(); ++i) {
                m_sortedCols[i] = m_cols[m_order[i]];
                m_sortedViews[i] = m_views[m_order[i]];
            }
            m_cols.swap(m_sortedCols);
            m_views.swap(m_sortedViews);
        }
        m_grid.loadRowCells(m_row, m_cols.constData(), m_views.constData(), m_cols.size());
        m_text.resize(0);
        m_cols.resize(0);
        m_ends.resize(0);
    }

    StringGrid &m_grid;
    const UsedRange &m_range;
    const RangeColumns &m_columns;
    int m_row = -1; // the grid row being gathered
    QString m_text;
    QVector<int> m_cols;
    QVector<qsizetype> m_ends;
    QVector<QStringView> m_views;
    QVector<int> m_order, m_sortedCols; // a row's cells in the order of their columns
    QVector<QStringView> m_sortedViews;
    const int m_uncaught = std::uncaught_exceptions();
};

// Reads a sheet in two passes over its cells: the first finds the used range and, of the cells
// kept, their last row and their characters; the second places the cells. pass(cell, kept) runs one
// pass, calling cell(SheetCell) for every non-empty cell, and answers its failure; kept is null in the
// first pass, and in the second the columns whose cells are placed (KeptColumns): a pass may pass over
// the cells of the others without making their texts. No row is made
// below the last one holding a kept cell, and a sheet holding none leaves the grid as it is.
// Kept cells that would hold more than MaxImportTextChars characters, rows holding a kept cell
// beyond ImportItemsFit, rows holding none between them beyond what an import of bytesRead bytes
// takes (ImportBlankRowsFit), or rows below the first beyond ImportItemsFit, blank ones included,
// are refused before the grid changes, as is what firstPassRead(range, keptColumns) refuses, told
// after them with the kept columns (KeptColumns); the rows are then made a piece at a time with
// between() after each (false: cancelled), and a pass stopped while the cells are placed leaves
// those placed so far.
template<typename Pass, typename FirstPassRead, typename Between>
FileResult readInTwoPasses(StringGrid &grid, int keptColumns, qint64 bytesRead, Pass &&pass,
                           FirstPassRead &&firstPassRead, Between &&between)
{
    UsedRange range;
    if (const FileResult r = pass([&range](const SheetCell &cell) { range.add(cell); }, nullptr); !r)
        return r;
    if (range.isEmpty())
        return FileResult::success();
    const RangeColumns columns(grid, keptColumns);
    const auto kept = [&](int col) { return col >= range.left && columns.target(col - range.left) >= 0; };
    const qint64 characters = range.keepOnly(kept);
    if (range.bottom < range.top)
        return FileResult::success();
    if (characters > MaxImportTextChars)
        return FileResult::failure(ImportTextTooLargeMessage());
    if (!ImportItemsFit(range.keptRows()))
        return FileResult::failure(ImportTooManyItemsMessage(range.keptRows()));
    const qint64 below = qint64(range.bottom) - range.top;
    if (!ImportBlankRowsFit(below - range.keptRows(), bytesRead))
        return FileResult::failure(ImportTooManyBlankRowsMessage(below + 1, bytesRead));
    if (!ImportItemsFit(below))
        return FileResult::failure(ImportTooManySheetRowsMessage(below));
    KeptColumns keptBefore(size_t(SpreadsheetMaxCols) + 1, 0);
    for (int col = 0; col < SpreadsheetMaxCols; ++col)
        keptBefore[size_t(col) + 1] = keptBefore[size_t(col)] + (col <= range.right && kept(col));
    if (const FileResult r = firstPassRead(range, keptBefore); !r)
        return r;
    // The range's rows are made a piece at a time (a long sheet's take a while), between() after
    // each piece: false is the user's Cancel.
    grid.beginUpdate();
    const bool made = SetRowCountInPieces(grid, range.bottom - range.top + 1, between);
    grid.endUpdate();
    if (!made)
        return FileResult::failure(QString());
    CellPlacer placer(grid, range, columns);
    return pass([&placer](const SheetCell &cell) { placer.place(cell.col, cell.row, cell.text); }, &keptBefore);
}

// Why a file that is no zip archive is no workbook either.
FileResult notAWorkbook(const QString &path)
{
    QFile file(path);
    XlsDamage damage;
    if (!file.open(QIODevice::ReadOnly))
        damage = XlsDamage {XlsDamage::Kind::Unreadable, 0, 0, 0, file.errorString()};
    else
        damage.kind = file.size() == 0 ? XlsDamage::Kind::EmptyFile : XlsDamage::Kind::NoWorkbookFile;
    return FileResult::failure(XlsDamageMessage(damage));
}

// An old binary workbook: an OLE2 compound file.
bool isCompoundFile(const QString &path)
{
    static const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == signature;
}

FileResult loadXls(StringGrid &grid, const QString &path, int keptColumns)
{
    // Opening reads the workbook's stream and its shared strings (a quarter of the bar), then the
    // sheet's records are gone through twice.
    ReadProgress progress(path);
    const ProgressPart bar(&progress);
    XlsBinaryBook book;
    if (const FileResult opened = book.open(path, QLocale(), bar.part(0, 0.25)); !opened)
        return opened;
    int passes = 0;
    return readInTwoPasses(
        grid, keptColumns, QFileInfo(path).size(),
        [&](const auto &cell, const KeptColumns *kept) {
            const ProgressPart pass = bar.part(passes == 0 ? 0.25 : 0.625, passes == 0 ? 0.625 : 1);
            ++passes;
            std::function<bool(int col)> wanted;
            if (kept)
                wanted = [kept](int col) {
                    return col < SpreadsheetMaxCols && (*kept)[size_t(col) + 1] > (*kept)[size_t(col)];
                };
            const FileResult read = book.forEachCell(
                [&](int col, int row, QStringView text) {
                    cell(SheetCell {col, row, text, text.size(), 0});
                },
                pass, wanted);
            return progress.cancelled() ? FileResult::failure(QString()) : read;
        },
        [](const UsedRange &, const KeptColumns &) { return FileResult::success(); },
        [&] { return bar.at(625, 1000); });
}

FileResult loadXlsx(StringGrid &grid, const QString &path, int keptColumns)
{
    const FileResult incorrect = FileResult::failure(QString::fromLatin1(IncorrectXlsFile));
    const ZipArchive zip(QFile::encodeName(path));
    if (!zip.isOpen())
        return zip.damage().kind == ZipDamage::Kind::NoArchive
                   ? notAWorkbook(path)
                   : FileResult::failure(ZipDamageMessage(zip.damage(), zip.damagedPart()));
    const qint64 fileSize = QFileInfo(path).size();
    WorkbookReading reading(zip, fileSize, path);
    const QString workbookName = QStringLiteral("xl/workbook.xml"),
                  relsName = QStringLiteral("xl/_rels/workbook.xml.rels"),
                  sharedName = QStringLiteral("xl/sharedStrings.xml"), stylesName = QStringLiteral("xl/styles.xml");
    const auto damaged = [](ZipDamage::Kind kind, const QString &name) {
        return FileResult::failure(ZipDamageMessage(ZipDamage {kind, 0, 0, {}}, name));
    };
    // A part the workbook needs that is missing or holds no byte.
    const auto absent = [&](const QString &name) {
        const qint64 size = zip.entrySize(name);
        return size < 0    ? damaged(ZipDamage::Kind::Missing, name)
               : size == 0 ? damaged(ZipDamage::Kind::Empty, name)
                           : FileResult::success();
    };
    for (const QString &name : {workbookName, relsName})
        if (const FileResult r = absent(name); !r)
            return r;
    reading.total = reading.partSize(workbookName) + reading.partSize(relsName);
    SheetContext context;
    QString id;
    {
        PartXml workbook(reading, workbookName);
        id = workbook.opened() ? activeSheetId(workbook, context.date1904) : QString();
        if (reading.stopped() || !workbook.whole())
            return reading.failure();
        if (id.isEmpty())
            return damaged(workbook.xml.hasError() ? ZipDamage::Kind::Malformed : ZipDamage::Kind::NoSheet,
                           workbookName);
    }
    QString part;
    {
        PartXml rels(reading, relsName);
        part = rels.opened() ? relationTarget(rels, id) : QString();
        if (reading.stopped() || !rels.whole())
            return reading.failure();
        if (part.isEmpty())
            return damaged(rels.xml.hasError() ? ZipDamage::Kind::Malformed : ZipDamage::Kind::NoSheetPart, relsName);
    }
    if (const FileResult r = absent(part); !r)
        return r;
    const qint64 sheetSize = reading.partSize(part, true), sharedSize = reading.partSize(sharedName, true);
    reading.total += sharedSize + reading.partSize(stylesName) + 2 * sheetSize;
    reading.totalKnown = true;
    // The shared strings and the styles are optional; a part of them broken in its XML counts as
    // missing, a damaged one stops the reading.
    {
        PartXml strings(reading, sharedName, 0);
        if (strings.opened())
            context.shared.read(strings, ImportAllowance(fileSize), sharedSize);
        const bool whole = !reading.stopped() && strings.whole();
        if (reading.stopped())
            return reading.failure();
        if (!whole)
            context.shared = SharedStrings();
        reading.sharedPart = sharedName;
        reading.sharedMalformed = strings.opened() && strings.xml.hasError();
        reading.sharedHeld = context.shared.size();
        reading.wasted += strings.wasted();
        // Their texts are read again for the cells that take them.
        if (!context.shared.held())
            reading.total += sharedSize;
    }
    {
        PartXml styles(reading, stylesName);
        if (styles.opened())
            context.dates = dateStyles(styles);
        const bool whole = !reading.stopped() && styles.whole();
        if (reading.stopped())
            return reading.failure();
        if (!whole)
            context.dates.clear();
    }
    // What the sheet inflates to is what the reading reads.
    const qint64 bytesRead = std::max(fileSize, sheetSize);
    qint64 sheetChars = 0;
    return readInTwoPasses(
        grid, keptColumns, bytesRead,
        [&](const auto &cell, const KeptColumns *) {
            PartXml sheet(reading, part, reading.wasted);
            if (!sheet.opened())
                return reading.stopped() ? reading.failure() : incorrect;
            if (!readSheetCells(sheet, context, cell))
                return reading.failure();
            sheetChars = sheet.read();
            return FileResult::success();
        },
        [&](const UsedRange &range, const KeptColumns &kept) {
            // What made no kept cell: the cells of columns left out, the shared texts no kept cell
            // takes, and what made nothing before.
            if (reading.wasted + sheetChars - range.keptMade() + context.shared.untakenChars(kept) > reading.limit)
                return FileResult::failure(ImportUnpacksToNothingMessage(fileSize));
            if (context.shared.held())
                return FileResult::success();
            PartXml strings(reading, sharedName, 0);
            if (!strings.opened() || !context.shared.readTaken(strings, kept) || !strings.ok())
                return reading.stopped() ? reading.failure() : incorrect;
            return FileResult::success();
        },
        [&] { return reading.progress.at(reading.done, reading.total); });
}

} // namespace

QString SpreadsheetNumberText(double value)
{
    QString text;
    SpreadsheetNumberTextTo(value, text);
    return text;
}

void SpreadsheetDecimalTextTo(qint64 n, int decimals, QString &text)
{
    Q_ASSERT(decimals >= 0 && decimals <= 4 && n > -1000000000000000 && n < 1000000000000000);
    char16_t digits[ShortDecimalChars];
    const qsizetype length = decimalText(n < 0, n < 0 ? 0 - quint64(n) : quint64(n), decimals, digits);
    text.resize(length);
    std::copy(digits, digits + length, text.data());
}

void SpreadsheetNumberTextTo(double value, QString &text)
{
    char16_t digits[ShortDecimalChars];
    const qsizetype length = shortDecimalText(value, digits);
    if (length == 0) {
        text = QLocale::c().toString(value, 'g', 15);
        return;
    }
    text.resize(length);
    std::copy(digits, digits + length, text.data());
}

bool SpreadsheetCellRef(QStringView ref, int &col, int &row)
{
    return cellRef(ref, SpreadsheetMaxRows, col, row);
}

FileResult LoadFromXLS(StringGrid &grid, const QString &path)
{
    return LoadFromXLSColumns(grid, path, -1);
}

FileResult LoadFromXLSColumns(StringGrid &grid, const QString &path, int keptColumns)
{
    return isCompoundFile(path) ? loadXls(grid, path, keptColumns) : loadXlsx(grid, path, keptColumns);
}
