#include "nametools/tag_to_filename_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>

TfrmTagFName *frmTagFName = nullptr;

TfrmTagFName::TfrmTagFName(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTagFName"));
    setWindowTitle(QStringLiteral("Tag to File Name"));
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    QMenu *menu = nullptr;
    menu = menuBar->addMenu(QStringLiteral("Options"));
    mDelSpacesAuto = menu->addAction(QStringLiteral("Remove spaces automatically"));
    mDelSpacesAuto->setObjectName(QStringLiteral("mDelSpacesAuto"));
    mDelSpacesAuto->setCheckable(true);
    mApplyToExt = menu->addAction(QStringLiteral("Apply to extension"));
    mApplyToExt->setObjectName(QStringLiteral("mApplyToExt"));
    mApplyToExt->setCheckable(true);
    mReadID3v1 = menu->addAction(QStringLiteral("Read ID3v1"));
    mReadID3v1->setObjectName(QStringLiteral("mReadID3v1"));
    mReadID3v1->setCheckable(true);
    mReadID3v1->setChecked(true);
    mReadID3v2 = menu->addAction(QStringLiteral("Read ID3v2"));
    mReadID3v2->setObjectName(QStringLiteral("mReadID3v2"));
    mReadID3v2->setCheckable(true);
    mReadID3v2->setChecked(true);
    mShowPath = menu->addAction(QStringLiteral("Show path"));
    mShowPath->setObjectName(QStringLiteral("mShowPath"));
    mShowPath->setCheckable(true);
    mShowTags = menu->addAction(QStringLiteral("Show tags"));
    mShowTags->setObjectName(QStringLiteral("mShowTags"));
    mShowTags->setCheckable(true);
    mShowTags->setChecked(true);
    mRefreshInCatalog = menu->addAction(QStringLiteral("Update catalog"));
    mRefreshInCatalog->setObjectName(QStringLiteral("mRefreshInCatalog"));
    mRefreshInCatalog->setCheckable(true);
    mRefreshInCatalog->setChecked(true);
    mShowColor = menu->addAction(QStringLiteral("Color Highlighting"));
    mShowColor->setObjectName(QStringLiteral("mShowColor"));
    mShowColor->setCheckable(true);
    mShowColor->setChecked(true);
    AdvPanel = new QFrame(this);
    AdvPanel->setObjectName(QStringLiteral("AdvPanel"));
    new QVBoxLayout(AdvPanel);
    layout->addWidget(AdvPanel);
    AdvPanelTemplates = new QFrame(AdvPanel);
    AdvPanelTemplates->setObjectName(QStringLiteral("AdvPanelTemplates"));
    new QVBoxLayout(AdvPanelTemplates);
    AdvPanel->layout()->addWidget(AdvPanelTemplates);
    Edit = new QComboBox(AdvPanelTemplates);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setEditable(true);
    AdvPanelTemplates->layout()->addWidget(Edit);
    btnAddTemplate = new QPushButton(QStringLiteral("Add"), AdvPanelTemplates);
    btnAddTemplate->setObjectName(QStringLiteral("btnAddTemplate"));
    AdvPanelTemplates->layout()->addWidget(btnAddTemplate);
    btnDelTemplate = new QPushButton(QStringLiteral("Delete"), AdvPanelTemplates);
    btnDelTemplate->setObjectName(QStringLiteral("btnDelTemplate"));
    AdvPanelTemplates->layout()->addWidget(btnDelTemplate);
    AdvPanelOptions = new QFrame(AdvPanel);
    AdvPanelOptions->setObjectName(QStringLiteral("AdvPanelOptions"));
    new QVBoxLayout(AdvPanelOptions);
    AdvPanel->layout()->addWidget(AdvPanelOptions);
    cbRefreshInCatalog = new QCheckBox(QStringLiteral("Update catalog"), AdvPanelOptions);
    cbRefreshInCatalog->setObjectName(QStringLiteral("cbRefreshInCatalog"));
    cbRefreshInCatalog->setChecked(true);
    AdvPanelOptions->layout()->addWidget(cbRefreshInCatalog);
    cbShowColor = new QCheckBox(QStringLiteral("Color Highlighting"), AdvPanelOptions);
    cbShowColor->setObjectName(QStringLiteral("cbShowColor"));
    cbShowColor->setChecked(true);
    AdvPanelOptions->layout()->addWidget(cbShowColor);
    lblArtist = new QLabel(QStringLiteral("<Artist>"), AdvPanelOptions);
    lblArtist->setObjectName(QStringLiteral("lblArtist"));
    AdvPanelOptions->layout()->addWidget(lblArtist);
    lblcArtist = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcArtist->setObjectName(QStringLiteral("lblcArtist"));
    AdvPanelOptions->layout()->addWidget(lblcArtist);
    lblcName = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcName->setObjectName(QStringLiteral("lblcName"));
    AdvPanelOptions->layout()->addWidget(lblcName);
    lblcAlbum = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcAlbum->setObjectName(QStringLiteral("lblcAlbum"));
    AdvPanelOptions->layout()->addWidget(lblcAlbum);
    lblcYear = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcYear->setObjectName(QStringLiteral("lblcYear"));
    AdvPanelOptions->layout()->addWidget(lblcYear);
    lblcTrack = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcTrack->setObjectName(QStringLiteral("lblcTrack"));
    AdvPanelOptions->layout()->addWidget(lblcTrack);
    lblcGenre = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcGenre->setObjectName(QStringLiteral("lblcGenre"));
    AdvPanelOptions->layout()->addWidget(lblcGenre);
    lblcComment = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcComment->setObjectName(QStringLiteral("lblcComment"));
    AdvPanelOptions->layout()->addWidget(lblcComment);
    lblcComposer = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcComposer->setObjectName(QStringLiteral("lblcComposer"));
    AdvPanelOptions->layout()->addWidget(lblcComposer);
    lblcOriginal = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcOriginal->setObjectName(QStringLiteral("lblcOriginal"));
    AdvPanelOptions->layout()->addWidget(lblcOriginal);
    lblcCopyright = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcCopyright->setObjectName(QStringLiteral("lblcCopyright"));
    AdvPanelOptions->layout()->addWidget(lblcCopyright);
    lblcURL = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcURL->setObjectName(QStringLiteral("lblcURL"));
    AdvPanelOptions->layout()->addWidget(lblcURL);
    lblcEncoded = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcEncoded->setObjectName(QStringLiteral("lblcEncoded"));
    AdvPanelOptions->layout()->addWidget(lblcEncoded);
    lblcLength = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcLength->setObjectName(QStringLiteral("lblcLength"));
    AdvPanelOptions->layout()->addWidget(lblcLength);
    lblcSize = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcSize->setObjectName(QStringLiteral("lblcSize"));
    AdvPanelOptions->layout()->addWidget(lblcSize);
    lblcBitrate = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcBitrate->setObjectName(QStringLiteral("lblcBitrate"));
    AdvPanelOptions->layout()->addWidget(lblcBitrate);
    lblcFreq = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcFreq->setObjectName(QStringLiteral("lblcFreq"));
    AdvPanelOptions->layout()->addWidget(lblcFreq);
    lblcFName = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcFName->setObjectName(QStringLiteral("lblcFName"));
    AdvPanelOptions->layout()->addWidget(lblcFName);
    lblcFDir = new QLabel(QStringLiteral(""), AdvPanelOptions);
    lblcFDir->setObjectName(QStringLiteral("lblcFDir"));
    AdvPanelOptions->layout()->addWidget(lblcFDir);
    btnPrev = new QPushButton(QStringLiteral("Preview"), AdvPanel);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    AdvPanel->layout()->addWidget(btnPrev);
    btnRename = new QPushButton(QStringLiteral("Rename"), AdvPanel);
    btnRename->setObjectName(QStringLiteral("btnRename"));
    AdvPanel->layout()->addWidget(btnRename);
    Splitter = new QSplitter(this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    layout->addWidget(Splitter);
    sg = new StringGridView(Splitter);
    sg->setObjectName(QStringLiteral("sg"));
    Splitter->addWidget(sg);
    sgTmp = new StringGridView(Splitter);
    sgTmp->setObjectName(QStringLiteral("sgTmp"));
    Splitter->addWidget(sgTmp);
}
