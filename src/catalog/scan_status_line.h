#pragma once

#include <QString>
#include <QWidget>

// One line of status text that changes many times a second while a scan runs. Unlike a label, a
// new text only repaints the line: the window's layout is left alone. A text too long for the
// line ends in an ellipsis when elide is on.
class ScanStatusLine : public QWidget {
    Q_OBJECT
public:
    explicit ScanStatusLine(QWidget *parent = nullptr, bool elide = false);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText(QString()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_elide = false;
};
