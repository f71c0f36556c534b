#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The delete characters window: removes characters from tag fields or file names.
class TfrmSymbDel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSymbDel(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmSymbDel *frmSymbDel;
