#include "shell/alert_window.h"

#include "shell/update_check.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel *plainLabel(QWidget *parent, int pointSize, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0x40));
    l->setPalette(pal);
    return l;
}

} // namespace

AlertWindow::AlertWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_hide(new QTimer(this))
    , m_fade(new QTimer(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(PopupSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(1);
    m_heading = plainLabel(this, 12, true);
    m_heading->setObjectName(QStringLiteral("lblNotifyTitle"));
    layout->addWidget(m_heading);
    m_text = plainLabel(this, 10);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_text, 1);
    m_rows = new QGridLayout;
    m_rows->setHorizontalSpacing(8);
    m_rows->setVerticalSpacing(1);
    m_rows->setColumnStretch(1, 1);
    layout->addLayout(m_rows);
    layout->addStretch();
    m_hide->setSingleShot(true);
    m_hide->setInterval(DisplayTimeMs);
    connect(m_hide, &QTimer::timeout, this, &QWidget::hide);
    m_fade->setInterval(10);
    connect(m_fade, &QTimer::timeout, this, &AlertWindow::fadeStep);
}

void AlertWindow::showAlert(const QString &text)
{
    m_fullText = text;
    m_heading->hide();
    m_text->setText(text);
    m_text->show();
    for (int i = 0; i < m_captions.size(); ++i) {
        m_captions[i]->hide();
        m_values[i]->hide();
    }
    present();
}

void AlertWindow::showNotice(const QString &heading, const QList<AlertRow> &rows)
{
    m_fullText = heading;
    const QFontMetrics fm(m_heading->font());
    m_heading->setText(fm.elidedText(heading, Qt::ElideRight, width() - 20));
    m_heading->setToolTip(heading);
    m_heading->show();
    m_text->hide();
    while (m_captions.size() < rows.size()) {
        const int i = int(m_captions.size());
        m_captions << plainLabel(this, 10);
        m_captions.last()->setFixedWidth(62);
        m_values << plainLabel(this, 10);
        m_rows->addWidget(m_captions.last(), i, 0);
        m_rows->addWidget(m_values.last(), i, 1);
    }
    for (int i = 0; i < m_captions.size(); ++i) {
        const bool used = i < rows.size();
        if (used) {
            m_captions[i]->setText(rows[i].caption);
            m_values[i]->setText(rows[i].value);
        }
        m_captions[i]->setVisible(used);
        m_values[i]->setVisible(used);
    }
    present();
}

void AlertWindow::present()
{
    hide();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(BottomRightPlacement(screen->availableGeometry(), size()));
    m_alpha = 0;
    setWindowOpacity(0.0);
    show();
    m_fade->start();
    m_hide->start();
}

void AlertWindow::fadeStep()
{
    m_alpha = std::min(FullOpacity, m_alpha + 2);
    setWindowOpacity(m_alpha / 255.0);
    if (m_alpha >= FullOpacity)
        m_fade->stop();
}

QString AlertWindow::text() const
{
    return m_fullText;
}

QLabel *AlertWindow::rowValue(int i) const
{
    return i >= 0 && i < m_values.size() && m_values[i]->isVisibleTo(this) ? m_values[i] : nullptr;
}

void AlertWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onClick)
        onClick();
    QWidget::mouseReleaseEvent(event);
}

void AlertWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, QColor(0xC4, 0xDA, 0xFA));
    g.setColorAt(1, QColor(0xA0, 0xBF, 0xF5));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x00, 0x2D, 0x96));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
