#pragma once

// The shared edit menu: one popup menu of the main window (AdvPMEdits: Undo, Cut, Copy, Paste,
// Delete, Select all) serves the edit fields and combo boxes of every window. Before it opens it is
// prepared for the control it opens on: that control becomes its target, and each command that does
// not apply is replaced by its greyed twin (Select all is disabled instead). The commands then act on
// the target; a target that is gone makes them do nothing. A combo box acts through its line edit;
// one without a line edit keeps the Undo pair as it was, and its commands do nothing.

#include <QString>

class QComboBox;
class QLineEdit;
class QMenu;
class QWidget;

enum class EditAction { Undo, Cut, Copy, Paste, Delete, SelectAll };

// Prepares menu (AdvPMEdits or a menu holding its items) for control, a QLineEdit or a QComboBox.
void PrepareEditsPopup(QMenu *menu, QWidget *control, bool isCombo);
// The control the menu was last prepared for (nullptr when none, or when it is gone).
QWidget *EditsPopupTarget();
// Runs one command on the target.
void RunEditAction(EditAction action);
// Connects the six command items of menu to their commands (the main window does it once).
void WireEditsPopup(QMenu *menu);

// Gives a field (or a combo box, its line edit included) the shared edit menu as its context menu.
// Any window calls it for its own fields; without a main window the field keeps its standard menu.
void AttachEditsPopup(QLineEdit *field);
void AttachEditsPopup(QComboBox *box);

// Attaches the shared menu to the fields of the program's windows that use it, for the windows and
// fields that exist now (window object name and field object names from one table).
void AttachEditsPopupsToWindows();
