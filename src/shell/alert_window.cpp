#include "shell/alert_window.h"

#include "shell/update_check.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

AlertWindow::AlertWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_text(new QLabel(this)), m_hide(new QTimer(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setCursor(Qt::PointingHandCursor);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  m_text->setTextFormat(Qt::PlainText);
  m_text->setWordWrap(true);
  m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(m_text);
  resize(PopupSize);
  m_hide->setSingleShot(true);
  m_hide->setInterval(DisplayTimeMs);
  connect(m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void AlertWindow::showAlert(const QString &text) {
  m_text->setText(text);
  resize(PopupSize);
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(BottomRightPlacement(screen->availableGeometry(), size()));
  show();
  m_hide->start();
}

QString AlertWindow::text() const { return m_text->text(); }

void AlertWindow::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && onClick)
    onClick();
  QWidget::mouseReleaseEvent(event);
}

void AlertWindow::paintEvent(QPaintEvent *) {
  QPainter p(this);
  QLinearGradient g(rect().topLeft(), rect().bottomLeft());
  g.setColorAt(0, QColor(0xC4, 0xDA, 0xFA));
  g.setColorAt(1, QColor(0xA0, 0xBF, 0xF5));
  p.fillRect(rect(), g);
  p.setPen(QColor(0x00, 0x2D, 0x96));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
