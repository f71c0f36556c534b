// Window places and sizes through the program's real windows, counted with their frames: a window
// reopens exactly where it was closed, at its size, within a run (the Export window) and from one
// run to the next (a window whose place is stored), and a designed outer size is the size of the
// window with its frame (the update notice). These tests run on the offscreen platform with the
// others, and again under a real window manager (test_settings_wm: Xvfb and openbox), where the
// frame is known only once the window manager has framed a window.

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
constexpr int WaitMilliseconds = 20'000;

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
    // Starts the program's windows and shows the main window.
    void start()
    {
        CreateProgramWindows();
        ASSERT_NE(frmMain, nullptr);
        frmMain->show();
        ASSERT_FALSE(placedFrame(frmMain).isEmpty()) << "the main window was not shown";
    }
    // Closes the main window, which writes the settings, and ends the run.
    void stop()
    {
        frmMain->close();
        ASSERT_TRUE(frmMain->isHidden());
        DestroyProgramWindows();
    }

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
