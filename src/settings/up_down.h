#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A pair of arrow buttons attached to a number edit: each click moves the edit's number by one
// within [min, max] and writes it back as decimal text. The edit stays the value's holder, so any
// whole number typed into it is kept as typed.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(const QString &name, QLineEdit *associate, int min, int max, QWidget *parent = nullptr);

    int position() const;
    // Sets the position (clamped to the range) and writes it into the edit.
    void setPosition(int value);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }

    void stepBy(int steps);

private:
    QLineEdit *m_edit;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min;
    int m_max;
};
