/*
 * Paints and shows the start-up window, then loads the start-up catalog into the main window from
 * within its own constructor. The load runs on the same thread, so events are processed around
 * show() to get the window displayed first. Clicks and Esc both end in close(), whose event
 * handler runs the fade-out as a blocking loop that still processes events. A flag shared through
 * that loop keeps a second close from starting another fade.
 */
#include "shell/splash_window.h"

#include "platform/apptitle.h"
#include "shell/app_icon.h"
#include "shell/circular_progress.h"
#include "shell/main_window.h"
#include "shell/startup_catalog.h"
#include "shell/startup_settings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <exception>

TfrmSplashScr *frmSplashScr = nullptr;
// At 40 ms a fade from full opacity takes 12 steps, about half a second.
int TfrmSplashScr::fadeStepMs = 40;

namespace {

constexpr int SplashWidth = 391;
constexpr int SplashHeight = 217;

QPixmap splashPicture()
{
    QPixmap pm(SplashWidth, SplashHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, SplashWidth, SplashHeight);
    bg.setColorAt(0, QColor(0x2a, 0x64, 0xbd));
    bg.setColorAt(1, QColor(0x12, 0x2f, 0x66));
    // A new pixmap has undefined content, so the gradient must cover all of it before anything
    // else is drawn.
    p.fillRect(pm.rect(), bg);
    p.drawPixmap(24, 34, AppIcon().pixmap(64, 64));
    QFont title = p.font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(104, 34, SplashWidth - 120, 64), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(AppTitle));
    QFont sub = p.font();
    sub.setPointSize(10);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(0xd8, 0xe4, 0xf8));
    p.drawText(QRect(104, 92, SplashWidth - 120, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Audio catalog and tag editor"));
    p.setPen(QColor(0xa8, 0xbd, 0xe0));
    p.drawText(QRect(0, SplashHeight - 30, SplashWidth - 12, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Loading..."));
    return pm;
}

} // namespace

TfrmSplashScr::TfrmSplashScr(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplashScr"));
    setWindowTitle(QString::fromLatin1(AppTitle));
    setFixedSize(SplashWidth, SplashHeight);

    // Siblings created later lie on top, so the creation order puts the picture over imgBack and
    // the progress ring over both.
    imgBack = new QLabel(this);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgBack->setGeometry(rect());
    imgPNG = new QLabel(this);
    imgPNG->setObjectName(QStringLiteral("imgPNG"));
    imgPNG->setGeometry(rect());
    imgPNG->setPixmap(splashPicture());
    // The labels cover the whole window and would receive the clicks, so the window watches their
    // events.
    imgPNG->installEventFilter(this);
    imgBack->installEventFilter(this);
    AdvCircularProgress = new CircularProgress(this);
    AdvCircularProgress->setObjectName(QStringLiteral("AdvCircularProgress"));
    AdvCircularProgress->setGeometry(178, 126, 44, 44);
    AdvCircularProgress->setInterval(100);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(100);

    // The window must be shown and its events handled before the load, which keeps this thread
    // busy until it returns.
    QCoreApplication::processEvents();
    show();
    QCoreApplication::processEvents();
    loadStartupCatalog();
}

void TfrmSplashScr::loadStartupCatalog()
{
    if (!frmMain)
        return;
    try {
        // With no stored settings the defaults ask for the last catalog but name none, so just a
        // command-line file can be chosen.
        const StartupCatalogChoice choice = ChooseStartupCatalog(
            StartupArguments(),
            StartupSettingInt(QStringLiteral("General"), QStringLiteral("OnStartup"), StartupOpenLastCatalog),
            StartupSettingString(QStringLiteral("General"), QStringLiteral("Recent"),
                                 QString::fromLatin1(NoRecentCatalog)));
        frmMain->LoadStartupCatalog(choice);
    } catch (const std::exception &) {
        // The start-up goes on with an empty catalog.
    }
}

void TfrmSplashScr::closeEvent(QCloseEvent *event)
{
    // Events handled inside the loop can bring another close event; it then skips the fade, so two
    // loops never nest. A hidden window is not faded either.
    if (!m_fading && isVisible()) {
        m_fading = true;
        // Opacity falls by 20/255 a step and the loop ends at 25/255 or below: from 255 the last
        // step goes from 35 to 15.
        for (double opacity = windowOpacity(); opacity > 25.0 / 255.0;) {
            if (fadeStepMs > 0)
                QThread::msleep(fadeStepMs);
            opacity -= 20.0 / 255.0;
            setWindowOpacity(opacity);
            QCoreApplication::processEvents();
        }
        m_fading = false;
    }
    QDialog::closeEvent(event);
    // Restores full opacity, so that showing the window again does not leave it nearly
    // transparent.
    setWindowOpacity(1.0);
}

void TfrmSplashScr::keyPressEvent(QKeyEvent *event)
{
    // Esc is taken before QDialog sees it, so that it goes through close() and its fade like a
    // click.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmSplashScr::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == imgPNG || watched == imgBack) && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
