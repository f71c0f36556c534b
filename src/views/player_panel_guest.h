#pragma once

#include <QPointer>

class QBoxLayout;
class QWidget;

// Borrows the main window's player panel for a tool window while the Options window's "always show
// the player" box is ticked: the panel moves into the window's layout before a given widget when the
// window is shown, and back to its place in the main window when the window closes.
class PlayerPanelGuest {
public:
    // Takes the panel into layout before the widget before (its status bar).
    void take(QWidget *window, QBoxLayout *layout, QWidget *before);
    // Gives it back.
    void giveBack(QWidget *window);

private:
    QPointer<QWidget> m_home;
    int m_index = -1;
};
