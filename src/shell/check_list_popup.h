#pragma once

#include <QList>

class QCheckBox;

// The shared check-list popup (Invert / Check All / Uncheck All): its Tag names the window and
// group whose check boxes it acts on.
enum class CheckListAction { Invert, CheckAll, UncheckAll };

// The check boxes of the group that a Tag names, in their fixed order; empty when that window or
// group does not exist.
QList<QCheckBox *> CheckListBoxes(int tag);
void ApplyCheckListAction(int tag, CheckListAction action);
