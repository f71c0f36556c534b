#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class StringGridView;

// The tag to file name window: renames files from their tags by a template.
class TfrmTagFName : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTagFName(QWidget *parent = nullptr);

    QAction *mDelSpacesAuto = nullptr;
    QAction *mApplyToExt = nullptr;
    QAction *mReadID3v1 = nullptr;
    QAction *mReadID3v2 = nullptr;
    QAction *mShowPath = nullptr;
    QAction *mShowTags = nullptr;
    QAction *mRefreshInCatalog = nullptr;
    QAction *mShowColor = nullptr;
    QFrame *AdvPanel = nullptr;
    QFrame *AdvPanelTemplates = nullptr;
    QComboBox *Edit = nullptr;
    QPushButton *btnAddTemplate = nullptr;
    QPushButton *btnDelTemplate = nullptr;
    QFrame *AdvPanelOptions = nullptr;
    QCheckBox *cbRefreshInCatalog = nullptr;
    QCheckBox *cbShowColor = nullptr;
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
    QLabel *lblcEncoded = nullptr;
    QLabel *lblcLength = nullptr;
    QLabel *lblcSize = nullptr;
    QLabel *lblcBitrate = nullptr;
    QLabel *lblcFreq = nullptr;
    QLabel *lblcFName = nullptr;
    QLabel *lblcFDir = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *btnRename = nullptr;
    QSplitter *Splitter = nullptr;
    StringGridView *sg = nullptr;
    StringGridView *sgTmp = nullptr;
};

extern TfrmTagFName *frmTagFName;
