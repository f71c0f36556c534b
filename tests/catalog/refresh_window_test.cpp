/*
 * Exercises the catalog update window on a real document with two in-memory grids and a stub tag
 * reader. Row 0 of the main grid carries the settings the window works with: the catalog folder in
 * ColFileDate and the sub-folder mark in ColEditedMark. The folder field is committed to that row
 * on leaving it or on Start, and the run then reads it from there. A run works inside the Start
 * click and ends with a message, so each test announces that message before clicking.
 */
#include <gtest/gtest.h>

#include "catalog/refresh_window.h"
#include "platform/string_grid.h"
#include "document/add_file_row.h"
#include "formats/catalog_columns.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "settings/program_style.h"
#include "settings/tcolor.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tags/tag_records.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Owns the grids, the document over them and the window. The document is built on the grids, so
// they are declared before it and destroyed after it.
class RefreshWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CatalogDocument::InitCatalogGrid(sg);
        CatalogDocument::InitCatalogGrid(sgtmp);
        doc = std::make_unique<CatalogDocument>(sg, sgtmp);
        // The document is made current before the window is built, and TearDown undoes this in the
        // opposite order.
        CatalogDocument::setCurrent(doc.get());
        FilterActive = false;
        window = std::make_unique<TfrmRefresh>();
        frmRefresh = window.get();
        // The test files hold just an "x", so the title comes from the file name: song.mp3 gives
        // "song".
        SetCatalogTagReader([](const QString &path) {
            ClearTagRecord();
            CurrentTags.Title = QFileInfo(path).completeBaseName();
        });
    }
    void TearDown() override
    {
        SetCatalogTagReader({});
        // Cleared before the window is destroyed, so the global pointer never points at a dead
        // window.
        frmRefresh = nullptr;
        window.reset();
        CatalogDocument::setCurrent(nullptr);
        doc.reset();
    }
    // The field shows its focus by its background, so the tests compare this colour with and
    // without focus.
    QColor fieldColour() const { return window->edFolder->palette().color(QPalette::Base); }

    testsupport::GtestDialogs dialogs;
    StringGrid sg, sgtmp;
    std::unique_ptr<CatalogDocument> doc;
    std::unique_ptr<TfrmRefresh> window;
};

} // namespace

TEST_F(RefreshWindowTest, OptionDependenciesAndButtons)
{
    EXPECT_EQ(window->size(), QSize(383, 370));
    EXPECT_TRUE(window->chbUpdate->isChecked());
    EXPECT_TRUE(window->chbRemove->isChecked());
    EXPECT_TRUE(window->chbScan->isChecked());
    EXPECT_FALSE(window->chbAddEnd->isChecked());
    for (QPushButton *b : {window->btnStart, window->btnStop, window->btnClose})
        EXPECT_TRUE(b->isEnabled());

    // Ticked first, so that the test can tell a box that is merely disabled from one that is also
    // cleared.
    window->chbAddEnd->setChecked(true);
    window->chbScan->click();
    EXPECT_FALSE(window->chbAddEnd->isEnabled());
    EXPECT_TRUE(window->chbAddEnd->isChecked()) << "the tick stays while disabled";
    // Scan is already off here, so these two clicks leave no action selected and Start is
    // disabled. Remove alone is enough to enable it again.
    window->chbUpdate->click();
    window->chbRemove->click();
    EXPECT_FALSE(window->btnStart->isEnabled());
    window->chbRemove->click();
    EXPECT_TRUE(window->btnStart->isEnabled());
    window->chbScan->click();
    EXPECT_TRUE(window->chbAddEnd->isEnabled());
    EXPECT_TRUE(window->chbAddEnd->isChecked());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Update Catalog"));
    EXPECT_EQ(window->btnStart->text(), QStringLiteral("Update"));
}

TEST_F(RefreshWindowTest, TheFolderFieldCommitsAndShowsItsFocus)
{
    sg.setCell(ColFileDate, 0, QStringLiteral("/data/old/"));
    window->show();
    // A widget gets the keyboard focus only in the active window, and the commit under test
    // depends on focus changes.
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(window->edFolder->text(), QStringLiteral("/data/old/"));
    EXPECT_EQ(window->ProgressBar->value(), 0);
    // Focus is moved away first, so that idle is the colour of the unfocused field.
    window->btnClose->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return !window->edFolder->hasFocus(); }));
    const QColor idle = fieldColour();

    // Entering and leaving without a change keeps the saved state.
    CatalogSaved = true;
    // Leaving the field also commits it, so an unchanged folder must not mark the catalog as
    // unsaved.
    window->edFolder->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return window->edFolder->hasFocus(); }));
    EXPECT_NE(fieldColour(), idle);
    window->btnClose->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return !window->edFolder->hasFocus(); }));
    EXPECT_EQ(fieldColour(), idle);
    EXPECT_TRUE(CatalogSaved);

    // A typed folder gets its "/" and becomes the catalog folder.
    window->edFolder->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return window->edFolder->hasFocus(); }));
    window->edFolder->selectAll();
    QTest::keyClicks(window->edFolder, QStringLiteral("/data/music"));
    window->btnClose->setFocus();
    ASSERT_TRUE(testsupport::waitFor([&] { return !window->edFolder->hasFocus(); }));
    EXPECT_EQ(window->edFolder->text(), QStringLiteral("/data/music/"));
    EXPECT_EQ(sg.cell(ColFileDate, 0), QStringLiteral("/data/music/"));
    EXPECT_FALSE(CatalogSaved);

    // An emptied field shows the catalog folder again, without a message.
    CatalogSaved = true;
    window->edFolder->clear();
    // Called directly, without a focus change; the empty text is replaced by the folder from row 0
    // and CatalogSaved stays true.
    window->commitFolder();
    EXPECT_EQ(window->edFolder->text(), QStringLiteral("/data/music/"));
    EXPECT_EQ(sg.cell(ColFileDate, 0), QStringLiteral("/data/music/"));
    EXPECT_TRUE(CatalogSaved);
    EXPECT_TRUE(sg.cell(ColEditedMark, 0).isEmpty()) << "the sub-folder mark is never touched";
}

TEST_F(RefreshWindowTest, AnUncommittedFolderIsSearchedAndTheRunEndsWithItsSummary)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/music");
    QDir().mkpath(root + QStringLiteral("/A"));
    testsupport::writeAll(root + QStringLiteral("/A/song.mp3"), "x");
    window->show();
    window->edFolder->setText(root); // typed, the field never left

    dialogs.expectMessage(QStringLiteral("Operation completed successfully"), Dialogs::Ok);
    // click() does not move the focus, so Start itself has to commit the typed text. The root has
    // no final slash and gets one in row 0.
    window->btnStart->click();
    EXPECT_EQ(sg.cell(ColFileDate, 0), root + QStringLiteral("/"));
    EXPECT_EQ(window->lastCounts().added, 0) << "no sub-folder mark: the folder itself holds nothing";
    EXPECT_TRUE(window->lblStatus->text().startsWith(QStringLiteral("Items Deleted: 0")));
    EXPECT_EQ(window->ProgressBar->value(), 100);
    EXPECT_FALSE(window->btnStop->isEnabled());
    EXPECT_TRUE(window->btnStart->isEnabled());
    EXPECT_TRUE(window->btnClose->isEnabled());

    // With the mark set, the same folder is searched downwards: A/song.mp3, passed over in the
    // first run, is now the one file added.
    sg.setCell(ColEditedMark, 0, QStringLiteral("+"));
    dialogs.expectMessage(QStringLiteral("Operation completed successfully"), Dialogs::Ok);
    window->btnStart->click();
    EXPECT_EQ(window->lastCounts().added, 1);
    EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("song"));

    // Shown again: the folder and the bar are reset, the summary stays.
    window->hide();
    window->show();
    EXPECT_EQ(window->ProgressBar->value(), 0);
    EXPECT_TRUE(window->lblStatus->text().startsWith(QStringLiteral("Items Deleted: 0")));
}

TEST_F(RefreshWindowTest, ClosingIsRefusedWhileARunIsActive)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/");
    for (int i = 0; i < 3; ++i)
        testsupport::writeAll(root + QStringLiteral("f%1.mp3").arg(i), "x");
    sg.setCell(ColFileDate, 0, root);
    window->show();
    bool refused = false;
    // Replaces the fixture's reader. It is called for a file in the middle of a run, which is the
    // moment at which closing has to be refused.
    SetCatalogTagReader([&](const QString &) {
        ClearTagRecord();
        // Both ways out are tried: reject() is what Escape calls, close() is what the caption
        // button does.
        window->reject();
        window->close();
        // Holds true once the window has stayed visible after an attempt; the check after the run
        // catches one that closed later.
        refused = refused || window->isVisible();
    });
    dialogs.expectMessage(QStringLiteral("Operation completed successfully"), Dialogs::Ok);
    window->btnStart->click();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(window->isVisible());
    // The same window closes normally once the run is over, so the refusal does not outlast it.
    window->btnClose->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(RefreshWindowTest, TheBackgroundFollowsTheProgramStyle)
{
    window->show();
    for (const int style : {0, 4, 9}) {
        ApplyProgramStyle(nullptr, style);
        // Lets the events queued by the style change be handled before colours are read.
        QApplication::processEvents();
        const QColor expected = TColors::toQColor(ProgramStyleTable(style)->color);
        EXPECT_EQ(window->palette().color(QPalette::Window), expected) << style;
        // The palette alone does not prove what is painted, so a pixel is checked too, close to
        // the right edge at half height. An image of 383 by 370 gives the point 380, 185.
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() / 2), expected) << style;
    }
    // The style applies to the whole program and would otherwise stay at 9 for the tests that
    // follow.
    ApplyProgramStyle(nullptr, 4);
}
