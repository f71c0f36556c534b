#include "tageditor/tag_editor_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/menu_builder.h"
#include "shell/named_widgets.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>

TfrmTagEdit *frmTagEdit = nullptr;

TfrmTagEdit::TfrmTagEdit(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagEdit"));
    setWindowTitle(QStringLiteral("Tag Editor"));
    new QVBoxLayout(this);
    QMenuBar *menuBar = AddMenuBar(this);
    QMenu *menu = menuBar->addMenu(QStringLiteral("Options"));
    mDelSpacesAuto = AddCheckItem(menu, "mDelSpacesAuto", QStringLiteral("Remove spaces automatically"), false);
    mSaveID3v1 = AddCheckItem(menu, "mSaveID3v1", QStringLiteral("Save ID3v1"), true);
    mSaveID3v2 = AddCheckItem(menu, "mSaveID3v2", QStringLiteral("Save ID3v2"), true);
    mClearGrid = AddCheckItem(menu, "mClearGrid", QStringLiteral("Clear grid"), false);
    mSynchGridPos = AddCheckItem(menu, "mSynchGridPos", QStringLiteral("Synchronise grid positions"), false);
    mRefreshInCatalog = AddCheckItem(menu, "mRefreshInCatalog", QStringLiteral("Update catalog"), true);
    mColorHighlight = AddCheckItem(menu, "mColorHighlight", QStringLiteral("Color Highlighting"), true);
    menu = menuBar->addMenu(QStringLiteral("View"));
    mID3v1Edit = AddCheckItem(menu, "mID3v1Edit", QStringLiteral("ID3v1"), true);
    mID3v2Edit = AddCheckItem(menu, "mID3v2Edit", QStringLiteral("ID3v2"), true);
    mTextPicEdit = AddCheckItem(menu, "mTextPicEdit", QStringLiteral("Lyrics and Pictures"), true);
    mPicAnimate = AddCheckItem(menu, "mPicAnimate", QStringLiteral("Animate pictures"), false);
    pImgAnimate = AddCheckItem(menu, "pImgAnimate", QStringLiteral("Animate pictures"), false);
    Panel = AddPanel<QFrame>(this, "Panel");
    AdvTabSet = AddNamed<QTabBar>(Panel, "AdvTabSet");
    PanelID3v1 = AddPanel<QFrame>(Panel, "PanelID3v1");
    PanelID3v2 = AddPanel<QFrame>(Panel, "PanelID3v2");
    PanelTextPic = AddPanel<QFrame>(Panel, "PanelTextPic");
    memSongText = AddNamed<QPlainTextEdit>(PanelTextPic, "memSongText");
    memSongText2 = AddNamed<QPlainTextEdit>(PanelTextPic, "memSongText2");
    edPicComment = AddNamed<QLineEdit>(PanelTextPic, "edPicComment");
    ThList = AddNamed<QListWidget>(PanelTextPic, "ThList");
    sbtnLoadText = AddNamed<QPushButton>(PanelTextPic, "sbtnLoadText", QStringLiteral("Load"));
    sbtnSaveText = AddNamed<QPushButton>(PanelTextPic, "sbtnSaveText", QStringLiteral("Save"));
    sbtnDelText = AddNamed<QPushButton>(PanelTextPic, "sbtnDelText", QStringLiteral("Delete"));
    lblSongImg = AddNamed<QLabel>(PanelTextPic, "lblSongImg", QStringLiteral(""));
    sbtnLoadImg = AddNamed<QPushButton>(PanelTextPic, "sbtnLoadImg", QStringLiteral("Load"));
    sbtnSaveImg = AddNamed<QPushButton>(PanelTextPic, "sbtnSaveImg", QStringLiteral("Save"));
    sbtnDelPic = AddNamed<QPushButton>(PanelTextPic, "sbtnDelPic", QStringLiteral("Delete"));
    sgid3v1 = AddNamed<StringGridView>(PanelID3v1, "sgid3v1");
    sg = AddNamed<StringGridView>(PanelID3v2, "sg");
}
