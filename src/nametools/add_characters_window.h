#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The add characters window: inserts a text into tag fields or file names.
class TfrmSymbAdd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSymbAdd(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmSymbAdd *frmSymbAdd;
