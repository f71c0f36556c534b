#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class StringGridView;

// The replace list window: pairs of texts to find and replace, applied in order
// by the tool windows' "Replace Character Combinations", and whether the find
// texts respect letter case.
class TfrmSymbReplace : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSymbReplace(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QCheckBox *cbCase = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnOK = nullptr;
    StringGridView *sg = nullptr;

    void btnAddClick();
    void btnDelClick();
    // Drops the pairs whose two texts are empty and closes.
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TfrmSymbReplace *frmSymbReplace;
