#pragma once

#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class StringGridView;

// The tag editor: edits the tags, pictures and lyrics of the files it was given.
class TfrmTagEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTagEdit(QWidget *parent = nullptr);

    QAction *mDelSpacesAuto = nullptr;
    QAction *mSaveID3v1 = nullptr;
    QAction *mSaveID3v2 = nullptr;
    QAction *mClearGrid = nullptr;
    QAction *mSynchGridPos = nullptr;
    QAction *mRefreshInCatalog = nullptr;
    QAction *mColorHighlight = nullptr;
    QAction *mID3v1Edit = nullptr;
    QAction *mID3v2Edit = nullptr;
    QAction *mTextPicEdit = nullptr;
    QAction *mPicAnimate = nullptr;
    QAction *pImgAnimate = nullptr;
    QFrame *Panel = nullptr;
    QTabBar *AdvTabSet = nullptr;
    QFrame *PanelID3v1 = nullptr;
    QFrame *PanelID3v2 = nullptr;
    QFrame *PanelTextPic = nullptr;
    QPlainTextEdit *memSongText = nullptr;
    QPlainTextEdit *memSongText2 = nullptr;
    QLineEdit *edPicComment = nullptr;
    QListWidget *ThList = nullptr;
    QPushButton *sbtnLoadText = nullptr;
    QPushButton *sbtnSaveText = nullptr;
    QPushButton *sbtnDelText = nullptr;
    QLabel *lblSongImg = nullptr;
    QPushButton *sbtnLoadImg = nullptr;
    QPushButton *sbtnSaveImg = nullptr;
    QPushButton *sbtnDelPic = nullptr;
    StringGridView *sgid3v1 = nullptr;
    StringGridView *sg = nullptr;
};

extern TfrmTagEdit *frmTagEdit;
