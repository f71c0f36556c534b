#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <span>

class QObject;
class QWidget;

// A language block written as a table: rows applied top to bottom, each setting one text of one
// component found by its object name inside a window.
//
//   static const LangRow rows[] = {
//       LangKey("mFile", LangProp::Caption, "Catalog", 1, "File"),
//       LangKey("lblExplorerPath", LangProp::Caption, "Catalog", 162, "Address:", "  %1 "),
//       LangCopy("mImpM3U", LangProp::Caption, "mExpM3U"),
//   };
//   ApplyLanguageTable(window, rows);
//
// A key row looks up (section, key, English default) with Lang and writes the text, put into its
// pattern when it has one ("%1" stands for the text: "[5] %1", "  %1 "). A copy row writes the
// current text of another component of the same window (read when the row is applied, so its
// source must be set by an earlier row or block). The few rules a table cannot say (a condition,
// a text joined from two sources, a list rebuilt) are code beside the table, in the same block.

// Which text of a component a row sets.
enum class LangProp {
    // Menu item (QAction) text; menu (QMenu) title; button, label or check box text; group box
    // title; a page of a tab widget: its tab's text; a window: its title.
    Caption,
    // Tool tip (menu items also take it as their status tip).
    Hint,
    // The window title of any widget.
    Title,
};

struct LangRow {
    const char *target = nullptr; // object name of the component written
    LangProp prop = LangProp::Caption;
    const char *section = nullptr; // key row: section; null for a copy row
    int key = 0;
    const char *englishDefault = nullptr;
    const char *pattern = nullptr; // key row: "%1" stands for the looked-up text; null: the text
    const char *source = nullptr;  // copy row: object name of the component copied
    LangProp sourceProp = LangProp::Caption;

    bool isCopy() const { return section == nullptr; }
};

constexpr LangRow LangKey(const char *target, LangProp prop, const char *section, int key, const char *englishDefault,
                          const char *pattern = nullptr)
{
    return LangRow {target, prop, section, key, englishDefault, pattern, nullptr, LangProp::Caption};
}

constexpr LangRow LangCopy(const char *target, LangProp prop, const char *source,
                           LangProp sourceProp = LangProp::Caption)
{
    return LangRow {target, prop, nullptr, 0, nullptr, nullptr, source, sourceProp};
}

// The component of window named objectName: window itself when it has that name, else its first
// descendant (widget, menu, menu item ...) of that name; null when there is none. Another window
// that window holds (a dialog made with window as its parent) is not searched: its components are
// its own, also where their names are those of window's components. A popup menu belongs to the
// window it is in.
QObject *FindLanguageTarget(QObject *window, const QString &objectName);
// The same for a component of class T (a grid, a list ...).
QObject *FindWindowComponent(QObject *window, const QString &objectName, const QMetaObject &type);
template<class T>
T *FindWindowComponent(QObject *window, const QString &objectName)
{
    return static_cast<T *>(FindWindowComponent(window, objectName, T::staticMetaObject));
}
// Whether o is a window of its own inside the window that holds it (not a popup menu).
bool IsOtherWindow(const QObject *o);

// A panel that another window shows for a while (the main window's player panel in a tool window)
// still belongs to its own window: while it is lent, its components are found in homeWindow, not in
// the window that shows it. ReturnPanel ends the loan.
void LendPanel(QWidget *panel, QObject *homeWindow);
void ReturnPanel(QWidget *panel);

// Reads or writes one text of a component (see LangProp). Writing to a component of a kind that
// has no such text does nothing and returns false.
QString LanguageText(const QObject *target, LangProp prop);
bool SetLanguageText(QObject *target, LangProp prop, const QString &text);

// The text a key row gives with the current language (its pattern applied).
QString LanguageRowText(const LangRow &row);

// Applies rows to the components of window, top to bottom. Returns the object names of the rows
// whose target (or copy source) was not found; those rows are passed over.
QStringList ApplyLanguageTable(QObject *window, std::span<const LangRow> rows);

// The object names of the rows' targets and copy sources that window lacks (a test that every
// row of a table reaches a component).
QStringList MissingLanguageTargets(QObject *window, std::span<const LangRow> rows);
