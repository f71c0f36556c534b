/*
 * Checks the folder walk and the audio file collectors against real trees built in a temporary
 * folder. A test makes folders, files and links, runs a walk or collector and compares the paths
 * with the temporary root cut off. The collectors choose files by the process-wide FormatFlags,
 * which are cleared before each test, so a test that expects files has to switch formats on first.
 * The source of volume roots is process-wide as well and is reset after each test.
 */
#include "catalog/folder_scan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FolderScanTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QLatin1Char('/');
        FormatFlags.fill(false);
    }
    // A test may install a source that captures the fixture, so it must not stay in place after
    // the test.
    void TearDown() override { SetVolumeRootsSource({}); }

    void mkdir(const QString &rel) { ASSERT_TRUE(QDir().mkpath(root + rel)); }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // without the file.
    void touch(const QString &rel)
    {
        QFile f(root + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // A path outside the temporary root gets a leading "!", so it can't be mistaken for an
    // expected relative path.
    QStringList rel(const QStringList &paths) const
    {
        QStringList out;
        for (const QString &p : paths)
            out << (p.startsWith(root) ? p.mid(root.size()) : QStringLiteral("!") + p);
        return out;
    }
    // Runs one of the two collectors on folders given relative to the root. The names are joined
    // as they stand, so callers write the trailing slash themselves.
    QStringList collect(const QStringList &relFolders, bool noWavMp4 = false)
    {
        QStringList folders;
        for (const QString &f : relFolders)
            folders << root + f;
        QStringList files;
        if (noWavMp4)
            CollectAudioFilesNoWavMp4(folders, files);
        else
            CollectAudioFiles(folders, files);
        return rel(files);
    }
    // Clears the flags first, so that the cases of a table do not add up.
    void setFlags(std::initializer_list<int> on)
    {
        FormatFlags.fill(false);
        for (int i : on)
            FormatFlags[static_cast<size_t>(i)] = true;
    }
};

TEST_F(FolderScanTest, ListsEveryFolderBelowSortedWithOrWithoutTrailingSlash)
{
    mkdir("Music/rock/Live");
    mkdir("Music/Jazz");
    mkdir("Music/.hidden");
    mkdir("Music/Live.mp3"); // a folder named like a file
    touch("Music/a.mp3");

    QStringList withSlash, without;
    ListSubFolders(root + "Music/", withSlash);
    ListSubFolders(root + "Music", without);
    // Hidden folders count, the file "a.mp3" does not, and "Music/" itself is not listed. Each
    // path ends in a slash whichever way the start folder was written.
    const QStringList expected = {"Music/.hidden/", "Music/Jazz/", "Music/Live.mp3/", "Music/rock/",
                                  "Music/rock/Live/"};
    EXPECT_EQ(rel(withSlash), expected);
    EXPECT_EQ(rel(without), expected);

    // Entries held before the call end up sorted with the new ones; a folder without sub-folders
    // adds nothing.
    QStringList list = {root + "Music/zzz/", root + "Music/Jazz/"};
    ListSubFolders(root + "Music/Jazz", list);
    EXPECT_EQ(rel(list), (QStringList {"Music/Jazz/", "Music/zzz/"}));
}

TEST_F(FolderScanTest, SymbolicLinksToFoldersAreNotFollowedSoLoopsEnd)
{
    mkdir("Music/Rock");
    // This link points back to its own grandparent: a walk that followed it would go round Music,
    // Rock and loop without end.
    ASSERT_EQ(
        ::symlink((root + "Music").toLocal8Bit().constData(), (root + "Music/Rock/loop").toLocal8Bit().constData()), 0);
    // This one makes no loop, but following it would list Rock's tree a second time under another
    // name.
    ASSERT_EQ(
        ::symlink((root + "Music/Rock").toLocal8Bit().constData(), (root + "Music/link").toLocal8Bit().constData()), 0);
    QStringList list;
    ListSubFolders(root + "Music/", list);
    EXPECT_EQ(rel(list), QStringList {"Music/Rock/"});
}

TEST_F(FolderScanTest, MissingFolderYieldsNothing)
{
    QStringList list = {"keep"};
    ListSubFolders(root + "nothing", list);
    EXPECT_EQ(list, QStringList {"keep"});
    // With a format switched on, the empty result comes from the missing folder and not from the
    // cleared flags.
    setFlags({FormatMp3});
    EXPECT_TRUE(collect({"nothing/"}).isEmpty());
}

TEST_F(FolderScanTest, MasksPerFlagAndCollector)
{
    mkdir("f");
    // "h.flacx", "j.mp3x" and "l.txt" appear in no expected list: an extension has to match in
    // full, so a longer one that merely begins like a known one is passed over.
    for (const char *name :
         {"a.mp3", "b.WMA", "c.wav", "d.m4a", "e.aac", "f.fla", "g.flac", "h.flacx", "i.FLA", "j.mp3x",
          "k.ogg", "l.txt", "m.m4b", "n.wv",  "o.mpc", "p.ac3", "q.tta",  "r.spx",   "s.ape", "t.m4p"})
        touch(QStringLiteral("f/") + name);
    mkdir("f/Live.mp3");

    struct Case {
        std::initializer_list<int> flags;
        bool noWavMp4;
        QStringList expected;
    };
    // The flags are the same for both collectors, but the second leaves out wav and the mp4
    // family: FormatAac gives four files with the first and only "e.aac" with the second.
    const Case cases[] = {
        {{FormatMp3, FormatWma}, false, {"f/a.mp3", "f/b.WMA"}},
        {{FormatMp3, FormatWma}, true, {"f/a.mp3", "f/b.WMA"}},
        {{FormatWav}, false, {"f/c.wav"}},
        {{FormatWav}, true, {}},
        {{FormatAac}, false, {"f/d.m4a", "f/e.aac", "f/m.m4b", "f/t.m4p"}},
        {{FormatAac}, true, {"f/e.aac"}},
        {{FormatFla}, false, {"f/f.fla", "f/g.flac", "f/i.FLA"}},
        {{}, false, {}},
        {{FormatOgg, FormatApe, FormatSpx, FormatTta, FormatMpc, FormatAc3, FormatWv},
         false,
         {"f/k.ogg", "f/n.wv", "f/o.mpc", "f/p.ac3", "f/q.tta", "f/r.spx", "f/s.ape"}},
    };
    for (const Case &c : cases) {
        setFlags(c.flags);
        QStringList expected = c.expected;
        // The collector sorts without regard to case, so the expected names are sorted the same
        // way and the table can list them in any order.
        std::sort(expected.begin(), expected.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(collect({"f/"}, c.noWavMp4), expected) << "no wav/mp4: " << c.noWavMp4;
    }
}

TEST_F(FolderScanTest, GroupsFollowFolderOrderSortedWithinEachCaseDistinctNamesKept)
{
    mkdir("b");
    mkdir("a");
    for (const char *name : {"b/song.mp3", "b/Song.mp3", "b/Zed.mp3", "b/alpha.mp3", "a/x.mp3"})
        touch(QString::fromLatin1(name));
    // The FIFO's name fits the mp3 mask, so only a check of the file type can keep it out.
    ASSERT_EQ(::mkfifo((root + "b/fifo.mp3").toLocal8Bit().constData(), 0600), 0);
    // A link to a file is listed under its own name, unlike a link to a folder, which the walk
    // does not enter.
    ASSERT_EQ(::symlink((root + "a/x.mp3").toLocal8Bit().constData(), (root + "b/link.mp3").toLocal8Bit().constData()),
              0);
    setFlags({FormatMp3});

    QStringList files = {"before"};
    // "b/" is given before "a/" and stays first, because sorting is done inside each folder only.
    // Five names from "b/" and one from each of the two passes over "a/" make seven.
    CollectAudioFiles({root + "b/", root + "a/", root + "a/"}, files);
    ASSERT_EQ(files.first(), QStringLiteral("before"));
    files.removeFirst();
    const QStringList got = rel(files);
    ASSERT_EQ(got.size(), 7);
    // A sort by character code would put "Song" and "Zed" ahead of "alpha".
    EXPECT_EQ(got.mid(0, 2), (QStringList {"b/alpha.mp3", "b/link.mp3"}));
    // The two names that differ only in case are both there, next to each other.
    EXPECT_TRUE((got.mid(2, 2) == QStringList {"b/Song.mp3", "b/song.mp3"}));
    EXPECT_EQ(got.at(4), QStringLiteral("b/Zed.mp3"));
    // A folder listed twice gives its files twice; the FIFO is never listed.
    EXPECT_EQ(got.mid(5), (QStringList {"a/x.mp3", "a/x.mp3"}));
}

TEST_F(FolderScanTest, SystemTreesAreNeverEntered)
{
    EXPECT_TRUE(IsSystemTree("/proc"));
    EXPECT_TRUE(IsSystemTree("/proc/"));
    EXPECT_TRUE(IsSystemTree("/sys/kernel/"));
    EXPECT_TRUE(IsSystemTree("/dev/"));
    // The match is on whole path parts from the root: "/devices/" merely starts with the same
    // letters, and "/home/proc/" has the name further down.
    EXPECT_FALSE(IsSystemTree("/devices/"));
    EXPECT_FALSE(IsSystemTree("/home/proc/"));
    QStringList list;
    ListSubFolders("/dev", list);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(FolderScanTest, VolumeRootsComeFromTheReplaceableSource)
{
    SetVolumeRootsSource([this] { return QStringList {root}; });
    EXPECT_EQ(MountedVolumeRoots(), QStringList {root});
    // An empty function brings back the default source. Its roots depend on the machine, so only
    // their form is checked.
    SetVolumeRootsSource({});
    for (const QString &r : MountedVolumeRoots()) {
        EXPECT_TRUE(r.endsWith(QLatin1Char('/'))) << r.toStdString();
        EXPECT_FALSE(IsSystemTree(r)) << r.toStdString();
    }
}

} // namespace
