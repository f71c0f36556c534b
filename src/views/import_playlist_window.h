#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The playlist import window: names the playlist file whose entries join the catalog.
class TfrmImportPlaylist : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportPlaylist(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblCaptionExt = nullptr;
    QLineEdit *edPath = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

extern TfrmImportPlaylist *frmImportPlaylist;
