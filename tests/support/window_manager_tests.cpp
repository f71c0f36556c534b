#include "support/window_manager_tests.h"

#include "support/window_manager_session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <cstdio>

namespace testsupport {

namespace {

// CTest's SKIP_RETURN_CODE of these tests.
constexpr int Skipped = 77;

} // namespace

int RunTestsUnderWindowManager(int argc, char **argv, const char *what)
{
    WindowManagerSession session;
    QString why;
    if (!session.start(&why)) {
        std::printf("Skipped: no window manager for %s: %s\n", what, qPrintable(why));
        return Skipped;
    }
    qputenv("DISPLAY", session.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quavrel"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (!session.waitForWindowManager(&why)) {
        const bool ended = session.windowManagerEnded();
        std::printf("%s: %s\n", ended ? "Skipped" : "Failed", qPrintable(why));
        return ended ? Skipped : 1;
    }
    std::printf("Window manager openbox on Xvfb display %s\n", session.display().constData());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testsupport
