#include "player/jump_to_time_window.h"

#include "shell/named_widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmJumpToTime *frmJumpToTime = nullptr;

TfrmJumpToTime::TfrmJumpToTime(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmJumpToTime"));
    setWindowTitle(QStringLiteral("Jump to time"));
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Jump to time"));
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral(""));
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
}
