#include "nametools/filename_to_tag_window.h"

#include "nametools/template_panel.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/menu_builder.h"
#include "shell/named_widgets.h"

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
    new QVBoxLayout(this);
    QMenuBar *menuBar = AddMenuBar(this);
    QMenu *menu = menuBar->addMenu(QStringLiteral("Options"));
    mDelSpacesAuto = AddCheckItem(menu, "mDelSpacesAuto", QStringLiteral("Remove spaces automatically"), false);
    mReadID3v1 = AddCheckItem(menu, "mReadID3v1", QStringLiteral("Read ID3v1"), true);
    mReadID3v2 = AddCheckItem(menu, "mReadID3v2", QStringLiteral("Read ID3v2"), true);
    mSaveID3v1 = AddCheckItem(menu, "mSaveID3v1", QStringLiteral("Save ID3v1"), true);
    mSaveID3v2 = AddCheckItem(menu, "mSaveID3v2", QStringLiteral("Save ID3v2"), true);
    mReplaceEmp = AddCheckItem(menu, "mReplaceEmp", QStringLiteral("Replace empty fields"), false);
    mClearGrid = AddCheckItem(menu, "mClearGrid", QStringLiteral("Clear grid"), false);
    mRefreshInCatalog = AddCheckItem(menu, "mRefreshInCatalog", QStringLiteral("Update catalog"), true);
    AdvPanel = AddPanel<QFrame>(this, "AdvPanel");
    AdvTabSet = AddNamed<QTabBar>(AdvPanel, "AdvTabSet");
    AddTemplatePanel(AdvPanel, "ComboBox", AdvPanelTemplates, ComboBox, btnAddTemplate, btnDelTemplate);
    AdvPanelGeneral = AddPanel<QFrame>(AdvPanel, "AdvPanelGeneral");
    lblArtist = AddNamed<QLabel>(AdvPanelGeneral, "lblArtist", QStringLiteral("<Artist>"));
    lblcArtist = AddNamed<QLabel>(AdvPanelGeneral, "lblcArtist", QStringLiteral(""));
    lblcName = AddNamed<QLabel>(AdvPanelGeneral, "lblcName", QStringLiteral(""));
    lblcAlbum = AddNamed<QLabel>(AdvPanelGeneral, "lblcAlbum", QStringLiteral(""));
    lblcYear = AddNamed<QLabel>(AdvPanelGeneral, "lblcYear", QStringLiteral(""));
    lblcTrack = AddNamed<QLabel>(AdvPanelGeneral, "lblcTrack", QStringLiteral(""));
    lblcGenre = AddNamed<QLabel>(AdvPanelGeneral, "lblcGenre", QStringLiteral(""));
    lblcComment = AddNamed<QLabel>(AdvPanelGeneral, "lblcComment", QStringLiteral(""));
    lblcComposer = AddNamed<QLabel>(AdvPanelGeneral, "lblcComposer", QStringLiteral(""));
    lblcOriginal = AddNamed<QLabel>(AdvPanelGeneral, "lblcOriginal", QStringLiteral(""));
    lblcCopyright = AddNamed<QLabel>(AdvPanelGeneral, "lblcCopyright", QStringLiteral(""));
    lblcURL = AddNamed<QLabel>(AdvPanelGeneral, "lblcURL", QStringLiteral(""));
    lblcCodedby = AddNamed<QLabel>(AdvPanelGeneral, "lblcCodedby", QStringLiteral(""));
    btnReView = AddNamed<QPushButton>(AdvPanel, "btnReView", QStringLiteral("Preview"));
    btnRename = AddNamed<QPushButton>(AdvPanel, "btnRename", QStringLiteral("Save Tags"));
    btnClose = AddCloseButton(this, AdvPanel, "btnClose", QStringLiteral("Close"));
    sg1 = AddNamed<StringGridView>(this, "sg1");
    sg2 = AddNamed<StringGridView>(this, "sg2");
}
