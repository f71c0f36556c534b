#pragma once

#include "language/language_table.h"
#include "language/list_item_texts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <span>

// The language file that ships with the program ("Languages/English.lng"): every section and key
// the program looks up, with its English default. It is made from the blocks' tables, so it is
// complete by construction, and it is the template translators start from.

struct LangEntry {
    QString section;
    int key = 0;
    QString englishDefault;
};

// Every key the program looks up: the key rows of every text block, the column headers, the list
// items, and the texts looked up when they are shown. A key that has several defaults (one per
// place) is listed once, with the default of the first place.
QList<LangEntry> ProgramLanguageEntries();

// The file's text: a UTF-8 byte-order mark, then the sections in the order of the program's
// section list, each with its keys in ascending order, "key=text" lines ending in CR LF. A default
// that begins or ends with a blank is written as it is (the reader trims it).
QByteArray LanguageFileBytes(const QList<LangEntry> &entries);

// The entries of a table's key rows and of list item rows (helpers for the list above and tests).
void AppendLanguageEntries(QList<LangEntry> &entries, std::span<const LangRow> rows);
void AppendLanguageEntries(QList<LangEntry> &entries, std::span<const LangItemRow> rows);
