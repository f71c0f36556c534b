#include "views/import_playlist_window.h"

#include "shell/named_widgets.h"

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
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Import Playlist"));
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral(""));
    edPath = AddNamed<QLineEdit>(this, "edPath");
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
}
