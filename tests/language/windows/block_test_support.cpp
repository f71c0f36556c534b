/*
 * Builds test languages from the program's own entries, writes them as language files and compares
 * what the windows show with what they should show. The map from MakeTexts or MakeLongTexts serves
 * twice, as input to WriteLanguage and as the expectation in RowMismatches, so both need the same
 * one. ProgramTexts takes a snapshot of the texts by path and TextDifferences compares two of
 * them. Nothing here switches the language; the caller does that before a check or between
 * snapshots. The checks return descriptions instead of asserting, and an empty list means that
 * everything matched.
 */
#include "block_test_support.h"

#include "language/language_ini.h"
#include "language/shown_texts.h"
#include "platform/grid_search_footer.h"
#include "platform/program_window.h"
#include "platform/string_grid_view.h"
#include "document/catalog_hooks.h"
#include "shell/program_language_file.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace blocktest {

// keep gets the index into ProgramLanguageFileEntries(), repeated keys included; an empty function
// keeps every entry.
TextMap MakeTexts(const QString &tag, const std::function<bool(int)> &keep)
{
    TextMap texts;
    const QList<LangEntry> entries = ProgramLanguageFileEntries();
    for (int i = 0; i < entries.size(); ++i) {
        const LangEntry &e = entries[i];
        // ExpectedRowText looks texts up with the section in lower case, so the map has to store
        // it that way.
        const auto key = std::pair(e.section.toLower(), e.key);
        // The first kept entry of a key wins. One that keep refuses does not block a later entry
        // with the same key.
        if (texts.contains(key) || (keep && !keep(i)))
            continue;
        // Tag "de" with section "Catalog" and key 64 gives "Üde Catalog 64"; the section keeps its
        // own case here, unlike in the map's key.
        texts.insert(key, QStringLiteral("Ü%1 %2 %3").arg(tag, e.section).arg(e.key));
    }
    return texts;
}

QString WriteLanguage(const QTemporaryDir &dir, const QString &name, const TextMap &texts)
{
    QList<LangEntry> entries;
    // A QHash has no fixed order, so the entries reach LanguageFileBytes unsorted and with their
    // sections in lower case.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        entries.append({it.key().first, it.key().second, it.value()});
    const QString path = dir.filePath(name + QStringLiteral(".lng"));
    QFile f(path);
    // The path is returned whether or not the file opens. f closes on return, so the caller finds
    // the written bytes on disk.
    if (f.open(QIODevice::WriteOnly))
        f.write(LanguageFileBytes(entries));
    return path;
}

QString ExpectedRowText(const LangRow &row, const TextMap &texts)
{
    const QString text = texts.value({QString::fromLatin1(row.section).toLower(), row.key},
                                     QString::fromUtf8(row.englishDefault));
    // A pattern wraps the text: "%1..." with "Open" gives "Open...". Plain replacement leaves
    // other percent signs in the pattern alone.
    return row.pattern ? QString::fromUtf8(row.pattern).replace(QLatin1String("%1"), text) : text;
}

QStringList RowMismatches(QObject *window, std::span<const LangRow> rows, const TextMap &texts)
{
    QStringList out;
    for (const LangRow &row : rows) {
        QObject *target = FindLanguageTarget(window, QString::fromLatin1(row.target));
        if (!target) {
            out << QStringLiteral("%1: missing").arg(QString::fromLatin1(row.target));
            continue;
        }
        const QString shown = LanguageText(target, row.prop);
        QString expected;
        // A copy row is compared with what its source shows at this moment, so it proves only that
        // the two agree; whether the source's text is right is for the source's own row.
        if (row.isCopy()) {
            QObject *source = FindLanguageTarget(window, QString::fromLatin1(row.source));
            expected = LanguageText(source, row.sourceProp);
        } else {
            expected = ExpectedRowText(row, texts);
        }
        if (shown != expected)
            out << QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(QString::fromLatin1(row.target), shown, expected);
    }
    return out;
}

// Expects copy rows only: there is no isCopy() test, and each source is looked up in frmMain while
// the target is looked up in window.
QStringList MainCopyMismatches(QObject *window, std::span<const LangRow> rows)
{
    QStringList out;
    QWidget *main = FindProgramWindow(QStringLiteral("frmMain"));
    for (const LangRow &row : rows) {
        QObject *target = FindLanguageTarget(window, QString::fromLatin1(row.target));
        QObject *source = FindLanguageTarget(main, QString::fromLatin1(row.source));
        if (!target || !source) {
            out << QStringLiteral("%1/%2: missing")
                       .arg(QString::fromLatin1(row.target), QString::fromLatin1(row.source));
            continue;
        }
        if (LanguageText(target, row.prop) != LanguageText(source, row.sourceProp))
            out << QStringLiteral("%1: \"%2\" instead of \"%3\"")
                       .arg(QString::fromLatin1(row.target), LanguageText(target, row.prop),
                            LanguageText(source, row.sourceProp));
    }
    return out;
}

std::string Lines(const QStringList &mismatches)
{
    return mismatches.join(QLatin1Char('\n')).toStdString();
}

} // namespace blocktest

namespace blocktest {

TextMap MakeLongTexts()
{
    TextMap texts;
    for (const LangEntry &e : ProgramLanguageFileEntries()) {
        const auto key = std::pair(e.section.toLower(), e.key);
        // Where a key has several defaults, the first one is lengthened and the others are
        // dropped.
        if (texts.contains(key))
            continue;
        const QString base = e.englishDefault.trimmed();
        // Two fifths of the length, rounded up: 7 characters give 18 / 5 = 3, and a single
        // character still gives 1.
        QString extra = base.left((base.size() * 2 + 4) / 5);
        // Only small letters in the added part change, so "Catalog" becomes "Catalog Cät".
        extra.replace(QLatin1Char('a'), QChar(0xE4)).replace(QLatin1Char('o'), QChar(0xF6));
        // extra is empty only when the trimmed default is, and then the text stays empty instead
        // of becoming a lone blank.
        texts.insert(key, extra.isEmpty() ? base : base + QLatin1Char(' ') + extra);
    }
    return texts;
}

} // namespace blocktest

namespace blocktest {

namespace {

// The name of o inside its parent: its object name, else its class and its place among its
// parent's children of that class.
QString stepName(const QObject *o)
{
    if (!o->objectName().isEmpty())
        return o->objectName();
    int place = 0;
    if (const QObject *parent = o->parent())
        for (const QObject *sibling : parent->children()) {
            if (sibling == o)
                break;
            // Only unnamed siblings of exactly the same class count, so a named label between two
            // unnamed ones leaves them QLabel#0 and QLabel#1. The names match between two
            // snapshots only while the order of these children stays the same.
            if (sibling->objectName().isEmpty() && sibling->metaObject() == o->metaObject())
                ++place;
        }
    return QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('#') + QString::number(place);
}

QString pathOf(const QObject *o, const QObject *window)
{
    QStringList steps;
    // Climbs from o to window and prepends each step, so the path reads from the outside in: the
    // first unnamed QLabel directly in frmMain is "frmMain/QLabel#0".
    for (const QObject *p = o; p && p != window; p = p->parent())
        steps.prepend(stepName(p));
    steps.prepend(window->objectName());
    return steps.join(QLatin1Char('/'));
}

// The casts are separate tests, not alternatives, because an object can match several: a QMenu is
// also a QWidget and gives its title as well as its hints.
void recordObject(QMap<QString, QString> &texts, const QObject *o, const QString &path)
{
    const auto put = [&](const char *prop, const QString &text) {
        if (!text.isEmpty())
            texts.insert(path + QLatin1Char('/') + QString::fromLatin1(prop), text);
    };
    if (auto *a = qobject_cast<const QAction *>(o)) {
        put("text", a->text());
        put("toolTip", a->toolTip());
        put("statusTip", a->statusTip());
    }
    if (auto *w = qobject_cast<const QWidget *>(o)) {
        if (w->isWindow())
            put("windowTitle", w->windowTitle());
        put("toolTip", w->toolTip());
        put("statusTip", w->statusTip());
        put("whatsThis", w->whatsThis());
    }
    if (auto *m = qobject_cast<const QMenu *>(o))
        put("title", m->title());
    if (auto *b = qobject_cast<const QAbstractButton *>(o))
        put("text", b->text());
    if (auto *l = qobject_cast<const QLabel *>(o))
        put("text", l->text());
    if (auto *g = qobject_cast<const QGroupBox *>(o))
        put("title", g->title());
    // The typed content is data and not a caption, so only the placeholder is recorded.
    if (auto *e = qobject_cast<const QLineEdit *>(o))
        put("placeholder", e->placeholderText());
    if (auto *t = qobject_cast<const QTabBar *>(o))
        for (int i = 0; i < t->count(); ++i) {
            put(qPrintable(QStringLiteral("tab%1").arg(i)), t->tabText(i));
            put(qPrintable(QStringLiteral("tabTip%1").arg(i)), t->tabToolTip(i));
        }
    if (auto *c = qobject_cast<const QComboBox *>(o)) {
        for (int i = 0; i < c->count(); ++i)
            put(qPrintable(QStringLiteral("item%1").arg(i)), c->itemText(i));
        // Recorded apart from the items because an editable box can show a text that is none of
        // them.
        put("current", c->currentText());
    }
    if (auto *l = qobject_cast<const QListWidget *>(o))
        for (int i = 0; i < l->count(); ++i)
            put(qPrintable(QStringLiteral("item%1").arg(i)), l->item(i)->text());
    if (auto *v = qobject_cast<const QAbstractItemView *>(o); v && v->model()) {
        const QAbstractItemModel *m = v->model();
        for (int c = 0; c < m->columnCount(); ++c)
            put(qPrintable(QStringLiteral("header%1").arg(c)), m->headerData(c, Qt::Horizontal).toString());
    }
    // The texts a component keeps for a dialog it opens.
    for (const char *name : {"Title", "Filter"})
        put(name, o->property(name).toString());
}

} // namespace

QList<QWidget *> ProgramWindowList()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QLatin1String("frm")))
            windows << w;
    // Qt promises no order for its top-level widgets; sorting by name keeps reports the same from
    // run to run.
    std::sort(windows.begin(), windows.end(),
              [](const QWidget *a, const QWidget *b) { return a->objectName() < b->objectName(); });
    return windows;
}

// Component texts go through recordObject, while those held outside the windows are inserted
// directly, even when empty. The "shown" keys include the English default, so two places that use
// one key with different defaults stay separate.
QMap<QString, QString> ProgramTexts()
{
    QMap<QString, QString> texts;
    for (QWidget *window : ProgramWindowList()) {
        recordObject(texts, window, window->objectName());
        // A std::function, since the lambda has to call itself by name.
        std::function<void(const QObject *)> walk = [&](const QObject *parent) {
            for (const QObject *o : parent->children()) {
                // Skips a window held as a child together with everything below it; if its name
                // starts with "frm", the outer loop visits it in its own turn.
                if (IsOtherWindow(o))
                    continue;
                recordObject(texts, o, pathOf(o, window));
                walk(o);
            }
        };
        walk(window);
    }
    // The program's texts kept outside the windows.
    const GridSearchFooterTexts footer = GridSearchFooter::programTexts();
    const QString footerTexts[] = {footer.findNext,      footer.findPrevious, footer.highlight,
                                   footer.matchCase,     footer.hintFindNext, footer.hintFindPrevious,
                                   footer.hintHighlight, footer.hintClose};
    // The place in footerTexts is the key, so "search footers/3" is matchCase. The bound has to
    // follow the array's length.
    for (int i = 0; i < 8; ++i)
        texts.insert(QStringLiteral("search footers/%1").arg(i), footerTexts[i]);
    texts.insert(QStringLiteral("catalog dialogs/open title"), catalogHooks().openDialogTitle);
    texts.insert(QStringLiteral("catalog dialogs/save title"), catalogHooks().saveDialogTitle);
    texts.insert(QStringLiteral("catalog dialogs/filter"), catalogHooks().dialogFilter);
    // The messages, prompts and status texts, each as every place that shows it looks it up.
    for (const ShownText &t : ShownTexts())
        texts.insert(QStringLiteral("shown/%1/%2/%3")
                         .arg(QString::fromLatin1(t.section))
                         .arg(t.key)
                         .arg(QString::fromUtf8(t.englishDefault)),
                     Lang(QString::fromLatin1(t.section), t.key, QString::fromUtf8(t.englishDefault)));
    return texts;
}

QStringList TextDifferences(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList out;
    // Keys of before come first in sorted order, followed by those found only in after.
    QStringList keys = before.keys();
    for (const QString &k : after.keys())
        if (!before.contains(k))
            keys << k;
    for (const QString &k : keys) {
        const QString a = before.value(k, QStringLiteral("<none>"));
        const QString b = after.value(k, QStringLiteral("<none>"));
        if (a != b)
            out << QStringLiteral("%1: \"%2\" / \"%3\"").arg(k, a, b);
    }
    return out;
}

} // namespace blocktest
