#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The trim spaces window: removes spaces at the ends of tag fields or file names.
class TfrmDelSpaces : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDelSpaces(QWidget *parent = nullptr);

    // Trims one text by the current options of the program's trim window (both ends and runs of
    // blanks between words when there is none).
    static QString TrimText(const QString &text);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QRadioButton *rbDelStart = nullptr;
    QRadioButton *rbDelEnd = nullptr;
    QRadioButton *rbDelBoth = nullptr;
    QCheckBox *chbDelBetween = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmDelSpaces *frmDelSpaces;
