#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class StringGridView;

// The Find window: searches the catalog's fields and lists the matching rows.
class TfrmFind : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFind(QWidget *parent = nullptr);

    QFrame *Panel = nullptr;
    QGroupBox *AdvGroupBoxFind = nullptr;
    QComboBox *ComboBox = nullptr;
    QCheckBox *cbWholeWords = nullptr;
    QCheckBox *cbCaseSens = nullptr;
    QGroupBox *AdvGroupBoxFindIn = nullptr;
    QCheckBox *cbFileName = nullptr;
    QCheckBox *cbArtist = nullptr;
    QCheckBox *cbSongName = nullptr;
    QCheckBox *cbAlbum = nullptr;
    QCheckBox *cbComment = nullptr;
    QCheckBox *cbSongText = nullptr;
    QCheckBox *cbComposer = nullptr;
    QCheckBox *cbURL = nullptr;
    QCheckBox *cbOrigArtist = nullptr;
    QCheckBox *cbCopyright = nullptr;
    QCheckBox *cbCoded = nullptr;
    QCheckBox *cbPicComment = nullptr;
    QCheckBox *cbUserField = nullptr;
    QCheckBox *cbImage = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnShow = nullptr;
    QPushButton *btnClose = nullptr;
    StringGridView *sg = nullptr;
};

extern TfrmFind *frmFind;
