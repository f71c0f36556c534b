#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QTimer;

// A caption and its value, one line of a notice.
struct AlertRow {
    QString caption;
    QString value;
};

// The program's one small notification window (the About window's alert, which
// the player's now-playing notice uses): frameless, 300 x 100 pixels at the
// bottom right of the screen's work area, shown without taking the focus,
// fading in to 180/255 opacity and hidden again after four seconds. Every text
// is plain. A click runs the click handler.
class AlertWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int DisplayTimeMs = 4000;
    static constexpr QSize PopupSize {300, 100};
    static constexpr int FullOpacity = 180; // of 255

    explicit AlertWindow(QWidget *parent = nullptr);

    // Shows one text (lines separated by "\n") and starts the four seconds anew.
    void showAlert(const QString &text);
    // Shows a heading in large type over caption/value lines whose values line up.
    void showNotice(const QString &heading, const QList<AlertRow> &rows);
    // The text or the heading shown last (untruncated).
    QString text() const;
    QLabel *headingLabel() const { return m_heading; }
    // The value label of line i of the last notice; null past its lines.
    QLabel *rowValue(int i) const;
    int opacityStep() const { return m_alpha; }

    std::function<void()> onClick;
    QTimer *hideTimer() const { return m_hide; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void present();
    void fadeStep();
    QString m_fullText;
    QLabel *m_heading = nullptr;
    QLabel *m_text = nullptr;
    QGridLayout *m_rows = nullptr;
    QList<QLabel *> m_captions;
    QList<QLabel *> m_values;
    QTimer *m_hide = nullptr;
    QTimer *m_fade = nullptr;
    int m_alpha = 0;
};
