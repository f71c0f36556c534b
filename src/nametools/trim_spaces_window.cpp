#include "nametools/trim_spaces_window.h"

#include "nametools/trim_text.h"
#include "shell/named_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmDelSpaces *frmDelSpaces = nullptr;

TfrmDelSpaces::TfrmDelSpaces(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDelSpaces"));
    setWindowTitle(QStringLiteral("Trim spaces"));
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Trim spaces"));
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral(""));
    rbDelStart = AddNamed<QRadioButton>(this, "rbDelStart", QStringLiteral("Trim from the beginning"));
    rbDelEnd = AddNamed<QRadioButton>(this, "rbDelEnd", QStringLiteral("Trim from the end"));
    rbDelBoth = AddNamed<QRadioButton>(this, "rbDelBoth", QStringLiteral("Trim both"));
    rbDelBoth->setChecked(true);
    chbDelBetween = AddNamed<QCheckBox>(this, "chbDelBetween", QStringLiteral("Trim spaces between words"));
    chbDelBetween->setChecked(true);
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
}

QString TfrmDelSpaces::TrimText(const QString &text)
{
    TrimOptions o;
    if (frmDelSpaces) {
        o.start = frmDelSpaces->rbDelStart->isChecked() || frmDelSpaces->rbDelBoth->isChecked();
        o.end = frmDelSpaces->rbDelEnd->isChecked() || frmDelSpaces->rbDelBoth->isChecked();
        o.between = frmDelSpaces->chbDelBetween->isChecked();
    }
    return TrimSpaces(text, o);
}
