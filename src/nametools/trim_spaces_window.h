#pragma once

#include "nametools/trim_text.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TextToolTarget;

// The trim spaces window: removes spaces at the ends of tag fields or file
// names, and runs of spaces between words.
class TfrmDelSpaces : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDelSpaces(QWidget *parent = nullptr);

    // Trims one text by the current options of the program's trim window (both
    // ends and runs of blanks between words when there is none).
    static QString TrimText(const QString &text);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QGroupBox *gbOptions = nullptr;
    QRadioButton *rbDelStart = nullptr;
    QRadioButton *rbDelEnd = nullptr;
    QRadioButton *rbDelBoth = nullptr;
    QCheckBox *chbDelBetween = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClose = nullptr;

    // Set by the opener before showing; null: the opener trims itself after
    // Accepted.
    TextToolTarget *target = nullptr;

    void btnDeleteClick();
    // The rule the window's options give.
    TrimOptions trimOptions() const;

protected:
    void done(int result) override;
};

extern TfrmDelSpaces *frmDelSpaces;
