#include "support/bounded_child.h"

#include "formats/catalog_columns.h"
#include "platform/allocator.h"
#include "platform/freed_aside.h"
#include "platform/memory_reserve.h"
#include "platform/paint_threads.h"
#include "platform/string_grid.h"
#include "platform/work_in_parts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

// jemalloc's control call, present only in the programs linked with it.
extern "C" int mallctl(const char *name, void *oldValue, size_t *oldLength, void *newValue, size_t newLength)
    __attribute__((weak));

namespace testsupport {

namespace {

// The test the child runs, and the folder handed to it.
constexpr const char *ChildVariable = "QUAVREL_BOUNDED_CHILD";
constexpr const char *FolderVariable = "QUAVREL_BOUNDED_CHILD_FOLDER";

QString currentTestName()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name())
                : QString();
}

} // namespace

bool inBoundedChild()
{
    const QString name = currentTestName();
    return !name.isEmpty() && qEnvironmentVariable(ChildVariable) == name;
}

void runTestInBoundedChild(const QString &folder)
{
    // The sanitizers' allocators end the process where they cannot get memory, rather than throw.
    if (AllocatorInForce() == Allocator::Sanitizer)
        GTEST_SKIP() << "the sanitizer's allocator does not throw when it runs out of memory";
    const QString name = currentTestName();
    ASSERT_FALSE(name.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), name);
    environment.insert(QString::fromLatin1(FolderVariable), folder);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // An exception that passes the command ends the child as it would end the program.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + name, QStringLiteral("--gtest_catch_exceptions=0")});
    ASSERT_TRUE(child.waitForStarted(-1)) << qPrintable(child.errorString());
    // However long the child takes: its own end is the verdict.
    child.waitForFinished(-1);
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child ended by a signal:\n" << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains(QByteArray("[       OK ] ") + name.toUtf8())) << "the child did not pass the test:\n"
                                                                              << output.constData();
}

QString boundedChildFolder()
{
    return qEnvironmentVariable(FolderVariable);
}

qint64 addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

void boundAddressSpace(qint64 room)
{
    // The threads that parts of long work and freeing aside run on are made first, so that the room
    // is left to the command.
    std::atomic<int> parts {0};
    const int machine = std::max(QThread::idealThreadCount(), 1);
    RunParts(4 * machine, [&parts](int) {
        ++parts;
        QThread::usleep(200);
    });
    FreeAside(std::make_shared<int>(0));
    WaitForFreedAside();
    // And the threads Qt's painting splits a large fill over, made and kept as the program makes them
    // at its start: a window painted after the bound would wait on them.
    KeepPaintThreads();
    // The reserve of memory the program holds from its start, for what follows a failure.
    KeepMemoryReserve();
    // jemalloc's own threads (one for each arena in use, started by its first thread whenever it
    // comes to it) are stopped, so that none of them takes its stack out of the room after the bound.
    if (AllocatorInForce() == Allocator::Jemalloc) {
        bool off = false;
        ASSERT_EQ(mallctl("background_thread", nullptr, nullptr, &off, sizeof(off)), 0);
    }

    const qint64 inUse = addressSpaceInUse();
    ASSERT_GT(inUse, 0);
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    const rlim_t bound = rlim_t(inUse + room);
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? bound : std::min(bound, limit.rlim_max);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
}

void liftAddressSpaceBound()
{
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
}

void MemoryEater::eatAll()
{
    const auto take = [this](size_t size) {
        void *block = std::malloc(size);
        if (!block)
            return false;
        *static_cast<void **>(block) = m_first;
        m_first = block;
        return true;
    };
    // Large blocks each take pages of their own, small ones share pages of their size: every size
    // the allocator keeps apart up to 16 KiB, then down to the pointer's size.
    for (size_t size = size_t(1) << 30; size > 16384; size /= 2)
        while (take(size)) {}
    for (size_t size = 16384; size >= sizeof(void *); size -= sizeof(void *))
        while (take(size)) {}
}

void MemoryEater::release()
{
    while (m_first) {
        void *next = *static_cast<void **>(m_first);
        std::free(m_first);
        m_first = next;
    }
}

void fillCellInPlace(StringGrid &grid, int col, int row, qsizetype chars, char16_t character)
{
    const QString piece(qsizetype(4096), QChar(character));
    grid.reserveForCells(row, chars);
    for (qsizetype done = 0; done < chars; done += piece.size()) {
        const QStringView part = QStringView(piece).first(std::min(piece.size(), chars - done));
        if (done == 0)
            grid.loadCell(col, row, part);
        else
            grid.appendToCell(col, row, part);
    }
}

void fillLongTitles(StringGrid &grid, int rows, qsizetype chars)
{
    grid.setRowCount(1);
    grid.setRowCount(1 + rows);
    for (int r = 1; r <= rows; ++r) {
        grid.loadCell(ColArtist, r, QStringLiteral("long %1").arg(r));
        fillCellInPlace(grid, ColTitle, r, chars);
    }
}

bool writeLongEntryPlaylist(const QString &path, int entries, int length)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray folder = "/music/" + QByteArray(length, 'x') + '/';
    for (int i = 0; i < entries; ++i)
        out.write(folder + QByteArray::number(i) + ".mp3\n");
    return out.error() == QFileDevice::NoError;
}

} // namespace testsupport
