#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

#include "catalog/job_runner.h"
#include "platform/input_hold.h"
#include "platform/long_step.h"
#include "platform/out_of_memory.h"
#include "platform/pump_clock.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress window: shown modally by a starter, it runs the job stored in ProcessParam 20 ms
// later in one timer tick (JobRunner), shows its bar and texts, and closes itself at the end or on
// Cancel. It cannot be closed from its caption or with Escape: the window manager's close of it
// during the work (its close button, Alt+F4) asks for the program's quit instead, which waits for
// the work (platform/quit_requests.h).
class TfrmProgress : public QDialog, public ProgressUi {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget *parent = nullptr);
    ~TfrmProgress() override;

    QLabel *lblCaption = nullptr;
    QLabel *lblProgress = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *TimerShow = nullptr;  // 20 ms after the show: the runner
    QTimer *TimerClose = nullptr; // 20 ms after the bar reached 100: closes the window

    // Handlers.
    void TimerShowTimer();
    void TimerCloseTimer();
    void btnCancelClick();
    // Closes the window (ends the modal call, or hides a window shown without it); Find uses it.
    void CloseProgress();
    // Shows the window, without a job, for work that its caller waits for itself: the caption and
    // the text, a bar that moves without an end, and Cancel, which emits cancelled() and closes the
    // window. The caller closes it with CloseProgress when the work is over.
    void ShowOwnWork(const QString &caption, const QString &text);
    // Caption and Cancel text from the language file.
    void ApplyLanguage();

    // ProgressUi
    void setBarPosition(int percent) override;
    int barPosition() const override;
    void setMarquee(bool on) override;
    void setCancelEnabled(bool on) override;
    void setCaption(const QString &text) override;
    QString caption() const override;
    void setCaptionHint(const QString &text) override;
    QString captionHint() const override;
    void setProgressText(const QString &text) override;
    void finish() override;
    void closeNow() override;
    QWidget *messageParent() override { return this; }

    bool isMarquee() const;

Q_SIGNALS:
    // The user pressed Cancel.
    void cancelled();

public Q_SLOTS:
    void reject() override; // Escape: ignored while shown

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
    QString m_progressText;
};

extern TfrmProgress *frmProgress;

// The progress window (frmProgress) shown for work its caller waits for itself (ShowOwnWork), for
// as long as the caller wants it: closed by end() or when the object goes.
class OwnWorkProgress {
public:
    OwnWorkProgress() = default;
    ~OwnWorkProgress()
    {
        EndWithoutThrowing([this] { end(); });
    }
    OwnWorkProgress(const OwnWorkProgress &) = delete;
    OwnWorkProgress &operator=(const OwnWorkProgress &) = delete;

    // Shows the window, when the program has one, with the caption and the text; onCancel is
    // called when the user presses Cancel. The window shown, or null.
    TfrmProgress *begin(const QString &caption, const QString &text, const std::function<void()> &onCancel);
    // The window while it is shown, else null.
    TfrmProgress *window() const;
    void end();

private:
    QPointer<TfrmProgress> m_window;
    QMetaObject::Connection m_cancel;
};

// The progress window of work on the user interface's thread that its caller waits for itself and
// that may end soon: the user's input is held meanwhile (InputHold) and the events are let through by
// the pump clock; once the work has run showAfterMs, the window shows with the caption, a bar and
// Cancel, the one window that takes input. After Cancel the window is gone, and the input is still
// held while the work puts back what it changed. The program's quit asked for meanwhile stops the
// work as Cancel does (platform/quit_after_step.h). The clock counts from the object's making (tests
// hand in their own).
class LongWorkProgress {
public:
    explicit LongWorkProgress(const QString &caption, int showAfterMs = DefaultShowAfterMs,
                              PumpClock::Source clock = {});
    ~LongWorkProgress();
    LongWorkProgress(const LongWorkProgress &) = delete;
    LongWorkProgress &operator=(const LongWorkProgress &) = delete;

    static constexpr int DefaultShowAfterMs = 300;

    // The work's pump point, with the share of it done (0 to 1): lets the events through when they
    // are due, showing the window first once the work has run long enough, and moves its bar. False
    // once the user pressed Cancel.
    bool step(double done);

private:
    // The user's input reaches only the progress window meanwhile.
    InputHold m_hold {QString(), InputHold::Progress::OwnWindow};
    QString m_caption;
    PumpClock m_clock;
    qint64 m_begun;
    int m_showAfter;
    OwnWorkProgress m_progress;
    bool m_shown = false;
    bool m_cancelled = false;
    // The program's quit stops the work as Cancel does (after m_cancelled: it may be set at once).
    LongStep m_stopsForQuit {[this] { m_cancelled = true; }};
};
