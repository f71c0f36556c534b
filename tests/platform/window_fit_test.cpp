#include "platform/window_fit.h"

#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A dialog with its own minimum size and a panel with its own width limits, each holding check
// boxes whose texts the test makes longer, as a language switch does.
struct TextWindow {
    std::unique_ptr<QDialog> window = std::make_unique<QDialog>();
    QFrame *panel = new QFrame(window.get());
    QCheckBox *top = new QCheckBox(QStringLiteral("Frequency"), window.get());
    QCheckBox *inPanel = new QCheckBox(QStringLiteral("Duration"), panel);

    TextWindow()
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(top);
        layout->addWidget(panel);
        (new QHBoxLayout(panel))->addWidget(inPanel);
        window->setMinimumSize(120, 60);
    }
    void lengthen(int letters)
    {
        top->setText(top->text() + QString(letters, u'x'));
        inPanel->setText(inPanel->text() + QString(letters, u'y'));
    }
    bool whole() const
    {
        return top->width() >= top->sizeHint().width() && inPanel->width() >= inPanel->sizeHint().width();
    }
};

// Waits until the window is on the screen at the width (at once offscreen; under a window manager
// once the window manager has mapped it).
testing::AssertionResult shownAt(const QWidget *window, int width)
{
    if (testsupport::waitFor(
            [&] { return window->windowHandle() && window->windowHandle()->isExposed() && window->width() == width; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not shown at the width " << width << " but " << window->width();
}

} // namespace

TEST(WindowFit, WindowsGrowToLongerTextsAndNeverShrink)
{
    const struct {
        const char *name;
        bool shown;
        bool fixed;        // the window has a fixed size
        int panelMaxWidth; // 0: none
        int userWidth;     // 0: the window stays at its minimum
    } cases[] = {
        {"hidden window at its minimum", false, false, 0, 0},
        {"shown window at its minimum", true, false, 0, 0},
        {"fixed size", true, true, 0, 0},
        {"panel with a maximum width", true, false, 100, 0},
        {"a window made larger keeps its size", true, false, 0, 1500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextWindow t;
        if (c.panelMaxWidth)
            t.panel->setMaximumWidth(c.panelMaxWidth);
        if (c.fixed)
            t.window->setFixedSize(120, 60);
        t.window->resize(c.userWidth ? c.userWidth : 1, 60);
        const int before = t.window->width();
        if (c.shown) {
            t.window->show();
            ASSERT_TRUE(shownAt(t.window.get(), before));
        }
        t.lengthen(60);
        FitWindowToLayout(t.window.get());
        const QSize need = t.window->layout()->totalMinimumSize();
        EXPECT_GE(t.window->minimumWidth(), need.width());
        if (c.fixed) {
            EXPECT_EQ(t.window->minimumSize(), t.window->maximumSize());
        }
        // Under a window manager a size reaches the window once the window manager has taken it.
        const int expected = c.userWidth ? c.userWidth : std::max(need.width(), before);
        EXPECT_TRUE(testsupport::waitFor([&] { return t.window->width() == expected; }))
            << t.window->width() << " " << expected;
        // Made as small as it lets itself be, its texts stay whole.
        t.window->resize(1, 1);
        t.window->show();
        EXPECT_TRUE(testsupport::waitFor([&] {
            t.window->layout()->activate();
            return t.whole();
        })) << t.top->width()
            << " " << t.inPanel->width();
    }
}

TEST(WindowFit, AShownWindowFitsItselfToTextsChangedWhileHidden)
{
    TextWindow t;
    FitWindowToLayoutWhenShown(t.window.get());
    FitWindowToLayoutWhenShown(t.window.get()); // once is enough: a second call adds nothing
    t.window->resize(1, 1);
    t.lengthen(60);
    t.window->show();
    // The window fits itself right after its show, once its own show handling is done.
    EXPECT_TRUE(testsupport::waitFor([&] {
        return t.window->minimumWidth() >= t.window->layout()->totalMinimumSize().width() && t.whole();
    })) << t.window->minimumWidth()
        << " " << t.window->layout()->totalMinimumSize().width();
    EXPECT_EQ(
        t.window->findChildren<QObject *>(QStringLiteral("fitWindowToLayoutOnShow"), Qt::FindDirectChildrenOnly).size(),
        1);
}
