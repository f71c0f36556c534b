#include "platform/menu_builder.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

QAction *AddMenuItem(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

QAction *AddCheckItem(QMenu *menu, const char *name, const QString &text, bool checked, const QKeySequence &shortcut)
{
    QAction *a = AddMenuItem(menu, name, text, shortcut);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

static void nameSubMenu(QMenu *sub, const char *name)
{
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
}

QMenu *AddSubMenu(QMenu *menu, const char *name, const QString &text)
{
    QMenu *sub = menu->addMenu(text);
    nameSubMenu(sub, name);
    return sub;
}

QMenu *AddSubMenu(QMenuBar *bar, const char *name, const QString &text)
{
    QMenu *sub = bar->addMenu(text);
    nameSubMenu(sub, name);
    return sub;
}

QMenu *MakePopupMenu(QWidget *parent, const char *name)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QToolButton *MakeToolButton(QWidget *parent, const char *name, const QString &text, QStyle::StandardPixmap icon,
                            const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setIcon(QApplication::style()->standardIcon(icon));
    b->setToolTip(hint.isEmpty() ? text : hint);
    b->setAutoRaise(true);
    return b;
}
