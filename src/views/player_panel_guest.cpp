/*
 * Moves the player panel into a tool window's layout on a show the program makes, and back on the
 * matching hide. take() records the parent and layout index that giveBack() needs; both look at
 * the panel's current parent to tell whether it has already moved, so a repeated event changes
 * nothing.
 */
#include "views/player_panel_guest.h"

#include "language/language_table.h"
#include "settings/options_window.h"
#include "shell/main_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>

void PlayerPanelGuest::attach(QWidget *window, QBoxLayout *layout, QWidget *before)
{
    m_window = window;
    m_layout = layout;
    m_before = before;
    window->installEventFilter(this);
}

bool PlayerPanelGuest::eventFilter(QObject *watched, QEvent *event)
{
    // Before the window's own show and hide handling; a spontaneous one is the window manager's.
    if (watched == m_window && !event->spontaneous()) {
        if (event->type() == QEvent::Show)
            take();
        else if (event->type() == QEvent::Hide)
            giveBack();
    }
    return QObject::eventFilter(watched, event);
}

void PlayerPanelGuest::take()
{
    if (!frmOptions || !frmOptions->chPlAlwaysPlayer || !frmOptions->chPlAlwaysPlayer->isChecked() || !frmMain
        || !frmMain->paPlayer || frmMain->paPlayer->parentWidget() == m_window || !m_layout)
        return;
    QWidget *panel = frmMain->paPlayer;
    m_home = panel->parentWidget();
    // Is -1 when the old parent has no layout or the panel is not directly in it; giveBack() then
    // appends the panel.
    m_index = m_home && m_home->layout() ? m_home->layout()->indexOf(panel) : -1;
    const bool shown = !panel->isHidden();
    // With m_before at index 2 the panel takes 2 and m_before moves to 3; a result of -1 becomes
    // 0, the front.
    m_layout->insertWidget(std::max(m_layout->indexOf(m_before), 0), panel);
    panel->setVisible(shown);
    // Its texts are still the main window's: a language switch meanwhile reaches them there.
    LendPanel(panel, frmMain);
}

void PlayerPanelGuest::giveBack()
{
    if (!frmMain || !frmMain->paPlayer || frmMain->paPlayer->parentWidget() != m_window || !m_home)
        return;
    QWidget *panel = frmMain->paPlayer;
    const bool shown = !panel->isHidden();
    // Only a box layout can take the panel back at an index; otherwise just the parent is
    // restored.
    if (auto *box = qobject_cast<QBoxLayout *>(m_home->layout()))
        box->insertWidget(m_index < 0 ? box->count() : m_index, panel);
    else
        panel->setParent(m_home);
    panel->setVisible(shown);
    ReturnPanel(panel);
    m_home = nullptr;
}
