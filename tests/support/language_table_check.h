#pragma once

#include "language/language_file_template.h"
#include "language/language_table.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <span>

namespace testsupport {

// The texts of a language file: section -> key -> text.
using LanguageTexts = QMap<QString, QMap<int, QString>>;

// Writes texts as a UTF-8 language file at path; false when it cannot be written.
bool writeLanguageFile(const QString &path, const LanguageTexts &texts);

// A distinct text for every key row of rows: tag, the section and the key ("Full Catalog.74").
// With every > 1 only every every-th key row gets one (a partial file).
LanguageTexts languageTextsFor(std::span<const LangRow> rows, const QString &tag, int every = 1);

// The texts of entries (e.g. the shipped language file's), each English default made longer by
// extra (0.4: 40 % more letters, put before any closing punctuation such as ":" or "..."): a
// language that needs more room than English. Empty defaults stay empty.
LanguageTexts longerEnglishTexts(const QList<LangEntry> &entries, double extra);

// The whole check of a table-driven block against the real window it writes, through
// ApplyLanguage (so every registered block runs, in order, as in the program):
//   - every target and copy source of the rows exists in window;
//   - with no language file every key row shows its English default (pattern applied);
//   - with a generated file holding every key of the rows, every key row shows its own text;
//   - switching from that file to a partial one leaves no text of the full file behind: each key
//     row shows the partial file's text or its default;
//   - after each application every copy row equals its source;
//   - applying the partial file a second time changes no text of the table.
// folder is where the generated files go. Returns one line per fault; empty when all holds.
QStringList checkLanguageTable(QObject *window, std::span<const LangRow> rows, const QString &folder);

// The current texts of every row's target (for comparing two states).
QStringList languageTableSnapshot(QObject *window, std::span<const LangRow> rows);

} // namespace testsupport
