#include "platform/language_text.h"

namespace {
constinit LanguageLookup g_lookup = nullptr;

QString &languageFile()
{
    static QString file;
    return file;
}

} // namespace

void SetLanguageLookup(LanguageLookup lookup, const QString &file)
{
    g_lookup = lookup;
    languageFile() = file;
}

QString LanguageFileInForce()
{
    return languageFile();
}

QString LanguageText(const char *section, int key, const char *englishDefault)
{
    const QString text = QString::fromUtf8(englishDefault);
    return g_lookup ? g_lookup(QString::fromLatin1(section), key, text) : text;
}
