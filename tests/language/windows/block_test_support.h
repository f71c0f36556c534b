#pragma once

// Helpers for the tests of the language's text blocks against the program's real windows: language
// files made from the program's own entries, and the expected texts of table rows.

#include "language/language_file_template.h"
#include "language/language_table.h"
#include "language/table_block.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <span>

namespace blocktest {

// Texts by (section in lower case, key).
using TextMap = QHash<std::pair<QString, int>, QString>;

// A language with a text of its own for every entry the program looks up ("Ü" + section + key + an
// optional padding), for which keep(index) is true.
TextMap MakeTexts(const QString &tag, const std::function<bool(int index)> &keep = {});
// Writes texts as a language file into dir; returns its path.
QString WriteLanguage(const QTemporaryDir &dir, const QString &name, const TextMap &texts);

// The text a key row should show with texts applied (the default when texts lack the key).
QString ExpectedRowText(const LangRow &row, const TextMap &texts);

// Checks every row of rows against window: key rows show their expected text, copy rows equal their
// source; returns a description of each mismatch.
QStringList RowMismatches(QObject *window, std::span<const LangRow> rows, const TextMap &texts);
// The same for copies from the main window.
QStringList MainCopyMismatches(QObject *window, std::span<const LangRow> rows);

// The mismatches as lines, for readable failure messages ("" when there are none).
std::string Lines(const QStringList &mismatches);

} // namespace blocktest

namespace blocktest {
// A test language about 40 % longer than English: every default followed by a blank and its
// first 40 % again, with accented letters ("Ä" for "A" ...).
TextMap MakeLongTexts();
} // namespace blocktest

namespace blocktest {
// Every text of every program window (the top-level widgets named "frm..."), component by
// component: window titles, captions, hints and status tips of widgets and menu items, menu titles,
// tab, list and combo-box entries, placeholder texts, grid headers, the texts a component keeps as
// properties (the dialogs' titles and filters), and the program's own texts held outside the
// windows (the search footers', the catalog dialogs', the messages looked up when they are shown).
// Keys are "window/path/property"; a component without a name is named by class and place.
QMap<QString, QString> ProgramTexts();
// The keys whose texts differ between before and after, with both texts.
QStringList TextDifferences(const QMap<QString, QString> &before, const QMap<QString, QString> &after);
// The program's windows (top-level widgets named "frm..."), by name.
QList<QWidget *> ProgramWindowList();
} // namespace blocktest
