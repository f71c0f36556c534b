#include "views/columns_window.h"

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
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Column editor"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    clb = new QListWidget(this);
    clb->setObjectName(QStringLiteral("clb"));
    for (const char *name : {"Artist", "Title", "Album", "Year", "Track", "Genre", "Comment", "Composer", "Orig. Artist", "Copyright", "URL", "Encoded by", "Lyrics", "Image", "Image Comment", "User Field", "Rating", "Bitrate", "Frequency", "Duration", "File Name", "File Path", "File Size"}) {
        auto *item = new QListWidgetItem(QString::fromLatin1(name), clb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(clb);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnCancel);
}
