// Windows with a fixed border: their title bar has no maximise button, their size is fixed (and
// still grows to longer texts), and neither the program nor the window manager leaves them
// maximised or full screen. Runs offscreen and again under Xvfb and openbox (test_platform_wm),
// where the window manager's own view of the window is read too.

#include "platform/fixed_border.h"
#include "platform/window_fit.h"
#include "platform/window_frame.h"

#include "support/test_support.h"
#include "support/window_manager_session.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FixedWindow {
    std::unique_ptr<QDialog> window = std::make_unique<QDialog>();
    QLabel *label = new QLabel(QStringLiteral("Export"), window.get());
    QCheckBox *box = new QCheckBox(QStringLiteral("Selected rows"), window.get());

    FixedWindow()
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(label);
        layout->addWidget(box);
    }
};

bool shown(const QWidget *w)
{
    return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// Waits until the window is shown in a normal state at the size (inner, as the program gave it).
testing::AssertionResult normalAt(const QWidget *w, const QSize &size)
{
    if (testsupport::waitFor([&] {
            return shown(w) && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && w->size() == size;
        }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "state " << int(w->windowState()) << ", size " << w->width() << " x "
                                       << w->height() << ", expected " << size.width() << " x " << size.height();
}

} // namespace

TEST(FixedBorder, NoMaximiseButtonAndTheButtonsAsked)
{
    const struct {
        const char *name;
        TitleButtons buttons;
        bool minimise;
        bool close;
    } cases[] = {
        {"close", TitleButtons::Close, false, true},
        {"minimise and close", TitleButtons::MinimiseAndClose, true, true},
        {"minimise", TitleButtons::Minimise, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FixedWindow t;
        t.window->setWindowFlag(Qt::WindowStaysOnTopHint);
        GiveFixedBorder(t.window.get(), QSize(300, 150), c.buttons);
        const Qt::WindowFlags flags = t.window->windowFlags();
        EXPECT_TRUE(HasFixedBorder(t.window.get()));
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.close);
        EXPECT_EQ(t.window->minimumSize(), QSize(300, 150));
        EXPECT_EQ(t.window->maximumSize(), QSize(300, 150));

        // What the window manager makes of it: it can be moved, neither resized nor maximised.
        t.window->show();
        ASSERT_TRUE(normalAt(t.window.get(), QSize(300, 150)));
        if (testsupport::onX11()) {
            QStringList actions;
            EXPECT_TRUE(testsupport::waitFor(
                [&] { return !(actions = testsupport::allowedActions(t.window.get())).isEmpty(); }));
            EXPECT_TRUE(actions.contains(QStringLiteral("MOVE"))) << qPrintable(actions.join(u' '));
            for (const char *refused : {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}) {
                EXPECT_FALSE(actions.contains(QLatin1String(refused))) << refused;
            }
            const QStringList asked = testsupport::askedButtons(t.window.get());
            EXPECT_FALSE(asked.contains(QStringLiteral("maximize")));
            EXPECT_EQ(asked.contains(QStringLiteral("minimize")), c.minimise);
        }
    }
}

TEST(FixedBorder, TheSizeIsTheGivenOneOrWhatTheTextsNeed)
{
    FixedWindow t;
    GiveFixedBorder(t.window.get(), QSize(10, 10));
    const QSize need = t.window->minimumSizeHint();
    EXPECT_EQ(t.window->minimumSize(), need);
    EXPECT_EQ(t.window->maximumSize(), need);

    // Without a size the window takes the size its layout asks for, also when its texts change.
    FixedWindow hinted;
    GiveFixedBorder(hinted.window.get(), QSize());
    for (const QString &text : {QString(), QString(40, u'y')}) {
        hinted.box->setText(hinted.box->text() + text);
        hinted.window->layout()->activate();
        EXPECT_EQ(hinted.window->size(), hinted.window->sizeHint());
        EXPECT_EQ(hinted.window->minimumSize(), hinted.window->maximumSize());
    }

    // Longer texts of a language: the fixed size grows and stays fixed.
    FixedWindow fitted;
    GiveFixedBorder(fitted.window.get(), QSize(200, 120));
    fitted.window->show();
    ASSERT_TRUE(normalAt(fitted.window.get(), QSize(200, 120)));
    fitted.box->setText(fitted.box->text() + QString(60, u'x'));
    FitWindowToLayout(fitted.window.get());
    const int wider = fitted.window->layout()->totalMinimumSize().width();
    ASSERT_GT(wider, 200);
    EXPECT_EQ(fitted.window->minimumSize(), fitted.window->maximumSize());
    EXPECT_TRUE(normalAt(fitted.window.get(), QSize(wider, 120)));

    // A new size given by the program (a smaller one is held at what the texts need).
    SetFixedBorderSize(fitted.window.get(), QSize(wider + 40, 160));
    EXPECT_TRUE(normalAt(fitted.window.get(), QSize(wider + 40, 160)));
    SetFixedBorderSize(fitted.window.get(), QSize(50, 160));
    EXPECT_TRUE(normalAt(fitted.window.get(), QSize(wider, 160)));
}

TEST(FixedBorder, NeverMaximisedOrFullScreenAndNotShownSoAgain)
{
    FixedWindow t;
    GiveFixedBorder(t.window.get(), QSize(300, 150));
    t.window->show();
    ASSERT_TRUE(normalAt(t.window.get(), QSize(300, 150)));

    // Asked by the program, and (under a window manager) through the window manager as by the user.
    t.window->setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(normalAt(t.window.get(), QSize(300, 150)));
    t.window->setWindowState(Qt::WindowFullScreen);
    EXPECT_TRUE(normalAt(t.window.get(), QSize(300, 150)));
    if (testsupport::onX11()) {
        // The window manager makes the window full screen; the program undoes it.
        testsupport::WindowStatesSeen spy(t.window.get());
        testsupport::askWindowManagerForFullScreen(t.window.get());
        EXPECT_TRUE(testsupport::waitFor([&] { return bool(spy.seen & Qt::WindowFullScreen); }));
        EXPECT_TRUE(normalAt(t.window.get(), QSize(300, 150)));
        testsupport::askWindowManagerToMaximise(t.window.get());
        t.window->setWindowState(Qt::WindowMaximized); // the request after it: both are answered
        EXPECT_TRUE(normalAt(t.window.get(), QSize(300, 150)));
    }

    // Made maximised while hidden, it is still shown in its normal state.
    t.window->hide();
    t.window->setWindowState(Qt::WindowMaximized);
    t.window->show();
    EXPECT_TRUE(normalAt(t.window.get(), QSize(300, 150)));
}

TEST(FixedBorder, AnOuterGeometryGivesTheSizeInsideTheFrame)
{
    FixedWindow t;
    GiveFixedBorder(t.window.get(), QSize(200, 100));
    const QRect outer(100, 80, 420, 260);
    SetOuterGeometry(t.window.get(), outer);
    t.window->show();
    // Once the window is framed, its frame is the outer geometry given, its fixed size what is inside.
    EXPECT_TRUE(testsupport::waitFor([&] {
        return shown(t.window.get()) && WindowFrameKnown(t.window.get())
               && t.window->windowHandle()->frameGeometry() == outer;
    })) << t.window->windowHandle()->frameGeometry().width();
    const QSize inside = outer.size().shrunkBy(t.window->windowHandle()->frameMargins());
    EXPECT_EQ(t.window->minimumSize(), inside);
    EXPECT_EQ(t.window->maximumSize(), inside);
}
