#pragma once

#include <QWidget>

class QTimer;

// A turning ring of dots that shows that work is going on. One step per interval.
class CircularProgress : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgress(QWidget *parent = nullptr);

    int interval() const;
    void setInterval(int ms);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_step = 0;
};
