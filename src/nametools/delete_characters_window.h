#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TextToolTarget;

// The delete characters window: removes a number of characters from the start,
// the end or a position of each changeable selected cell of its target.
class TfrmSymbDel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSymbDel(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QGroupBox *gbOptions = nullptr;
    QLabel *lblDelSymb = nullptr;
    QSpinBox *edSymbols = nullptr; // the count, with its up-down arrows
    QRadioButton *rbDelStart = nullptr;
    QRadioButton *rbDelEnd = nullptr;
    QRadioButton *rbDelPos = nullptr;
    QSpinBox *edPos = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClose = nullptr;

    // Set by the opener before showing; null: the opener applies the change
    // itself after Accepted.
    TextToolTarget *target = nullptr;

    void btnDeleteClick();
    QString changed(const QString &text) const;

protected:
    void done(int result) override;
};

extern TfrmSymbDel *frmSymbDel;
