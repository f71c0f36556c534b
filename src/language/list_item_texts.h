#pragma once

#include <QString>

#include <span>

class QObject;

// A row that sets the text of one item of a list (a drop-down list or a list widget), found by
// the list's object name inside a window. The item keeps its place, so a chosen index that the
// settings store keeps means the same thing in every language.
struct LangItemRow {
    const char *list;
    int index;
    const char *section;
    int key;
    const char *englishDefault;
};

// Applies rows top to bottom; the chosen item of each list stays chosen. Returns the object names
// of the lists not found and of the rows whose index is beyond their list's items.
QStringList ApplyLanguageItems(QObject *window, std::span<const LangItemRow> rows);

// The item texts of a list (empty when window has no such list).
QStringList LanguageListItems(QObject *window, const char *list);
// Gives list exactly the items texts, keeping its chosen index where it still exists.
void SetLanguageListItems(QObject *window, const char *list, const QStringList &texts);
