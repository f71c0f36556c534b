#include "nametools/add_characters_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSymbAdd *frmSymbAdd = nullptr;

TfrmSymbAdd::TfrmSymbAdd(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSymbAdd"));
    setWindowTitle(QStringLiteral("Add Symbols"));
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Add Symbols"), this);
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
