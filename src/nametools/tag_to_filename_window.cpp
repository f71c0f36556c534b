#include "nametools/tag_to_filename_window.h"

#include "nametools/template_panel.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/menu_builder.h"
#include "shell/named_widgets.h"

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
    new QVBoxLayout(this);
    QMenuBar *menuBar = AddMenuBar(this);
    QMenu *menu = menuBar->addMenu(QStringLiteral("Options"));
    mDelSpacesAuto = AddCheckItem(menu, "mDelSpacesAuto", QStringLiteral("Remove spaces automatically"), false);
    mApplyToExt = AddCheckItem(menu, "mApplyToExt", QStringLiteral("Apply to extension"), false);
    mReadID3v1 = AddCheckItem(menu, "mReadID3v1", QStringLiteral("Read ID3v1"), true);
    mReadID3v2 = AddCheckItem(menu, "mReadID3v2", QStringLiteral("Read ID3v2"), true);
    mShowPath = AddCheckItem(menu, "mShowPath", QStringLiteral("Show path"), false);
    mShowTags = AddCheckItem(menu, "mShowTags", QStringLiteral("Show tags"), true);
    mRefreshInCatalog = AddCheckItem(menu, "mRefreshInCatalog", QStringLiteral("Update catalog"), true);
    mShowColor = AddCheckItem(menu, "mShowColor", QStringLiteral("Color Highlighting"), true);
    AdvPanel = AddPanel<QFrame>(this, "AdvPanel");
    AddTemplatePanel(AdvPanel, "Edit", AdvPanelTemplates, Edit, btnAddTemplate, btnDelTemplate);
    AdvPanelOptions = AddPanel<QFrame>(AdvPanel, "AdvPanelOptions");
    cbRefreshInCatalog = AddNamed<QCheckBox>(AdvPanelOptions, "cbRefreshInCatalog", QStringLiteral("Update catalog"));
    cbRefreshInCatalog->setChecked(true);
    cbShowColor = AddNamed<QCheckBox>(AdvPanelOptions, "cbShowColor", QStringLiteral("Color Highlighting"));
    cbShowColor->setChecked(true);
    lblArtist = AddNamed<QLabel>(AdvPanelOptions, "lblArtist", QStringLiteral("<Artist>"));
    lblcArtist = AddNamed<QLabel>(AdvPanelOptions, "lblcArtist", QStringLiteral(""));
    lblcName = AddNamed<QLabel>(AdvPanelOptions, "lblcName", QStringLiteral(""));
    lblcAlbum = AddNamed<QLabel>(AdvPanelOptions, "lblcAlbum", QStringLiteral(""));
    lblcYear = AddNamed<QLabel>(AdvPanelOptions, "lblcYear", QStringLiteral(""));
    lblcTrack = AddNamed<QLabel>(AdvPanelOptions, "lblcTrack", QStringLiteral(""));
    lblcGenre = AddNamed<QLabel>(AdvPanelOptions, "lblcGenre", QStringLiteral(""));
    lblcComment = AddNamed<QLabel>(AdvPanelOptions, "lblcComment", QStringLiteral(""));
    lblcComposer = AddNamed<QLabel>(AdvPanelOptions, "lblcComposer", QStringLiteral(""));
    lblcOriginal = AddNamed<QLabel>(AdvPanelOptions, "lblcOriginal", QStringLiteral(""));
    lblcCopyright = AddNamed<QLabel>(AdvPanelOptions, "lblcCopyright", QStringLiteral(""));
    lblcURL = AddNamed<QLabel>(AdvPanelOptions, "lblcURL", QStringLiteral(""));
    lblcEncoded = AddNamed<QLabel>(AdvPanelOptions, "lblcEncoded", QStringLiteral(""));
    lblcLength = AddNamed<QLabel>(AdvPanelOptions, "lblcLength", QStringLiteral(""));
    lblcSize = AddNamed<QLabel>(AdvPanelOptions, "lblcSize", QStringLiteral(""));
    lblcBitrate = AddNamed<QLabel>(AdvPanelOptions, "lblcBitrate", QStringLiteral(""));
    lblcFreq = AddNamed<QLabel>(AdvPanelOptions, "lblcFreq", QStringLiteral(""));
    lblcFName = AddNamed<QLabel>(AdvPanelOptions, "lblcFName", QStringLiteral(""));
    lblcFDir = AddNamed<QLabel>(AdvPanelOptions, "lblcFDir", QStringLiteral(""));
    btnPrev = AddNamed<QPushButton>(AdvPanel, "btnPrev", QStringLiteral("Preview"));
    btnRename = AddNamed<QPushButton>(AdvPanel, "btnRename", QStringLiteral("Rename"));
    Splitter = AddNamed<QSplitter>(this, "Splitter");
    sg = AddNamed<StringGridView>(Splitter, "sg");
    sgTmp = AddNamed<StringGridView>(Splitter, "sgTmp");
}
