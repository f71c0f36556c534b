// Long work on the catalog holds the user's input as a user meets it, through the program's real
// windows: clicks on the groups panel while File > Open reads a long catalog change nothing, and
// the file opens whole under its own name; the window's close asks the quit's question while the
// work goes on. These tests run on the offscreen platform with the
// others, and again under a real window manager (test_views_wm), where every click goes through the
// X server as a user's does.

#include "formats/catalog_columns.h"
#include "formats/catalog_file.h"
#include "catalog/progress_window.h"
#include "platform/dialogs.h"
#include "platform/input_hold.h"
#include "platform/quit_after_step.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "platform/text_list_box.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "shell/main_window.h"
#include "support/test_support.h"
#include "support/user_input.h"
#include "support/window_manager_session.h"
#include "views/groups_panel.h"
#include "views_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

using namespace testsupport;

namespace {

// Notes whether a press reached the application during a hold or after it.
class PressWatch : public QObject {
public:
    PressWatch() { QCoreApplication::instance()->installEventFilter(this); }
    int duringHold = 0, afterHold = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            ++(InputHold::held() ? duringHold : afterHold);
        return false;
    }
};

class CatalogBusyInput : public ProgramWindowsTest {
protected:
    static constexpr int LongRows = 400000;
    QTemporaryDir dir;
    QString longFile;

    void SetUp() override
    {
        if (const QString missing = UserInputMissing(); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        startProgram(true);
        ASSERT_FALSE(HasFatalFailure());
        // The long catalog, saved as the program saves one.
        StringGrid grid;
        CatalogDocument::InitCatalogGrid(grid);
        grid.setRowCount(LongRows + 1);
        const int columns[] = {ColArtist, ColTitle, ColFileName, ColFilePath, ColFileSize};
        for (int r = 1; r <= LongRows; ++r) {
            const QString title = QStringLiteral("title %1").arg(r);
            const QString texts[] = {QStringLiteral("artist %1").arg(r % 97), title, title + QStringLiteral(".mp3"),
                                     QStringLiteral("/music/%1/").arg(r % 1000), QStringLiteral("1.00 MB")};
            for (int c = 0; c < 5; ++c)
                grid.setCell(columns[c], r, texts[c]);
        }
        longFile = dir.filePath(QStringLiteral("long.qv"));
        ASSERT_TRUE(WriteCatalogGrid(grid, longFile));
        // A short catalog open, its groups panel on Artists.
        StringGrid &sg = *frmMain->sg->grid();
        FillCatalog(sg, {FileRow("/a/", "1.mp3", {{ColArtist, "A"}}), FileRow("/a/", "2.mp3", {{ColArtist, "B"}}),
                         FileRow("/a/", "3.mp3", {{ColArtist, "A"}})});
        BackupGrid();
        CatalogSaved = true;
        frmMain->mGroups->setChecked(true);
        frmMain->show();
        ASSERT_TRUE(waitFor([] { return frmMain->windowHandle() && frmMain->windowHandle()->isExposed(); }));
        UserActivate(frmMain);
        groups = frmMain->findChild<GroupsPanel *>(QStringLiteral("GroupsPanel"));
        ASSERT_NE(groups, nullptr);
        frmMain->ListBoxGr->setCurrentRow(1);
        groups->groupClick();
        ASSERT_GT(frmMain->ListBox->count(), 0);
    }

    GroupsPanel *groups = nullptr;
};

// A click on a value of the groups panel, or on its kind list, while the open reads the file: the
// click changes nothing, and the file opens whole, named after itself, as it does without a click.
TEST_F(CatalogBusyInput, ClicksOnTheGroupsPanelDuringAnOpenChangeNothing)
{
    struct Case {
        const char *what;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"a value",
         [] {
             QAbstractItemView *list = frmMain->ListBox;
             UserClick(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
         }},
        {"the kind list",
         [] {
             QListWidget *kinds = frmMain->ListBoxGr;
             UserClick(kinds->viewport(), kinds->visualItemRect(kinds->item(2)).center());
         }},
        {"nothing", {}},
    };
    // Under a window manager the click goes through the X server and may reach the program only
    // after the reading: such a case is left untried; the others still are.
    int tried = 0;
    QStringList untried;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PressWatch watch;
        // The click is given at the reading's first pump point, while it holds the input, however
        // fast or slow the machine reads.
        QTimer clickWhenHeld;
        clickWhenHeld.setInterval(0);
        QObject::connect(&clickWhenHeld, &QTimer::timeout, [&] {
            if (!InputHold::held())
                return;
            clickWhenHeld.stop();
            c.click();
        });
        if (c.click)
            clickWhenHeld.start();
        ASSERT_TRUE(TheCatalog()->load(longFile));
        clickWhenHeld.stop();
        const StringGrid &sg = *frmMain->sg->grid();
        EXPECT_EQ(sg.rowCount(), LongRows + 1);
        EXPECT_EQ(CatalogFileName, longFile);
        EXPECT_FALSE(FilterActive);
        EXPECT_EQ(sg.cell(ColTitle, 1), QStringLiteral("title 1"));
        EXPECT_EQ(sg.cell(ColTitle, LongRows), QStringLiteral("title %1").arg(LongRows));
        EXPECT_EQ(TheCatalog()->sgtmp().rowCount(), LongRows + 1);
        if (c.click) {
            waitFor([&watch] { return watch.duringHold + watch.afterHold > 0; });
            if (watch.duringHold == 0) {
                untried << QString::fromLatin1(c.what);
                continue;
            }
            ++tried;
            EXPECT_EQ(watch.afterHold, 0);
        }
    }
    if (!untried.isEmpty())
        std::cout << "[ untried  ] the click came after the reading: " << qPrintable(untried.join(u", ")) << '\n';
    if (tried == 0)
        GTEST_SKIP() << "every click came after the reading";
}

// Long work that cannot stop, with the progress window up, a unit of work at a time with the events
// let through after each; the quit's question asked after the clock the test moves.
class QuitDuringLongWork : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        if (const QString missing = UserInputMissing(); !missing.isEmpty())
            GTEST_SKIP() << qPrintable(missing);
        startProgram(true);
        ASSERT_FALSE(HasFatalFailure());
        CatalogSaved = true;
        QObject::connect(frmMain, &TfrmMain::closing, [this] { ++closings; });
        frmMain->show();
        ASSERT_TRUE(waitFor([] { return frmMain->windowHandle() && frmMain->windowHandle()->isExposed(); }));
        QuitAfterStep::setClock([this] { return now; });
    }
    void TearDown() override
    {
        QuitAfterStep::setClock({});
        EXPECT_FALSE(QuitAfterStep::pending());
        ProgramWindowsTest::TearDown();
    }

    // The work's unit, done until done() holds or a minute has gone by (a program that never
    // answers); false then.
    bool workUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer deadline(60'000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            ++units;
            InputHold::letEventsThrough();
        }
        return true;
    }

    static QMessageBox *shownQuestion()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

    // The program's own message boxes, answered by clicks, while it lives.
    struct RealDialogs {
        Dialogs::Responder *scripted = Dialogs::installedResponder();
        RealDialogs() { Dialogs::setResponder(nullptr); }
        ~RealDialogs() { Dialogs::setResponder(scripted); }
    };

    // Long work with the progress window up (made the active window first when activate), a unit at
    // a time: Escape there does nothing; ask() asks for the quit, whose question comes up over the
    // progress window once its second has passed, while the work goes on; No, clicked as the user
    // does, takes the quit back, and the work ends with the program open.
    void askTheQuitDuringTheWork(const std::function<void()> &ask, bool activate)
    {
        now = 0;
        QPointer<QMessageBox> question;
        {
            const InputHold hold(QString(), InputHold::Progress::OwnWindow);
            OwnWorkProgress progress;
            progress.begin(QStringLiteral("Working"), QString(), [] {});
            ASSERT_TRUE(
                workUntil([] { return frmProgress->windowHandle() && frmProgress->windowHandle()->isExposed(); }));
            if (activate) {
                UserActivate(frmProgress);
                ASSERT_TRUE(workUntil([] { return frmProgress->isActiveWindow(); }));
            }
            UserKey(frmProgress, QKeySequence(Qt::Key_Escape));
            const int afterEscape = units;
            workUntil([&] { return units >= afterEscape + 50; });
            EXPECT_FALSE(QuitAfterStep::pending()) << "Escape asked to quit";
            EXPECT_TRUE(frmProgress->isVisible()) << "Escape closed the progress window";
            ask();
            ASSERT_TRUE(workUntil([] { return QuitAfterStep::pending(); })) << "the quit was dropped";
            now = QuitAfterStep::QuestionAfterMs;
            ASSERT_TRUE(workUntil([&question] {
                question = shownQuestion();
                return question && question->windowHandle() && question->windowHandle()->isExposed();
            })) << "no question";
            EXPECT_EQ(question->text(), QuitAfterStep::questionText());
            EXPECT_EQ(question->parentWidget(), frmProgress);
            const int before = units;
            workUntil([&] { return units >= before + 50; });
            EXPECT_TRUE(frmProgress->isVisible());
            EXPECT_EQ(closings, 0);
            UserClick(question->button(QMessageBox::No));
            EXPECT_TRUE(workUntil([&question] { return !question || !question->isVisible(); }));
            EXPECT_FALSE(QuitAfterStep::pending());
        }
        EXPECT_TRUE(waitFor([] { return !QuitAfterStep::pending(); }));
        EXPECT_EQ(closings, 0);
        EXPECT_TRUE(frmMain->isVisible());
    }

    qint64 now = 0;
    int units = 0;
    int closings = 0;
};

// The main window's close while the work runs, as the user gives it (its title bar's close button
// under a window manager, which Qt keeps from a window a modal window blocks): the quit's question
// comes up over the progress window, which stays, while the work goes on; No, clicked as the user
// does, lets the work end with the program open.
TEST_F(QuitDuringLongWork, TheWindowsCloseAsksOverTheProgressWindowWhileTheWorkGoesOn)
{
    const RealDialogs realDialogs;
    // A question that waits for its answer inside the work's pump stops the work: noted and closed,
    // so that the test goes on to fail rather than wait.
    bool waitedInsideTheWork = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            waitedInsideTheWork = true;
            box->reject();
        }
    });
    watch.start(0);
    askTheQuitDuringTheWork(
        [] {
            if (UnderWindowManager())
                askWindowManagerToClose(frmMain);
            else
                UserCloseWindow(frmMain);
        },
        false);
    EXPECT_FALSE(waitedInsideTheWork);
}

// The progress window with the focus while the work runs: Alt+F4 (under a window manager its close
// command, which the window refuses; elsewhere File > Exit's key, whose shortcut belongs to the
// blocked main window) and its title bar's close button each ask the quit's question while the work
// goes on, as the main window's close does.
TEST_F(QuitDuringLongWork, AltF4AndTheCloseOfTheProgressWindowAskTheQuitWhileTheWorkGoesOn)
{
    const RealDialogs realDialogs;
    struct Way {
        const char *what;
        std::function<void()> ask;
    };
    const Way ways[] = {
        {"Alt+F4", [] { UserKey(frmProgress, QKeySequence(Qt::ALT | Qt::Key_F4)); }},
        {"the close button",
         [] {
             if (UnderWindowManager())
                 askWindowManagerToClose(frmProgress);
             else
                 UserCloseWindow(frmProgress);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        askTheQuitDuringTheWork(way.ask, true);
    }
}

} // namespace
