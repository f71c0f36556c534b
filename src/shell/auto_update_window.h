#pragma once

#include "shell/update_check.h"

#include <QDialog>
#include <QPoint>

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class UpdateChecker;

// The update notice: a small window at the bottom right of the screen that
// tells whether a newer version exists, lists its changes and offers the
// download page. It hides itself after a while and fades out when cancelled.
class TfrmAutoUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoUpdate(QWidget *parent = nullptr);

    QFrame *ShapeTop = nullptr;
    QLabel *AdvOfficeImage = nullptr;
    QLabel *lblCaptionMain = nullptr;
    QLabel *lblCaptionAdv = nullptr;
    QFrame *BevelTop = nullptr;
    QLabel *lblVerCurCapt = nullptr;
    QLabel *lblVerCur = nullptr;
    QLabel *lblVerNewCapt = nullptr;
    QLabel *lblVerNew = nullptr;
    QLabel *lblWhatsNew = nullptr;
    QPlainTextEdit *memWhatsNew = nullptr;
    QFrame *BevelBot = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnClose = nullptr;
    QTimer *TimerAutoHide = nullptr;
    QTimer *TimerHide = nullptr;

    UpdateChecker *checker() const { return m_checker; }
    // Starts one check (the menu command: manual; the check after start-up:
    // automatic).
    void mCheckUpdatesClick(bool manual);
    // Shows what a check decided: fills, sizes and places the notice, or reports
    // in a message box.
    void showDecision(const UpdateDecision &decision);

    void ApplyLanguage();
    // Places the window, as large as it is with its frame, at the bottom right
    // of the primary screen's available area.
    void FormCreate();
    void TimerAutoHideTimer();
    void TimerHideTimer();
    void btnOKClick();
    void btnCloseClick();

    const NoticeFade &fade() const { return m_fade; }
    // The mouse cursor's screen position (replaceable for tests).
    std::function<QPoint()> cursorPos;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Gives the window the outer size (frame included) at the bottom right.
    void placeAtBottomRight(const QSize &outerSize);
    void syncFade();
    void answerArrived(const std::optional<QString> &answer, bool manual);

    NoticeFade m_fade;
    UpdateChecker *m_checker = nullptr;
    QString m_failureReason; // why the last check got no answer
};

extern TfrmAutoUpdate *frmAutoUpdate;

// Connects the main window's Check for updates command and its automatic check
// to the notice.
void WireUpdateCheck();
