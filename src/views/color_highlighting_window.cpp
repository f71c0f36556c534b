#include "views/color_highlighting_window.h"

#include "settings/color_swatch.h"
#include "shell/named_widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFilter *frmFilter = nullptr;

TfrmFilter::TfrmFilter(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("Color Highlighting"));
    new QVBoxLayout(this);
    lblCaption = AddNamed<QLabel>(this, "lblCaption", QStringLiteral("Color Highlighting"));
    lblCaptionExt = AddNamed<QLabel>(this, "lblCaptionExt", QStringLiteral(""));
    cbColor = AddNamed<QCheckBox>(this, "cbColor", QStringLiteral("Enable color highlighting"));
    PanelSwatches = AddPanel<QFrame>(this, "PanelSwatches");
    shMp3 = AddNamed<ColorSwatch>(PanelSwatches, "shMp3", QStringLiteral("shMp3"), 0xDFFFDF);
    shOgg = AddNamed<ColorSwatch>(PanelSwatches, "shOgg", QStringLiteral("shOgg"), 0xDFF4F4);
    shWma = AddNamed<ColorSwatch>(PanelSwatches, "shWma", QStringLiteral("shWma"), 0xFFF4FF);
    shApe = AddNamed<ColorSwatch>(PanelSwatches, "shApe", QStringLiteral("shApe"), 0xFAF0E9);
    shFla = AddNamed<ColorSwatch>(PanelSwatches, "shFla", QStringLiteral("shFla"), 0xEAF7E8);
    shWav = AddNamed<ColorSwatch>(PanelSwatches, "shWav", QStringLiteral("shWav"), 0xFFFFDF);
    shCda = AddNamed<ColorSwatch>(PanelSwatches, "shCda", QStringLiteral("shCda"), 0xFFFFFF);
    shVqf = AddNamed<ColorSwatch>(PanelSwatches, "shVqf", QStringLiteral("shVqf"), 0xFFFFFF);
    shSpx = AddNamed<ColorSwatch>(PanelSwatches, "shSpx", QStringLiteral("shSpx"), 0xFFFFFF);
    shTta = AddNamed<ColorSwatch>(PanelSwatches, "shTta", QStringLiteral("shTta"), 0xFFFFFF);
    shAac = AddNamed<ColorSwatch>(PanelSwatches, "shAac", QStringLiteral("shAac"), 0xFFFFFF);
    shMpc = AddNamed<ColorSwatch>(PanelSwatches, "shMpc", QStringLiteral("shMpc"), 0xFFFFFF);
    shAc3 = AddNamed<ColorSwatch>(PanelSwatches, "shAc3", QStringLiteral("shAc3"), 0xFFFFFF);
    shWv = AddNamed<ColorSwatch>(PanelSwatches, "shWv", QStringLiteral("shWv"), 0xFFFFFF);
    btnOK = AddNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancel = AddCloseButton(this, this, "btnCancel", QStringLiteral("Cancel"));
}
