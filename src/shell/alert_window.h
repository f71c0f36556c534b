#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// A small frameless notification at the bottom right of the screen (the
// player's track notice): 300 x 100 pixels, shown without taking the focus,
// hidden again after four seconds. A click on it runs the click handler.
class AlertWindow : public QWidget {
  Q_OBJECT
public:
  static constexpr int DisplayTimeMs = 4000;
  static constexpr QSize PopupSize{300, 100};

  explicit AlertWindow(QWidget *parent = nullptr);

  // Shows text (plain text, lines separated by "\n") and starts the four
  // seconds anew.
  void showAlert(const QString &text);
  QString text() const;

  std::function<void()> onClick;
  QTimer *hideTimer() const { return m_hide; }

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  QLabel *m_text = nullptr;
  QTimer *m_hide = nullptr;
};
