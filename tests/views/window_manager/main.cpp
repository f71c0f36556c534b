// The tool windows a user opens and closes, again under a real window manager: this test starts an
// X display of its own (Xvfb) with openbox on it and runs those tests there on the "xcb" platform,
// clicking and pressing keys through the X server. When Xvfb or openbox cannot start it says why and
// reports the test as skipped.

#include "support/window_manager_tests.h"

int main(int argc, char **argv)
{
    return testsupport::RunTestsUnderWindowManager(argc, argv, "the tool window tests");
}
