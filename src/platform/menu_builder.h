#pragma once

#include <QKeySequence>
#include <QString>
#include <QStyle>

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

// Small helpers that make named menu items and buttons: every one carries its design name as
// object name, so that the language and the settings find it.

QAction *AddMenuItem(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {});
QAction *AddCheckItem(QMenu *menu, const char *name, const QString &text, bool checked,
                      const QKeySequence &shortcut = {});
// A submenu; its menu action carries the same name, so setting the action's text renames it.
QMenu *AddSubMenu(QMenu *menu, const char *name, const QString &text);
QMenu *AddSubMenu(QMenuBar *bar, const char *name, const QString &text);
// A popup menu owned by parent.
QMenu *MakePopupMenu(QWidget *parent, const char *name);
// A tool button with a standard icon, a caption and a hint.
QToolButton *MakeToolButton(QWidget *parent, const char *name, const QString &text, QStyle::StandardPixmap icon,
                            const QString &hint = QString());
