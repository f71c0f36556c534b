#pragma once

#include <QObject>
#include <QPointer>

class QBoxLayout;
class QWidget;

// Borrows the main window's player panel for a tool window while the Options window's "always show
// the player" box is ticked: whenever the window is shown the panel moves into the window's layout
// before a given widget (its status bar), and whenever the window is hidden, however it closes, it
// goes back to its place in the main window. A window minimised and restored (the window manager's
// hide and show) keeps it. While the panel is away, the language still finds its components in the
// main window.
class PlayerPanelGuest : public QObject {
public:
    // From now on the panel goes into layout before the widget before while window is shown.
    void attach(QWidget *window, QBoxLayout *layout, QWidget *before);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take();
    void giveBack();

    QWidget *m_window = nullptr;
    QBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_before;
    QPointer<QWidget> m_home;
    int m_index = -1;
};
