/*
 * Builds the column chooser and carries its ticks to the grid and back. List entry i stands for
 * grid column i, so the loops use one index for both. OK writes the ticks to the grid as shown and
 * hidden columns and closes; a close by another route passes through done(), which reads the ticks
 * back from the grid and so drops unconfirmed changes. The flag m_closingByOk tells the two routes
 * apart.
 */
#include "views/columns_window.h"

#include "language/column_header_texts.h"
#include "language/language_blocks.h"
#include "platform/fixed_border.h"
#include "platform/string_grid.h"
#include "formats/catalog_columns.h"
#include "language/catalog_column_captions.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "shell/main_window.h"
#include "platform/named_widgets.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TfrmColumns *frmColumns = nullptr;

std::span<const LangRow> ColumnChooserLanguageRows()
{
    return ColumnChooserRows();
}

TfrmColumns::TfrmColumns(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColumns"));
    setWindowTitle(QStringLiteral("Column editor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);

    // The white band with the captions.
    const CaptionBand band = AddCaptionBand(this, QStringLiteral("Column editor"),
                                            QStringLiteral("Select the desired columns"));
    lblCaption = band.caption;
    lblCaptionExt = band.captionExt;

    clb = AddNamed<QListWidget>(this, "clb");
    clb->setUniformItemSizes(true);
    clb->setContextMenuPolicy(Qt::CustomContextMenu);
    // The last two catalog columns get no entry, so they cannot be hidden or shown from here.
    // Entries are added in column order because btnOKClick() and syncTicksFromGrid() take the
    // entry's index as the column number.
    for (int i = 0; i < CatalogColumnCount - 2; ++i) {
        auto *item = new QListWidgetItem(CatalogColumnCaption(i), clb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const int rowHeight = clb->fontMetrics().height() + 4;
    clb->setMinimumHeight(rowHeight * 12);
    layout->setStretchFactor(clb, 1);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("paButtons"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(8, 0, 8, 0);
    row->addStretch(1);
    layout->addWidget(buttons);
    btnOK = AddNamed<QPushButton>(buttons, "btnOK", QStringLiteral("OK"));
    btnClose = AddNamed<QPushButton>(buttons, "btnClose", QStringLiteral("Cancel"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);

    RegisterLanguageBlock(LanguageSlot::ColumnChooser, this, QStringLiteral("Column chooser"),
                          [this] { ApplyColumnChooserTexts(this); });

    connect(btnOK, &QPushButton::clicked, this, &TfrmColumns::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmColumns::btnCloseClick);
    connect(clb, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu is borrowed from the main window; without one a right click opens nothing.
        if (frmMain && frmMain->AdvPMCheckBoxes) {
            frmMain->AdvPMCheckBoxes->setProperty("Tag", 1);
            frmMain->AdvPMCheckBoxes->popup(clb->mapToGlobal(pos));
        }
    });
    clb->installEventFilter(this);
    // Its own texts, the catalog grids' headers and the tool windows' headers follow the language.
    RegisterColumnHeaderBlocks(this);
    GiveFixedBorder(this, QSize(300, 440));
}

StringGrid *TfrmColumns::grid() const
{
    // A grid given through setGrid() wins over the catalog's. The result is null when there is
    // neither, so callers must check it.
    if (m_grid)
        return m_grid;
    CatalogDocument *doc = TheCatalog();
    return doc ? &doc->sg() : nullptr;
}

void TfrmColumns::btnOKClick()
{
    // Set before accept(), which ends in done(): there the flag keeps the new ticks from being
    // overwritten with the grid's state.
    m_closingByOk = true;
    if (StringGrid *sg = grid()) {
        sg->beginUpdate();
        for (int i = 0; i < clb->count(); ++i) {
            if (clb->item(i)->checkState() == Qt::Checked)
                sg->unhideColumn(i);
            else
                sg->hideColumn(i);
        }
        ShowRatingImages();
        sg->endUpdate();
    }
    accept();
}

void TfrmColumns::btnCloseClick()
{
    reject();
}

void TfrmColumns::syncTicksFromGrid()
{
    const StringGrid *sg = grid();
    if (!sg)
        return;
    for (int i = 0; i < clb->count(); ++i)
        clb->item(i)->setCheckState(sg->isHiddenColumn(i) ? Qt::Unchecked : Qt::Checked);
}

// OK, Cancel, Escape and the close box all end here, so the ticks are restored in one place. The
// flag is cleared for the next opening, or a later Cancel would keep its changed ticks.
void TfrmColumns::done(int result)
{
    if (!m_closingByOk)
        syncTicksFromGrid();
    m_closingByOk = false;
    QDialog::done(result);
}

bool TfrmColumns::eventFilter(QObject *watched, QEvent *event)
{
    // Enter anywhere in the window applies the ticks (the list would otherwise keep it).
    if (watched == clb && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true stops the key here, so neither the list nor the default button handles it
        // a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
