#include "catalog/refresh_window.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmRefresh *frmRefresh = nullptr;

TfrmRefresh::TfrmRefresh(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRefresh"));
    setWindowTitle(QStringLiteral("Update Catalog"));
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Update Catalog"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    lblCaptionExt = new QLabel(QStringLiteral(""), this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    layout->addWidget(lblCaptionExt);
}
