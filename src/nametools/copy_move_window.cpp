#include "nametools/copy_move_window.h"

#include "shell/named_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCopyMove *frmCopyMove = nullptr;

TfrmCopyMove::TfrmCopyMove(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCopyMove"));
    setWindowTitle(QStringLiteral("Copy / Move Files"));
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Copy / Move Files"));
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral(""));
    edSource = AddNamed<QLineEdit>(this, "edSource");
    edSource->setReadOnly(true);
    edDest = AddNamed<QLineEdit>(this, "edDest");
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
}
