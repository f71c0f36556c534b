#include "player/jump_to_time_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmJumpToTime *frmJumpToTime = nullptr;

TfrmJumpToTime::TfrmJumpToTime(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmJumpToTime"));
    setWindowTitle(QStringLiteral("Jump to time"));
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Jump to time"), this);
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
