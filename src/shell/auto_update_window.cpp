#include "shell/auto_update_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAutoUpdate *frmAutoUpdate = nullptr;

TfrmAutoUpdate::TfrmAutoUpdate(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAutoUpdate"));
    setWindowTitle(QStringLiteral("Quavrel update"));
    auto *layout = new QVBoxLayout(this);
    lblCaptionMain = new QLabel(QStringLiteral("Quavrel update"), this);
    lblCaptionMain->setObjectName(QStringLiteral("lblCaptionMain"));
    layout->addWidget(lblCaptionMain);
    memChanges = new QPlainTextEdit(this);
    memChanges->setObjectName(QStringLiteral("memChanges"));
    memChanges->setReadOnly(true);
    layout->addWidget(memChanges);
    btnDownload = new QPushButton(QStringLiteral("Download"), this);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));
    layout->addWidget(btnDownload);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnClose);
}
