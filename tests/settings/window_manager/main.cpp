// The window places and sizes again under a real window manager: this test starts an X display of
// its own (Xvfb) with openbox on it and runs the window-place tests there on the "xcb" platform.
// When Xvfb or openbox cannot start it says why and reports the test as skipped.

#include "support/window_manager_tests.h"

int main(int argc, char **argv)
{
    return testsupport::RunTestsUnderWindowManager(argc, argv, "the window-place tests");
}
