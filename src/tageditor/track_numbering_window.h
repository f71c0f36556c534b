#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The track numbering window: numbers the tag editor's rows.
class TfrmTagTrackNum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTagTrackNum(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmTagTrackNum *frmTagTrackNum;
