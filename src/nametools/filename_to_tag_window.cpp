#include "nametools/filename_to_tag_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>

TfrmFNameTag *frmFNameTag = nullptr;

TfrmFNameTag::TfrmFNameTag(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFNameTag"));
    setWindowTitle(QStringLiteral("File Name to Tag"));
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    QMenu *menu = nullptr;
    menu = menuBar->addMenu(QStringLiteral("Options"));
    mDelSpacesAuto = menu->addAction(QStringLiteral("Remove spaces automatically"));
    mDelSpacesAuto->setObjectName(QStringLiteral("mDelSpacesAuto"));
    mDelSpacesAuto->setCheckable(true);
    mReadID3v1 = menu->addAction(QStringLiteral("Read ID3v1"));
    mReadID3v1->setObjectName(QStringLiteral("mReadID3v1"));
    mReadID3v1->setCheckable(true);
    mReadID3v1->setChecked(true);
    mReadID3v2 = menu->addAction(QStringLiteral("Read ID3v2"));
    mReadID3v2->setObjectName(QStringLiteral("mReadID3v2"));
    mReadID3v2->setCheckable(true);
    mReadID3v2->setChecked(true);
    mSaveID3v1 = menu->addAction(QStringLiteral("Save ID3v1"));
    mSaveID3v1->setObjectName(QStringLiteral("mSaveID3v1"));
    mSaveID3v1->setCheckable(true);
    mSaveID3v1->setChecked(true);
    mSaveID3v2 = menu->addAction(QStringLiteral("Save ID3v2"));
    mSaveID3v2->setObjectName(QStringLiteral("mSaveID3v2"));
    mSaveID3v2->setCheckable(true);
    mSaveID3v2->setChecked(true);
    mReplaceEmp = menu->addAction(QStringLiteral("Replace empty fields"));
    mReplaceEmp->setObjectName(QStringLiteral("mReplaceEmp"));
    mReplaceEmp->setCheckable(true);
    mClearGrid = menu->addAction(QStringLiteral("Clear grid"));
    mClearGrid->setObjectName(QStringLiteral("mClearGrid"));
    mClearGrid->setCheckable(true);
    mRefreshInCatalog = menu->addAction(QStringLiteral("Update catalog"));
    mRefreshInCatalog->setObjectName(QStringLiteral("mRefreshInCatalog"));
    mRefreshInCatalog->setCheckable(true);
    mRefreshInCatalog->setChecked(true);
    AdvPanel = new QFrame(this);
    AdvPanel->setObjectName(QStringLiteral("AdvPanel"));
    new QVBoxLayout(AdvPanel);
    layout->addWidget(AdvPanel);
    AdvTabSet = new QTabBar(AdvPanel);
    AdvTabSet->setObjectName(QStringLiteral("AdvTabSet"));
    AdvPanel->layout()->addWidget(AdvTabSet);
    AdvPanelTemplates = new QFrame(AdvPanel);
    AdvPanelTemplates->setObjectName(QStringLiteral("AdvPanelTemplates"));
    new QVBoxLayout(AdvPanelTemplates);
    AdvPanel->layout()->addWidget(AdvPanelTemplates);
    ComboBox = new QComboBox(AdvPanelTemplates);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setEditable(true);
    AdvPanelTemplates->layout()->addWidget(ComboBox);
    btnAddTemplate = new QPushButton(QStringLiteral("Add"), AdvPanelTemplates);
    btnAddTemplate->setObjectName(QStringLiteral("btnAddTemplate"));
    AdvPanelTemplates->layout()->addWidget(btnAddTemplate);
    btnDelTemplate = new QPushButton(QStringLiteral("Delete"), AdvPanelTemplates);
    btnDelTemplate->setObjectName(QStringLiteral("btnDelTemplate"));
    AdvPanelTemplates->layout()->addWidget(btnDelTemplate);
    AdvPanelGeneral = new QFrame(AdvPanel);
    AdvPanelGeneral->setObjectName(QStringLiteral("AdvPanelGeneral"));
    new QVBoxLayout(AdvPanelGeneral);
    AdvPanel->layout()->addWidget(AdvPanelGeneral);
    lblArtist = new QLabel(QStringLiteral("<Artist>"), AdvPanelGeneral);
    lblArtist->setObjectName(QStringLiteral("lblArtist"));
    AdvPanelGeneral->layout()->addWidget(lblArtist);
    lblcArtist = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcArtist->setObjectName(QStringLiteral("lblcArtist"));
    AdvPanelGeneral->layout()->addWidget(lblcArtist);
    lblcName = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcName->setObjectName(QStringLiteral("lblcName"));
    AdvPanelGeneral->layout()->addWidget(lblcName);
    lblcAlbum = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcAlbum->setObjectName(QStringLiteral("lblcAlbum"));
    AdvPanelGeneral->layout()->addWidget(lblcAlbum);
    lblcYear = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcYear->setObjectName(QStringLiteral("lblcYear"));
    AdvPanelGeneral->layout()->addWidget(lblcYear);
    lblcTrack = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcTrack->setObjectName(QStringLiteral("lblcTrack"));
    AdvPanelGeneral->layout()->addWidget(lblcTrack);
    lblcGenre = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcGenre->setObjectName(QStringLiteral("lblcGenre"));
    AdvPanelGeneral->layout()->addWidget(lblcGenre);
    lblcComment = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcComment->setObjectName(QStringLiteral("lblcComment"));
    AdvPanelGeneral->layout()->addWidget(lblcComment);
    lblcComposer = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcComposer->setObjectName(QStringLiteral("lblcComposer"));
    AdvPanelGeneral->layout()->addWidget(lblcComposer);
    lblcOriginal = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcOriginal->setObjectName(QStringLiteral("lblcOriginal"));
    AdvPanelGeneral->layout()->addWidget(lblcOriginal);
    lblcCopyright = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcCopyright->setObjectName(QStringLiteral("lblcCopyright"));
    AdvPanelGeneral->layout()->addWidget(lblcCopyright);
    lblcURL = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcURL->setObjectName(QStringLiteral("lblcURL"));
    AdvPanelGeneral->layout()->addWidget(lblcURL);
    lblcCodedby = new QLabel(QStringLiteral(""), AdvPanelGeneral);
    lblcCodedby->setObjectName(QStringLiteral("lblcCodedby"));
    AdvPanelGeneral->layout()->addWidget(lblcCodedby);
    btnReView = new QPushButton(QStringLiteral("Preview"), AdvPanel);
    btnReView->setObjectName(QStringLiteral("btnReView"));
    AdvPanel->layout()->addWidget(btnReView);
    btnRename = new QPushButton(QStringLiteral("Save Tags"), AdvPanel);
    btnRename->setObjectName(QStringLiteral("btnRename"));
    AdvPanel->layout()->addWidget(btnRename);
    btnClose = new QPushButton(QStringLiteral("Close"), AdvPanel);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    AdvPanel->layout()->addWidget(btnClose);
    sg1 = new StringGridView(this);
    sg1->setObjectName(QStringLiteral("sg1"));
    layout->addWidget(sg1);
    sg2 = new StringGridView(this);
    sg2->setObjectName(QStringLiteral("sg2"));
    layout->addWidget(sg2);
}
