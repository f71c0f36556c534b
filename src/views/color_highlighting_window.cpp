#include "views/color_highlighting_window.h"

#include "settings/color_swatch.h"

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
    auto *layout = new QVBoxLayout(this);
    lblCaption = new QLabel(QStringLiteral("Color Highlighting"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    lblCaptionExt = new QLabel(QStringLiteral(""), this);
    lblCaptionExt->setObjectName(QStringLiteral("lblCaptionExt"));
    layout->addWidget(lblCaptionExt);
    cbColor = new QCheckBox(QStringLiteral("Enable color highlighting"), this);
    cbColor->setObjectName(QStringLiteral("cbColor"));
    layout->addWidget(cbColor);
    PanelSwatches = new QFrame(this);
    PanelSwatches->setObjectName(QStringLiteral("PanelSwatches"));
    new QVBoxLayout(PanelSwatches);
    layout->addWidget(PanelSwatches);
    shMp3 = new ColorSwatch(QStringLiteral("shMp3"), 0xDFFFDF, PanelSwatches);
    shMp3->setObjectName(QStringLiteral("shMp3"));
    PanelSwatches->layout()->addWidget(shMp3);
    shOgg = new ColorSwatch(QStringLiteral("shOgg"), 0xDFF4F4, PanelSwatches);
    shOgg->setObjectName(QStringLiteral("shOgg"));
    PanelSwatches->layout()->addWidget(shOgg);
    shWma = new ColorSwatch(QStringLiteral("shWma"), 0xFFF4FF, PanelSwatches);
    shWma->setObjectName(QStringLiteral("shWma"));
    PanelSwatches->layout()->addWidget(shWma);
    shApe = new ColorSwatch(QStringLiteral("shApe"), 0xFAF0E9, PanelSwatches);
    shApe->setObjectName(QStringLiteral("shApe"));
    PanelSwatches->layout()->addWidget(shApe);
    shFla = new ColorSwatch(QStringLiteral("shFla"), 0xEAF7E8, PanelSwatches);
    shFla->setObjectName(QStringLiteral("shFla"));
    PanelSwatches->layout()->addWidget(shFla);
    shWav = new ColorSwatch(QStringLiteral("shWav"), 0xFFFFDF, PanelSwatches);
    shWav->setObjectName(QStringLiteral("shWav"));
    PanelSwatches->layout()->addWidget(shWav);
    shCda = new ColorSwatch(QStringLiteral("shCda"), 0xFFFFFF, PanelSwatches);
    shCda->setObjectName(QStringLiteral("shCda"));
    PanelSwatches->layout()->addWidget(shCda);
    shVqf = new ColorSwatch(QStringLiteral("shVqf"), 0xFFFFFF, PanelSwatches);
    shVqf->setObjectName(QStringLiteral("shVqf"));
    PanelSwatches->layout()->addWidget(shVqf);
    shSpx = new ColorSwatch(QStringLiteral("shSpx"), 0xFFFFFF, PanelSwatches);
    shSpx->setObjectName(QStringLiteral("shSpx"));
    PanelSwatches->layout()->addWidget(shSpx);
    shTta = new ColorSwatch(QStringLiteral("shTta"), 0xFFFFFF, PanelSwatches);
    shTta->setObjectName(QStringLiteral("shTta"));
    PanelSwatches->layout()->addWidget(shTta);
    shAac = new ColorSwatch(QStringLiteral("shAac"), 0xFFFFFF, PanelSwatches);
    shAac->setObjectName(QStringLiteral("shAac"));
    PanelSwatches->layout()->addWidget(shAac);
    shMpc = new ColorSwatch(QStringLiteral("shMpc"), 0xFFFFFF, PanelSwatches);
    shMpc->setObjectName(QStringLiteral("shMpc"));
    PanelSwatches->layout()->addWidget(shMpc);
    shAc3 = new ColorSwatch(QStringLiteral("shAc3"), 0xFFFFFF, PanelSwatches);
    shAc3->setObjectName(QStringLiteral("shAc3"));
    PanelSwatches->layout()->addWidget(shAc3);
    shWv = new ColorSwatch(QStringLiteral("shWv"), 0xFFFFFF, PanelSwatches);
    shWv->setObjectName(QStringLiteral("shWv"));
    PanelSwatches->layout()->addWidget(shWv);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnCancel);
}
