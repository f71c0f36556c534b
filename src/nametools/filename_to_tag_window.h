#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
class StringGridView;

// The file name to tag window: fills tags from the files' names by a template.
class TfrmFNameTag : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFNameTag(QWidget *parent = nullptr);

    QAction *mDelSpacesAuto = nullptr;
    QAction *mReadID3v1 = nullptr;
    QAction *mReadID3v2 = nullptr;
    QAction *mSaveID3v1 = nullptr;
    QAction *mSaveID3v2 = nullptr;
    QAction *mReplaceEmp = nullptr;
    QAction *mClearGrid = nullptr;
    QAction *mRefreshInCatalog = nullptr;
    QFrame *AdvPanel = nullptr;
    QTabBar *AdvTabSet = nullptr;
    QFrame *AdvPanelTemplates = nullptr;
    QComboBox *ComboBox = nullptr;
    QPushButton *btnAddTemplate = nullptr;
    QPushButton *btnDelTemplate = nullptr;
    QFrame *AdvPanelGeneral = nullptr;
    QLabel *lblArtist = nullptr;
    QLabel *lblcArtist = nullptr;
    QLabel *lblcName = nullptr;
    QLabel *lblcAlbum = nullptr;
    QLabel *lblcYear = nullptr;
    QLabel *lblcTrack = nullptr;
    QLabel *lblcGenre = nullptr;
    QLabel *lblcComment = nullptr;
    QLabel *lblcComposer = nullptr;
    QLabel *lblcOriginal = nullptr;
    QLabel *lblcCopyright = nullptr;
    QLabel *lblcURL = nullptr;
    QLabel *lblcCodedby = nullptr;
    QPushButton *btnReView = nullptr;
    QPushButton *btnRename = nullptr;
    QPushButton *btnClose = nullptr;
    StringGridView *sg1 = nullptr;
    StringGridView *sg2 = nullptr;
};

extern TfrmFNameTag *frmFNameTag;
