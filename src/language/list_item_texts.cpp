/*
 * Writes translated texts into the items of drop-down lists and list widgets, and copies a whole
 * set of item texts from one list to another. Lists are reached by object name through comboOf and
 * listOf, which share one lookup and give null when the object found is of the other kind.
 * Surviving items are renamed in place, so a chosen index keeps its meaning when the language
 * changes.
 */
#include "language/list_item_texts.h"

#include "language/language_ini.h"
#include "language/language_table.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>

namespace {

QComboBox *comboOf(QObject *window, const char *list)
{
    return qobject_cast<QComboBox *>(FindLanguageTarget(window, QString::fromLatin1(list)));
}

QListWidget *listOf(QObject *window, const char *list)
{
    return qobject_cast<QListWidget *>(FindLanguageTarget(window, QString::fromLatin1(list)));
}

} // namespace

QStringList ApplyLanguageItems(QObject *window, std::span<const LangItemRow> rows)
{
    QStringList failed;
    for (const LangItemRow &row : rows) {
        const QString text = Lang(QString::fromLatin1(row.section), row.key, QString::fromUtf8(row.englishDefault));
        // An index past the end of a drop-down list also fails the list widget branch, because the
        // cast there gives null: index 5 with 5 items ends up in failed.
        if (QComboBox *c = comboOf(window, row.list); c && row.index < c->count()) {
            const QSignalBlocker block(c);
            c->setItemText(row.index, text);
        } else if (QListWidget *l = listOf(window, row.list); l && row.index < l->count()) {
            l->item(row.index)->setText(text);
        } else {
            failed << QString::fromLatin1(row.list);
        }
    }
    return failed;
}

QStringList LanguageListItems(QObject *window, const char *list)
{
    QStringList items;
    if (QComboBox *c = comboOf(window, list)) {
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
    } else if (QListWidget *l = listOf(window, list)) {
        for (int i = 0; i < l->count(); ++i)
            items << l->item(i)->text();
    }
    return items;
}

void SetLanguageListItems(QObject *window, const char *list, const QStringList &texts)
{
    QComboBox *c = comboOf(window, list);
    if (!c)
        return;
    const int index = c->currentIndex();
    const QSignalBlocker block(c);
    while (c->count() > texts.size())
        c->removeItem(c->count() - 1);
    for (int i = 0; i < texts.size(); ++i) {
        if (i < c->count())
            c->setItemText(i, texts[i]);
        else
            c->addItem(texts[i]);
    }
    // Filling an empty drop-down list can select its first item, so an earlier -1 is put back as
    // well.
    c->setCurrentIndex(index < c->count() ? index : -1);
}
