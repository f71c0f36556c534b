#include "views/columns_window.h"

#include "shell/named_widgets.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmColumns *frmColumns = nullptr;

TfrmColumns::TfrmColumns(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColumns"));
    setWindowTitle(QStringLiteral("Column editor"));
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Column editor"));
    clb = AddNamed<QListWidget>(this, "clb");
    for (const char *name : {"Artist", "Title", "Album", "Year", "Track", "Genre", "Comment", "Composer", "Orig. Artist", "Copyright", "URL", "Encoded by", "Lyrics", "Image", "Image Comment", "User Field", "Rating", "Bitrate", "Frequency", "Duration", "File Name", "File Path", "File Size"}) {
        auto *item = new QListWidgetItem(QString::fromLatin1(name), clb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
}
