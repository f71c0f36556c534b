#include "nametools/copy_move_window.h"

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
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Copy / Move Files"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    lblCaptionExt = new QLabel(QStringLiteral(""), this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    layout->addWidget(lblCaptionExt);
    edSource = new QLineEdit(this);
    edSource->setObjectName(QStringLiteral("edSource"));
    edSource->setReadOnly(true);
    layout->addWidget(edSource);
    edDest = new QLineEdit(this);
    edDest->setObjectName(QStringLiteral("edDest"));
    layout->addWidget(edDest);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnCancel);
}
