/*
 * Shows a text in one reusable, non-modal window that stays above the others and cannot be edited.
 */
#include "player/lyrics_window.h"

#include "platform/named_widgets.h"

#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmLyrics *frmLyrics = nullptr;

TfrmLyrics::TfrmLyrics(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLyrics"));
    setWindowTitle(QStringLiteral("Lyrics"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    resize(407, 439);
    new QVBoxLayout(this);
    reLyrics = AddNamed<QTextEdit>(this, "reLyrics");
    reLyrics->setReadOnly(true);
    reLyrics->setAcceptRichText(false);
    reLyrics->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Comes after setReadOnly, which resets these flags to mouse selection alone.
    reLyrics->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    StatusBar = AddNamed<QStatusBar>(this, "StatusBar");
    StatusBar->setVisible(false);
}

void TfrmLyrics::ShowLyrics(const QString &lyrics)
{
    reLyrics->setPlainText(lyrics);
    show();
    // show() does nothing for a window already visible, so raise() brings it forward.
    raise();
}
