/*
 * Drives the search footer of a grid, first through ShowSearchFooter on a bare StringGridView,
 * then through the menu items of a whole main window. Control runs both ways: an item's mark
 * changes the footer's state, and a footer closed by its own button is read back into the menu
 * when the View menu is about to open. The fixture builds a new main window for each test and
 * publishes it as frmMain. The last test uses the same window for the help item, with the program
 * folder and the shell replaced.
 */
#include <gtest/gtest.h>

#include "language/program_folder.h"
#include "platform/grid_search_footer.h"
#include "platform/platform_shell.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "shell/main_window.h"
#include "shell/search_footer_commands.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The window is built in SetUp and not as a plain member, so home and dialogs already exist when
// its constructor runs.
class SearchFooterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
    }
    void TearDown() override
    {
        // The window goes first, so frmMain is still set while its destructor runs.
        window.reset();
        frmMain = nullptr;
    }
    GridSearchFooter *footer() { return window->sg->searchFooter(); }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
};

using testsupport::waitFor;

} // namespace

TEST(ShowSearchFooter, FirstShowLaysTheBarOutAndFocusMovesBetweenFieldAndGrid)
{
    QWidget window;
    auto *grid = new StringGridView(&window);
    grid->resize(700, 300);
    window.resize(720, 320);
    window.show();
    QApplication::setActiveWindow(&window);

    // A null grid is accepted and ignored.
    ShowSearchFooter(nullptr, true); // nothing happens
    ShowSearchFooter(grid, true);
    GridSearchFooter *f = grid->searchFooter();
    EXPECT_TRUE(f->isShown());
    // The places follow from left to right: the field covers 25 to 195, a gap of 5 puts the first
    // button at 200, and a button of 95 plus a gap of 5 gives the steps to 300 and 400. The box
    // stands 8 after the last button: 400 + 95 + 8 = 503.
    EXPECT_EQ(f->edSearch->width(), 170);
    EXPECT_EQ(f->edSearch->x(), 25);
    EXPECT_EQ(f->btnFindNext->geometry(), QRect(200, f->btnFindNext->y(), 95, 23));
    EXPECT_EQ(f->btnFindPrev->x(), 300);
    EXPECT_EQ(f->btnHighlight->x(), 400);
    EXPECT_EQ(f->btnHighlight->width(), 95);
    EXPECT_EQ(f->cbMatchCase->x(), 503);
    // Focus may arrive later through the event loop, so it is waited for.
    EXPECT_TRUE(waitFor([&] { return f->edSearch->hasFocus(); }));

    ShowSearchFooter(grid, false);
    EXPECT_FALSE(f->isShown());
    EXPECT_TRUE(waitFor([&] { return grid->hasFocus(); }));

    // A bar laid out once keeps its layout; the box follows the highlight button on every call.
    f->btnFindNext->move(210, f->btnFindNext->y());
    // Both new places differ from the laid-out 200 and 400, so a second layout would show; the box
    // must come out at 523.
    f->btnHighlight->move(420, f->btnHighlight->y());
    ShowSearchFooter(grid, true);
    EXPECT_EQ(f->btnFindNext->x(), 210);
    EXPECT_EQ(f->cbMatchCase->x(), 420 + 95 + 8);
    EXPECT_TRUE(waitFor([&] { return f->edSearch->hasFocus(); }));

    // A hidden window: the footer changes all the same.
    window.hide();
    ShowSearchFooter(grid, false);
    EXPECT_FALSE(f->isShown());
}

TEST_F(SearchFooterTest, MenuItemsSetTheCatalogFooter)
{
    // The designed states: auto search on, the other two off.
    EXPECT_TRUE(footer()->autoSearch());
    EXPECT_TRUE(window->mSFSearchActiveCol->isEnabled());

    window->mSFAutosearch->trigger(); // auto-check: off
    EXPECT_FALSE(footer()->autoSearch());
    EXPECT_FALSE(window->mSFSearchActiveCol->isEnabled()) << "greyed without auto search";
    // A greyed item still takes a mark from code, and greying or enabling it must not clear that
    // mark.
    window->mSFSearchActiveCol->setChecked(true);
    window->mSFAutosearch->trigger(); // on again: enabled with its mark kept
    EXPECT_TRUE(window->mSFSearchActiveCol->isEnabled());
    EXPECT_TRUE(window->mSFSearchActiveCol->isChecked());
    EXPECT_TRUE(footer()->searchActiveColumnOnly());

    window->mSFShowMatchCase->trigger();
    EXPECT_TRUE(footer()->showMatchCase());
    // This window is never shown, so isVisible() would be false in any case; isHidden() tells the
    // box's own state.
    EXPECT_FALSE(footer()->cbMatchCase->isHidden());
    window->mSFShowMatchCase->trigger();
    EXPECT_FALSE(footer()->showMatchCase());
}

TEST_F(SearchFooterTest, LoadedItemStatesReachTheFooter)
{
    // The settings loader sets the items' marks from the store.
    window->mSFAutosearch->setChecked(false);
    // setChecked() emits toggled() but not triggered(), so an item wired only to triggered() would
    // fail here.
    window->mSFShowMatchCase->setChecked(true);
    window->mSFSearchActiveCol->setChecked(true);
    EXPECT_FALSE(footer()->autoSearch());
    EXPECT_TRUE(footer()->showMatchCase());
    EXPECT_TRUE(footer()->searchActiveColumnOnly());
    EXPECT_FALSE(window->mSFSearchActiveCol->isEnabled());
}

TEST_F(SearchFooterTest, ShownAfterTheWindowAsTheMenuSaysAndTheMenuFollowsTheFooter)
{
    window->mSearchFooter->setChecked(true);
    window->show();
    // The footer is shown by work deferred until after the window's show, so the counter is
    // awaited before the footer is looked at.
    ASSERT_TRUE(waitFor([&] { return window->afterShowRuns() == 1; }));
    EXPECT_TRUE(footer()->isShown());

    window->mSearchFooter->trigger(); // auto-check: off
    EXPECT_FALSE(footer()->isShown());
    window->mSearchFooter->trigger();
    EXPECT_TRUE(footer()->isShown());

    // The footer's own close button; the View menu's mark follows.
    footer()->btnClose->click();
    EXPECT_FALSE(footer()->isShown());
    // The signal is sent by hand in place of opening the menu; the mark is brought up to date on
    // it.
    Q_EMIT window->mView->aboutToShow();
    EXPECT_FALSE(window->mSearchFooter->isChecked());

    // With the explorer page shown, the deferred work leaves the footer alone.
    window->hide();
    window->mSearchFooter->setChecked(true);
    // The page is switched before the show, so it is already current when the deferred work runs;
    // the footer then stays closed although its item is marked.
    window->AdvOfficePager->setCurrentIndex(1);
    window->show();
    ASSERT_TRUE(waitFor([&] { return window->afterShowRuns() == 2; }));
    EXPECT_FALSE(footer()->isShown());
}

TEST_F(SearchFooterTest, HelpOpensTheShippedPageOrSaysItIsMissing)
{
    QTemporaryDir folder;
    const QString saved = ProgramFolder;
    // The help item looks for its page in this folder, which is still empty, so the first trigger
    // gives the message.
    ProgramFolder = folder.path();
    RecordingShell shell;

    dialogs.expectMessage(QStringLiteral("Quavrel.html"), Dialogs::Ok);
    window->mHelpProgram->trigger();
    EXPECT_TRUE(shell.calls().isEmpty());

    ASSERT_TRUE(testsupport::writeAll(folder.filePath(QStringLiteral("Quavrel.html")), "<html></html>"));
    window->mHelpProgram->trigger();
    EXPECT_EQ(shell.targetsOf(RecordingShell::Call::OpenUrl),
              QStringList {QUrl::fromLocalFile(folder.filePath(QStringLiteral("Quavrel.html"))).toString()});

    // The file is there but nothing opens web pages: the message says so and where the page is, in one
    // line.
    shell.setSucceeds(false);
    dialogs.expectMessage(
        QStringLiteral("The help file %1 could not be opened: no program is set up to open web pages.")
            .arg(folder.filePath(QStringLiteral("Quavrel.html"))),
        Dialogs::Ok);
    window->mHelpProgram->trigger();
    EXPECT_FALSE(dialogs.messages().last().text.contains(u'\n'));
    ProgramFolder = saved;
}
