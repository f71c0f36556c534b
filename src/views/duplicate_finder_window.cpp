#include "views/duplicate_finder_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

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
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    QMenu *menu = nullptr;
    PanelMain = new QFrame(this);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    new QVBoxLayout(PanelMain);
    layout->addWidget(PanelMain);
    AdvGroupBox = new QGroupBox(QStringLiteral("Compare"), PanelMain);
    AdvGroupBox->setObjectName(QStringLiteral("AdvGroupBox"));
    new QVBoxLayout(AdvGroupBox);
    PanelMain->layout()->addWidget(AdvGroupBox);
    cbArtist = new QCheckBox(QStringLiteral("Artist"), AdvGroupBox);
    cbArtist->setObjectName(QStringLiteral("cbArtist"));
    AdvGroupBox->layout()->addWidget(cbArtist);
    cbTitle = new QCheckBox(QStringLiteral("Title"), AdvGroupBox);
    cbTitle->setObjectName(QStringLiteral("cbTitle"));
    AdvGroupBox->layout()->addWidget(cbTitle);
    cbAlbum = new QCheckBox(QStringLiteral("Album"), AdvGroupBox);
    cbAlbum->setObjectName(QStringLiteral("cbAlbum"));
    AdvGroupBox->layout()->addWidget(cbAlbum);
    cbYear = new QCheckBox(QStringLiteral("Year"), AdvGroupBox);
    cbYear->setObjectName(QStringLiteral("cbYear"));
    AdvGroupBox->layout()->addWidget(cbYear);
    cbGenre = new QCheckBox(QStringLiteral("Genre"), AdvGroupBox);
    cbGenre->setObjectName(QStringLiteral("cbGenre"));
    AdvGroupBox->layout()->addWidget(cbGenre);
    cbBitrate = new QCheckBox(QStringLiteral("Bitrate"), AdvGroupBox);
    cbBitrate->setObjectName(QStringLiteral("cbBitrate"));
    AdvGroupBox->layout()->addWidget(cbBitrate);
    cbFreq = new QCheckBox(QStringLiteral("Frequency"), AdvGroupBox);
    cbFreq->setObjectName(QStringLiteral("cbFreq"));
    AdvGroupBox->layout()->addWidget(cbFreq);
    cbDuration = new QCheckBox(QStringLiteral("Duration"), AdvGroupBox);
    cbDuration->setObjectName(QStringLiteral("cbDuration"));
    AdvGroupBox->layout()->addWidget(cbDuration);
    cbFileName = new QCheckBox(QStringLiteral("File Name"), AdvGroupBox);
    cbFileName->setObjectName(QStringLiteral("cbFileName"));
    cbFileName->setChecked(true);
    AdvGroupBox->layout()->addWidget(cbFileName);
    cbFileSize = new QCheckBox(QStringLiteral("File Size"), AdvGroupBox);
    cbFileSize->setObjectName(QStringLiteral("cbFileSize"));
    cbFileSize->setChecked(true);
    AdvGroupBox->layout()->addWidget(cbFileSize);
    cbCaseSensitive = new QCheckBox(QStringLiteral("Case sensitive"), PanelMain);
    cbCaseSensitive->setObjectName(QStringLiteral("cbCaseSensitive"));
    PanelMain->layout()->addWidget(cbCaseSensitive);
    btnSearch = new QPushButton(QStringLiteral("Search"), PanelMain);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    PanelMain->layout()->addWidget(btnSearch);
    btnShow = new QPushButton(QStringLiteral("Show"), PanelMain);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    PanelMain->layout()->addWidget(btnShow);
    btnClose = new QPushButton(QStringLiteral("Close"), PanelMain);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    PanelMain->layout()->addWidget(btnClose);
    menu = menuBar->addMenu(QStringLiteral("View"));
    pSearchFooter = menu->addAction(QStringLiteral("Search Footer"));
    pSearchFooter->setObjectName(QStringLiteral("pSearchFooter"));
    pSearchFooter->setCheckable(true);
    sg = new StringGridView(this);
    sg->setObjectName(QStringLiteral("sg"));
    layout->addWidget(sg);
}
