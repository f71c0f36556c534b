// The program's Exit that comes in the middle of a long step (the tray menu's, which reaches its
// action without an input event, File > Exit and the window's close, which go through the hold of the
// user's input): it never runs inside the step; a step that can stop losing nothing stops, and the
// program quits right after it; one that cannot brings the question, asked while the step goes on.
// Meanwhile the tray's other commands wait, as the user's input does.
#include "catalog/new_catalog_window.h"
#include "catalog/progress_window.h"
#include "catalog/refresh_window.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "formats/catalog_columns.h"
#include "nametools/rename_template.h"
#include "nametools/tag_to_filename_window.h"
#include "platform/input_hold.h"
#include "platform/ordered_program_starts.h"
#include "platform/platform_shell.h"
#include "platform/quit_after_step.h"
#include "platform/string_grid.h"
#include "player/external_handover.h"
#include "shell/main_window.h"
#include "shell/program_start_fixture.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "support/user_input.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using Call = RecordingShell::Call;

// Every cell of a grid, a line a row, to compare before and after.
std::string cellsOf(const StringGrid &grid)
{
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.colCount(); ++c)
            cells << grid.cell(c, r);
        rows << cells.join(u'|');
    }
    return rows.join(u'\n').toStdString();
}

class QuitDuringStepTest : public ProgramStartTest {
protected:
    void SetUp() override
    {
        ProgramStartTest::SetUp();
        // No question comes from the clock, however slow the machine: the steps here stop.
        QuitAfterStep::setClock([] { return qint64(0); });
        showProgramWindows();
        QObject::connect(frmMain, &TfrmMain::closing, [this] { ++closings; });
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // A quit left waiting ends here, so that the next test starts without one.
        EXPECT_EQ(dialogs.openMessageCount(), 0);
        while (dialogs.answerOpenMessage()) {}
        testsupport::waitFor([] { return !QuitAfterStep::pending(); });
        QuitAfterStep::setClock({});
        EXPECT_FALSE(QuitAfterStep::pending());
        ProgramStartTest::TearDown();
    }

    // The tray's commands wait while a step is under way; Show and Exit stay.
    static bool trayCommandsWait()
    {
        bool waiting = frmMain->pTrayShow->isEnabled() && frmMain->pTrayClose->isEnabled();
        for (QAction *a : frmMain->AdvPopupMenuTray->actions()) {
            if (a == frmMain->pTrayShow || a == frmMain->pTrayClose || a->isSeparator())
                continue;
            waiting = waiting && !a->isEnabled();
            if (a->menu())
                for (QAction *item : a->menu()->actions())
                    waiting = waiting && (item->isSeparator() || !item->isEnabled());
        }
        return waiting;
    }
    static bool trayCommandsEnabled()
    {
        for (QAction *a : frmMain->AdvPopupMenuTray->findChildren<QAction *>())
            if (!a->isEnabled())
                return false;
        return true;
    }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;
    int closings = 0;
};

// The Media Player's queue: Exit while the fourth file's start is in hand stops the rest at once;
// the starts made stay, and the program quits right after.
TEST_F(QuitDuringStepTest, ExitDuringThePlayersStartsStopsTheRestAndQuitsAfterThem)
{
    const QString program = dir.filePath(QStringLiteral("player"));
    ASSERT_TRUE(testsupport::writeAll(program, "#!/bin/sh\n"));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        files << dir.filePath(QStringLiteral("%1.mp3").arg(i));
        ASSERT_TRUE(testsupport::writeAll(files.last(), "x"));
    }
    RecordingShell shell;
    std::atomic<bool> inHand = false, release = false;
    shell.setOnStart([&](const Call &c) {
        if (c.arguments.value(1) != files[3])
            return;
        inHand = true;
        while (!release)
            QThread::msleep(1);
    });
    bool exited = false, waited = false;
    int closingsAtExit = -1;
    QTimer exit;
    QObject::connect(&exit, &QTimer::timeout, [&] {
        if (!inHand || exited)
            return;
        exited = true;
        waited = trayCommandsWait();
        frmMain->pTrayClose->trigger();
        closingsAtExit = closings;
        release = true;
    });
    exit.start(1);
    EXPECT_TRUE(MediaPlayerFiles(files, true, program, {}, frmMain));
    exit.stop();
    ASSERT_TRUE(exited);
    EXPECT_TRUE(waited);
    EXPECT_EQ(closingsAtExit, 0) << "the quit ran inside the starts";
    EXPECT_EQ(closings, 0);
    testsupport::waitUntil([] { return OrderedProgramStarts::idle(); });
    EXPECT_EQ(shell.callsOf(Call::StartProgram).size(), 4);
    testsupport::waitUntil([this] { return closings > 0; });
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(frmMain->isHidden());
    EXPECT_TRUE(trayCommandsEnabled());
}

// Tag to File Name's Preview: Exit stops it as Cancel does, both grids as they were, and the
// program quits right after.
TEST_F(QuitDuringStepTest, ExitDuringThePreviewCancelsItAndQuitsAfterIt)
{
    TfrmTagFName *window = frmTagFName;
    ASSERT_NE(window, nullptr);
    StringGrid &names = window->names();
    StringGrid &tags = window->tags();
    names.setRowCount(41);
    tags.setRowCount(41);
    for (int r = 1; r <= 40; ++r) {
        const QString name = QStringLiteral("%1.mp3").arg(r);
        ASSERT_TRUE(testsupport::writeAll(dir.filePath(name), "x"));
        names.setCell(RenameCol::Path, r, dir.path() + u'/');
        names.setCell(RenameCol::OldName, r, name);
        tags.setCell(RenameTagCol::Artist, r, QStringLiteral("Artist %1").arg(r));
    }
    window->Edit->setEditText(QStringLiteral("%ARTIST"));
    const std::string namesBefore = cellsOf(names), tagsBefore = cellsOf(tags);
    qint64 now = 0;
    window->setPreviewPieces(1, [&now] { return now += 1000; });
    int pumps = 0, closingsAtExit = -1;
    bool waited = false;
    QTimer exit;
    exit.setInterval(0);
    QObject::connect(&exit, &QTimer::timeout, [&] {
        if (++pumps != 3)
            return;
        waited = trayCommandsWait();
        frmMain->pTrayClose->trigger();
        closingsAtExit = closings;
    });
    exit.start();
    window->mPreViewClick();
    exit.stop();
    window->setPreviewPieces(StringGrid::RowsPerPiece, nullptr);
    ASSERT_GE(pumps, 3);
    EXPECT_TRUE(waited);
    EXPECT_EQ(closingsAtExit, 0) << "the quit ran inside the Preview";
    EXPECT_EQ(closings, 0);
    EXPECT_EQ(cellsOf(names), namesBefore);
    EXPECT_EQ(cellsOf(tags), tagsBefore);
    EXPECT_FALSE(frmProgress && frmProgress->isVisible());
    testsupport::waitUntil([this] { return closings > 0; });
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(frmMain->isHidden());
    EXPECT_TRUE(trayCommandsEnabled());
}

// Long work on the catalog that cannot stop: its hold of the user's input, with the progress window
// shown or not yet (the hold shows none of its own, however long the test takes), a unit of work at a
// time with the events let through after each.
class QuitDuringAHoldTest : public QuitDuringStepTest {
protected:
    void SetUp() override
    {
        QuitDuringStepTest::SetUp();
        QuitAfterStep::setClock([this] { return now; });
    }

    void unit()
    {
        ++units;
        InputHold::letEventsThrough();
    }
    // Runs the work until the question is up (or the script's answer was taken by a question that
    // waited for it).
    void untilAsked()
    {
        now = QuitAfterStep::QuestionAfterMs;
        while (dialogs.openMessageCount() == 0 && dialogs.pendingCount() > 0)
            unit();
    }

    static QString question() { return QStringLiteral("Quit as soon as the work in hand is done?"); }

    qint64 now = 0;
    int units = 0;
};

// The window's close (the window manager's, its button or Alt+F4), File > Exit by its key and the
// tray's Exit, during a hold with the progress window up or before it shows: each asks the question,
// once, while the work goes on; No lets the work end and the program stays.
TEST_F(QuitDuringAHoldTest, EveryWayToQuitAsksOnceWhileTheWorkGoesOn)
{
    struct Way {
        const char *what;
        bool progressWindow;
        std::function<void()> ask;
    };
    const Way ways[] = {
        {"the window's close over the progress window", true, [] { testsupport::UserCloseWindow(frmMain); }},
        {"the window's close", false, [] { testsupport::UserCloseWindow(frmMain); }},
        {"File > Exit", false, [] { QTest::keyClick(frmMain, Qt::Key_F4, Qt::AltModifier); }},
        {"the tray's Exit", true, [] { frmMain->pTrayClose->trigger(); }},
        // The progress window has the focus: its close and File > Exit's key there.
        {"the progress window's close", true, [] { testsupport::UserCloseWindow(frmProgress); }},
        {"File > Exit's key in the progress window", true,
         [] { testsupport::UserKey(frmProgress, QKeySequence(Qt::ALT | Qt::Key_F4)); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        frmMain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
        now = 0;
        const qsizetype asked = dialogs.messages().size();
        dialogs.expectMessage(question(), Dialogs::No);
        {
            const InputHold hold(QString(), InputHold::Progress::OwnWindow);
            OwnWorkProgress progress;
            if (way.progressWindow) {
                progress.begin(QStringLiteral("Working"), QString(), [] {});
                testsupport::waitForPostedWork();
                ASSERT_TRUE(frmProgress->isVisible());
            }
            way.ask();
            ASSERT_TRUE(QuitAfterStep::pending()) << "the quit was dropped";
            untilAsked();
            ASSERT_EQ(dialogs.openMessageCount(), 1) << "the question stopped the work";
            // The work goes on while the question is up; a second request asks nothing more.
            const int before = units;
            while (units < before + 50)
                unit();
            way.ask();
            for (int i = 0; i < 50; ++i)
                unit();
            EXPECT_EQ(dialogs.messages().size(), asked + 1);
            EXPECT_EQ(dialogs.openMessageCount(), 1);
            EXPECT_TRUE(!way.progressWindow || frmProgress->isVisible());
            EXPECT_TRUE(dialogs.answerOpenMessage());
            EXPECT_FALSE(QuitAfterStep::pending());
        }
        testsupport::waitForPostedWork();
        EXPECT_EQ(closings, 0);
        EXPECT_TRUE(frmMain->isVisible());
    }
}

// The windows of steps that show no progress window of the program's own, with the focus while their
// step runs: the New Catalog window while it scans (no hold of the input) and Update Catalog while it
// runs (a hold with its Stop). The window manager's close of the window, which it refuses meanwhile,
// and File > Exit's key pressed there each ask the quit's question while the step goes on; No lets
// the step end with the window and the program open.
TEST_F(QuitDuringAHoldTest, TheStepsOwnWindowsCloseAndTheQuitsKeyAskTheQuestion)
{
    // A folder of three new files for each step.
    int folders = 0;
    const auto newFolder = [&] {
        const QString folder = dir.filePath(QStringLiteral("music%1").arg(++folders));
        QDir().mkpath(folder + QStringLiteral("/new"));
        for (int i = 0; i < 3; ++i)
            testsupport::writeAll(folder + QStringLiteral("/new/%1.mp3").arg(i), "x");
        return folder;
    };
    struct Way {
        const char *what;
        std::function<void(QWidget *)> ask;
    };
    const Way ways[] = {
        {"the window's close", [](QWidget *w) { testsupport::UserCloseWindow(w); }},
        {"File > Exit's key", [](QWidget *w) { testsupport::UserKey(w, QKeySequence(Qt::ALT | Qt::Key_F4)); }},
    };
    // Inside the step: the quit asked for, then its question, answered No, while the step is still on.
    struct Seen {
        bool stepped = false, pending = false, stayed = false, asked = false;
    };
    const auto askInsideTheStep = [this](const Way &way, QWidget *window, Seen &seen) {
        if (seen.stepped)
            return;
        seen.stepped = true;
        way.ask(window);
        seen.pending = QuitAfterStep::pending();
        seen.stayed = window->isVisible() && closings == 0;
        now = QuitAfterStep::QuestionAfterMs;
        seen.asked = testsupport::waitFor([this] { return dialogs.openMessageCount() == 1; })
                     && dialogs.answerOpenMessage();
    };
    ASSERT_NE(frmNewCatalog, nullptr);
    ASSERT_NE(frmRefresh, nullptr);
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        {
            SCOPED_TRACE("New Catalog");
            now = 0;
            CatalogSaved = true;
            frmNewCatalog->lvDirList->clear();
            frmNewCatalog->AddFolderToList(newFolder());
            frmNewCatalog->show();
            dialogs.expectMessage(question(), Dialogs::No);
            Seen seen;
            frmNewCatalog->scanPump = [&] { askInsideTheStep(way, frmNewCatalog, seen); };
            frmNewCatalog->btnScanClick();
            frmNewCatalog->scanPump = nullptr;
            frmNewCatalog->TimerCompleteTimer();
            EXPECT_TRUE(seen.stepped);
            EXPECT_TRUE(seen.pending) << "the quit was dropped";
            EXPECT_TRUE(seen.stayed);
            EXPECT_TRUE(seen.asked) << "no question during the scan";
            EXPECT_EQ(TheCatalog()->sg().rowCount(), 4) << "the scan was cut short";
            EXPECT_TRUE(frmNewCatalog->isVisible());
            frmNewCatalog->hide();
        }
        {
            SCOPED_TRACE("Update Catalog");
            now = 0;
            StringGrid &sg = TheCatalog()->sg();
            sg.setCell(ColFileDate, 0, newFolder() + u'/');
            sg.setCell(ColEditedMark, 0, QStringLiteral("+")); // its sub-folders searched
            frmRefresh->show();
            frmRefresh->chbScan->setChecked(true);
            frmRefresh->chbUpdateClick();
            dialogs.expectMessage(question(), Dialogs::No);
            dialogs.expectMessage(QStringLiteral("Operation completed successfully"), Dialogs::Ok);
            Seen seen;
            QTimer inside;
            inside.setInterval(0);
            QObject::connect(&inside, &QTimer::timeout, [&] {
                if (frmRefresh->btnStop->isEnabled())
                    askInsideTheStep(way, frmRefresh, seen);
            });
            inside.start();
            frmRefresh->btnStart->click();
            inside.stop();
            EXPECT_TRUE(seen.stepped);
            EXPECT_TRUE(seen.pending) << "the quit was dropped";
            EXPECT_TRUE(seen.stayed);
            EXPECT_TRUE(seen.asked) << "no question during the update";
            EXPECT_EQ(frmRefresh->lastCounts().added, 3) << "the update was cut short";
            EXPECT_TRUE(frmRefresh->isVisible());
            frmRefresh->btnClose->click();
        }
        testsupport::waitForPostedWork();
        EXPECT_FALSE(QuitAfterStep::pending());
        EXPECT_EQ(closings, 0);
        EXPECT_TRUE(frmMain->isVisible());
    }
    CatalogSaved = true;
}

// Yes while the work goes on: nothing closes until the work ends; then the close runs as it does
// outside long work (the question about the unsaved catalog, the settings written at the close).
TEST_F(QuitDuringAHoldTest, YesQuitsAsSoonAsTheWorkEndsAsACloseWithoutWorkDoes)
{
    CatalogSaved = false;
    dialogs.expectMessage(question(), Dialogs::Yes);
    {
        const InputHold hold(QString(), InputHold::Progress::OwnWindow);
        OwnWorkProgress progress;
        progress.begin(QStringLiteral("Working"), QString(), [] {});
        testsupport::UserCloseWindow(frmMain);
        ASSERT_TRUE(QuitAfterStep::pending()) << "the close was dropped";
        untilAsked();
        ASSERT_EQ(dialogs.openMessageCount(), 1);
        EXPECT_TRUE(dialogs.answerOpenMessage());
        const int before = units;
        while (units < before + 50)
            unit();
        EXPECT_EQ(closings, 0) << "the close ran inside the work";
        EXPECT_TRUE(frmMain->isVisible());
        dialogs.expectMessage(QStringLiteral("Save changes to catalog?"), Dialogs::No);
    }
    testsupport::waitUntil([this] { return closings > 0; });
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(frmMain->isHidden());
    EXPECT_EQ(dialogs.messages().size(), 2);
}

} // namespace
