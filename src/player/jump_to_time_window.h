#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The jump to time window: moves the playing file to a chosen time.
class TfrmJumpToTime : public QDialog {
    Q_OBJECT
public:
    explicit TfrmJumpToTime(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmJumpToTime *frmJumpToTime;
