#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class StringGridView;

// The duplicate finder: lists catalog rows that agree in the chosen fields.
class TfrmDupFinder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDupFinder(QWidget *parent = nullptr);

    QFrame *PanelMain = nullptr;
    QGroupBox *AdvGroupBox = nullptr;
    QCheckBox *cbArtist = nullptr;
    QCheckBox *cbTitle = nullptr;
    QCheckBox *cbAlbum = nullptr;
    QCheckBox *cbYear = nullptr;
    QCheckBox *cbGenre = nullptr;
    QCheckBox *cbBitrate = nullptr;
    QCheckBox *cbFreq = nullptr;
    QCheckBox *cbDuration = nullptr;
    QCheckBox *cbFileName = nullptr;
    QCheckBox *cbFileSize = nullptr;
    QCheckBox *cbCaseSensitive = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnShow = nullptr;
    QPushButton *btnClose = nullptr;
    QAction *pSearchFooter = nullptr;
    StringGridView *sg = nullptr;
};

extern TfrmDupFinder *frmDupFinder;
