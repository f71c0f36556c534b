#include "views/import_playlist_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImportPlaylist *frmImportPlaylist = nullptr;

TfrmImportPlaylist::TfrmImportPlaylist(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportPlaylist"));
    setWindowTitle(QStringLiteral("Import Playlist"));
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Import Playlist"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    lblCaptionExt = new QLabel(QStringLiteral(""), this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    layout->addWidget(lblCaptionExt);
    edPath = new QLineEdit(this);
    edPath->setObjectName(QStringLiteral("edPath"));
    layout->addWidget(edPath);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnCancel);
}
