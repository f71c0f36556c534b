/*
 * Selects the first list entry matching the menu item's text, then calls the change handler
 * itself, because setCurrentIndex does not emit the activated signal it is connected to.
 */
#include "settings/language_menu_choice.h"

#include "settings/options_window.h"

#include <QAction>
#include <QComboBox>

void ChooseLanguageFromMenu(QAction *item)
{
    if (!item || !frmOptions || !frmOptions->cbLanguages)
        return;
    const QString name = item->data().toString();
    QComboBox *list = frmOptions->cbLanguages;
    int index = -1;
    for (int i = 0; i < list->count() && index < 0; ++i)
        if (list->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            index = i;
    list->setCurrentIndex(index);
    frmOptions->cbLanguagesChange();
}
