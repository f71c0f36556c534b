#pragma once

#include "player/track_notification_text.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// The now-playing notice: a small frameless window at the bottom right of the screen's work area,
// 300 x 100, fading in to 180/255 opacity and hiding itself after 4 seconds. All texts are plain.
class TrackNotificationWindow : public QWidget {
    Q_OBJECT
public:
    explicit TrackNotificationWindow(QWidget *parent = nullptr);

    // Shows (or shows again) the fields.
    void showFields(const TrackNotificationFields &fields);
    // Run when the notice is clicked.
    std::function<void()> onClick;

    QLabel *title = nullptr;
    QLabel *album = nullptr;
    QLabel *year = nullptr;
    QLabel *duration = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fadeStep();
    QTimer *m_hide = nullptr;
    QTimer *m_fade = nullptr;
    int m_alpha = 0;
};

// Whether the notice is due: the option is on and, unless forced, the main window is not in front.
bool TrackNotificationDue(bool optionOn, bool mainWindowInFront, bool force);
