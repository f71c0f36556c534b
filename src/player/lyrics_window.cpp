#include "player/lyrics_window.h"

#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmLyrics *frmLyrics = nullptr;

TfrmLyrics::TfrmLyrics(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLyrics"));
    setWindowTitle(QStringLiteral("Lyrics"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    resize(407, 439);
    auto *layout = new QVBoxLayout(this);
    reLyrics = new QTextEdit(this);
    reLyrics->setObjectName(QStringLiteral("reLyrics"));
    reLyrics->setReadOnly(true);
    layout->addWidget(reLyrics);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setVisible(false);
    layout->addWidget(StatusBar);
}
