/*
 * Writes language texts into the components of a window, driven by tables of rows. For each row
 * the target is found by object name, the text comes from Lang or from another component, and one
 * setter puts it where that kind of component shows it. The search stays out of other windows
 * nested in the window and consults a shared list of lent panels, so that a panel shown elsewhere
 * still answers to its home window. Rows run in order, and a copy row sees what earlier rows
 * wrote.
 */
#include "language/language_table.h"

#include "language/language_ini.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace {

// The tab widget and index when w is one of its pages.
QTabWidget *tabOfPage(const QWidget *w, int *index)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent, not its parent.
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    if (!tabs)
        return nullptr;
    *index = tabs->indexOf(const_cast<QWidget *>(w));
    return *index >= 0 ? tabs : nullptr;
}

} // namespace

bool IsOtherWindow(const QObject *o)
{
    const auto *w = qobject_cast<const QWidget *>(o);
    // A popup menu counts as a window in Qt although it belongs to the window it hangs in, hence
    // the exception.
    return w && w->isWindow() && !qobject_cast<const QMenu *>(w);
}

namespace {

struct LentPanel {
    // QPointer turns null when its object is destroyed, so a loan does not keep a dangling pointer
    // to a panel or home that has gone.
    QPointer<QWidget> panel;
    QPointer<QObject> home;
};

QList<LentPanel> &lentPanels()
{
    // One list for all windows, created at first use.
    static QList<LentPanel> panels;
    return panels;
}

// The window a lent panel belongs to; null for any other object.
QObject *homeOfLent(const QObject *o)
{
    for (const LentPanel &p : lentPanels())
        if (p.panel == o)
            return p.home;
    return nullptr;
}

// Whether c is none of window's components: another window, or a panel lent to window by another.
bool outside(const QObject *c, const QObject *window)
{
    if (IsOtherWindow(c))
        return true;
    const QObject *home = homeOfLent(c);
    // Searching from the home window itself does not count the panel as outside. A panel whose
    // home was destroyed has a null home and is treated as an ordinary child.
    return home && home != window;
}

// Like QObject::findChild (the direct children first, then each child's descendants in turn), but
// not inside other windows.
QObject *findInWindow(const QObject *window, QObject *parent, const QString &name, const QMetaObject &type)
{
    const QObjectList &children = parent->children();
    // Two passes, so a direct child wins over a deeper match under an earlier sibling. The
    // recursion changes parent but passes window on unchanged, because loans are judged against
    // the window where the search began.
    for (QObject *c : children)
        if (c->objectName() == name && c->metaObject()->inherits(&type) && !outside(c, window))
            return c;
    for (QObject *c : children)
        if (!outside(c, window))
            if (QObject *found = findInWindow(window, c, name, type))
                return found;
    return nullptr;
}

} // namespace

QObject *FindWindowComponent(QObject *window, const QString &objectName, const QMetaObject &type)
{
    // An empty name would match the first component that has no object name.
    if (!window || objectName.isEmpty())
        return nullptr;
    if (window->objectName() == objectName && window->metaObject()->inherits(&type))
        return window;
    if (QObject *found = findInWindow(window, window, objectName, type))
        return found;
    // Its panels that another window shows now.
    for (const LentPanel &p : lentPanels()) {
        // Loans of other windows are skipped, as are those whose panel has been destroyed.
        if (p.home != window || !p.panel)
            continue;
        // The panel itself may be the component sought, and findInWindow looks only below its
        // parent argument.
        if (p.panel->objectName() == objectName && p.panel->metaObject()->inherits(&type))
            return p.panel;
        if (QObject *found = findInWindow(window, p.panel, objectName, type))
            return found;
    }
    return nullptr;
}

QObject *FindLanguageTarget(QObject *window, const QString &objectName)
{
    // Everything inherits QObject, so here the name alone decides.
    return FindWindowComponent(window, objectName, QObject::staticMetaObject);
}

void LendPanel(QWidget *panel, QObject *homeWindow)
{
    // Ending an earlier loan first keeps a panel to one entry, with the newest home. With a null
    // homeWindow the call just ends the loan.
    ReturnPanel(panel);
    if (panel && homeWindow)
        lentPanels().append({panel, homeWindow});
}

void ReturnPanel(QWidget *panel)
{
    // Also clears out entries whose panel or home no longer exists, whichever panel was passed.
    lentPanels().removeIf([panel](const LentPanel &p) { return !p.panel || !p.home || p.panel == panel; });
}

// The order of the tests decides which text is meant: a group box used as a tab page gives its own
// title, not the tab's, and a menu gives its title before the window test is reached. An empty
// result can mean either an empty text or a kind of component without one.
QString LanguageText(const QObject *target, LangProp prop)
{
    if (!target)
        return QString();
    const auto *w = qobject_cast<const QWidget *>(target);
    if (prop == LangProp::Hint) {
        // An action with no tool tip of its own reports one that Qt derives from its text.
        if (auto *a = qobject_cast<const QAction *>(target))
            return a->toolTip();
        return w ? w->toolTip() : QString();
    }
    if (prop == LangProp::Title)
        return w ? w->windowTitle() : QString();
    if (auto *a = qobject_cast<const QAction *>(target))
        return a->text();
    if (auto *m = qobject_cast<const QMenu *>(target))
        return m->title();
    if (auto *b = qobject_cast<const QAbstractButton *>(target))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(target))
        return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(target))
        return g->title();
    if (w) {
        int index = -1;
        if (QTabWidget *tabs = tabOfPage(w, &index))
            return tabs->tabText(index);
        if (w->isWindow())
            return w->windowTitle();
    }
    return QString();
}

// Tests the kinds in the same order as LanguageText, so reading and writing the same property
// reach the same text. Keep the two in step when adding a kind.
bool SetLanguageText(QObject *target, LangProp prop, const QString &text)
{
    if (!target)
        return false;
    auto *w = qobject_cast<QWidget *>(target);
    if (prop == LangProp::Hint) {
        if (auto *a = qobject_cast<QAction *>(target)) {
            a->setToolTip(text);
            a->setStatusTip(text);
            return true;
        }
        if (w)
            w->setToolTip(text);
        return w != nullptr;
    }
    if (prop == LangProp::Title) {
        if (w)
            w->setWindowTitle(text);
        return w != nullptr;
    }
    if (auto *a = qobject_cast<QAction *>(target)) {
        a->setText(text);
        return true;
    }
    if (auto *m = qobject_cast<QMenu *>(target)) {
        m->setTitle(text);
        return true;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(target)) {
        b->setText(text);
        return true;
    }
    if (auto *l = qobject_cast<QLabel *>(target)) {
        l->setText(text);
        return true;
    }
    if (auto *g = qobject_cast<QGroupBox *>(target)) {
        g->setTitle(text);
        return true;
    }
    if (w) {
        int index = -1;
        if (QTabWidget *tabs = tabOfPage(w, &index)) {
            tabs->setTabText(index, text);
            return true;
        }
        if (w->isWindow()) {
            w->setWindowTitle(text);
            return true;
        }
    }
    return false;
}

QString LanguageRowText(const LangRow &row)
{
    if (row.isCopy())
        return QString();
    // Names are read as Latin-1, but the default and the pattern as UTF-8, so these two may hold
    // characters beyond Latin-1.
    const QString text = Lang(QString::fromLatin1(row.section), row.key, QString::fromUtf8(row.englishDefault));
    // With the pattern "[5] %1" the text "File" becomes "[5] File". A "%1" inside the looked-up
    // text stays as it is, since replace does not search what it has inserted.
    return row.pattern ? QString::fromUtf8(row.pattern).replace(QLatin1String("%1"), text) : text;
}

QStringList ApplyLanguageTable(QObject *window, std::span<const LangRow> rows)
{
    // Holds components that were not found, once per failing row, so a name may repeat. A target
    // that exists but has no text of the row's kind is not listed.
    QStringList missing;
    for (const LangRow &row : rows) {
        QObject *target = FindLanguageTarget(window, QString::fromLatin1(row.target));
        if (!target) {
            missing << QString::fromLatin1(row.target);
            continue;
        }
        if (row.isCopy()) {
            QObject *source = FindLanguageTarget(window, QString::fromLatin1(row.source));
            if (!source) {
                missing << QString::fromLatin1(row.source);
                continue;
            }
            // The source is read at this moment, so a copy row placed above the row that sets its
            // source would copy the old text.
            SetLanguageText(target, row.prop, LanguageText(source, row.sourceProp));
        } else {
            SetLanguageText(target, row.prop, LanguageRowText(row));
        }
    }
    return missing;
}

QStringList MissingLanguageTargets(QObject *window, std::span<const LangRow> rows)
{
    QStringList missing;
    for (const LangRow &row : rows) {
        // A key row puts null in the second place, which the loop passes over. Unlike
        // ApplyLanguageTable this checks the source even when the target is missing, lists a name
        // once and changes no component.
        for (const char *name : {row.target, row.isCopy() ? row.source : nullptr}) {
            if (name && !FindLanguageTarget(window, QString::fromLatin1(name))
                && !missing.contains(QString::fromLatin1(name)))
                missing << QString::fromLatin1(name);
        }
    }
    return missing;
}
