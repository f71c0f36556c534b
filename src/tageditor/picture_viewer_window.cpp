#include "tageditor/picture_viewer_window.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmTagImg *frmTagImg = nullptr;

TfrmTagImg::TfrmTagImg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagImg"));
    setWindowTitle(QStringLiteral("Picture"));
    auto *layout = new QVBoxLayout(this);
    WebImage = new QLabel(this);
    WebImage->setObjectName(QStringLiteral("WebImage"));
    WebImage->setAlignment(Qt::AlignCenter);
    WebImage->setScaledContents(true);
    layout->addWidget(WebImage);
}
