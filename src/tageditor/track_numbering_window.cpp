#include "tageditor/track_numbering_window.h"

#include "shell/named_widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTagTrackNum *frmTagTrackNum = nullptr;

TfrmTagTrackNum::TfrmTagTrackNum(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagTrackNum"));
    setWindowTitle(QStringLiteral("Track numbering"));
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Track numbering"));
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral(""));
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
}
