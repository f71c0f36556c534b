#pragma once

#include <QList>

class QCheckBox;
class QListWidget;
class QWidget;

// The shared check-list popup (Invert / Check All / Uncheck All): its Tag names the window and
// group whose check boxes it acts on.
enum class CheckListAction { Invert, CheckAll, UncheckAll };

// The check boxes of the group that a Tag names, in their fixed order; empty when that window or
// group does not exist.
QList<QCheckBox *> CheckListBoxes(int tag);
// The column chooser's list (tag 1); nullptr when that window does not exist.
QListWidget *CheckListItems(int tag);
void ApplyCheckListAction(int tag, CheckListAction action);

// Gives a group (a group box or a check list) the shared check-list menu as its context menu: the
// menu's Tag becomes tag before it opens. Without a main window nothing happens.
void AttachCheckListPopup(QWidget *group, int tag);
// Attaches the menu to the groups of the windows that exist now: the column chooser's list (1), the
// Find window's field group (2) and the duplicate finder's criteria (5).
void AttachCheckListPopupsToWindows();
