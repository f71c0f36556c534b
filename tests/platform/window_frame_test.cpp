// Outer window geometry: a place and size given before the frame is known are put right once the
// window is framed, the frame learned from one window serves the next, and a closed dialog reopens
// where it was. (The offscreen platform frames every window with margins of its own; the same
// rules under a real window manager are tested in tests/settings, settings_wm.)

#include "platform/window_frame.h"

#include "support/test_support.h"

#include <QDialog>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

QRect frameOf(const QWidget *w)
{
    return w->windowHandle() ? w->windowHandle()->frameGeometry() : QRect();
}

bool framedAt(const QWidget *w, const QRect &frame)
{
    return testsupport::waitFor(
        [&] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() && frameOf(w) == frame; });
}

} // namespace

TEST(WindowFrame, AnOuterGeometryGivenBeforeTheFrameIsKnownIsPutRightOnceFramed)
{
    auto first = std::make_unique<QWidget>();
    const QRect outer(120, 90, 400, 300);
    SetOuterGeometry(first.get(), outer);
    EXPECT_FALSE(WindowFrameKnown(first.get()));
    EXPECT_EQ(OuterGeometry(first.get()), outer);
    first->show();
    ASSERT_TRUE(framedAt(first.get(), outer));
    EXPECT_TRUE(WindowFrameKnown(first.get()));
    EXPECT_EQ(OuterGeometry(first.get()), outer);
    const QMargins margins = first->windowHandle()->frameMargins();
    EXPECT_EQ(first->size(), outer.size().shrunkBy(margins));

    // A second window takes the frame the first one has before it is shown itself.
    auto second = std::make_unique<QWidget>();
    SetOuterGeometry(second.get(), QRect(10, 20, 300, 200));
    EXPECT_EQ(WindowFrameMargins(second.get()), margins);
    EXPECT_EQ(second->size(), QSize(300, 200).shrunkBy(margins));
    second->show();
    EXPECT_TRUE(framedAt(second.get(), QRect(10, 20, 300, 200)));

    // Hidden, a window keeps its outer geometry; given a new one while hidden, it shows there.
    first->hide();
    EXPECT_EQ(OuterGeometry(first.get()), outer);
    SetOuterGeometry(first.get(), QRect(200, 150, 350, 250));
    first->show();
    EXPECT_TRUE(framedAt(first.get(), QRect(200, 150, 350, 250)));
}

TEST(WindowFrame, ADialogReopensWhereItWasClosedNotCentredAgain)
{
    auto owner = std::make_unique<QWidget>();
    owner->setGeometry(50, 50, 600, 450);
    owner->show();
    auto dialog = std::make_unique<QDialog>(owner.get());
    dialog->resize(200, 120);
    TrackWindowFrame(dialog.get());
    dialog->show();
    ASSERT_TRUE(testsupport::waitFor([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); }));
    const QRect moved = frameOf(dialog.get()).translated(33, 21);
    dialog->setGeometry(moved.marginsRemoved(dialog->windowHandle()->frameMargins()));
    ASSERT_TRUE(framedAt(dialog.get(), moved));
    dialog->hide();
    dialog->show();
    EXPECT_TRUE(framedAt(dialog.get(), moved));
}
