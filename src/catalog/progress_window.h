#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The progress window: runs one numbered job over a list of files with a bar and Cancel.
// The job runner itself comes with the catalog building work.
class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblProgress = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *btnCancel = nullptr;
    QTimer *Timer = nullptr;
};

extern TfrmProgress *frmProgress;
