#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

// The names of the language files found while the language menu is built (file names without
// ".lng"), in listing order. The settings loader sorts them into its language list.
extern QStringList LanguageNames;

// The language names of folder: its regular files whose names end in ".lng" (any letter case),
// without those four characters; hidden files are passed over, a name listed twice in
// different extension case once. Sorted without regard to case by the locale's collation,
// which is the listing order of the language menu. A missing folder lists nothing.
QStringList ListLanguageFiles(const QString &folder);
// The language names of several folders in one list (a name in more than one folder once), sorted
// the same way.
QStringList ListLanguageFiles(const QStringList &folders);

// Sorts names alphabetically without regard to case (locale collation; ties by exact text).
QStringList SortLanguageNames(QStringList names);

// Index of the first entry of names equal to name without regard to case, or -1.
int IndexOfLanguage(const QStringList &names, const QString &name);

// The flag of a language name (compared exactly): 0 English, 1 German, 2 Spanish, 3 Russian,
// 4 Ukrainian, 5 Arabic, 6 Italian, 7 Belarussian, 8 Romanian, 9 French, 10 Lithuanian,
// 11 Polish, 12 Dutch, 13 Hungarian, 14 Bulgarian; -1 for a name without a flag.
int LanguageFlagIndex(const QString &name);
// The 16 by 16 picture of flag index (a null icon for -1).
QIcon LanguageFlagIcon(int index);

// Number of fixed language slots of the menu (mLang1 to mLang16).
inline constexpr int LanguageMenuSlots = 16;

// Where one language goes in the language menu.
struct LanguageMenuEntry {
    int slot = 0;         // 1 for "English", else 2 + its position among the listed names
    QString name;         // caption and hint
    QString objectName;   // "mLang" + name for slots 1 to 16, "mLang" + slot beyond them
    bool checked = false; // name equals the current language exactly
    int flagIndex = -1;   // only slot items carry a flag
};

// The menu places of names (in listing order) for the current language name.
QList<LanguageMenuEntry> LanguageMenuLayout(const QStringList &names, const QString &current);

// Builds the language submenu once, while the main window is created: lists LanguageFolders() (the
// user's language files and the program's in one list),
// appends every name to LanguageNames and fills menu. The menu gets (or keeps, when it already
// has them) the hidden radio items mEnglishDef ("English") and mLang1 to mLang16 in one exclusive
// group; each listed language shows in its slot under the object name "mLang" + name, checked when
// it is current, or, beyond the sixteenth slot, as a new checkable item "mLang" + slot appended at
// the end, in the same group, without a flag. When no language file exists, mEnglishDef is
// shown, checked and given flag 0. Every language item's triggered signal calls onChoose (when
// given) with the item; the item's data() holds the language name.
void BuildLanguageMenu(QMenu *menu, const QString &current, const std::function<void(QAction *)> &onChoose = {});

// The shown item of menu that stands for the language name (its data() equals name exactly),
// whatever slot or object name it has; null when there is none.
QAction *FindLanguageMenuItem(QMenu *menu, const QString &name);
