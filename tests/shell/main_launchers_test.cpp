/*
 * Drives the main window's commands through their actions and buttons and checks which windows
 * open, what they are handed and which shared flags change. A fixture builds a fresh main window
 * for each of its tests, and a test adds the tool windows it needs as scoped globals. Modal
 * commands go through a helper that closes the window from a timer, because the triggering call
 * does not return while the window is open. Hooks, the job registry and globals such as
 * DragFromCatalog outlive a single test, so tests set the flags they check and clear the callbacks
 * they install.
 */
#include <gtest/gtest.h>

#include "catalog/job_runner.h"
#include "catalog/new_catalog_window.h"
#include "catalog/process_param.h"
#include "catalog/refresh_window.h"
#include "nametools/copy_move_window.h"
#include "nametools/filename_to_tag_window.h"
#include "platform/platform_shell.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "settings/options_window.h"
#include "formats/catalog_columns.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "shell/main_launchers.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "views/color_highlighting_window.h"
#include "views/duplicate_finder_window.h"
#include "views/find_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The windows the launchers open, made one by one into their global pointers.
template<class T>
struct Global {
    // A reference to the program's global pointer, so creating and deleting here is what the
    // launchers see.
    T *&global;
    explicit Global(T *&g) : global(g) { global = new T; }
    ~Global()
    {
        // Tests hold these as locals, so the tool windows are gone before TearDown destroys the
        // main window. The null afterwards keeps the global from dangling into the next test.
        delete global;
        global = nullptr;
    }
};

// Names every modal window each time it is shown.
class ModalShows : public QObject {
public:
    QStringList opened;
    QList<QWidget *> pendingRun; // shown, whileOpen not run yet

protected:
    bool eventFilter(QObject *o, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        // Spontaneous show events come from the window system, for example on restoring a
        // minimized window, and do not count as an opening. The modality test leaves out plain
        // windows such as the main window.
        if (event->type() == QEvent::Show && !event->spontaneous() && w && w->isWindow() && w->isModal()) {
            opened << w->objectName();
            pendingRun << w;
        }
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }
};

class LaunchersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
    }
    void TearDown() override
    {
        // The hooks may hold lambdas that captured locals of the finished test body, so they are
        // replaced before the main window is torn down.
        launcherHooks() = LauncherHooks();
        // The window goes first, so frmMain still points at it while its destructor runs.
        window.reset();
        frmMain = nullptr;
    }
    // Runs trigger; every modal window that opens meanwhile is named each time it opens, whileOpen
    // runs, and it closes.
    QStringList modalsOpenedBy(const std::function<void()> &trigger, const std::function<void()> &whileOpen = {})
    {
        // Installed on the application object, the filter sees the events of all widgets, so a
        // test need not know beforehand which window will open.
        ModalShows shows;
        qApp->installEventFilter(&shows);
        QTimer timer;
        timer.setInterval(5);
        // Fires inside the modal window's own event loop, while trigger is still blocked. A
        // trigger that opens nothing modal simply returns, and the result is an empty list.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                // Taking the window off the list first makes whileOpen run once per showing, even
                // if the window is still active at a later tick. A window shown twice is listed
                // twice and gets two runs.
                if (shows.pendingRun.removeOne(modal) && whileOpen)
                    whileOpen();
                modal->close();
            }
        });
        // Must start before trigger, since nothing after a blocking call would run until the
        // window had closed.
        timer.start();
        trigger();
        qApp->removeEventFilter(&shows);
        return shows.opened;
    }
    void fillCatalog(int rows)
    {
        StringGrid *sg = window->sg->grid();
        // Row 0 is the header, so the files fill rows 1 to rows. With rows = 3 the grid has 4
        // rows, and row 2 holds "/music/album 2/" and "track 2.mp3".
        sg->setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            sg->setCell(ColFilePath, r, QStringLiteral("/music/album %1/").arg(r));
            sg->setCell(ColFileName, r, QStringLiteral("track %1.mp3").arg(r));
        }
    }

    // Declared first and so destroyed last: the temporary home is in place before the main window
    // is made in SetUp and outlives it.
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
};

} // namespace

TEST_F(LaunchersTest, ModalWindowsOpenFromTheirCommands)
{
    Global<TfrmDupFinder> dup(frmDupFinder);
    Global<TfrmFilter> filter(frmFilter);
    Global<TfrmOptions> options(frmOptions);
    struct Case {
        QAction *command;
        const char *window;
    } cases[] = {
        {window->mDupFinder, "frmDupFinder"}, {window->mFilter, "frmFilter"}, {window->mOptions, "frmOptions"}};
    for (const Case &c : cases) {
        // Set anew in each round, so that a cleared flag can only come from this round's command.
        DragFromCatalog = true;
        EXPECT_EQ(modalsOpenedBy([&] { c.command->trigger(); }), QStringList {QString::fromLatin1(c.window)});
        // The filter command is left out of this check; the other two must have cleared the flag.
        if (c.command != window->mFilter) {
            EXPECT_FALSE(DragFromCatalog) << c.window;
        }
    }
}

TEST_F(LaunchersTest, UpdateCatalogHoldsTheCellLockExactlyWhileOpen)
{
    Global<TfrmRefresh> refresh(frmRefresh);
    CellsChangeLocked = false;
    bool lockedWhileOpen = false;
    // The second lambda samples the lock while the window is open; the checks below then cover
    // both sides of the closing.
    EXPECT_EQ(modalsOpenedBy([&] { window->tbRefresh->click(); }, [&] { lockedWhileOpen = CellsChangeLocked; }),
              QStringList {QStringLiteral("frmRefresh")});
    EXPECT_TRUE(lockedWhileOpen);
    EXPECT_FALSE(CellsChangeLocked);
}

TEST_F(LaunchersTest, NewCatalogWaitsForTheSplashWindow)
{
    Global<TfrmNewCatalog> newCatalog(frmNewCatalog);
    Global<TfrmSplashScr> splash(frmSplashScr);
    frmSplashScr->show();
    DragFromCatalog = true;
    EXPECT_TRUE(modalsOpenedBy([&] { window->mCreate->trigger(); }).isEmpty());
    // The flag is cleared even though the splash window kept the New Catalog window from opening.
    EXPECT_FALSE(DragFromCatalog);
    frmSplashScr->hide();
    EXPECT_EQ(modalsOpenedBy([&] { window->mCreate->trigger(); }), QStringList {QStringLiteral("frmNewCatalog")});

    // A run that began with the New Catalog window shows the main window first.
    window->startedWithNewCatalog = true;
    // On this path the flag stays set, unlike in the first call above. The main window has not
    // been shown before in this test, so its visibility afterwards is the command's doing.
    DragFromCatalog = true;
    EXPECT_EQ(modalsOpenedBy([&] { window->mCreate->trigger(); }), QStringList {QStringLiteral("frmNewCatalog")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(DragFromCatalog);
}

TEST_F(LaunchersTest, UpdateCatalogWaitsWhileACatalogLoads)
{
    // Calling the hooks directly stands for a load's start and end, without reading a catalog. The
    // menu action and the tool button must follow together.
    catalogHooks().catalogLoading();
    EXPECT_FALSE(window->mRefreshDisk->isEnabled());
    EXPECT_FALSE(window->tbRefresh->isEnabled());
    catalogHooks().catalogLoaded(true);
    EXPECT_TRUE(window->mRefreshDisk->isEnabled());
    EXPECT_TRUE(window->tbRefresh->isEnabled());
}

TEST_F(LaunchersTest, FindOpensWithoutBlockingAndTakesTheFocus)
{
    Global<TfrmFind> find(frmFind);
    window->show();
    DragFromCatalog = true;
    // The window is not modal, so the click returns with it still open and no closing timer is
    // needed.
    window->tbFind->click();
    EXPECT_TRUE(frmFind->isVisible());
    EXPECT_FALSE(frmFind->isModal());
    EXPECT_FALSE(DragFromCatalog);
    // Focus arrives through the event loop, so it is waited for rather than read at once.
    EXPECT_TRUE(testsupport::waitFor([] { return frmFind->ComboBox->hasFocus(); }));
    // Alt+3 reaches the tag editor command from the Find window too.
    EXPECT_EQ(window->mID3Edit->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(LaunchersTest, FileNameToTagRunsItsJobUnlessTheCatalogIsEmpty)
{
    Global<TfrmFNameTag> tool(frmFNameTag);
    int runs = 0;
    // A counting stub takes the job's place, so the test sees that the job was started without its
    // real work.
    JobRunner::instance().registerJob(ProgressJobCode::LoadFileNameToTag, [&](JobRunner &) { ++runs; });

    // The empty catalog: the window alone.
    EXPECT_EQ(modalsOpenedBy([&] { window->mFNameTag->trigger(); }), QStringList {QStringLiteral("frmFNameTag")});
    EXPECT_EQ(runs, 0);

    fillCatalog(3);
    // QRect built from two corner points includes both: columns 0 to 24, rows 1 and 2.
    window->sg->selectRect(QRect(QPoint(0, 1), QPoint(24, 2)));
    QAction *popup = window->sgPopupMenu->findChild<QAction *>(QStringLiteral("pFNameTag"));
    EXPECT_EQ(modalsOpenedBy([&] { popup->trigger(); }), QStringList {QStringLiteral("frmFNameTag")});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ProcessParam.ProgressJob, ProgressJobCode::LoadFileNameToTag);
    EXPECT_EQ(ProcessParam.ProgressJobSource, 0);
    // The runner is shared by the whole process and the stub captured the local counter, so it
    // must be replaced before this test ends.
    JobRunner::instance().registerJob(ProgressJobCode::LoadFileNameToTag, {});
}

TEST(CopyMoveSourceText, WhatTheSourceBoxShows)
{
    struct Case {
        const char *name;
        CopyMoveSource source;
        QString expected;
    };
    const QString multiple = QStringLiteral("<Multiple files>");
    // Equal top and bottom mean one row, and its path and name are joined. The pair -1, -1 is
    // equal too but means no selection, so it must give the multiple text.
    const auto grid = [](int top, int bottom) {
        CopyMoveSource s;
        s.top = top;
        s.bottom = bottom;
        s.filePath = QStringLiteral("/music/rock/");
        s.fileName = QStringLiteral("song.mp3");
        return s;
    };
    // Normally the result is address plus caption, with a slash put between them if it is missing.
    // At the root, named "Local Catalog" or empty, the caption is itself a full path: "/music"
    // becomes "/music/", while "/data/audio/" keeps its single slash.
    const auto explorer = [](int selected, const QString &address, const QString &caption) {
        CopyMoveSource s;
        s.explorerPage = true;
        s.selectedItems = selected;
        s.address = address;
        s.itemCaption = caption;
        return s;
    };
    const Case cases[] = {
        {"one row", grid(4, 4), QStringLiteral("/music/rock/song.mp3")},
        {"three rows", grid(4, 6), multiple},
        {"no selection", grid(-1, -1), multiple},
        {"one explorer item", explorer(1, QStringLiteral("/music/rock/"), QStringLiteral("Live")),
         QStringLiteral("/music/rock/Live")},
        {"an address without its slash", explorer(1, QStringLiteral("/music/rock"), QStringLiteral("Live")),
         QStringLiteral("/music/rock/Live")},
        {"a root folder at the explorer's root", explorer(1, QStringLiteral("Local Catalog"), QStringLiteral("/music")),
         QStringLiteral("/music/")},
        {"the empty address is the root too", explorer(1, QString(), QStringLiteral("/data/audio/")),
         QStringLiteral("/data/audio/")},
        {"two explorer items", explorer(2, QStringLiteral("/music/"), QStringLiteral("a")), multiple},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CopyMoveSourceText(c.source), c.expected) << c.name;
}

TEST_F(LaunchersTest, CopyMoveFillsTheSourceBox)
{
    Global<TfrmCopyMove> copyMove(frmCopyMove);
    fillCatalog(5);
    window->sg->selectRect(QRect(QPoint(0, 2), QPoint(24, 2)));
    EXPECT_EQ(modalsOpenedBy([&] { window->atbSgCopyMoveFiles->click(); }),
              QStringList {QStringLiteral("frmCopyMove")});
    // The box can still be read after the window has closed, because the scoped global keeps the
    // object alive.
    EXPECT_EQ(frmCopyMove->edSource->text(), QStringLiteral("/music/album 2/track 2.mp3"));
    window->sg->selectRect(QRect(QPoint(0, 1), QPoint(24, 3)));
    // Only the box matters here, so the list of opened windows is ignored. Rows 1 to 3 are
    // selected, which gives the multiple text.
    modalsOpenedBy([&] { window->mCopyMove->trigger(); });
    EXPECT_EQ(frmCopyMove->edSource->text(), QStringLiteral("<Multiple files>"));
}

TEST_F(LaunchersTest, ConvertToHandsTheSelectionOver)
{
    QAction *flac = window->findChild<QAction *>(QStringLiteral("pConvFLAC"));
    ASSERT_NE(flac, nullptr);
    // Emitting the signal by hand refreshes the entries' enabled state without popping up the
    // menu, which has to be repeated after the hook is set.
    Q_EMIT window->sgPopupMenu->findChild<QMenu *>(QStringLiteral("pConvertTo"))->aboutToShow();
    EXPECT_FALSE(flac->isEnabled()) << "no converter yet";

    QStringList handed;
    int format = -1;
    launcherHooks().sendToConverter = [&](const QStringList &files, int f) {
        handed = files;
        format = f;
    };
    launcherHooks().explorerSelection = [] { return QStringList {QStringLiteral("/music/x.ogg")}; };
    Q_EMIT window->sgPopupMenu->findChild<QMenu *>(QStringLiteral("pConvertTo"))->aboutToShow();
    EXPECT_TRUE(flac->isEnabled());

    fillCatalog(4);
    window->sg->selectRect(QRect(QPoint(0, 2), QPoint(24, 3)));
    flac->trigger();
    EXPECT_EQ(format, 4);
    EXPECT_EQ(handed, (QStringList {QStringLiteral("/music/album 2/track 2.mp3"),
                                    QStringLiteral("/music/album 3/track 3.mp3")}));

    // The grid still has rows 2 and 3 selected, so receiving x.ogg shows that the explorer's
    // command takes its files from the explorerSelection hook.
    window->AdvOfficePager->setCurrentIndex(1);
    Q_EMIT window->AdvPopupMenuExplorer->findChild<QMenu *>(QStringLiteral("pExpConvert"))->aboutToShow();
    window->findChild<QAction *>(QStringLiteral("pConvExpAAC"))->trigger();
    EXPECT_EQ(format, 10);
    EXPECT_EQ(handed, QStringList {QStringLiteral("/music/x.ogg")});
}

TEST_F(LaunchersTest, WebAddressesGoThroughTheShell)
{
    RecordingShell shell;
    window->mQvWWW->trigger();
    window->mTellFriend->trigger();
    const QStringList urls = shell.targetsOf(RecordingShell::Call::OpenUrl);
    // An assertion that stops the test, since the lines below index both entries.
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(urls[0].startsWith(QStringLiteral("https://www.example.com/index.php?refer=Catalog&v=")))
        << urls[0].toStdString();
    EXPECT_TRUE(urls[1].startsWith(QStringLiteral("mailto:?subject="))) << urls[1].toStdString();
    EXPECT_EQ(HomePageAddress(), urls[0]);
    // In a mailto address the recipient is the path, so an empty path leaves it for the user to
    // fill in.
    const QUrl mail(TellFriendAddress());
    EXPECT_TRUE(mail.isValid());
    EXPECT_TRUE(mail.path().isEmpty()) << "no recipient";
    EXPECT_FALSE(TellFriendAddress().contains(u' ')) << "the subject is percent-encoded";
    EXPECT_TRUE(
        QUrl::fromPercentEncoding(TellFriendAddress().toUtf8()).contains(QStringLiteral("https://www.example.com/")));

    // Nothing set up to open them: each command says what failed and why, in one line.
    shell.setSucceeds(false);
    // Each expected message is queued before its command runs, so the answer is ready when the
    // dialog is asked for.
    dialogs.expectMessage(QStringLiteral("could not be opened: no program is set up to open web pages."), Dialogs::Ok);
    window->mQvWWW->trigger();
    dialogs.expectMessage(QStringLiteral("could not be started: no program is set up to write mail."), Dialogs::Ok);
    window->mTellFriend->trigger();
    // Nothing left in the queue means both failure messages did appear.
    EXPECT_EQ(dialogs.pendingCount(), 0);
    for (const Dialogs::MessageRequest &m : dialogs.messages())
        EXPECT_FALSE(m.text.contains(u'\n')) << m.text.toStdString();
}
