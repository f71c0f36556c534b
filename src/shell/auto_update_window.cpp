#include "shell/auto_update_window.h"

#include "platform/window_frame.h"

#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/apptitle.h"
#include "platform/dialogs.h"
#include "platform/fixed_border.h"
#include "platform/lang_format.h"
#include "platform/language_text.h"
#include "platform/platform_shell.h"
#include "shell/app_icon.h"
#include "shell/main_window.h"
#include "platform/named_widgets.h"
#include "platform/program_version.h"
#include "shell/update_checker.h"
#include "shell/web_site.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TfrmAutoUpdate *frmAutoUpdate = nullptr;

namespace {

QString text(int key, const char *english)
{
    return Lang(QStringLiteral("AutoUpdate"), key, QString::fromLatin1(english));
}

QFrame *line(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QLabel *label(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

TfrmAutoUpdate::TfrmAutoUpdate(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , cursorPos([] { return QCursor::pos(); })
    , m_checker(new UpdateChecker(this))
{
    setObjectName(QStringLiteral("frmAutoUpdate"));
    setModal(false);
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    // Header band: icon, title and the result line.
    ShapeTop = new QFrame(this);
    ShapeTop->setObjectName(QStringLiteral("ShapeTop"));
    ShapeTop->setAutoFillBackground(true);
    ShapeTop->setBackgroundRole(QPalette::Base);
    ShapeTop->setMouseTracking(true);
    auto *band = new QHBoxLayout(ShapeTop);
    AdvOfficeImage = label(ShapeTop, "AdvOfficeImage");
    AdvOfficeImage->setPixmap(AppIcon().pixmap(32, 32));
    band->addWidget(AdvOfficeImage);
    auto *titles = new QVBoxLayout;
    lblCaptionMain = label(ShapeTop, "lblCaptionMain");
    QFont bold = lblCaptionMain->font();
    bold.setBold(true);
    lblCaptionMain->setFont(bold);
    lblCaptionAdv = label(ShapeTop, "lblCaptionAdv");
    lblCaptionAdv->setWordWrap(true);
    titles->addWidget(lblCaptionMain);
    titles->addWidget(lblCaptionAdv);
    band->addLayout(titles, 1);
    layout->addWidget(ShapeTop);
    BevelTop = line(this, "BevelTop");
    layout->addWidget(BevelTop);

    auto *body = new QGridLayout;
    body->setContentsMargins(10, 4, 10, 4);
    lblVerCurCapt = label(this, "lblVerCurCapt");
    lblVerCur = label(this, "lblVerCur");
    lblVerNewCapt = label(this, "lblVerNewCapt");
    lblVerNew = label(this, "lblVerNew");
    lblWhatsNew = label(this, "lblWhatsNew");
    body->addWidget(lblVerCurCapt, 0, 0);
    body->addWidget(lblVerCur, 0, 1);
    body->addWidget(lblVerNewCapt, 1, 0);
    body->addWidget(lblVerNew, 1, 1);
    body->addWidget(lblWhatsNew, 2, 0, 1, 2);
    body->setColumnStretch(1, 1);
    layout->addLayout(body);

    // The list of changes is outside text: shown as it stands, never as markup,
    // and not editable.
    memWhatsNew = new QPlainTextEdit(this);
    memWhatsNew->setObjectName(QStringLiteral("memWhatsNew"));
    memWhatsNew->setReadOnly(true);
    memWhatsNew->setTextInteractionFlags(Qt::TextSelectableByMouse);
    memWhatsNew->setUndoRedoEnabled(false);
    auto *memoRow = new QHBoxLayout;
    memoRow->setContentsMargins(10, 0, 10, 0);
    memoRow->addWidget(memWhatsNew);
    layout->addLayout(memoRow, 1);

    BevelBot = line(this, "BevelBot");
    layout->addWidget(BevelBot);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnOK);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    btnOK->setAutoDefault(false);
    btnClose->setAutoDefault(false);

    TimerAutoHide = new QTimer(this);
    TimerAutoHide->setObjectName(QStringLiteral("TimerAutoHide"));
    TimerAutoHide->setInterval(NoticeFade::AutoHideInterval);
    TimerHide = new QTimer(this);
    TimerHide->setObjectName(QStringLiteral("TimerHide"));
    TimerHide->setInterval(NoticeFade::HideInterval);
    connect(TimerAutoHide, &QTimer::timeout, this, &TfrmAutoUpdate::TimerAutoHideTimer);
    connect(TimerHide, &QTimer::timeout, this, &TfrmAutoUpdate::TimerHideTimer);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAutoUpdate::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmAutoUpdate::btnCloseClick);
    connect(m_checker, &UpdateChecker::finished, this, &TfrmAutoUpdate::answerArrived);

    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::AutoUpdate, this, QStringLiteral("Update window"), [this] { ApplyLanguage(); });
    lblVerCur->setText(ProgramVersion());
    // A fixed tool window: its size is the one each check gives it (an outer size).
    GiveFixedBorder(this, QSize(370, 360));
    placeAtBottomRight(QSize(370, 360));
    syncFade();
}

void TfrmAutoUpdate::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, AutoUpdateTexts());
}

void TfrmAutoUpdate::FormCreate()
{
    placeAtBottomRight(OuterGeometry(this).size());
}

void TfrmAutoUpdate::placeAtBottomRight(const QSize &outerSize)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Size and place count the frame; until the window manager has framed the
    // notice its frame is estimated, and put right once it is known.
    SetOuterGeometry(this, QRect(BottomRightPlacement(screen->availableGeometry(), outerSize), outerSize));
}

void TfrmAutoUpdate::mCheckUpdatesClick(bool manual)
{
    m_checker->start(WebSiteHost(), manual);
}

void TfrmAutoUpdate::answerArrived(const std::optional<QString> &answer, bool manual)
{
    m_failureReason = answer ? QStringLiteral("the version file is empty") : m_checker->failureReason();
    showDecision(DecideUpdate(answer, ProgramVersion(), manual));
}

void TfrmAutoUpdate::showDecision(const UpdateDecision &decision)
{
    QWidget *owner = parentWidget();
    switch (decision.kind) {
    case UpdateDecision::ShowNothing:
        return;
    case UpdateDecision::ReportFailure:
        // One line that says why: the HTTP status, the network error, a time-out.
        Dialogs::messageBox(m_failureReason.isEmpty()
                                ? text(13, "Failed to check for updates")
                                : text(13, "Failed to check for updates") + QStringLiteral(": ") + m_failureReason,
                            Dialogs::Icon::Error, Dialogs::Ok, Dialogs::NoButton, owner, QString::fromLatin1(AppTitle));
        return;
    case UpdateDecision::ReportNoLines: {
        QString caption = frmMain && frmMain->mCheckUpdates ? frmMain->mCheckUpdates->text() : QString();
        caption.remove(QLatin1Char('&'));
        Dialogs::messageBox(text(15, "Internet access is denied. Please check your internet connection"),
                            Dialogs::Icon::Information, Dialogs::Ok, Dialogs::NoButton, owner, caption);
        return;
    }
    case UpdateDecision::ShowNotice:
        break;
    }
    lblVerCur->setText(decision.currentVersion);
    m_fade.prepareForCheck();
    lblVerNew->setText(decision.newVersion);
    lblCaptionAdv->setText(decision.captionAdv);
    memWhatsNew->setPlainText(decision.whatsNew);
    btnOK->setVisible(decision.downloadVisible);
    syncFade();
    placeAtBottomRight(decision.outerSize);
    show();
    raise();
}

void TfrmAutoUpdate::TimerAutoHideTimer()
{
    m_fade.autoHideTick(OuterGeometry(this).topLeft(), cursorPos());
    syncFade();
}

void TfrmAutoUpdate::TimerHideTimer()
{
    const bool closeNow = m_fade.hideTick();
    syncFade();
    if (closeNow)
        close();
}

void TfrmAutoUpdate::btnOKClick()
{
    const QUrl url = WebSiteUrl(WebSiteHost(), QString::fromLatin1(DownloadPagePath));
    if (url.isValid())
        OpenUrlOrReport(url,
                        LangFormat(LanguageText("OpenPage", 12, "The download page %s could not be opened"),
                                   {url.toDisplayString()}),
                        parentWidget());
    close();
}

void TfrmAutoUpdate::btnCloseClick()
{
    m_fade.cancel();
    syncFade();
}

void TfrmAutoUpdate::mouseMoveEvent(QMouseEvent *event)
{
    m_fade.mouseMoved();
    if (TimerAutoHide->isActive())
        TimerAutoHide->stop();
    syncFade();
    QDialog::mouseMoveEvent(event);
}

void TfrmAutoUpdate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyLanguage();
}

void TfrmAutoUpdate::syncFade()
{
    setWindowOpacity(m_fade.opacity());
    if (m_fade.autoHideRunning != TimerAutoHide->isActive()) {
        if (m_fade.autoHideRunning)
            TimerAutoHide->start();
        else
            TimerAutoHide->stop();
    }
    if (m_fade.hideRunning != TimerHide->isActive()) {
        if (m_fade.hideRunning)
            TimerHide->start();
        else
            TimerHide->stop();
    }
}

void WireUpdateCheck()
{
    if (!frmMain || !frmAutoUpdate)
        return;
    TfrmAutoUpdate *notice = frmAutoUpdate;
    QObject::connect(frmMain->mCheckUpdates, &QAction::triggered, notice,
                     [notice] { notice->mCheckUpdatesClick(true); });
    QObject::connect(frmMain, &TfrmMain::automaticUpdateCheckRequested, notice,
                     [notice] { notice->mCheckUpdatesClick(false); });
}
