#include "language/language_ini.h"

#include <QFile>
#include <QFileInfo>
#include <QStringView>

#include <algorithm>
#include <limits>

#include "platform/folded_name.h"
#include "platform/language_text.h"
#include "platform/shown_text.h"
#include "platform/textcodec.h"

namespace {

// The object every lookup falls back on; constant-initialised, so LanguageIni is valid even
// during other modules' static initialisation.
constinit TLanguageIni g_emptyLanguage;

// Owns the current language object and points the global back at the empty one when it goes.
struct LanguageOwner {
    std::unique_ptr<TLanguageIni> object;
    ~LanguageOwner() { LanguageIni = &g_emptyLanguage; }
};
LanguageOwner g_owner;

bool isTrimmed(char c)
{
    return uchar(c) < 33;
}

// Removes characters with codes below 33 (blank, tab, the other control characters) at both ends.
QByteArrayView trimLow(QByteArrayView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isTrimmed(s[begin]))
        ++begin;
    while (end > begin && isTrimmed(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// The lines of text from offset begin on, each trimmed, with the offset where it starts. Lines end
// with CR LF, LF or CR.
template<typename F>
void forEachLine(QByteArrayView text, qsizetype begin, F f)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    qsizetype pos = begin;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        qsizetype first = pos;
        while (first < end && isTrimmed(data[first]))
            ++first;
        f(first, trimLow(text.sliced(first, end - first)));
        pos = end;
        if (pos < size && data[pos] == '\r')
            ++pos;
        if (pos < size && data[pos] == '\n')
            ++pos;
    }
}

// The trimmed line that starts at offset pos.
QByteArrayView lineAt(QByteArrayView text, qsizetype pos)
{
    qsizetype end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    return trimLow(text.sliced(pos, end - pos));
}

bool isHeader(QByteArrayView line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

QByteArrayView sectionName(QByteArrayView header)
{
    return trimLow(header.sliced(1, header.size() - 2));
}

// An entry's key, or a null view for a line that is no entry.
QByteArrayView entryKey(QByteArrayView line)
{
    if (line.isEmpty() || line.front() == ';')
        return {};
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QByteArrayView() : trimLow(line.first(eq));
}

QByteArrayView entryText(QByteArrayView line)
{
    return trimLow(line.sliced(line.indexOf('=') + 1));
}

quint64 mixed(size_t hash)
{
    quint64 h = hash;
    h ^= h >> 31;
    h *= 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    return h;
}

// The slot of a table of size slots where a search for hash starts.
qsizetype firstSlot(size_t hash, qsizetype size)
{
    return qsizetype(((mixed(hash) >> 32) * quint64(size)) >> 32);
}

// Eight other bits of the hash, kept beside each slot: most slots of other names are passed over
// without reading their lines.
char tagOf(size_t hash)
{
    return char(mixed(hash));
}

size_t entryHash(size_t keyHash, quint32 block)
{
    return keyHash ^ (size_t(block) * 0xC2B2AE3D27D4EB4FULL);
}

// A text as the program shows it: a text longer than any line can show is cut to LongestShownLine
// characters with the elision mark, and only the bytes that many characters can take are decoded
// (four a character at most, and the stretch after the cut that tells where a character ends).
QString shownEntryText(QByteArrayView utf8)
{
    const qsizetype enough = 4 * (LongestShownLine + 64);
    if (utf8.size() <= LongestShownLine)
        return TextCodec::decodeUtf8Piece(utf8);
    qsizetype end = std::min(utf8.size(), enough);
    while (end < utf8.size() && end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80)
        --end;
    return CutToShown(TextCodec::decodeUtf8Piece(utf8.first(end)), LongestShownLine, Qt::ElideRight);
}

// A table with a third of its slots left free, so that searches stay short.
qsizetype tableSize(qsizetype items)
{
    return items + items / 2 + 1;
}

} // namespace

TLanguageIni *LanguageIni = &g_emptyLanguage;

std::unique_ptr<TLanguageIni> TLanguageIni::fromFile(const QString &fileName)
{
    std::unique_ptr<TLanguageIni> ini;
    const QFileInfo info(fileName);
    // Offsets into the text are 32 bits wide: a larger file is no language file.
    if (!fileName.isEmpty() && info.isFile() && info.size() < qint64(std::numeric_limits<quint32>::max())) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            ini = fromBytes(file.readAll());
    }
    if (!ini)
        ini = std::make_unique<TLanguageIni>();
    ini->m_fileName = fileName;
    return ini;
}

std::unique_ptr<TLanguageIni> TLanguageIni::fromBytes(const QByteArray &bytes)
{
    auto ini = std::make_unique<TLanguageIni>();
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    if (bytes.size() < qsizetype(std::numeric_limits<quint32>::max()) && TextCodec::isValidUtf8(data)) {
        ini->m_text = bytes;
        ini->parse();
    }
    return ini;
}

void TLanguageIni::parse()
{
    const QByteArrayView all(m_text);
    // Only the one mark is skipped; a further one stays in the text.
    const qsizetype begin = all.startsWith("\xEF\xBB\xBF") ? 3 : 0;

    // Counting the headers and entries first sizes the tables once.
    qsizetype headers = 0;
    qsizetype entries = 0;
    forEachLine(all, begin, [&](qsizetype, QByteArrayView line) {
        if (isHeader(line))
            ++headers;
        else if (headers > 0 && !entryKey(line).isNull())
            ++entries;
    });
    if (headers == 0) {
        m_text.clear();
        return;
    }
    m_sections.fill(0, tableSize(headers));
    m_sectionTags.fill(0, tableSize(headers));
    m_entries.fill(Entry(), tableSize(entries));
    m_entryTags.fill(0, tableSize(entries));

    quint32 block = 0;
    forEachLine(all, begin, [&](qsizetype offset, QByteArrayView line) {
        if (isHeader(line)) {
            // A repeated name starts a new block that hides the earlier ones: their entries stay in
            // the table under the block they were read in, which no section names any more.
            const FoldedName name = FoldedName::fromUtf8(sectionName(line));
            const size_t hash = name.hash();
            const qsizetype slot = findSection(name.view(), hash);
            if (m_sections[slot] == 0)
                ++m_sectionCount;
            block = quint32(offset) + 1;
            m_sections[slot] = block;
            m_sectionTags[slot] = tagOf(hash);
            return;
        }
        const QByteArrayView key = entryKey(line);
        if (block == 0 || key.isNull())
            return;
        const FoldedName name = FoldedName::fromUtf8(key);
        // Inside a block the last line of a key counts.
        const size_t hash = entryHash(name.hash(), block);
        const qsizetype slot = findEntry(block, name.view(), hash);
        m_entries[slot] = Entry {block, quint32(offset)};
        m_entryTags[slot] = tagOf(hash);
    });
}

qsizetype TLanguageIni::findSection(QStringView folded, size_t hash) const
{
    const qsizetype size = m_sections.size();
    const char tag = tagOf(hash);
    for (qsizetype slot = firstSlot(hash, size);; slot = slot + 1 == size ? 0 : slot + 1) {
        const quint32 header = m_sections[slot];
        if (header == 0)
            return slot;
        if (m_sectionTags[slot] == tag
            && FoldedName::fromUtf8(sectionName(lineAt(m_text, header - 1))).view() == folded)
            return slot;
    }
}

qsizetype TLanguageIni::findEntry(quint32 block, QStringView folded, size_t hash) const
{
    const qsizetype size = m_entries.size();
    const char tag = tagOf(hash);
    for (qsizetype slot = firstSlot(hash, size);; slot = slot + 1 == size ? 0 : slot + 1) {
        const Entry &e = m_entries[slot];
        if (e.block == 0)
            return slot;
        if (e.block == block && m_entryTags[slot] == tag
            && FoldedName::fromUtf8(entryKey(lineAt(m_text, e.line))).view() == folded)
            return slot;
    }
}

QString TLanguageIni::ReadString(const QString &section, const QString &key, const QString &defaultText) const
{
    if (m_sectionCount == 0)
        return defaultText;
    const FoldedName folded(section);
    const quint32 block = m_sections[findSection(folded.view(), folded.hash())];
    if (block == 0)
        return defaultText;
    const FoldedName keyName(key);
    const Entry &e = m_entries[findEntry(block, keyName.view(), entryHash(keyName.hash(), block))];
    if (e.block == 0)
        return defaultText;
    return shownEntryText(entryText(lineAt(m_text, e.line)));
}

bool TLanguageIni::SectionExists(const QString &section) const
{
    if (m_sectionCount == 0)
        return false;
    const FoldedName name(section);
    return m_sections[findSection(name.view(), name.hash())] != 0;
}

void SetLanguageIni(std::unique_ptr<TLanguageIni> object)
{
    // The new object is in place before the previous one is released.
    std::unique_ptr<TLanguageIni> previous = std::move(g_owner.object);
    g_owner.object = std::move(object);
    LanguageIni = g_owner.object ? g_owner.object.get() : &g_emptyLanguage;
    // The code below the language library looks its texts up here from now on.
    SetLanguageLookup(static_cast<LanguageLookup>(&Lang), LanguageIni->fileName());
}

void LoadLanguageFile(const QString &fileName)
{
    SetLanguageIni(TLanguageIni::fromFile(fileName == QLatin1String("0") ? QString() : fileName));
}

void ReleaseLanguageIni()
{
    SetLanguageIni(nullptr);
}

QString Lang(const QString &section, const QString &key, const QString &englishDefault)
{
    return LanguageIni->ReadString(section, key, englishDefault);
}

QString Lang(const QString &section, int key, const QString &englishDefault)
{
    return LanguageIni->ReadString(section, QString::number(key), englishDefault);
}

QString LangText(const QString &section, int key, const QString &englishDefault)
{
    return Lang(section, key, englishDefault);
}

std::optional<QString> LangProvided(const QString &section, int key)
{
    const QString marker = QString::fromLatin1(LangNotFound);
    QString text = Lang(section, key, marker);
    if (text == marker)
        return std::nullopt;
    return text;
}
