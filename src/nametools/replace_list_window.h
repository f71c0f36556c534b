#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class StringGridView;

// The replace list window: pairs of texts to find and replace.
class TfrmSymbReplace : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSymbReplace(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QCheckBox *cbCase = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    StringGridView *sg = nullptr;
};

extern TfrmSymbReplace *frmSymbReplace;
