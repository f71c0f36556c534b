#include "tageditor/tag_editor_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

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
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    QMenu *menu = nullptr;
    menu = menuBar->addMenu(QStringLiteral("Options"));
    mDelSpacesAuto = menu->addAction(QStringLiteral("Remove spaces automatically"));
    mDelSpacesAuto->setObjectName(QStringLiteral("mDelSpacesAuto"));
    mDelSpacesAuto->setCheckable(true);
    mSaveID3v1 = menu->addAction(QStringLiteral("Save ID3v1"));
    mSaveID3v1->setObjectName(QStringLiteral("mSaveID3v1"));
    mSaveID3v1->setCheckable(true);
    mSaveID3v1->setChecked(true);
    mSaveID3v2 = menu->addAction(QStringLiteral("Save ID3v2"));
    mSaveID3v2->setObjectName(QStringLiteral("mSaveID3v2"));
    mSaveID3v2->setCheckable(true);
    mSaveID3v2->setChecked(true);
    mClearGrid = menu->addAction(QStringLiteral("Clear grid"));
    mClearGrid->setObjectName(QStringLiteral("mClearGrid"));
    mClearGrid->setCheckable(true);
    mSynchGridPos = menu->addAction(QStringLiteral("Synchronise grid positions"));
    mSynchGridPos->setObjectName(QStringLiteral("mSynchGridPos"));
    mSynchGridPos->setCheckable(true);
    mRefreshInCatalog = menu->addAction(QStringLiteral("Update catalog"));
    mRefreshInCatalog->setObjectName(QStringLiteral("mRefreshInCatalog"));
    mRefreshInCatalog->setCheckable(true);
    mRefreshInCatalog->setChecked(true);
    mColorHighlight = menu->addAction(QStringLiteral("Color Highlighting"));
    mColorHighlight->setObjectName(QStringLiteral("mColorHighlight"));
    mColorHighlight->setCheckable(true);
    mColorHighlight->setChecked(true);
    menu = menuBar->addMenu(QStringLiteral("View"));
    mID3v1Edit = menu->addAction(QStringLiteral("ID3v1"));
    mID3v1Edit->setObjectName(QStringLiteral("mID3v1Edit"));
    mID3v1Edit->setCheckable(true);
    mID3v1Edit->setChecked(true);
    mID3v2Edit = menu->addAction(QStringLiteral("ID3v2"));
    mID3v2Edit->setObjectName(QStringLiteral("mID3v2Edit"));
    mID3v2Edit->setCheckable(true);
    mID3v2Edit->setChecked(true);
    mTextPicEdit = menu->addAction(QStringLiteral("Lyrics and Pictures"));
    mTextPicEdit->setObjectName(QStringLiteral("mTextPicEdit"));
    mTextPicEdit->setCheckable(true);
    mTextPicEdit->setChecked(true);
    mPicAnimate = menu->addAction(QStringLiteral("Animate pictures"));
    mPicAnimate->setObjectName(QStringLiteral("mPicAnimate"));
    mPicAnimate->setCheckable(true);
    pImgAnimate = menu->addAction(QStringLiteral("Animate pictures"));
    pImgAnimate->setObjectName(QStringLiteral("pImgAnimate"));
    pImgAnimate->setCheckable(true);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    new QVBoxLayout(Panel);
    layout->addWidget(Panel);
    AdvTabSet = new QTabBar(Panel);
    AdvTabSet->setObjectName(QStringLiteral("AdvTabSet"));
    Panel->layout()->addWidget(AdvTabSet);
    PanelID3v1 = new QFrame(Panel);
    PanelID3v1->setObjectName(QStringLiteral("PanelID3v1"));
    new QVBoxLayout(PanelID3v1);
    Panel->layout()->addWidget(PanelID3v1);
    PanelID3v2 = new QFrame(Panel);
    PanelID3v2->setObjectName(QStringLiteral("PanelID3v2"));
    new QVBoxLayout(PanelID3v2);
    Panel->layout()->addWidget(PanelID3v2);
    PanelTextPic = new QFrame(Panel);
    PanelTextPic->setObjectName(QStringLiteral("PanelTextPic"));
    new QVBoxLayout(PanelTextPic);
    Panel->layout()->addWidget(PanelTextPic);
    memSongText = new QPlainTextEdit(PanelTextPic);
    memSongText->setObjectName(QStringLiteral("memSongText"));
    PanelTextPic->layout()->addWidget(memSongText);
    memSongText2 = new QPlainTextEdit(PanelTextPic);
    memSongText2->setObjectName(QStringLiteral("memSongText2"));
    PanelTextPic->layout()->addWidget(memSongText2);
    edPicComment = new QLineEdit(PanelTextPic);
    edPicComment->setObjectName(QStringLiteral("edPicComment"));
    PanelTextPic->layout()->addWidget(edPicComment);
    ThList = new QListWidget(PanelTextPic);
    ThList->setObjectName(QStringLiteral("ThList"));
    PanelTextPic->layout()->addWidget(ThList);
    sbtnLoadText = new QPushButton(QStringLiteral("Load"), PanelTextPic);
    sbtnLoadText->setObjectName(QStringLiteral("sbtnLoadText"));
    PanelTextPic->layout()->addWidget(sbtnLoadText);
    sbtnSaveText = new QPushButton(QStringLiteral("Save"), PanelTextPic);
    sbtnSaveText->setObjectName(QStringLiteral("sbtnSaveText"));
    PanelTextPic->layout()->addWidget(sbtnSaveText);
    sbtnDelText = new QPushButton(QStringLiteral("Delete"), PanelTextPic);
    sbtnDelText->setObjectName(QStringLiteral("sbtnDelText"));
    PanelTextPic->layout()->addWidget(sbtnDelText);
    lblSongImg = new QLabel(QStringLiteral(""), PanelTextPic);
    lblSongImg->setObjectName(QStringLiteral("lblSongImg"));
    PanelTextPic->layout()->addWidget(lblSongImg);
    sbtnLoadImg = new QPushButton(QStringLiteral("Load"), PanelTextPic);
    sbtnLoadImg->setObjectName(QStringLiteral("sbtnLoadImg"));
    PanelTextPic->layout()->addWidget(sbtnLoadImg);
    sbtnSaveImg = new QPushButton(QStringLiteral("Save"), PanelTextPic);
    sbtnSaveImg->setObjectName(QStringLiteral("sbtnSaveImg"));
    PanelTextPic->layout()->addWidget(sbtnSaveImg);
    sbtnDelPic = new QPushButton(QStringLiteral("Delete"), PanelTextPic);
    sbtnDelPic->setObjectName(QStringLiteral("sbtnDelPic"));
    PanelTextPic->layout()->addWidget(sbtnDelPic);
    sgid3v1 = new StringGridView(PanelID3v1);
    sgid3v1->setObjectName(QStringLiteral("sgid3v1"));
    PanelID3v1->layout()->addWidget(sgid3v1);
    sg = new StringGridView(PanelID3v2);
    sg->setObjectName(QStringLiteral("sg"));
    PanelID3v2->layout()->addWidget(sg);
}
