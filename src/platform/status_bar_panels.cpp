/*
 * Makes one label per width in the constructor and keeps them in m_panels, whose order is the
 * index the other methods look up through panel(). An index out of range reads as an empty string
 * or 0, and writes to it do nothing.
 */
#include "platform/status_bar_panels.h"

#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <algorithm>

StatusBarPanels::StatusBarPanels(const QVector<int> &widths, QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    for (int i = 0; i < widths.size(); ++i) {
        auto *label = new QLabel(this);
        label->setContentsMargins(4, 0, 4, 0);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        const bool last = i == widths.size() - 1;
        if (last) {
            label->setMinimumWidth(widths[i]);
            addWidget(label, 1);
        } else {
            label->setFixedWidth(widths[i]);
            addWidget(label);
        }
        m_panels.append(label);
    }
    namePanels();
    // The bar's name is usually set after construction, so the labels are renamed at each change.
    connect(this, &QObject::objectNameChanged, this, &StatusBarPanels::namePanels);
}

void StatusBarPanels::namePanels()
{
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setObjectName(objectName() + QStringLiteral("Panel%1").arg(i));
}

QLabel *StatusBarPanels::panel(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index] : nullptr;
}

QString StatusBarPanels::panelText(int index) const
{
    QLabel *p = panel(index);
    return p ? p->text() : QString();
}

void StatusBarPanels::setPanelText(int index, const QString &text)
{
    if (QLabel *p = panel(index)) {
        p->setText(text);
        p->setToolTip(text);
    }
}

int StatusBarPanels::panelWidth(int index) const
{
    QLabel *p = panel(index);
    // For the last panel this is the stretched width, which can exceed the minimum set.
    return p ? p->width() : 0;
}

void StatusBarPanels::setPanelWidth(int index, int width)
{
    QLabel *p = panel(index);
    if (!p)
        return;
    // A fixed width would also cap the last panel and stop it stretching.
    if (index == m_panels.size() - 1)
        p->setMinimumWidth(width);
    else
        p->setFixedWidth(width);
}

QSize StatusBarPanels::minimumSizeHint() const
{
    QSize hint = QStatusBar::minimumSizeHint();
    const QScreen *s = screen();
    if (!s)
        return hint;
    // Null until the native window exists; the frame then counts as zero.
    const QWindow *handle = window()->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    // A 900 hint on an 800 wide screen with 4 pixel borders becomes 792.
    hint.setWidth(std::min(hint.width(), s->availableGeometry().width() - frame.left() - frame.right()));
    return hint;
}
