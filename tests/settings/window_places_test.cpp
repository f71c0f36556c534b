// Window places and sizes through the program's real windows, counted with their frames: a window
// reopens exactly where it was closed, at its size, within a run (the Export window) and from one
// run to the next (a window whose place is stored), a designed outer size is the size of the
// window with its frame (the update notice), the normal geometry of a main window first shown
// maximised is the outer geometry it was given, and the windows with a fixed border can be neither
// resized nor maximised. These tests run on the offscreen platform with the others, and again
// under a real window manager (test_settings_wm: Xvfb and openbox), where the frame is known only
// once the window manager has framed a window.

#include "catalog/new_catalog_window.h"
#include "platform/fixed_border.h"
#include "platform/program_window.h"
#include "platform/registry.h"
#include "platform/window_frame.h"
#include "settings/file_association.h"
#include "settings/settings_ini.h"
#include "settings/window_positions.h"
#include "shell/auto_update_window.h"
#include "shell/main_window.h"
#include "platform/program_version.h"
#include "shell/splash_window.h"
#include "shell/update_check.h"
#include "shell/window_factory.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "support/window_manager_session.h"
#include "views/export_window.h"
#include "views/find_window.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Positions = QStringLiteral("Positions");

// A window manager may take a moment on a busy machine; the waits end as soon as the window is there.
constexpr int WaitMilliseconds = testsupport::WaitLimitMilliseconds;

// The frame as the platform has it from the window manager (Qt's own reading, not ours).
QRect frameOf(const QWidget *w)
{
    return w->windowHandle() ? w->windowHandle()->frameGeometry() : QRect();
}

// Waits until the window is on the screen with its frame around it, and its frame has stopped
// changing (the window manager has placed it). The frame then, or an empty rectangle.
QRect placedFrame(const QWidget *w)
{
    QDeadlineTimer deadline(WaitMilliseconds);
    QRect last;
    int same = 0;
    while (!deadline.hasExpired()) {
        const QWindow *handle = w->windowHandle();
        if (handle && w->isVisible() && handle->isExposed() && !handle->frameMargins().isNull()) {
            const QRect now = frameOf(w);
            same = now == last ? same + 1 : 0;
            last = now;
            if (same >= 3)
                return now;
        }
        QTest::qWait(20);
    }
    return QRect();
}

// Waits until the window manager shows the window's frame at the rectangle.
testing::AssertionResult framedAt(const QWidget *w, const QRect &expected)
{
    QDeadlineTimer deadline(WaitMilliseconds);
    for (;;) {
        const QWindow *handle = w->windowHandle();
        const bool shown = handle && w->isVisible() && handle->isExposed();
        if (shown && frameOf(w) == expected)
            return testing::AssertionSuccess();
        if (deadline.hasExpired()) {
            QRect r = frameOf(w);
            return testing::AssertionFailure()
                   << "the frame is at " << r.x() << ", " << r.y() << " " << r.width() << " x " << r.height()
                   << (shown ? "" : " (not shown)") << ", expected " << expected.x() << ", " << expected.y() << " "
                   << expected.width() << " x " << expected.height();
        }
        QTest::qWait(20);
    }
}

// Waits until the window is in its normal state (neither maximised nor full screen) with its frame
// at the rectangle.
testing::AssertionResult normalAt(const QWidget *w, const QRect &frame)
{
    if (testsupport::waitFor(
            [&] { return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && framedAt(w, frame); }))
        return testing::AssertionSuccess();
    return framedAt(w, frame) << " (state " << int(w->windowState()) << ")";
}

// Moves and sizes a shown window as the user does through the window manager: the inside of the
// window takes its new place and size within the frame it has.
void moveLikeTheUser(QWidget *w, const QRect &frame)
{
    w->setGeometry(frame.marginsRemoved(w->windowHandle()->frameMargins()));
}

class WindowPlaces : public ::testing::Test {
protected:
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;

    void SetUp() override
    {
        SetAssociationToolRunner([](const QString &, const QStringList &) {});
        TfrmSplashScr::fadeStepMs = 0;
        CreateSettingsIni();
        // A store that a close has written before (no first run), with the main window in a
        // normal state on every screen the tests meet.
        SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true);
        SettingsIni->WriteBool(Positions, QStringLiteral("CatalogMaximized"), false);
        writePlace(QStringLiteral("Catalog"), QRect(0, 0, 1200, 900));
        // No update check at start.
        SettingsIni->WriteBool(QStringLiteral("General"), QStringLiteral("CheckUpdates"), false);
    }
    void TearDown() override
    {
        newCatalogCloser.stop();
        DestroyProgramWindows();
        ReleaseSettingsIni();
        SetAssociationToolRunner({});
    }
    void writePlace(const QString &key, const QRect &r)
    {
        SettingsIni->WriteInteger(Positions, key + QStringLiteral("Left"), r.x());
        SettingsIni->WriteInteger(Positions, key + QStringLiteral("Top"), r.y());
        SettingsIni->WriteInteger(Positions, key + QStringLiteral("Width"), r.width());
        SettingsIni->WriteInteger(Positions, key + QStringLiteral("Height"), r.height());
    }
    QRect storedPlace(const QString &key)
    {
        return QRect(SettingsIni->ReadInteger(Positions, key + QStringLiteral("Left"), -1),
                     SettingsIni->ReadInteger(Positions, key + QStringLiteral("Top"), -1),
                     SettingsIni->ReadInteger(Positions, key + QStringLiteral("Width"), -1),
                     SettingsIni->ReadInteger(Positions, key + QStringLiteral("Height"), -1));
    }
    // Starts the program's windows and shows the main window. The New Catalog window that a first
    // run opens is closed as soon as it shows.
    void start()
    {
        CreateProgramWindows();
        ASSERT_NE(frmMain, nullptr);
        QObject::connect(&newCatalogCloser, &QTimer::timeout, [] {
            if (frmNewCatalog && frmNewCatalog->isVisible() && frmNewCatalog->isModal())
                frmNewCatalog->reject();
        });
        newCatalogCloser.start(10);
        frmMain->show();
        ASSERT_FALSE(placedFrame(frmMain).isEmpty()) << "the main window was not shown";
        ASSERT_TRUE(testsupport::waitFor([] { return frmMain->afterShowRuns() >= 1; }));
    }
    // Closes the main window, which writes the settings, and ends the run.
    void stop()
    {
        frmMain->close();
        ASSERT_TRUE(frmMain->isHidden());
        newCatalogCloser.stop();
        newCatalogCloser.disconnect();
        DestroyProgramWindows();
    }
    QTimer newCatalogCloser;

    // Opens the Export window through its menu item; once the window manager has placed it, runs
    // whileShown (given the frame) and closes the window with its Close button.
    void openExport(const std::function<void(const QRect &frame)> &whileShown)
    {
        bool ran = false;
        QTimer::singleShot(0, frmExport, [&] {
            ran = true;
            whileShown(placedFrame(frmExport));
            frmExport->btnClose->click();
        });
        frmMain->mExpCSV->trigger();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(frmExport->isVisible());
    }
};

} // namespace

TEST_F(WindowPlaces, TheExportWindowReopensWhereItWasClosed)
{
    start();
    QRect first;
    openExport([&](const QRect &frame) { first = frame; });
    ASSERT_FALSE(first.isEmpty()) << "the Export window was not placed";
    openExport([&](const QRect &) { EXPECT_TRUE(framedAt(frmExport, first)); });

    // Moved by the user, it comes back where the user left it.
    const QRect moved = first.translated(37, 23);
    openExport([&](const QRect &) {
        moveLikeTheUser(frmExport, moved);
        EXPECT_TRUE(framedAt(frmExport, moved));
    });
    openExport([&](const QRect &) { EXPECT_TRUE(framedAt(frmExport, moved)); });
}

TEST_F(WindowPlaces, AStoredWindowComesBackWhereItWasAtItsSizeRunAfterRun)
{
    // A first showing without a stored place: the designed size is the size with the frame.
    start();
    frmFind->show();
    const QRect first = placedFrame(frmFind);
    ASSERT_FALSE(first.isEmpty()) << "the Find window was not placed";
    EXPECT_EQ(first.size(), DesignedWindowSize(frmFind));
    frmFind->close();
    stop();
    EXPECT_EQ(storedPlace(QStringLiteral("Find")), first);

    // The next run shows it at the same place and size; the user moves it and makes it larger.
    start();
    frmFind->show();
    EXPECT_TRUE(framedAt(frmFind, first));
    const QRect moved(first.topLeft() + QPoint(31, 17), first.size() + QSize(40, 30));
    moveLikeTheUser(frmFind, moved);
    EXPECT_TRUE(framedAt(frmFind, moved));
    frmFind->close();
    stop();
    EXPECT_EQ(storedPlace(QStringLiteral("Find")), moved);

    // And the run after that shows it there again, without moving or growing.
    start();
    frmFind->show();
    EXPECT_TRUE(framedAt(frmFind, moved));
    frmFind->close();
    frmFind->show();
    EXPECT_TRUE(framedAt(frmFind, moved));
    frmFind->close();
    stop();
    EXPECT_EQ(storedPlace(QStringLiteral("Find")), moved);
}

TEST_F(WindowPlaces, TheUpdateNoticeHasItsDesignedOuterSizeAtTheBottomRight)
{
    start();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *name;
        QString answer;
        bool manual;
        QSize outer;
    } checks[] = {
        {"a newer version", QStringLiteral("99.0.0\nWhat is new"), false, QSize(370, 360)},
        {"the same version", ProgramVersion(), true, QSize(300, 300)},
        {"a newer version again", QStringLiteral("99.0.0\nWhat is new"), false, QSize(370, 360)},
    };
    for (const auto &c : checks) {
        SCOPED_TRACE(c.name);
        frmAutoUpdate->showDecision(DecideUpdate(c.answer, ProgramVersion(), c.manual));
        QRect expected(QPoint(), c.outer);
        expected.moveBottomRight(available.bottomRight());
        EXPECT_TRUE(framedAt(frmAutoUpdate, expected));
        EXPECT_EQ(OuterGeometry(frmAutoUpdate), expected);
    }
    frmAutoUpdate->hide();
}

TEST_F(WindowPlaces, TheExportWindowIsNeitherMaximisedNorReopenedMaximised)
{
    start();
    QRect first;
    openExport([&](const QRect &frame) {
        first = frame;
        // The user asks the window manager (a key, the window menu), the program asks Qt: the
        // window stays at its place and size, or comes back to them at once.
        testsupport::WindowStatesSeen states(frmExport);
        testsupport::askWindowManagerToMaximise(frmExport);
        testsupport::askWindowManagerForFullScreen(frmExport);
        if (testsupport::onX11()) {
            // openbox refuses the first and grants the second, which the program undoes.
            EXPECT_TRUE(testsupport::waitFor([&] { return bool(states.seen & Qt::WindowFullScreen); }));
        }
        EXPECT_TRUE(normalAt(frmExport, frame));
        frmExport->setWindowState(Qt::WindowMaximized);
        EXPECT_TRUE(normalAt(frmExport, frame));
    });
    ASSERT_FALSE(first.isEmpty()) << "the Export window was not placed";
    openExport([&](const QRect &) {
        EXPECT_TRUE(framedAt(frmExport, first));
        EXPECT_FALSE(frmExport->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    });
}

TEST_F(WindowPlaces, TheWindowsWithAFixedBorderCanBeNeitherResizedNorMaximised)
{
    start();
    const struct {
        const char *name;
        bool minimise;          // a minimise button besides the window menu
        bool shownAlone = true; // the progress window needs a job, Add Items opens a file dialog
    } windows[] = {
        {"frmOptions", false},     {"frmProgress", true, false}, {"frmAddItems", false, false},
        {"frmNewCatalog", true},   {"frmRefresh", false},        {"frmColumns", false},
        {"frmFilter", false},      {"frmExport", false},         {"frmImportPlaylist", false},
        {"frmTagTrackNum", false}, {"frmCopyMove", false},       {"frmJumpToTime", false},
        {"frmAutoUpdate", false},  {"frmAbout", true},
    };
    for (const auto &c : windows) {
        SCOPED_TRACE(c.name);
        QWidget *w = FindProgramWindow(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(HasFixedBorder(w));
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(bool(w->windowFlags() & Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        if (!c.shownAlone)
            continue;

        w->show();
        const QRect frame = placedFrame(w);
        ASSERT_FALSE(frame.isEmpty()) << "not shown";
        if (testsupport::onX11()) {
            const QStringList actions = testsupport::allowedActions(w);
            EXPECT_TRUE(actions.contains(QStringLiteral("MOVE"))) << qPrintable(actions.join(u' '));
            for (const char *refused : {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}) {
                EXPECT_FALSE(actions.contains(QLatin1String(refused))) << refused;
            }
            const QStringList asked = testsupport::askedButtons(w);
            EXPECT_FALSE(asked.contains(QStringLiteral("maximize")));
            EXPECT_EQ(asked.contains(QStringLiteral("minimize")), c.minimise);
        }
        w->setWindowState(Qt::WindowMaximized);
        EXPECT_TRUE(normalAt(w, frame));
        w->hide();
    }
}

TEST_F(WindowPlaces, AMainWindowFirstShownMaximisedComesOutOfItAtTheOuterGeometryItWasGiven)
{
    // The screen the placement works with: the display's own under a window manager (Xvfb's is
    // 1280 x 1024); offscreen, the one of the report, 1366 x 768.
    const PlacementScreen wide {QSize(1366, 768), QRect(0, 0, 1366, 738), {QRect(0, 0, 1366, 768)}};
    if (!testsupport::onX11())
        SetPlacementScreenOverride(&wide);
    const QSize screen = CurrentPlacementScreen().size;
    const struct {
        const char *name;
        bool firstRun;
        QRect stored; // a later run: the normal place and size stored with the maximised state
    } runs[] = {
        {"the first run", true, QRect()},
        {"a later run with the main window closed maximised", false, QRect(60, 40, 1100, 700)},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        if (run.firstRun) {
            // A store that no close has written yet.
            TRegistry().DeleteKey(SettingsIni->key() + QStringLiteral("NewCatalog"));
            ASSERT_FALSE(SettingsIni->KeyExists(QStringLiteral("NewCatalog")));
        } else {
            SettingsIni->WriteBool(QStringLiteral("NewCatalog"), QStringLiteral("SubDirs"), true);
            writePlace(QStringLiteral("Catalog"), run.stored);
        }
        SettingsIni->WriteBool(Positions, QStringLiteral("CatalogMaximized"), true);
        start();
        ASSERT_TRUE(frmMain->windowState() & Qt::WindowMaximized);

        // The user takes the window out of the maximised state (the title bar's button).
        if (testsupport::onX11())
            testsupport::askWindowManagerToRestore(frmMain);
        else
            frmMain->setWindowState(Qt::WindowNoState);
        ASSERT_TRUE(testsupport::waitFor([] { return !(frmMain->windowState() & Qt::WindowMaximized); }));
        QRect expected = run.stored;
        if (run.firstRun) {
            // The designed 800 x 600 in the middle of the screen, at least as large as the window's
            // minimum size with its frame.
            const QSize minimum = WindowMinimumSize(frmMain).grownBy(frmMain->windowHandle()->frameMargins());
            expected = QRect(screen.width() / 2 - 400, screen.height() / 2 - 300, std::max(800, minimum.width()),
                             std::max(600, minimum.height()));
            ASSERT_LE(expected.right(), screen.width()) << "the window fits this screen";
        }
        EXPECT_TRUE(framedAt(frmMain, expected));
        stop();
    }
    SetPlacementScreenOverride(nullptr);
}

TEST_F(WindowPlaces, OnAnEightHundredBySixHundredScreenTheFirstRunMainWindowIsTheScreen)
{
    // The smallest screen the first-run placement knows. The offscreen platform's screen is as wide
    // (800 x 800); Xvfb's under the window manager is larger.
    if (testsupport::onX11())
        GTEST_SKIP() << "the window manager's screen is larger than 800 x 600";
    ASSERT_EQ(QGuiApplication::primaryScreen()->size().width(), 800);
    const PlacementScreen small {QSize(800, 600), QRect(0, 0, 800, 600), {QRect(0, 0, 800, 600)}};
    SetPlacementScreenOverride(&small);
    TRegistry().DeleteKey(SettingsIni->key() + QStringLiteral("NewCatalog"));
    SettingsIni->WriteBool(Positions, QStringLiteral("CatalogMaximized"), true);
    start();
    frmMain->setWindowState(Qt::WindowNoState);
    // The status bar's panels (wider than this screen) are cut at the window's edge instead.
    EXPECT_TRUE(normalAt(frmMain, QRect(0, 0, 800, 600)));
    stop();
    SetPlacementScreenOverride(nullptr);
}
