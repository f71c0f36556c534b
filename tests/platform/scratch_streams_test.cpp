// Files without a name for a library's temporary work: the streams of a set read back what was
// written and keep each file's size, what the library leaves open goes with the set, a folder that
// runs out of room fails their writes with its name, and a scratch file lets go of descriptors a
// library opened by its name and left open.

#include "platform/scratch_file.h"
#include "platform/scratch_streams.h"
#include "platform/temp_folder.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

using testsupport::descriptorsInto;

TEST(ScratchStreams, WrittenReadBackSizedAndClosedWithTheSet)
{
    QTemporaryDir dir;
    {
        ScratchStreams set(dir.path());
        FILE *rows = set.open();
        FILE *part = set.open();
        ASSERT_TRUE(rows && part);
        EXPECT_EQ(set.indexOf(rows), 0);
        EXPECT_EQ(set.indexOf(part), 1);
        EXPECT_EQ(set.indexOf(stdout), -1);
        const QByteArray text(200000, 'r');
        ASSERT_EQ(std::fwrite(text.constData(), 1, size_t(text.size()), rows), size_t(text.size()));
        std::fputs("<part/>", part);
        // The library reads its file back from the start.
        std::fflush(rows);
        std::rewind(rows);
        QByteArray back(text.size() + 10, '\0');
        EXPECT_EQ(std::fread(back.data(), 1, size_t(back.size()), rows), size_t(text.size()));
        EXPECT_EQ(back.left(text.size()), text);
        std::fclose(part); // the library closes some of them
        EXPECT_EQ(set.size(1), 7);
        EXPECT_EQ(descriptorsInto(dir.path()), 1);
        EXPECT_TRUE(testsupport::folderContents(dir.path()).empty()); // no names
        EXPECT_TRUE(set.failure());
        EXPECT_FALSE(set.failed());
        set.closeAll();
        EXPECT_EQ(set.size(0), text.size());
        EXPECT_EQ(descriptorsInto(dir.path()), 0);
        FILE *left = set.open();
        ASSERT_TRUE(left);
        std::fputs("left open", left);
    }
    EXPECT_EQ(descriptorsInto(dir.path()), 0);
}

TEST(ScratchStreams, AFolderOutOfRoomFailsTheWritesAndIsNamed)
{
    QTemporaryDir dir;
    ScratchStreams set(dir.path());
    FILE *stream = set.open();
    ASSERT_TRUE(stream);
    ScratchStreams::setWriteFailAfter(100000);
    const QByteArray text(300000, 'x');
    const size_t written = std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
    ScratchStreams::setWriteFailAfter(-1);
    EXPECT_LT(written, size_t(text.size()));
    EXPECT_TRUE(std::ferror(stream));
    EXPECT_TRUE(set.failed());
    EXPECT_EQ(set.failure().error, TempFolderFailure(dir.path(), ENOSPC).error);
    set.closeAll();
    EXPECT_EQ(set.size(0), 100000);

    // A folder where no file can be made.
    ScratchStreams nowhere(dir.filePath(QStringLiteral("missing")));
    EXPECT_EQ(nowhere.open(), nullptr);
    EXPECT_EQ(nowhere.failure().error, TempFolderFailure(dir.filePath(QStringLiteral("missing")), ENOENT).error);
}

TEST(ScratchFile, ADescriptorALibraryLeftOpenIsLetGo)
{
    QTemporaryDir dir;
    FILE *leaked = nullptr;
    struct stat before {};
    {
        ScratchFile file(dir.path());
        ASSERT_TRUE(file.result());
        // As a library that writes to the name and fails: its stream is never closed.
        leaked = std::fopen(file.name().constData(), "wb");
        ASSERT_TRUE(leaked);
        std::fputs("held", leaked);
        ASSERT_EQ(::fstat(fileno(leaked), &before), 0);
        EXPECT_EQ(descriptorsInto(dir.path()), 2);
    }
    EXPECT_EQ(descriptorsInto(dir.path()), 0);
    struct stat after {};
    ASSERT_EQ(::fstat(fileno(leaked), &after), 0); // the number stays taken, by /dev/null
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    std::fclose(leaked);

    ScratchFile nowhere(dir.filePath(QStringLiteral("missing")));
    EXPECT_EQ(nowhere.result().error, TempFolderFailure(dir.filePath(QStringLiteral("missing")), ENOENT).error);
}
