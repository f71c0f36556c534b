#pragma once

#include <QDialog>

class QStatusBar;
class QTextEdit;

// The lyrics window: shows the lyrics of one catalog row, read-only, above the other windows.
class TfrmLyrics : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLyrics(QWidget *parent = nullptr);

    QTextEdit *reLyrics = nullptr;
    QStatusBar *StatusBar = nullptr;
};

extern TfrmLyrics *frmLyrics;
