#include <gtest/gtest.h>

#include "platform/fileops.h"
#include "platform/writable_target.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using testsupport::readAll;
using testsupport::writeAll;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void setMode(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

class FileOpsTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QString make(const QString &name, const QByteArray &bytes)
    {
        const QString p = path(name);
        EXPECT_TRUE(writeAll(p, bytes));
        return p;
    }
    // Entries of the folder, to see that no temporary file stayed behind.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileOpsTest, SaveWholeFileKeepsTheModeAndReportsFailures)
{
    const QString f = make(QStringLiteral("list.m3u"), "old");
    setMode(f, 0640);
    EXPECT_TRUE(fileops::saveWholeFile(f, "new").ok);
    EXPECT_EQ(readAll(f), QByteArray("new"));
    EXPECT_EQ(modeOf(f), mode_t(0640));

    const FileResult r = fileops::saveWholeFile(path(QStringLiteral("missing/x.txt")), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(FileOpsTest, EveryWholeFileSaveKeepsAReadOnlyFile)
{
    // A file without its owner's write bit is read-only for every save, the superuser's too: each
    // way of writing whole files refuses it with the text of a save of it, before anything is
    // written, and leaves it as it was.
    const QString kept = make(QStringLiteral("kept.txt"), "old");
    setMode(kept, 0444);
    const QString refusal = QStringLiteral("The existing file is not writable");
    EXPECT_EQ(fileops::targetWritable(kept).error, refusal);
    EXPECT_TRUE(fileops::targetWritable(path(QStringLiteral("new.txt"))).ok);
    const QString fresh = path(QStringLiteral("fresh.txt"));
    const struct {
        const char *name;
        std::function<FileResult()> save;
    } saves[] = {
        {"whole file", [&] { return fileops::saveWholeFile(kept, "new"); }},
        {"whole file with its mode", [&] { return fileops::saveWholeFile(kept, "new", 0644); }},
        {"in pieces",
         [&] {
             fileops::SaveStream stream(kept);
             stream.buffer() = "new";
             return stream.commit();
         }},
        {"batch",
         [&] {
             return fileops::saveWholeFiles({{fresh, "a"}, {kept, "b"}});
         }},
        {"shared contents",
         [&] {
             return fileops::saveWholeFilesSharing({"a"}, {{fresh, 0}, {kept, 0}});
         }},
    };
    for (const auto &s : saves) {
        SCOPED_TRACE(s.name);
        const FileResult r = s.save();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, refusal);
        EXPECT_EQ(readAll(kept), QByteArray("old"));
        EXPECT_EQ(modeOf(kept), mode_t(0444));
        EXPECT_EQ(entries(), QStringList {QStringLiteral("kept.txt")});
    }
    // Its owner's write bit alone makes it writable again.
    setMode(kept, 0644);
    EXPECT_TRUE(fileops::saveWholeFile(kept, "new").ok);
    EXPECT_EQ(readAll(kept), QByteArray("new"));
}

// A long file written in pieces goes to the disk as it is written, so that the commit's sync does
// not wait for every byte at once; the old file stays until the commit.
TEST_F(FileOpsTest, ALongStreamIsSentToTheDiskAsItIsWritten)
{
    const QString kept = make(QStringLiteral("kept.txt"), "old");
    fileops::SaveStream stream(kept);
    QByteArray whole;
    for (int piece = 0; piece < 20; ++piece) {
        const QByteArray bytes(1 << 20, char('a' + piece));
        stream.buffer() += bytes;
        whole += bytes;
        stream.pieceDone();
    }
    EXPECT_GE(stream.sentToDisk(), qint64(16) << 20);
    EXPECT_EQ(readAll(kept), QByteArray("old"));
    ASSERT_TRUE(stream.commit());
    EXPECT_EQ(readAll(kept), whole);
    EXPECT_EQ(entries(), QStringList {QStringLiteral("kept.txt")});
}

TEST_F(FileOpsTest, SaveWholeFilesWritesABatchInGroupsAndStopsAtTheFirstFailure)
{
    // More files than one group, one of them replacing a file with its own mode.
    const QString kept = make(QStringLiteral("img3.jpg"), "old");
    setMode(kept, 0640);
    QVector<QPair<QString, QByteArray>> files;
    for (int i = 0; i < 300; ++i)
        files.append({path(QStringLiteral("img%1.jpg").arg(i)), QByteArray::number(i)});
    ASSERT_TRUE(fileops::saveWholeFiles(files).ok);
    EXPECT_EQ(entries().size(), 300); // no temporary file left
    EXPECT_EQ(readAll(path(QStringLiteral("img299.jpg"))), QByteArray("299"));
    EXPECT_EQ(readAll(kept), QByteArray("3"));
    EXPECT_EQ(modeOf(kept), mode_t(0640));

    // A folder in the way: the batch stops there, names it, and leaves no temporary file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("img301.jpg")));
    files = {{path(QStringLiteral("img300.jpg")), "a"}, {path(QStringLiteral("img301.jpg")), "b"}};
    const FileResult r = fileops::saveWholeFiles(files);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("img301.jpg")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("img300.jpg"))));
    EXPECT_EQ(entries().size(), 300);
}

TEST_F(FileOpsTest, SaveWholeFilesSharingGivesEachNameItsContentAndReplacesOldFiles)
{
    const QString old = make(QStringLiteral("img1.jpg"), "an older, longer picture");
    const QVector<QByteArray> contents = {"one", "two"};
    QVector<QPair<QString, int>> files;
    for (int i = 0; i < 5; ++i)
        files.append({path(QStringLiteral("img%1.jpg").arg(i)), i % 2});
    ASSERT_TRUE(fileops::saveWholeFilesSharing(contents, files).ok);
    EXPECT_EQ(entries().size(), 5); // nothing hidden left behind
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(readAll(files.at(i).first), contents.at(i % 2)) << i;
    EXPECT_EQ(modeOf(old) & 0200, mode_t(0200));

    // Written again with other contents: every name follows, none keeps the old picture.
    ASSERT_TRUE(fileops::saveWholeFilesSharing({"three"}, {{files.at(0).first, 0}, {files.at(1).first, 0}}).ok);
    EXPECT_EQ(readAll(files.at(0).first), QByteArray("three"));
    EXPECT_EQ(readAll(files.at(1).first), QByteArray("three"));
    EXPECT_EQ(readAll(files.at(2).first), QByteArray("one"));

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("in-the-way.jpg")));
    const FileResult r = fileops::saveWholeFilesSharing({"x"}, {{path(QStringLiteral("in-the-way.jpg")), 0}});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("in-the-way.jpg")));
    EXPECT_EQ(entries().size(), 5);
}

namespace {

struct stat statOf(const QString &path, bool follow = true)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st), 0) << name.constData();
    return st;
}

} // namespace

TEST_F(FileOpsTest, SaveWholeFilesSharingLeavesFilesThatAlreadyHoldTheirContent)
{
    const QVector<QByteArray> contents = {"one", "two"};
    QVector<QPair<QString, int>> files;
    for (int i = 0; i < 6; ++i)
        files.append({path(QStringLiteral("img%1.jpg").arg(i)), i % 2});
    ASSERT_TRUE(fileops::saveWholeFilesSharing(contents, files).ok);
    const mode_t newMode = modeOf(files.at(0).first);
    // Missing names are linked straight to their content: one inode per content.
    EXPECT_EQ(statOf(files.at(0).first).st_ino, statOf(files.at(2).first).st_ino);
    EXPECT_NE(statOf(files.at(0).first).st_ino, statOf(files.at(1).first).st_ino);
    const ino_t first = statOf(files.at(0).first).st_ino;

    // Names that differ from what they would become, each in one way: bytes of the same size, the
    // mode, a symbolic link to a file of the right bytes, a missing name.
    ASSERT_TRUE(QFile::remove(files.at(1).first));
    make(QStringLiteral("img1.jpg"), "owt");
    setMode(files.at(3).first, 0600);
    const QString other = make(QStringLiteral("other"), "one");
    ASSERT_TRUE(QFile::remove(files.at(4).first));
    ASSERT_TRUE(QFile::link(other, files.at(4).first));
    ASSERT_TRUE(QFile::remove(files.at(5).first));

    ASSERT_TRUE(fileops::saveWholeFilesSharing(contents, files).ok);
    EXPECT_EQ(statOf(files.at(0).first).st_ino, first); // already right: left as it was
    EXPECT_EQ(statOf(files.at(2).first).st_ino, first);
    for (int i = 0; i < 6; ++i) {
        const struct stat st = statOf(files.at(i).first, false);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << i;
        EXPECT_EQ(st.st_mode & 07777, newMode) << i;
        EXPECT_EQ(readAll(files.at(i).first), contents.at(i % 2)) << i;
    }
    EXPECT_NE(statOf(files.at(4).first).st_ino, statOf(other).st_ino);
    EXPECT_EQ(readAll(other), QByteArray("one"));
    EXPECT_EQ(entries().size(), 7); // the six names and "other": nothing hidden left behind
}

TEST_F(FileOpsTest, RenameNeverReplaces)
{
    const QString a = make(QStringLiteral("a.mp3"), "A");
    const QString b = make(QStringLiteral("b.mp3"), "B");
    const FileResult r = fileops::renameNoReplace(a, b);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, qt_error_string(EEXIST));
    EXPECT_EQ(readAll(a), QByteArray("A"));
    EXPECT_EQ(readAll(b), QByteArray("B"));

    EXPECT_TRUE(fileops::renameNoReplace(a, path(QStringLiteral("A.mp3"))).ok); // names differ in case only
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(readAll(path(QStringLiteral("A.mp3"))), QByteArray("A"));
    EXPECT_EQ(fileops::renameNoReplace(a, path(QStringLiteral("c.mp3"))).error, qt_error_string(ENOENT));
}

TEST_F(FileOpsTest, SameFileMeansSameInode)
{
    const QString a = make(QStringLiteral("a"), "A");
    const QString copy = make(QStringLiteral("copy"), "A");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(path(QStringLiteral("hard"))).constData()), 0);
    EXPECT_TRUE(fileops::isSameFile(a, path(QStringLiteral("hard"))));
    EXPECT_TRUE(fileops::isSameFile(a, dir.path() + QStringLiteral("/./a")));
    EXPECT_FALSE(fileops::isSameFile(a, copy));
    EXPECT_FALSE(fileops::isSameFile(a, path(QStringLiteral("missing"))));
}

TEST_F(FileOpsTest, CopyKeepsModeAndTimeAndNeverCopiesOntoItself)
{
    const QString a = make(QStringLiteral("a.flac"), QByteArray(3 * 1024 * 1024 + 17, 'x'));
    setMode(a, 0604);
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1000000000);
    {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const QString b = path(QStringLiteral("b.flac"));
    ASSERT_TRUE(fileops::copyFile(a, b).ok);
    EXPECT_EQ(readAll(b), readAll(a));
    EXPECT_EQ(modeOf(b), mode_t(0604));
    EXPECT_EQ(QFileInfo(b).lastModified(), when);

    const QString other = make(QStringLiteral("c.flac"), "keep");
    EXPECT_EQ(fileops::copyFile(a, other).error, qt_error_string(EEXIST));
    EXPECT_EQ(readAll(other), QByteArray("keep"));
    EXPECT_TRUE(fileops::copyFile(a, other, true).ok);
    EXPECT_EQ(readAll(other), readAll(a));

    ::link(QFile::encodeName(a).constData(), QFile::encodeName(path(QStringLiteral("hard.flac"))).constData());
    EXPECT_FALSE(fileops::copyFile(a, a, true).ok);
    EXPECT_FALSE(fileops::copyFile(a, path(QStringLiteral("hard.flac")), true).ok);
    EXPECT_EQ(readAll(a).size(), 3 * 1024 * 1024 + 17);
    EXPECT_FALSE(fileops::copyFile(dir.path(), path(QStringLiteral("d"))).ok); // a folder
    EXPECT_EQ(entries(), (QStringList {QStringLiteral("a.flac"), QStringLiteral("b.flac"), QStringLiteral("c.flac"),
                                       QStringLiteral("hard.flac")}));
}

TEST_F(FileOpsTest, MoveWithinAndAcrossFileSystems)
{
    const QString a = make(QStringLiteral("a.ogg"), "AAA");
    const QString b = make(QStringLiteral("b.ogg"), "B");
    EXPECT_FALSE(fileops::moveFile(a, b).ok);
    EXPECT_EQ(readAll(b), QByteArray("B"));
    ASSERT_TRUE(fileops::moveFile(a, path(QStringLiteral("moved.ogg"))).ok);
    EXPECT_FALSE(QFileInfo::exists(a));

    QTemporaryDir shm(QStringLiteral("/dev/shm/quavrel-test-XXXXXX"));
    struct stat s1, s2;
    if (!shm.isValid() || ::stat(QFile::encodeName(shm.path()).constData(), &s1) != 0
        || ::stat(QFile::encodeName(dir.path()).constData(), &s2) != 0 || s1.st_dev == s2.st_dev)
        GTEST_SKIP() << "no second file system for the cross-device move";
    const QString across = QDir(shm.path()).filePath(QStringLiteral("moved.ogg"));
    ASSERT_TRUE(fileops::moveFile(path(QStringLiteral("moved.ogg")), across).ok);
    EXPECT_EQ(readAll(across), QByteArray("AAA"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("moved.ogg"))));
    EXPECT_FALSE(fileops::moveFile(across, b).ok); // never replaces, across file systems either
    EXPECT_EQ(readAll(b), QByteArray("B"));
    EXPECT_TRUE(QFileInfo::exists(across));
}

TEST_F(FileOpsTest, ReplaceFileSafelyLeavesTheOriginalOnFailure)
{
    const QString song = make(QStringLiteral("song.mp3"), "original");
    setMode(song, 0444);

    QString seenTemp;
    FileResult r = fileops::replaceFileSafely(song, true, [&](const QString &temp) {
        seenTemp = temp;
        EXPECT_EQ(readAll(temp), QByteArray("original"));
        writeAll(temp, "half");
        return FileResult::failure(QStringLiteral("tag library refused"));
    });
    EXPECT_EQ(r.error, QStringLiteral("tag library refused"));
    // Hidden and without the audio extension, so that no reader takes it for a song.
    EXPECT_TRUE(fileops::isTemporaryWriteName(QFileInfo(seenTemp).fileName()));
    EXPECT_FALSE(seenTemp.endsWith(QStringLiteral(".mp3")));
    EXPECT_EQ(QFileInfo(seenTemp).absolutePath(), QFileInfo(song).absolutePath());
    EXPECT_EQ(readAll(song), QByteArray("original"));
    EXPECT_EQ(entries(), QStringList {QStringLiteral("song.mp3")});

    r = fileops::replaceFileSafely(song, true, [](const QString &temp) {
        QFile f(temp);
        if (!f.open(QIODevice::Append))
            return FileResult::failure(f.errorString());
        f.write(" + tag");
        return FileResult::success();
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(readAll(song), QByteArray("original + tag"));
    EXPECT_EQ(modeOf(song), mode_t(0444));
    EXPECT_EQ(entries(), QStringList {QStringLiteral("song.mp3")});

    // Through a link the linked file changes and the link stays.
    ASSERT_TRUE(QFile::link(song, path(QStringLiteral("link.mp3"))));
    ASSERT_TRUE(fileops::replaceFileContents(path(QStringLiteral("link.mp3")), "via link").ok);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.mp3"))).isSymLink());
    EXPECT_EQ(readAll(song), QByteArray("via link"));
    EXPECT_FALSE(fileops::replaceFileContents(dir.path(), "x").ok);
}

TEST_F(FileOpsTest, WriteProtectionIsLiftedOnlyForOwnFilesAndRestoredExactly)
{
    const QString f = make(QStringLiteral("ro.wma"), "x");
    setMode(f, 0454);
    {
        fileops::WriteProtectionLift lift(f);
        EXPECT_TRUE(lift.ok());
        EXPECT_TRUE(lift.lifted());
        EXPECT_EQ(modeOf(f), mode_t(0654));
        EXPECT_TRUE(fileops::replaceFileContents(f, "y").ok);
    }
    EXPECT_EQ(modeOf(f), mode_t(0454));
    EXPECT_EQ(readAll(f), QByteArray("y"));

    setMode(f, 0644);
    {
        fileops::WriteProtectionLift lift(f);
        EXPECT_TRUE(lift.ok());
        EXPECT_FALSE(lift.lifted());
    }
    EXPECT_EQ(modeOf(f), mode_t(0644));
    EXPECT_FALSE(fileops::WriteProtectionLift(path(QStringLiteral("missing"))).ok());

    if (::geteuid() == 0) {
        // Someone else's read-only file is never changed.
        setMode(f, 0444);
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 65534, 65534), 0);
        {
            fileops::WriteProtectionLift lift(f);
            EXPECT_FALSE(lift.lifted());
        }
        EXPECT_EQ(modeOf(f), mode_t(0444));
    }
}

TEST_F(FileOpsTest, SpecialFilesAreNeverOpened)
{
    const QString fifo = path(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    EXPECT_EQ(fileops::copyFile(fifo, path(QStringLiteral("copy.mp3"))).error, QStringLiteral("Not a regular file"));
    EXPECT_FALSE(fileops::saveWholeFile(fifo, "x").ok);
    EXPECT_FALSE(fileops::replaceFileContents(fifo, "x").ok);
    EXPECT_FALSE(fileops::WriteProtectionLift(fifo).ok());
    EXPECT_EQ(entries(), QStringList {QStringLiteral("pipe.mp3")});
}

// A batch told to a progress stops at its Cancel with every name as it was: names it made are gone,
// files it replaced are back, nothing hidden is left; with hard links and without (a copy under each
// name, in groups of 256), while the names are looked at, at the first file written, and later, after
// the first group was renamed too, up to the last.
TEST_F(FileOpsTest, ACancelledBatchPutsEveryNameBack)
{
    const int count = 300;
    QVector<QPair<QString, int>> files;
    for (int i = 0; i < count; ++i)
        files.append({path(QStringLiteral("img%1.jpg").arg(i)), i % 2});
    const QVector<QByteArray> contents = {"even", "odd"};
    auto folder = [this] {
        std::map<QString, QByteArray> out;
        for (const QString &name : entries())
            out[name] = readAll(path(name));
        return out;
    };
    for (const int linkError : {0, EPERM}) {
        SCOPED_TRACE(linkError ? "copies" : "hard links");
        fileops::faults::setLinkError(linkError);
        // Copies tell their own batch in the rest of the positions: 690 is after its first group.
        std::vector<int> cancelPoints = {0, 150, count, count + 1, count + 100, count + 280, 2 * count - 1};
        if (linkError)
            cancelPoints.push_back(690);
        for (const int cancelAt : cancelPoints) {
            SCOPED_TRACE(cancelAt);
            QDir(dir.path()).removeRecursively();
            QDir().mkpath(dir.path());
            make(QStringLiteral("img0.jpg"), "an old picture");
            make(QStringLiteral("img1.jpg"), "odd"); // already what it becomes
            make(QStringLiteral("img260.jpg"), "another old picture");
            make(QStringLiteral("other.txt"), "not ours");
            const auto before = folder();
            qint64 told = 0;
            fileops::BatchProgress progress;
            progress.step = [&](qint64 done, qint64 total) {
                EXPECT_EQ(total, 3 * count);
                EXPECT_GE(done, told) << "the position only grows";
                told = done;
                return done != cancelAt;
            };
            progress.putting = [](qint64, qint64) { ADD_FAILURE() << "a cancelled batch puts nothing in place"; };
            const FileResult r = fileops::saveWholeFilesSharing(contents, files, progress);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
            EXPECT_EQ(folder(), before);
        }
        // Not cancelled: every name written, nothing hidden left; the old files' replacement told.
        int putting = 0;
        fileops::BatchProgress progress;
        progress.step = [](qint64, qint64) { return true; };
        progress.putting = [&](qint64 done, qint64 total) {
            EXPECT_GE(done, 2 * count);
            EXPECT_LT(done, total);
            ++putting;
        };
        ASSERT_TRUE(fileops::saveWholeFilesSharing(contents, files, progress).ok);
        EXPECT_EQ(putting, linkError ? 3 : 2) << "img0 and img260 replaced (img1 too by a copy)";
        EXPECT_EQ(entries().size(), count + 1);
        EXPECT_EQ(readAll(path(QStringLiteral("img0.jpg"))), QByteArray("even"));
        EXPECT_EQ(readAll(path(QStringLiteral("img260.jpg"))), QByteArray("even"));
    }
    fileops::faults::setLinkError(0);
}
