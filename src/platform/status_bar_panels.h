#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

// A status bar of fixed panels, numbered from 0 at the left; the last panel takes the rest of the
// width. The panels are named after their bar ("AdvStatusBarPanel0" ...), so that two bars of one
// window never share a panel name.
class StatusBarPanels : public QStatusBar {
    Q_OBJECT
public:
    // widths: one entry per panel; the last entry is the panel's minimum width.
    explicit StatusBarPanels(const QVector<int> &widths, QWidget *parent = nullptr);

    int panelCount() const { return int(m_panels.size()); }
    QLabel *panel(int index) const;
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    int panelWidth(int index) const;
    void setPanelWidth(int index, int width);

    // What the panels need, but never more than the screen holds beside the window's frame: on a
    // screen narrower than the panels they are cut at the window's right edge, as in a window made
    // narrower than they are, and the window stays on the screen.
    QSize minimumSizeHint() const override;

private:
    void namePanels();

    QVector<QLabel *> m_panels;
};
