/*
 * Steps the number in a line edit by arrow clicks. No position is stored here: stepBy() parses the
 * edit's text through position() and writes the clamped sum back through setPosition(). The edit
 * is held by plain pointer, so it must outlive any use of these methods.
 */
#include "settings/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(const QString &name, QLineEdit *associate, int min, int max, QWidget *parent)
    : QWidget(parent)
    , m_edit(associate)
    , m_min(min)
    , m_max(max)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    const int h = qMax(8, associate->sizeHint().height() / 2);
    for (QToolButton *b : {m_up, m_down}) {
        b->setFixedSize(16, h);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

int UpDown::position() const
{
    bool ok = false;
    const int v = m_edit->text().toInt(&ok);
    // With a range of 1 to 10, a typed 50 counts as 10, so a step down writes 9; empty or
    // non-numeric text counts as 1.
    return ok ? qBound(m_min, v, m_max) : m_min;
}

void UpDown::setPosition(int value)
{
    const QString text = QString::number(qBound(m_min, value, m_max));
    // Rewriting equal text would still move the cursor and clear the undo history.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void UpDown::stepBy(int steps)
{
    setPosition(position() + steps);
}
