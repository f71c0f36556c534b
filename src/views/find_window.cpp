#include "views/find_window.h"

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/named_widgets.h"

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
    new QVBoxLayout(this);
    Panel = AddPanel<QFrame>(this, "Panel");
    AdvGroupBoxFind = AddPanel<QGroupBox>(Panel, "AdvGroupBoxFind", QStringLiteral("Find"));
    ComboBox = AddNamed<QComboBox>(AdvGroupBoxFind, "ComboBox");
    ComboBox->setEditable(true);
    cbWholeWords = AddNamed<QCheckBox>(AdvGroupBoxFind, "cbWholeWords", QStringLiteral("Whole words only"));
    cbCaseSens = AddNamed<QCheckBox>(AdvGroupBoxFind, "cbCaseSens", QStringLiteral("Case sensitive"));
    AdvGroupBoxFindIn = AddPanel<QGroupBox>(Panel, "AdvGroupBoxFindIn", QStringLiteral("Find in"));
    cbFileName = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbFileName", QStringLiteral("File Name"));
    cbFileName->setChecked(true);
    cbArtist = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbArtist", QStringLiteral("Artist"));
    cbArtist->setChecked(true);
    cbSongName = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbSongName", QStringLiteral("Title"));
    cbSongName->setChecked(true);
    cbAlbum = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbAlbum", QStringLiteral("Album"));
    cbAlbum->setChecked(true);
    cbComment = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbComment", QStringLiteral("Comment"));
    cbComment->setChecked(true);
    cbSongText = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbSongText", QStringLiteral("Lyrics"));
    cbComposer = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbComposer", QStringLiteral("Composer"));
    cbURL = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbURL", QStringLiteral("URL"));
    cbOrigArtist = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbOrigArtist", QStringLiteral("Orig. Artist"));
    cbCopyright = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbCopyright", QStringLiteral("Copyright"));
    cbCoded = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbCoded", QStringLiteral("Encoded by"));
    cbPicComment = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbPicComment", QStringLiteral("Image Comment"));
    cbUserField = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbUserField", QStringLiteral("User Field"));
    cbImage = AddNamed<QCheckBox>(AdvGroupBoxFindIn, "cbImage", QStringLiteral("Image"));
    btnFind = AddNamed<QPushButton>(Panel, "btnFind", QStringLiteral("Find"));
    btnShow = AddNamed<QPushButton>(Panel, "btnShow", QStringLiteral("Show"));
    btnClose = AddCloseButton(this, Panel, "btnClose", QStringLiteral("Close"));
    sg = AddNamed<StringGridView>(this, "sg");
}
