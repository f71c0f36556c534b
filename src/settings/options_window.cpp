#include "settings/options_window.h"

TfrmOptions *frmOptions = nullptr;

TfrmOptions::TfrmOptions(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Options"));
}
