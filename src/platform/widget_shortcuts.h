#pragma once

class QWidget;

// Gives a widget's own commands the first say over its keys: while the widget or a widget inside it
// has the focus, a key of one of its enabled commands (an action added to it with a widget context,
// such as an item of its popup menu) runs that command, also where a command of the whole window,
// such as a main-menu item, has the same key. Elsewhere in the window the window's command keeps the
// key. Without this, Qt finds two commands for the key and runs neither.
void GiveOwnShortcutsPrecedence(QWidget *widget);
