#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TextToolTarget;

// The add characters window: inserts a text at the start, the end or a position
// of each changeable selected cell of its target (the tool window that opened
// it).
class TfrmSymbAdd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSymbAdd(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QGroupBox *gbOptions = nullptr;
    QLabel *lblAddSymb = nullptr;
    QLineEdit *edSymbols = nullptr;
    QRadioButton *rbAddToStart = nullptr;
    QRadioButton *rbAddToEnd = nullptr;
    QRadioButton *rbAddToPos = nullptr;
    QSpinBox *edPos = nullptr; // the position, with its up-down arrows
    QPushButton *btnAdd = nullptr;
    QPushButton *btnClose = nullptr;

    // Set by the opener before showing; null: the opener applies the change
    // itself after Accepted.
    TextToolTarget *target = nullptr;

    // Applies the addition to the target and closes; an emptied position keeps
    // the dialog open.
    void btnAddClick();
    // The change one cell undergoes with the dialog's options.
    QString changed(const QString &text) const;

protected:
    void done(int result) override;
};

extern TfrmSymbAdd *frmSymbAdd;
