#include "nametools/add_characters_window.h"

#include "shell/named_widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSymbAdd *frmSymbAdd = nullptr;

TfrmSymbAdd::TfrmSymbAdd(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbAdd"));
    setWindowTitle(QStringLiteral("Add Symbols"));
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Add Symbols"));
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral(""));
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
}
