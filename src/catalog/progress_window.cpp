/*
 * Shows the progress of jobs, of callers' own work and of long input holds in one shared dialog,
 * frmProgress. A plain show starts TimerShow, whose tick hands control to the job runner, and
 * finish() closes through TimerClose. ShowOwnWork stops TimerShow, so the caller's loop does the
 * work while OwnWorkProgress or LongWorkProgress looks after the window. Cancel sets
 * ProgressCancelled, closes the window and then emits cancelled, which reaches the owner's
 * callback and the input hold.
 */
#include "catalog/progress_window.h"

#include "catalog/process_param.h"
#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "language/language_ini.h"
#include "platform/fixed_border.h"
#include "platform/input_hold.h"
#include "platform/input_hold_filter.h"
#include "platform/language_text.h"
#include "platform/quit_requests.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

TfrmProgress *frmProgress = nullptr;

namespace {

// The progress window shown for a long hold of the user's input (InputHold), by the hold.
bool s_shownByHold = false;

void showHoldProgress(const QString &text, bool cancellable)
{
    TfrmProgress *window = frmProgress;
    // Work that shows a progress window of its own (a job, a search) keeps it.
    if (!window || window->isVisible())
        return;
    // Tells the other two hooks that the window is the hold's; without it they leave the window
    // alone.
    s_shownByHold = true;
    window->ShowOwnWork(text.isEmpty() ? LanguageText("CatalogStep", 6, "Working on the catalog...") : text, QString());
    // Must follow ShowOwnWork, which turns Cancel on itself and would overwrite a false set
    // earlier.
    window->setCancelEnabled(cancellable);
}

void setHoldCancellable(bool cancellable)
{
    if (s_shownByHold && frmProgress)
        frmProgress->setCancelEnabled(cancellable);
}

void hideHoldProgress()
{
    if (!s_shownByHold)
        return;
    s_shownByHold = false;
    if (frmProgress && frmProgress->isVisible())
        frmProgress->CloseProgress();
    // A cancel of this hold must not carry over to later work that tests the same flag.
    ProgressCancelled = false;
}

} // namespace

TfrmProgress::TfrmProgress(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    setModal(true);

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(8, 12, 377, 18);
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);

    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setGeometry(8, 36, 377, 18);
    lblProgress->setTextFormat(Qt::PlainText);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(8, 61, 377, 25);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(159, 97, 75, 25);
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmProgress::btnCancelClick);

    TimerShow = new QTimer(this);
    TimerShow->setObjectName(QStringLiteral("TimerShow"));
    TimerShow->setInterval(20);
    TimerShow->setSingleShot(true);
    connect(TimerShow, &QTimer::timeout, this, &TfrmProgress::TimerShowTimer);

    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setInterval(20);
    TimerClose->setSingleShot(true);
    connect(TimerClose, &QTimer::timeout, this, &TfrmProgress::TimerCloseTimer);

    ApplyLanguage();
    RegisterLanguageBlock(LanguageSlot::Progress, this, QStringLiteral("Progress"), [this] { ApplyLanguage(); });
    // The first window made becomes the runner's ui; one made while another is set takes over only
    // for its own tick (TimerShowTimer).
    if (!JobRunner::instance().ui())
        JobRunner::instance().setUi(this);
    GiveFixedBorder(this, QSize(394, 130), TitleButtons::Minimise);

    // Its Cancel takes input while long work holds the user's input, and it shows how far such work
    // is once it has run a while.
    LetInputThroughInHolds(this);
    connect(this, &TfrmProgress::cancelled, this, [] { InputHold::requestCancel(); });
    // The hooks are plain functions that look up frmProgress at each call, so they hold no pointer
    // to this window and touch none once it is gone.
    InputHold::Hooks &hooks = InputHold::hooks();
    hooks.showProgress = showHoldProgress;
    hooks.setCancellable = setHoldCancellable;
    hooks.hideProgress = hideHoldProgress;
}

TfrmProgress::~TfrmProgress()
{
    // Each shared pointer is cleared only while it still names this window, so destroying a second
    // window leaves the first in use.
    if (JobRunner::instance().ui() == this)
        JobRunner::instance().setUi(nullptr);
    if (frmProgress == this)
        frmProgress = nullptr;
}

void TfrmProgress::ApplyLanguage()
{
    ApplyLanguageTableBlock(this, ProgressTexts());
}

void TfrmProgress::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; it must not start the job again.
    if (!event->spontaneous()) {
        m_closing = false;
        TimerClose->stop();
        // The job runs from the timer's tick, after the show has returned to the event loop, not
        // inside the show itself.
        TimerShow->start();
    }
}

void TfrmProgress::TimerShowTimer()
{
    TimerShow->stop();
    if (!isVisible())
        return; // closed before the tick: the job does not run
    JobRunner &runner = JobRunner::instance();
    // Another ui may be set: this window stands in for it during the tick and then puts it back.
    // With none set before, this window stays.
    ProgressUi *previous = runner.ui();
    runner.setUi(this);
    runner.runTick();
    if (previous && previous != this)
        runner.setUi(previous);
}

void TfrmProgress::TimerCloseTimer()
{
    TimerClose->stop();
    CloseProgress();
}

void TfrmProgress::btnCancelClick()
{
    // Set before the window closes, so code that resumes when a modal show ends already finds the
    // flag; the cancelled handlers run last, with the window hidden.
    ProgressCancelled = true;
    CloseProgress();
    Q_EMIT cancelled();
}

void TfrmProgress::ShowOwnWork(const QString &caption, const QString &text)
{
    setCaption(caption);
    setProgressText(text);
    setMarquee(true);
    setCancelEnabled(true);
    // Showing a hidden window runs showEvent, which starts TimerShow, so the timer can only be
    // stopped after this call.
    show();
    TimerShow->stop(); // no job for the runner: the work is the caller's
}

void TfrmProgress::CloseProgress()
{
    TimerShow->stop();
    TimerClose->stop();
    m_closing = true;
    // Calls done() directly because reject() is overridden to do nothing; done() also ends the
    // loop of a window run with exec().
    if (isModal() && isVisible())
        done(QDialog::Rejected);
    else
        hide();
    m_closing = false;
}

void TfrmProgress::reject()
{
    // Escape does nothing; Cancel and the runner close the window.
}

void TfrmProgress::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    // The window stays as long as its work; the window manager's close (its close button, Alt+F4)
    // asks for the program's quit, which waits for the work.
    event->ignore();
    RefusedCloseAsksToQuit(event);
}

void TfrmProgress::setBarPosition(int percent)
{
    ProgressBar->setValue(qBound(0, percent, 100));
}

int TfrmProgress::barPosition() const
{
    return ProgressBar->value();
}

void TfrmProgress::setMarquee(bool on)
{
    // Qt draws a range of 0 to 0 as a busy bar; isMarquee tests that same range, so no separate
    // flag has to be kept in step.
    if (on)
        ProgressBar->setRange(0, 0);
    else if (isMarquee())
        ProgressBar->setRange(0, 100);
}

bool TfrmProgress::isMarquee() const
{
    return ProgressBar->maximum() == 0;
}

void TfrmProgress::setCancelEnabled(bool on)
{
    btnCancel->setEnabled(on);
}

void TfrmProgress::setCaption(const QString &text)
{
    lblCaption->setText(text);
}

QString TfrmProgress::caption() const
{
    return lblCaption->text();
}

void TfrmProgress::setCaptionHint(const QString &text)
{
    lblCaption->setToolTip(text);
}

QString TfrmProgress::captionHint() const
{
    return lblCaption->toolTip();
}

void TfrmProgress::setProgressText(const QString &text)
{
    m_progressText = text;
    // The label gets only what fits, cut in the middle so that both ends of a long path stay
    // readable; m_progressText keeps the whole text.
    lblProgress->setText(lblProgress->fontMetrics().elidedText(text, Qt::ElideMiddle, lblProgress->width()));
}

void TfrmProgress::finish()
{
    // Closes 20 ms later from the event loop, so the caller returns first; closeNow closes within
    // the call.
    TimerClose->start();
}

void TfrmProgress::closeNow()
{
    CloseProgress();
}

TfrmProgress *OwnWorkProgress::begin(const QString &caption, const QString &text, const std::function<void()> &onCancel)
{
    // A second begin first lets go of the earlier connection and window.
    end();
    m_window = frmProgress;
    if (!m_window)
        return nullptr;
    m_cancel = QObject::connect(m_window, &TfrmProgress::cancelled, m_window, onCancel);
    m_window->ShowOwnWork(caption, text);
    return m_window;
}

TfrmProgress *OwnWorkProgress::window() const
{
    // Also null once Cancel has hidden the window, so callers ask again at each step instead of
    // keeping the pointer.
    return m_window && m_window->isVisible() ? m_window.data() : nullptr;
}

void OwnWorkProgress::end()
{
    // The window is shared and outlives this work: left connected, a later Cancel would run the
    // callback of work already over.
    QObject::disconnect(m_cancel);
    if (m_window && m_window->isVisible())
        m_window->CloseProgress();
    m_window = nullptr;
}

LongWorkProgress::LongWorkProgress(const QString &caption, int showAfterMs, PumpClock::Source clock)
    : m_caption(caption)
    , m_clock(PumpClock::First::Now)
    , m_showAfter(showAfterMs)
{
    // The source is set before the first reading, since m_begun is later subtracted from
    // lastPump() and both must come from one clock.
    m_clock.setSource(std::move(clock));
    m_begun = m_clock.now();
    m_clock.pumpedAt(m_begun); // the first pump a gap after the start
}

LongWorkProgress::~LongWorkProgress()
{
    EndWithoutThrowing([this] { m_progress.end(); });
    // Cleared only if this work got as far as showing the window; otherwise the flag may belong to
    // other work.
    if (m_shown)
        ProgressCancelled = false;
}

bool LongWorkProgress::step(double done)
{
    // Between pumps a step ends here, so a loop can call it for each item without redrawing the
    // bar every time.
    if (!m_clock.pumpDue())
        return !m_cancelled;
    // With showAfterMs 500, a last pump 499 after m_begun shows nothing and one at 500 shows the
    // window. m_shown stays set, so a window that was closed does not come back.
    if (!m_shown && !m_cancelled && m_clock.lastPump() - m_begun >= m_showAfter) {
        m_shown = true;
        if (TfrmProgress *window = m_progress.begin(m_caption, QString(), [this] { m_cancelled = true; }))
            window->setMarquee(false);
    }
    TfrmProgress *window = m_progress.window();
    // The percentage is cut down, not rounded: 0.999 gives 99, so the bar is full only from 1.
    if (window)
        window->setBarPosition(int(std::clamp(done, 0.0, 1.0) * 100));
    // Cancel's click can be handled in here and set m_cancelled, which is why the answer is read
    // afterwards.
    InputHold::letEventsThrough();
    return !m_cancelled;
}
