#include "tageditor/picture_viewer_window.h"

#include "shell/named_widgets.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmTagImg *frmTagImg = nullptr;

TfrmTagImg::TfrmTagImg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagImg"));
    setWindowTitle(QStringLiteral("Picture"));
    new QVBoxLayout(this);
    WebImage = AddNamed<QLabel>(this, "WebImage");
    WebImage->setAlignment(Qt::AlignCenter);
    WebImage->setScaledContents(true);
}
