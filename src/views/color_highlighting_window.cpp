#include "views/color_highlighting_window.h"

#include "language/catalog_tool_texts.h"
#include "language/language_blocks.h"
#include "platform/dialogs.h"
#include "platform/fixed_border.h"
#include "platform/inputless_pump.h"
#include "platform/string_grid.h"
#include "settings/color_swatch.h"
#include "settings/tcolor.h"
#include "document/catalog_busy_scope.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/main_window.h"
#include "platform/named_widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFilter *frmFilter = nullptr;
int TfrmFilter::pieceRows = 4096;

void ApplyColorHighlightingFromSwitch()
{
    if (frmFilter)
        frmFilter->ApplyColorHighlighting(true, true);
}

TfrmFilter::TfrmFilter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("Color Highlighting"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    const CaptionBand band = AddCaptionBand(this, QStringLiteral("Color hightligting"),
                                            QStringLiteral("Highlight items in the string grid browser"));
    lblCaption = band.caption;
    lblCaptionExt = band.captionExt;

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("paBody"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(12, 4, 12, 4);
    layout->addWidget(body, 1);
    cbColor = new QCheckBox(QStringLiteral("Enable color highlighting"), body);
    cbColor->setObjectName(QStringLiteral("cbColor"));
    bodyLayout->addWidget(cbColor);
    ProgressBar = new QProgressBar(body);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setVisible(false);
    bodyLayout->addWidget(ProgressBar);
    gbOptions = new QGroupBox(QStringLiteral("Formats of files"), body);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    bodyLayout->addWidget(gbOptions, 1);
    auto *grid = new QGridLayout(gbOptions);
    grid->setHorizontalSpacing(8);

    struct Entry {
        ColorSwatch *TfrmFilter::*member;
        const char *name;
        const char *label;
    };
    static const Entry entries[FormatSwatchCount] = {
        {&TfrmFilter::shMp3, "shMp3", "MP3 - Mp3 Audio Files"},
        {&TfrmFilter::shOgg, "shOgg", "OGG - OGG Vorbis Files"},
        {&TfrmFilter::shWma, "shWma", "WMA - Windows Media  Audio"},
        {&TfrmFilter::shApe, "shApe", "APE - Monkey Audio Files"},
        {&TfrmFilter::shFla, "shFla", "FLAC - FLAC Files"},
        {&TfrmFilter::shWav, "shWav", "WAV - Wave Files"},
        {&TfrmFilter::shCda, "shCda", "CDA - CD Audio Tracks"},
        {&TfrmFilter::shVqf, "shVqf", "VQF - TwinVQ Files"},
        {&TfrmFilter::shSpx, "shSpx", "SPX - Speex Files"},
        {&TfrmFilter::shTta, "shTta", "TTA - True Audio Files"},
        {&TfrmFilter::shAac, "shAac", "AAC - Advanced Audio Coding"},
        {&TfrmFilter::shMpc, "shMpc", "MPC - Musepack (MPEG Plus)"},
        {&TfrmFilter::shAc3, "shAc3", "AC3 - AC3 Files"},
        {&TfrmFilter::shWv, "shWv", "WV - WavPack Files"},
    };
    const FormatColors defaults = DefaultFormatColors();
    for (int i = 0; i < FormatSwatchCount; ++i) {
        const Entry &e = entries[i];
        auto *sw = new ColorSwatch(QString::fromLatin1(e.name), defaults[size_t(i)], gbOptions);
        sw->setObjectName(QString::fromLatin1(e.name));
        sw->setFixedSize(22, 22);
        sw->setCursor(Qt::PointingHandCursor);
        this->*(e.member) = sw;
        auto *label = new QLabel(QString::fromLatin1(e.label), gbOptions);
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(e.name + 2));
        label->setBuddy(sw);
        const int row = i % 7, col = (i / 7) * 2;
        grid->addWidget(sw, row, col);
        grid->addWidget(label, row, col + 1);
        connect(sw, &ColorSwatch::mouseUp, this, &TfrmFilter::swatchClick);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("paButtons"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(12, 0, 12, 0);
    row->addStretch(1);
    layout->addWidget(buttons);
    btnClose = AddCloseButton(this, buttons, "btnClose", QStringLiteral("Close"));
    connect(cbColor, &QCheckBox::clicked, this, &TfrmFilter::cbColorClick);
    RegisterLanguageBlock(LanguageSlot::ColorHighlighting, this, QStringLiteral("Color Highlighting"),
                          [this] { ApplyLanguageTableBlock(this, ColorHighlightingTexts()); });
    GiveFixedBorder(this, QSize(500, 380));
}

ColorSwatch *TfrmFilter::swatch(FormatSwatch format) const
{
    ColorSwatch *const all[FormatSwatchCount] = {shMp3, shOgg, shWma, shApe, shFla, shWav, shCda,
                                                 shVqf, shSpx, shTta, shAac, shMpc, shAc3, shWv};
    return all[int(format)];
}

FormatColors TfrmFilter::colors() const
{
    FormatColors c;
    for (int i = 0; i < FormatSwatchCount; ++i)
        c[size_t(i)] = swatch(FormatSwatch(i))->brushColor();
    return c;
}

StringGrid *TfrmFilter::grid() const
{
    if (m_grid)
        return m_grid;
    CatalogDocument *doc = TheCatalog();
    return doc ? &doc->sg() : nullptr;
}

void TfrmFilter::ApplyColorHighlighting(bool enable, bool fromCheckBox)
{
    if (fromCheckBox) {
        enable = cbColor->isChecked();
        if (!enable)
            return;
    }
    StringGrid *sg = grid();
    if (!sg)
        return;
    const bool shown = isVisible();
    if (shown) {
        ProgressBar->setValue(0);
        ProgressBar->setVisible(true);
        // One pump, so the bar is painted before the loop; no input reaches another command.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const CatalogBusyScope busy;
    InputlessPump pump;
    ColorCatalogRows(
        *sg, enable, colors(),
        [this, shown](int percent) {
            if (shown)
                ProgressBar->setValue(percent);
        },
        [&pump] { pump(); }, pieceRows);
    if (shown) {
        ProgressBar->setValue(100);
        ProgressBar->setVisible(false);
        ProgressBar->setValue(0);
    }
}

void TfrmFilter::swatchClick(ColorSwatch *sw)
{
    QColor color = TColors::toQColor(sw->brushColor());
    if (Dialogs::getColor(this, color))
        sw->setBrushColor(TColors::fromQColor(color));
    if (cbColor->isChecked())
        ApplyColorHighlighting(true, false);
}

void TfrmFilter::cbColorClick()
{
    ApplyColorHighlighting(cbColor->isChecked(), false);
    if (frmMain && frmMain->isVisible())
        ShowRatingImages();
}
