// A status bar of fixed panels holds its window at least as wide as the panels, unless the screen
// is narrower: then the panels are cut at the window's right edge and the window stays on the
// screen. Runs offscreen and again under Xvfb and openbox (test_platform_wm).

#include "platform/status_bar_panels.h"
#include "platform/window_fit.h"

#include "support/test_support.h"

#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

TEST(StatusBarPanels, PanelsWiderThanTheScreenKeepTheWindowOnIt)
{
    const struct {
        const char *name;
        QVector<int> widths;
        bool widerThanScreen;
    } cases[] = {{"narrow panels", {100, 120, 60}, false}, {"panels wider than any screen", {1500, 1500, 200}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow window;
        auto *bar = new StatusBarPanels(c.widths, &window);
        window.setStatusBar(bar);
        window.setCentralWidget(new QLabel(QStringLiteral("Catalog")));
        window.show();
        ASSERT_TRUE(testsupport::waitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        FitWindowToLayout(&window);
        window.resize(window.minimumSize());
        const QMargins frame = window.windowHandle()->frameMargins();
        const int room = window.screen()->availableGeometry().width() - frame.left() - frame.right();
        int panels = 0;
        for (int w : c.widths)
            panels += w;
        if (c.widerThanScreen) {
            EXPECT_LE(window.minimumWidth(), room);
            EXPECT_TRUE(testsupport::waitFor([&] { return window.width() <= room; }))
                << window.width() << " > " << room;
        } else {
            EXPECT_GE(window.minimumWidth(), panels);
        }
        // Cut, not squeezed: every panel keeps its width.
        for (int i = 0; i + 1 < c.widths.size(); ++i)
            EXPECT_EQ(bar->panelWidth(i), c.widths[i]) << "panel " << i;
    }
}
