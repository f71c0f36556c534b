// The main of the test programs that run under a real window manager (quavrel_gtest_wm): it starts
// an X display of its own (Xvfb) with openbox on it and runs the tests there on the "xcb" platform,
// with the locale and time zone pinned as in the other test programs. When Xvfb or openbox cannot
// start it says why and reports the test as skipped. Asked for the list of its tests (as CTest asks,
// cmake/test_cases.cmake), it lists them without a display.

#include "support/window_manager_session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {

// CTest's SKIP_RETURN_CODE of this test.
constexpr int Skipped = 77;

bool listingOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (listingOnly(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    testsupport::WindowManagerSession session;
    QString why;
    if (!session.start(&why)) {
        std::printf("Skipped: no window manager for the tests: %s\n", qPrintable(why));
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
