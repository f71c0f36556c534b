#include "views/color_highlighting_window.h"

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
    shMp3 = new QFrame(PanelSwatches);
    shMp3->setObjectName(QStringLiteral("shMp3"));
    shMp3->setFrameShape(QFrame::Box);
    shMp3->setMinimumSize(40, 16);
    shMp3->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shMp3);
    shOgg = new QFrame(PanelSwatches);
    shOgg->setObjectName(QStringLiteral("shOgg"));
    shOgg->setFrameShape(QFrame::Box);
    shOgg->setMinimumSize(40, 16);
    shOgg->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shOgg);
    shWma = new QFrame(PanelSwatches);
    shWma->setObjectName(QStringLiteral("shWma"));
    shWma->setFrameShape(QFrame::Box);
    shWma->setMinimumSize(40, 16);
    shWma->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shWma);
    shApe = new QFrame(PanelSwatches);
    shApe->setObjectName(QStringLiteral("shApe"));
    shApe->setFrameShape(QFrame::Box);
    shApe->setMinimumSize(40, 16);
    shApe->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shApe);
    shFla = new QFrame(PanelSwatches);
    shFla->setObjectName(QStringLiteral("shFla"));
    shFla->setFrameShape(QFrame::Box);
    shFla->setMinimumSize(40, 16);
    shFla->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shFla);
    shWav = new QFrame(PanelSwatches);
    shWav->setObjectName(QStringLiteral("shWav"));
    shWav->setFrameShape(QFrame::Box);
    shWav->setMinimumSize(40, 16);
    shWav->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shWav);
    shCda = new QFrame(PanelSwatches);
    shCda->setObjectName(QStringLiteral("shCda"));
    shCda->setFrameShape(QFrame::Box);
    shCda->setMinimumSize(40, 16);
    shCda->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shCda);
    shVqf = new QFrame(PanelSwatches);
    shVqf->setObjectName(QStringLiteral("shVqf"));
    shVqf->setFrameShape(QFrame::Box);
    shVqf->setMinimumSize(40, 16);
    shVqf->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shVqf);
    shSpx = new QFrame(PanelSwatches);
    shSpx->setObjectName(QStringLiteral("shSpx"));
    shSpx->setFrameShape(QFrame::Box);
    shSpx->setMinimumSize(40, 16);
    shSpx->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shSpx);
    shTta = new QFrame(PanelSwatches);
    shTta->setObjectName(QStringLiteral("shTta"));
    shTta->setFrameShape(QFrame::Box);
    shTta->setMinimumSize(40, 16);
    shTta->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shTta);
    shAac = new QFrame(PanelSwatches);
    shAac->setObjectName(QStringLiteral("shAac"));
    shAac->setFrameShape(QFrame::Box);
    shAac->setMinimumSize(40, 16);
    shAac->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shAac);
    shMpc = new QFrame(PanelSwatches);
    shMpc->setObjectName(QStringLiteral("shMpc"));
    shMpc->setFrameShape(QFrame::Box);
    shMpc->setMinimumSize(40, 16);
    shMpc->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shMpc);
    shAc3 = new QFrame(PanelSwatches);
    shAc3->setObjectName(QStringLiteral("shAc3"));
    shAc3->setFrameShape(QFrame::Box);
    shAc3->setMinimumSize(40, 16);
    shAc3->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shAc3);
    shWv = new QFrame(PanelSwatches);
    shWv->setObjectName(QStringLiteral("shWv"));
    shWv->setFrameShape(QFrame::Box);
    shWv->setMinimumSize(40, 16);
    shWv->setAutoFillBackground(true);
    PanelSwatches->layout()->addWidget(shWv);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(btnCancel);
}
