/*
 * Drives the catalog grid of a real main window through its own menu, header, popup and keyboard,
 * and checks what reaches the status bar, the cells and the backup grid sgtmp. The fixture fills
 * three rows by hand and brings the backup and the item count up to date, so each test starts from
 * a settled catalog. The windows hang on the globals frmOptions and frmMain, which the fixture
 * sets and clears around each test.
 */
#include <gtest/gtest.h>

#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/options_window.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "shell/catalog_grid_interaction.h"
#include "shell/catalog_grid_wiring.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "shell/selection_statistics.h"
#include "platform/status_bar_panels.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

namespace {

// The main window's catalog grid with three rows.
class CatalogGridWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmOptions = new TfrmOptions;
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
        StringGrid &sg = *window->sg->grid();
        // The lock is held while the cells are filled and lifted before the backup. Row 0 is the
        // header, so four rows hold three items.
        CellsChangeLocked = true;
        sg.setRowCount(4);
        const char *sizes[] = {"10.00 MB", "9.50 MB", "1.00 MB"};
        for (int r = 1; r <= 3; ++r) {
            sg.setCell(ColTitle, r, QStringLiteral("t%1").arg(r));
            sg.setCell(ColFileName, r, QStringLiteral("f%1.mp3").arg(r));
            sg.setCell(ColFilePath, r, QStringLiteral("/m/"));
            sg.setCell(ColFileSize, r, QString::fromLatin1(sizes[r - 1]));
            sg.setCell(ColBitrate, r, QStringLiteral("128"));
            sg.setCell(ColDuration, r, QStringLiteral("1:00"));
        }
        CellsChangeLocked = false;
        window->catalog->backupGrid();
        window->catalog->updateItemCount();
        CatalogSaved = true;
    }
    void TearDown() override
    {
        // The window goes first, while frmMain and frmOptions are still set for whatever its
        // destructor reaches.
        window.reset();
        frmMain = nullptr;
        delete frmOptions;
        frmOptions = nullptr;
    }
    QString panel1() const { return window->AdvStatusBar->panelText(StatusPanelSelection); }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(CatalogGridWiring, SelectAllFromTheMenuWritesTheStatistics)
{
    EXPECT_EQ(window->sg->selectionBehavior(), QAbstractItemView::SelectItems);
    window->mSelAll->trigger();
    // 10.00 + 9.50 + 1.00 gives 20.50 MB, and three times 1:00 gives 0:03:00.
    EXPECT_EQ(panel1(),
              QStringLiteral("3 items selected (20.50 MB selected, 0:03:00 total length, 128 kbps in average)"));
    // A click on a cell renews them.
    window->sg->selectRect(QRect(QPoint(ColTitle, 2), QPoint(ColTitle, 2)));
    EXPECT_EQ(panel1(), QStringLiteral("1 item selected (9.50 MB selected, 1:00 length, 128 kbps)"));
}

TEST_F(CatalogGridWiring, HeaderClickSortsThroughTheWindow)
{
    QHeaderView *header = window->sg->horizontalHeader();
    // The signal carries the model's column number, so the grid column is translated first.
    Q_EMIT header->sectionClicked(window->sg->gridModel()->modelColumn(ColFileSize));
    StringGrid &sg = *window->sg->grid();
    // Sizes are ordered by amount: as text, "10.00 MB" would come before "9.50 MB".
    EXPECT_EQ(sg.cell(ColFileSize, 1), QStringLiteral("1.00 MB"));
    EXPECT_EQ(sg.cell(ColFileSize, 2), QStringLiteral("9.50 MB"));
    EXPECT_EQ(sg.cell(ColFileSize, 3), QStringLiteral("10.00 MB"));
    EXPECT_EQ(window->sgtmp->cell(ColTitle, 1), QStringLiteral("t3"));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_EQ(CatalogGridInteractionOf(window.get())->sortColumn(), ColFileSize);
}

TEST_F(CatalogGridWiring, PopupRemoveItemsAndEnterAction)
{
    // The right edge -1 lies left of 0, which makes the rectangle zero columns wide. Its rows 1
    // and 2 still count as selected, so t3 moves up to row 1.
    window->sg->selectRect(QRect(QPoint(0, 1), QPoint(-1, 2)));
    window->sgPopupMenu->findChild<QAction *>(QStringLiteral("pDelRows"))->trigger();
    EXPECT_EQ(window->sg->grid()->rowCount(), 2);
    EXPECT_EQ(window->sg->grid()->cell(ColTitle, 1), QStringLiteral("t3"));
    EXPECT_EQ(window->sgtmp->rowCount(), 2);

    // Enter runs the action chosen in the Options window: the built-in player's Play File.
    int played = 0;
    QObject::connect(window->mIntPlayFile, &QAction::triggered, [&played] { ++played; });
    frmOptions->cbGridKeyPress->setCurrentIndex(GridActionInternalPlay);
    window->sg->setCurrentGridCell(ColTitle, 1);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the counter can be read at once.
    QApplication::sendEvent(window->sg, &enter);
    EXPECT_EQ(played, 1);
}

} // namespace
