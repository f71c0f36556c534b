#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The Export window: writes the catalog in the chosen export format.
class TfrmExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLineEdit *edPath = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmExport *frmExport;
