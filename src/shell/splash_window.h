#pragma once

#include <QDialog>

class CircularProgress;
class QLabel;
class QTimer;

// The splash window: shown while the program starts. Its creation loads the start-up catalog into
// the main window; it closes with a short fade-out once the settings are loaded, or earlier on a
// click or Esc.
class TfrmSplashScr : public QDialog {
    Q_OBJECT
public:
    // Shows the window and loads the start-up catalog (the main window must exist).
    explicit TfrmSplashScr(QWidget *parent = nullptr);

    QLabel *imgBack = nullptr;
    QLabel *imgPNG = nullptr;
    CircularProgress *AdvCircularProgress = nullptr;
    QTimer *Timer = nullptr;

    // Pause between the fade-out's steps (0 in tests).
    static int fadeStepMs;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadStartupCatalog();
    bool m_fading = false;
};

extern TfrmSplashScr *frmSplashScr;
