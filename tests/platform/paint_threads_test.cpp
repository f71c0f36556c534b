// Qt's painting waits for the pieces it hands to the threads of its pool. With the pool's threads
// made at the start and kept, a large paint ends even where no thread can be started any more and the
// idle time after which the pool ends its threads has passed.
#include "platform/paint_threads.h"
#include "support/bounded_child.h"
#include "support/test_support.h"
#include "support/thread_starts.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QThreadPool>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The work Qt splits over its pool's threads: a blend over every line of a large image, the image
// converted to another format and scaled smoothly, and a large widget drawn.
void paintLarge(QImage &image)
{
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0, 0, 255, 128));
    }
    const QRgb blended = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_EQ(qRed(blended), qGreen(blended));
    EXPECT_LT(qRed(blended), 255);
    EXPECT_GT(qRed(blended), 0);
    EXPECT_EQ(qBlue(blended), 255);
    {
        const QImage converted = image.convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(converted.pixel(converted.width() - 1, converted.height() - 1), blended);
    }
    {
        const QImage scaled = image.scaled(image.width() / 3, image.height() / 3, Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
        EXPECT_EQ(scaled.pixel(scaled.width() / 2, scaled.height() / 2), blended);
    }
    QWidget widget;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    widget.resize(image.size());
    const QImage drawn = widget.grab().toImage();
    EXPECT_EQ(drawn.pixel(drawn.width() / 2, drawn.height() / 2), qRgb(10, 200, 30));
}

} // namespace

// The pool's idle time is shortened from Qt's 30 seconds; where the pool still ends its idle threads
// (without the kept threads), the test waits until they have ended. Then no thread can be started
// (the address space bounded, every new thread's stack larger than the room) and the paint is given
// again. A paint that waits for good ends the child by its alarm, which fails the test.
TEST(PaintThreads, ALargePaintEndsWhereNoThreadCanBeStartedAfterThePoolsIdleTime)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    alarm(300);
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(50);
    const int before = testsupport::processThreadCount();
    const int made = KeepPaintThreads();
    EXPECT_GT(made, 0);
    EXPECT_LE(made, MaxPaintThreads);
    QImage image(3000, 3000, QImage::Format_ARGB32_Premultiplied);
    paintLarge(image);
    if (pool->expiryTimeout() >= 0)
        testsupport::waitUntil([&] { return testsupport::processThreadCount() <= before; });

    testsupport::boundAddressSpace(qint64(128) << 20);
    ASSERT_TRUE(testsupport::noRoomForThreadStacks());
    EXPECT_FALSE(testsupport::threadCanStart());
    paintLarge(image);
    alarm(0);
}

// Where fewer threads than wanted can be started, the pool keeps those made and asks for no more.
TEST(PaintThreads, ThePoolKeepsTheThreadsThatCouldBeMade)
{
    if (!testsupport::inBoundedChild())
        return testsupport::runTestInBoundedChild();
    alarm(300);
    {
        const testsupport::FailedThreadStarts failing(3);
        EXPECT_EQ(KeepPaintThreads(4), 2);
    }
    QThreadPool *pool = QThreadPool::globalInstance();
    EXPECT_EQ(pool->maxThreadCount(), 2);
    EXPECT_LT(pool->expiryTimeout(), 0);
    QImage image(3000, 3000, QImage::Format_ARGB32_Premultiplied);
    testsupport::boundAddressSpace(qint64(128) << 20);
    ASSERT_TRUE(testsupport::noRoomForThreadStacks());
    paintLarge(image);
    alarm(0);
}
