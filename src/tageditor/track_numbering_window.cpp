#include "tageditor/track_numbering_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTagTrackNum *frmTagTrackNum = nullptr;

TfrmTagTrackNum::TfrmTagTrackNum(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagTrackNum"));
    setWindowTitle(QStringLiteral("Track numbering"));
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Track numbering"), this);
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
