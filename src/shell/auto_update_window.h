#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The update notice: tells that a newer version is available and lists its changes.
class TfrmAutoUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoUpdate(QWidget *parent = nullptr);

    QLabel *lblCaptionMain = nullptr;
    QPlainTextEdit *memChanges = nullptr;
    QPushButton *btnDownload = nullptr;
    QPushButton *btnClose = nullptr;
};

extern TfrmAutoUpdate *frmAutoUpdate;
