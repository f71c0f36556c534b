#include "nametools/delete_characters_window.h"

#include "shell/named_widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSymbDel *frmSymbDel = nullptr;

TfrmSymbDel::TfrmSymbDel(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbDel"));
    setWindowTitle(QStringLiteral("Delete Symbols"));
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Delete Symbols"));
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral(""));
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
}
