#include "nametools/delete_characters_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSymbDel *frmSymbDel = nullptr;

TfrmSymbDel::TfrmSymbDel(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbDel"));
    setWindowTitle(QStringLiteral("Delete Symbols"));
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Delete Symbols"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    lblCaptionExt = new QLabel(QStringLiteral(""), this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    layout->addWidget(lblCaptionExt);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnCancel);
}
