#include "views/find_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFind *frmFind = nullptr;

TfrmFind::TfrmFind(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    auto *layout = new QVBoxLayout(this);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    new QVBoxLayout(Panel);
    layout->addWidget(Panel);
    AdvGroupBoxFind = new QGroupBox(QStringLiteral("Find"), Panel);
    AdvGroupBoxFind->setObjectName(QStringLiteral("AdvGroupBoxFind"));
    new QVBoxLayout(AdvGroupBoxFind);
    Panel->layout()->addWidget(AdvGroupBoxFind);
    ComboBox = new QComboBox(AdvGroupBoxFind);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setEditable(true);
    AdvGroupBoxFind->layout()->addWidget(ComboBox);
    cbWholeWords = new QCheckBox(QStringLiteral("Whole words only"), AdvGroupBoxFind);
    cbWholeWords->setObjectName(QStringLiteral("cbWholeWords"));
    AdvGroupBoxFind->layout()->addWidget(cbWholeWords);
    cbCaseSens = new QCheckBox(QStringLiteral("Case sensitive"), AdvGroupBoxFind);
    cbCaseSens->setObjectName(QStringLiteral("cbCaseSens"));
    AdvGroupBoxFind->layout()->addWidget(cbCaseSens);
    AdvGroupBoxFindIn = new QGroupBox(QStringLiteral("Find in"), Panel);
    AdvGroupBoxFindIn->setObjectName(QStringLiteral("AdvGroupBoxFindIn"));
    new QVBoxLayout(AdvGroupBoxFindIn);
    Panel->layout()->addWidget(AdvGroupBoxFindIn);
    cbFileName = new QCheckBox(QStringLiteral("File Name"), AdvGroupBoxFindIn);
    cbFileName->setObjectName(QStringLiteral("cbFileName"));
    cbFileName->setChecked(true);
    AdvGroupBoxFindIn->layout()->addWidget(cbFileName);
    cbArtist = new QCheckBox(QStringLiteral("Artist"), AdvGroupBoxFindIn);
    cbArtist->setObjectName(QStringLiteral("cbArtist"));
    cbArtist->setChecked(true);
    AdvGroupBoxFindIn->layout()->addWidget(cbArtist);
    cbSongName = new QCheckBox(QStringLiteral("Title"), AdvGroupBoxFindIn);
    cbSongName->setObjectName(QStringLiteral("cbSongName"));
    cbSongName->setChecked(true);
    AdvGroupBoxFindIn->layout()->addWidget(cbSongName);
    cbAlbum = new QCheckBox(QStringLiteral("Album"), AdvGroupBoxFindIn);
    cbAlbum->setObjectName(QStringLiteral("cbAlbum"));
    cbAlbum->setChecked(true);
    AdvGroupBoxFindIn->layout()->addWidget(cbAlbum);
    cbComment = new QCheckBox(QStringLiteral("Comment"), AdvGroupBoxFindIn);
    cbComment->setObjectName(QStringLiteral("cbComment"));
    cbComment->setChecked(true);
    AdvGroupBoxFindIn->layout()->addWidget(cbComment);
    cbSongText = new QCheckBox(QStringLiteral("Lyrics"), AdvGroupBoxFindIn);
    cbSongText->setObjectName(QStringLiteral("cbSongText"));
    AdvGroupBoxFindIn->layout()->addWidget(cbSongText);
    cbComposer = new QCheckBox(QStringLiteral("Composer"), AdvGroupBoxFindIn);
    cbComposer->setObjectName(QStringLiteral("cbComposer"));
    AdvGroupBoxFindIn->layout()->addWidget(cbComposer);
    cbURL = new QCheckBox(QStringLiteral("URL"), AdvGroupBoxFindIn);
    cbURL->setObjectName(QStringLiteral("cbURL"));
    AdvGroupBoxFindIn->layout()->addWidget(cbURL);
    cbOrigArtist = new QCheckBox(QStringLiteral("Orig. Artist"), AdvGroupBoxFindIn);
    cbOrigArtist->setObjectName(QStringLiteral("cbOrigArtist"));
    AdvGroupBoxFindIn->layout()->addWidget(cbOrigArtist);
    cbCopyright = new QCheckBox(QStringLiteral("Copyright"), AdvGroupBoxFindIn);
    cbCopyright->setObjectName(QStringLiteral("cbCopyright"));
    AdvGroupBoxFindIn->layout()->addWidget(cbCopyright);
    cbCoded = new QCheckBox(QStringLiteral("Encoded by"), AdvGroupBoxFindIn);
    cbCoded->setObjectName(QStringLiteral("cbCoded"));
    AdvGroupBoxFindIn->layout()->addWidget(cbCoded);
    cbPicComment = new QCheckBox(QStringLiteral("Image Comment"), AdvGroupBoxFindIn);
    cbPicComment->setObjectName(QStringLiteral("cbPicComment"));
    AdvGroupBoxFindIn->layout()->addWidget(cbPicComment);
    cbUserField = new QCheckBox(QStringLiteral("User Field"), AdvGroupBoxFindIn);
    cbUserField->setObjectName(QStringLiteral("cbUserField"));
    AdvGroupBoxFindIn->layout()->addWidget(cbUserField);
    cbImage = new QCheckBox(QStringLiteral("Image"), AdvGroupBoxFindIn);
    cbImage->setObjectName(QStringLiteral("cbImage"));
    AdvGroupBoxFindIn->layout()->addWidget(cbImage);
    btnFind = new QPushButton(QStringLiteral("Find"), Panel);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    Panel->layout()->addWidget(btnFind);
    btnShow = new QPushButton(QStringLiteral("Show"), Panel);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    Panel->layout()->addWidget(btnShow);
    btnClose = new QPushButton(QStringLiteral("Close"), Panel);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    Panel->layout()->addWidget(btnClose);
    sg = new StringGridView(this);
    sg->setObjectName(QStringLiteral("sg"));
    layout->addWidget(sg);
}
