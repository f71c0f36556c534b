#include "language/language_ini.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringView>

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

bool isTrimmed(QChar c)
{
    return c.unicode() < 33;
}

// Removes characters with codes below 33 (blank, tab, the other control characters) at both ends.
QStringView trimLow(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isTrimmed(s[begin]))
        ++begin;
    while (end > begin && isTrimmed(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

QString foldName(QStringView name)
{
    return name.toString().toCaseFolded();
}

} // namespace

TLanguageIni *LanguageIni = &g_emptyLanguage;

std::unique_ptr<TLanguageIni> TLanguageIni::fromFile(const QString &fileName)
{
    std::unique_ptr<TLanguageIni> ini;
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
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
    if (TextCodec::isValidUtf8(data)) {
        // Only the one mark dropped above is skipped; a further one stays in the text.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        ini->parse(decoder.decode(data));
    }
    return ini;
}

void TLanguageIni::parse(const QString &text)
{
    QHash<QString, QString> *block = nullptr;
    const QStringView all(text);
    qsizetype pos = 0;
    const qsizetype size = all.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        const QStringView line = trimLow(all.sliced(pos, end - pos));
        // Line ends: CR LF, LF or CR.
        pos = end;
        if (pos < size && all[pos] == u'\r')
            ++pos;
        if (pos < size && all[pos] == u'\n')
            ++pos;

        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            // A repeated name starts a new block that hides the earlier ones.
            block = &m_sections[foldName(trimLow(line.sliced(1, line.size() - 2)))];
            block->clear();
            continue;
        }
        if (!block)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        block->insert(foldName(trimLow(line.first(eq))), trimLow(line.sliced(eq + 1)).toString());
    }
}

QString TLanguageIni::ReadString(const QString &section, const QString &key, const QString &defaultText) const
{
    if (m_sections.isEmpty())
        return defaultText;
    const auto s = m_sections.constFind(section.toCaseFolded());
    if (s == m_sections.constEnd())
        return defaultText;
    const auto k = s->constFind(key.toCaseFolded());
    if (k == s->constEnd())
        return defaultText;
    return *k;
}

bool TLanguageIni::SectionExists(const QString &section) const
{
    return m_sections.contains(section.toCaseFolded());
}

void SetLanguageIni(std::unique_ptr<TLanguageIni> object)
{
    // The new object is in place before the previous one is released.
    std::unique_ptr<TLanguageIni> previous = std::move(g_owner.object);
    g_owner.object = std::move(object);
    LanguageIni = g_owner.object ? g_owner.object.get() : &g_emptyLanguage;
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
