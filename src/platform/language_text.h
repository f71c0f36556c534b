#pragma once

// The texts that code below the language library shows to the user (the file formats' refusals,
// the settings store's, the desktop shell's): each is named by its section, key and English
// default as the language file names it, and filled with LangFormat (platform/lang_format.h). The
// language library answers from the language in force once it has applied one (it sets the lookup
// then); before that, and in programs without it, the English default stands. The texts are listed
// with the other texts looked up when shown (language/shown_texts.cpp), so that the English
// language file holds them.

#include <QString>

using LanguageLookup = QString (*)(const QString &section, int key, const QString &englishDefault);
// The lookup, and the language file it answers from (empty: the English defaults), which helper
// processes the program starts (the database reader) read to word their texts alike.
void SetLanguageLookup(LanguageLookup lookup, const QString &languageFile);
QString LanguageFileInForce();

// The language's text for (section, key), else englishDefault (UTF-8).
QString LanguageText(const char *section, int key, const char *englishDefault);
