#pragma once

#include "language/language_table.h"
#include "language/list_item_texts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <span>

// The language file that ships with the program ("Languages/English.lng"): every section and key
// the program looks up, made from the blocks' tables, so it is complete by construction; it is the
// template translators start from.
//
// Applying it gives exactly the texts of no language file at all. What a file cannot hold exactly
// is therefore left out of it, so that each place shows its own default; such a key stands in the
// file as a comment line (";key=text") that a translator can take up:
//   - a text that begins or ends with a blank or holds a line break (the reader drops them);
//   - a key that two places look up with different defaults (the file's one text would serve both);
//   - a key whose place keeps its built-in text unless a file gives one (the dialogs' filters).

struct LangEntry {
    QString section;
    int key = 0;
    QString englishDefault;
    // The place looks the key up with the marker "not found" and keeps its built-in text without
    // it; englishDefault is then that built-in text in the file's form, for the comment line.
    bool keepsBuiltIn = false;
};

// Every key the program looks up: the key rows of every text block, the column headers, the list
// items, and the texts looked up when they are shown. A key that several places look up is listed
// once per place, with that place's default.
QList<LangEntry> ProgramLanguageEntries();

// Whether a language file can give entry's places exactly entry's default: a text that reads back
// unchanged, and no place that keeps its built-in text.
bool LanguageFileCanHold(const LangEntry &entry);

// The file's text: a UTF-8 byte-order mark and a heading comment, then the sections in the order of
// the program's section list, each with its keys in ascending order, "key=text" lines ending in
// CR LF. A key that the file cannot hold exactly (LanguageFileCanHold false for one of its entries,
// or entries with different defaults) is written as comment lines, one per distinct default.
QByteArray LanguageFileBytes(const QList<LangEntry> &entries);

// The entries of a table's key rows and of list item rows (helpers for the list above and tests).
void AppendLanguageEntries(QList<LangEntry> &entries, std::span<const LangRow> rows);
void AppendLanguageEntries(QList<LangEntry> &entries, std::span<const LangItemRow> rows);
