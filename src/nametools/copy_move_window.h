#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The Copy / Move window: copies or moves the selected files to a folder.
class TfrmCopyMove : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCopyMove(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLineEdit *edSource = nullptr;
    QLineEdit *edDest = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmCopyMove *frmCopyMove;
