#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Export window: writes all or the selected rows of the catalog view in the format the Export
// dialog's filter index names (set by the Export menu's items and by the browse button).
class TfrmExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport(QWidget *parent = nullptr);

    QLabel *AdvOfficeImage = nullptr;
    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLabel *lblPathCaption = nullptr;
    QLineEdit *edPath = nullptr;
    QPushButton *btnPath = nullptr;
    QGroupBox *gbOptions = nullptr;
    QRadioButton *rbtnExportAll = nullptr;
    QRadioButton *rbtnExportSel = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnClose = nullptr;

    void FormShow();
    void btnPathClick();
    // True when the file was written (the window then closes).
    bool btnExportClick();
    void ApplyLanguage();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern TfrmExport *frmExport;
