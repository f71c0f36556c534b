#pragma once

// The main of a test program that runs its tests again under a real window manager: it starts an X
// display of its own (Xvfb) with openbox on it (WindowManagerSession), makes the QApplication on the
// "xcb" platform there, and runs every test. When Xvfb or openbox cannot start it says why and
// returns the skip code (77, the tests' SKIP_RETURN_CODE); what says "Skipped" or "Failed" names
// what the tests are for (for example "the window-place tests").

namespace testsupport {

int RunTestsUnderWindowManager(int argc, char **argv, const char *what);

} // namespace testsupport
