#pragma once

#include <QDialog>

class QStatusBar;
class QTextEdit;

// The lyrics window: shows the lyrics of one catalog row, read-only, above the other windows.
// Esc or the close box only hides it.
class TfrmLyrics : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLyrics(QWidget *parent = nullptr);

    // Shows a catalog row's lyrics (plain text; markup shows as typed), without being modal; a
    // window already shown takes the new text at once.
    void ShowLyrics(const QString &lyrics);

    QTextEdit *reLyrics = nullptr;
    QStatusBar *StatusBar = nullptr;
};

extern TfrmLyrics *frmLyrics;
