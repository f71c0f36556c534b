#include "views/duplicate_finder_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/menu_builder.h"
#include "shell/named_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>

TfrmDupFinder *frmDupFinder = nullptr;

TfrmDupFinder::TfrmDupFinder(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDupFinder"));
    setWindowTitle(QStringLiteral("Search for Duplicates"));
    new QVBoxLayout(this);
    QMenuBar *menuBar = AddMenuBar(this);
    PanelMain = AddPanel<QFrame>(this, "PanelMain");
    AdvGroupBox = AddPanel<QGroupBox>(PanelMain, "AdvGroupBox", QStringLiteral("Compare"));
    cbArtist = AddNamed<QCheckBox>(AdvGroupBox, "cbArtist", QStringLiteral("Artist"));
    cbTitle = AddNamed<QCheckBox>(AdvGroupBox, "cbTitle", QStringLiteral("Title"));
    cbAlbum = AddNamed<QCheckBox>(AdvGroupBox, "cbAlbum", QStringLiteral("Album"));
    cbYear = AddNamed<QCheckBox>(AdvGroupBox, "cbYear", QStringLiteral("Year"));
    cbGenre = AddNamed<QCheckBox>(AdvGroupBox, "cbGenre", QStringLiteral("Genre"));
    cbBitrate = AddNamed<QCheckBox>(AdvGroupBox, "cbBitrate", QStringLiteral("Bitrate"));
    cbFreq = AddNamed<QCheckBox>(AdvGroupBox, "cbFreq", QStringLiteral("Frequency"));
    cbDuration = AddNamed<QCheckBox>(AdvGroupBox, "cbDuration", QStringLiteral("Duration"));
    cbFileName = AddNamed<QCheckBox>(AdvGroupBox, "cbFileName", QStringLiteral("File Name"));
    cbFileName->setChecked(true);
    cbFileSize = AddNamed<QCheckBox>(AdvGroupBox, "cbFileSize", QStringLiteral("File Size"));
    cbFileSize->setChecked(true);
    cbCaseSensitive = AddNamed<QCheckBox>(PanelMain, "cbCaseSensitive", QStringLiteral("Case sensitive"));
    btnSearch = AddNamed<QPushButton>(PanelMain, "btnSearch", QStringLiteral("Search"));
    btnShow = AddNamed<QPushButton>(PanelMain, "btnShow", QStringLiteral("Show"));
    btnClose = AddCloseButton(this, PanelMain, "btnClose", QStringLiteral("Close"));
    QMenu *menu = menuBar->addMenu(QStringLiteral("View"));
    pSearchFooter = AddCheckItem(menu, "pSearchFooter", QStringLiteral("Search Footer"), false);
    sg = AddNamed<StringGridView>(this, "sg");
}
