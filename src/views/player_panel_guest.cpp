#include "views/player_panel_guest.h"

#include "settings/options_window.h"
#include "shell/main_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>

void PlayerPanelGuest::take(QWidget *window, QBoxLayout *layout, QWidget *before)
{
    if (!frmOptions || !frmOptions->chPlAlwaysPlayer || !frmOptions->chPlAlwaysPlayer->isChecked() || !frmMain
        || !frmMain->paPlayer || frmMain->paPlayer->parentWidget() == window || !layout)
        return;
    QWidget *panel = frmMain->paPlayer;
    m_home = panel->parentWidget();
    m_index = m_home && m_home->layout() ? m_home->layout()->indexOf(panel) : -1;
    const bool shown = !panel->isHidden();
    layout->insertWidget(std::max(layout->indexOf(before), 0), panel);
    panel->setVisible(shown);
}

void PlayerPanelGuest::giveBack(QWidget *window)
{
    if (!frmMain || !frmMain->paPlayer || frmMain->paPlayer->parentWidget() != window || !m_home)
        return;
    QWidget *panel = frmMain->paPlayer;
    const bool shown = !panel->isHidden();
    if (auto *box = qobject_cast<QBoxLayout *>(m_home->layout()))
        box->insertWidget(m_index < 0 ? box->count() : m_index, panel);
    else
        panel->setParent(m_home);
    panel->setVisible(shown);
    m_home = nullptr;
}
