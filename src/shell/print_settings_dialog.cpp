#include "shell/print_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int PreviewWidth = 300;

QDoubleSpinBox *marginBox(QWidget *parent, const char *name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 100);
    box->setDecimals(1);
    box->setSingleStep(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

PrintSettingsDialog::PrintSettingsDialog(const StringGrid &grid, const PrintSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("AdvGridPrintSettingsDialog"));
    setWindowTitle(QStringLiteral("Print Options"));

    auto *options = new QWidget(this);
    auto *optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(0, 0, 0, 0);

    auto *paper = new QGroupBox(QStringLiteral("Paper"), options);
    auto *paperForm = new QFormLayout(paper);
    cbOrientation = new QComboBox(paper);
    cbOrientation->setObjectName(QStringLiteral("cbOrientation"));
    cbOrientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    paperForm->addRow(QStringLiteral("Orientation:"), cbOrientation);
    optionColumn->addWidget(paper);

    auto *margins = new QGroupBox(QStringLiteral("Margins"), options);
    auto *marginForm = new QFormLayout(margins);
    seMarginLeft = marginBox(margins, "seMarginLeft");
    seMarginTop = marginBox(margins, "seMarginTop");
    seMarginRight = marginBox(margins, "seMarginRight");
    seMarginBottom = marginBox(margins, "seMarginBottom");
    marginForm->addRow(QStringLiteral("Left:"), seMarginLeft);
    marginForm->addRow(QStringLiteral("Top:"), seMarginTop);
    marginForm->addRow(QStringLiteral("Right:"), seMarginRight);
    marginForm->addRow(QStringLiteral("Bottom:"), seMarginBottom);
    optionColumn->addWidget(margins);

    auto *layoutBox = new QGroupBox(QStringLiteral("Layout"), options);
    auto *layoutColumn = new QVBoxLayout(layoutBox);
    cbRepeatHeader = checkBox(layoutBox, "cbRepeatHeader", QStringLiteral("Header row on every page"));
    cbFitToWidth = checkBox(layoutBox, "cbFitToWidth", QStringLiteral("Fit columns to the page width"));
    cbPageNumbers = checkBox(layoutBox, "cbPageNumbers", QStringLiteral("Page numbers"));
    layoutColumn->addWidget(cbRepeatHeader);
    layoutColumn->addWidget(cbFitToWidth);
    layoutColumn->addWidget(cbPageNumbers);
    optionColumn->addWidget(layoutBox);
    optionColumn->addStretch(1);

    auto *previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    auto *previewColumn = new QVBoxLayout(previewBox);
    lblPreview = new QLabel(previewBox);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setAlignment(Qt::AlignCenter);
    lblPreview->setFrameShape(QFrame::StyledPanel);
    lblPreview->setMinimumSize(PreviewWidth + 8, PreviewWidth + 8);
    lblPreview->setStyleSheet(QStringLiteral("QLabel { background: #808080; }"));
    previewColumn->addWidget(lblPreview);

    auto *top = new QHBoxLayout;
    top->addWidget(options);
    top->addWidget(previewBox, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addWidget(buttons);

    setSettings(settings);
    connect(cbOrientation, &QComboBox::currentIndexChanged, this, &PrintSettingsDialog::updatePreview);
    for (QDoubleSpinBox *box : {seMarginLeft, seMarginTop, seMarginRight, seMarginBottom})
        connect(box, &QDoubleSpinBox::valueChanged, this, &PrintSettingsDialog::updatePreview);
    for (QCheckBox *box : {cbRepeatHeader, cbFitToWidth, cbPageNumbers})
        connect(box, &QCheckBox::toggled, this, &PrintSettingsDialog::updatePreview);
    updatePreview();
}

PrintSettings PrintSettingsDialog::settings() const
{
    PrintSettings s;
    s.landscape = cbOrientation->currentIndex() == 1;
    s.marginLeft = seMarginLeft->value();
    s.marginTop = seMarginTop->value();
    s.marginRight = seMarginRight->value();
    s.marginBottom = seMarginBottom->value();
    s.repeatHeader = cbRepeatHeader->isChecked();
    s.fitToWidth = cbFitToWidth->isChecked();
    s.pageNumbers = cbPageNumbers->isChecked();
    return s;
}

void PrintSettingsDialog::setSettings(const PrintSettings &s)
{
    const QSignalBlocker b1(cbOrientation), b2(seMarginLeft), b3(seMarginTop), b4(seMarginRight), b5(seMarginBottom),
        b6(cbRepeatHeader), b7(cbFitToWidth), b8(cbPageNumbers);
    cbOrientation->setCurrentIndex(s.landscape ? 1 : 0);
    seMarginLeft->setValue(s.marginLeft);
    seMarginTop->setValue(s.marginTop);
    seMarginRight->setValue(s.marginRight);
    seMarginBottom->setValue(s.marginBottom);
    cbRepeatHeader->setChecked(s.repeatHeader);
    cbFitToWidth->setChecked(s.fitToWidth);
    cbPageNumbers->setChecked(s.pageNumbers);
}

void PrintSettingsDialog::updatePreview()
{
    const PrintSettings s = settings();
    // The longer side of the page fits the preview square.
    const int width = s.landscape ? PreviewWidth : PreviewWidth * 210 / 297;
    QImage page = RenderCatalogPreview(m_grid, s, width * 2, PrintPreviewRows);
    page.setDevicePixelRatio(2);
    lblPreview->setPixmap(QPixmap::fromImage(page));
}
