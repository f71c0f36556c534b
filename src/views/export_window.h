#pragma once

#include "views/file_window_frame.h"

class QRadioButton;

// The Export window: writes all or the selected rows of the catalog view in the format the Export
// dialog's filter index names (set by the Export menu's items and by the browse button).
class TfrmExport : public FileWindowFrame {
    Q_OBJECT
public:
    explicit TfrmExport(QWidget *parent = nullptr);

    QRadioButton *rbtnExportAll = nullptr;
    QRadioButton *rbtnExportSel = nullptr;
    QPushButton *btnExport = nullptr;

    void FormShow();
    void btnPathClick();
    // True when the file was written (the window then closes).
    bool btnExportClick();
    void ApplyLanguage();

protected:
    void showEvent(QShowEvent *event) override;
    void runAction() override { btnExportClick(); }

private:
    // The file whose replacement the browse dialog confirmed: the window does not ask again.
    QString m_replaceConfirmed;
};

extern TfrmExport *frmExport;
