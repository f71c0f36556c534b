// The refresh looks at its rows' files on worker threads: whatever the number of threads and the
// order the results are taken in, each file's state must be the one a plain stat and
// ExactFileDateText give.
#include "catalog/file_states_ahead.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Time texts are made in the time zone and locale the test program pins.
class FileStatesAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QStringLiteral("/");
    }

    QString file(const QString &relative, qint64 time)
    {
        const QString path = root + relative;
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        EXPECT_TRUE(testsupport::writeAll(path, QByteArray("x")));
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time_t(time);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        return path;
    }

    // count paths of files that do not exist.
    std::vector<FileStatesAhead::File> missing(int count) const
    {
        std::vector<FileStatesAhead::File> files;
        for (int i = 0; i < count; ++i)
            files.push_back({root + QStringLiteral("none/%1.mp3").arg(i), QString()});
        return files;
    }

    QTemporaryDir tmp;
    QString root;
};

struct Expected {
    bool exists;
    qint64 mtime;
    QString changedText;
};

} // namespace

TEST_F(FileStatesAheadTest, EveryFileGetsThePlainStateWhateverTheThreads)
{
    // A few hundred rows over several folders (several blocks), the odd ones changed, every seventh
    // missing, some in a missing folder, a folder named like a file, a path without a folder.
    std::vector<FileStatesAhead::File> files;
    std::vector<Expected> expected;
    for (int i = 0; i < 400; ++i) {
        const QString relative = QStringLiteral("f%1/%2 track.mp3").arg(i / 30).arg(i);
        const qint64 time = 1700000000 + i;
        const QString stored = ExactFileDateText(1700000000);
        if (i % 7 == 3) {
            files.push_back({root + relative, stored});
            expected.push_back({false, 0, QString()});
        } else {
            const QString path = file(relative, time);
            files.push_back({path, stored});
            // A stored even-second text still holds for the odd second after it.
            const QString now = ExactFileDateText(time);
            const bool same = now == stored || ExactFileDateTexts().evenText(time) == stored;
            expected.push_back({true, time, same ? QString() : now});
        }
    }
    files.push_back({root + QStringLiteral("missing folder/a.mp3"), QString()});
    expected.push_back({false, 0, QString()});
    QDir().mkpath(root + QStringLiteral("f0/Live.mp3"));
    files.push_back({root + QStringLiteral("f0/Live.mp3"), QString()});
    expected.push_back({false, 0, QString()});
    files.push_back({QStringLiteral("no folder.mp3"), QString()});
    expected.push_back({false, 0, QString()});
    const QString same = file(QStringLiteral("f0/same.mp3"), 1700000000);
    files.push_back({same, ExactFileDateText(1700000000)});
    expected.push_back({true, 1700000000, QString()});

    for (int threads : {1, 2, 8}) {
        for (bool backwards : {false, true}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, backwards " << backwards);
            FileStatesAhead states(files, threads);
            ASSERT_EQ(states.count(), int(files.size()));
            for (int k = 0; k < states.count(); ++k) {
                const int i = backwards ? states.count() - 1 - k : k;
                const CatalogFileState &state = states.take(i);
                EXPECT_EQ(state.exists, expected[size_t(i)].exists) << i;
                if (state.exists) {
                    EXPECT_EQ(state.mtime, expected[size_t(i)].mtime) << i;
                }
                EXPECT_EQ(state.changedText, expected[size_t(i)].changedText) << i;
                EXPECT_EQ(states.file(i).path, files[size_t(i)].path);
            }
        }
    }
}

TEST_F(FileStatesAheadTest, LeavingEarlyStopsTheWorkers)
{
    FileStatesAhead states(missing(2000), 4);
    EXPECT_GT(states.workerCount(), 0);
    EXPECT_FALSE(states.take(0).exists);
    // Destroyed here with most files not taken: it must join its workers without waiting for them
    // to take every file, and without touching freed results.
}

TEST_F(FileStatesAheadTest, ShortListsRunOnTheCallingThread)
{
    FileStatesAhead states(missing(10), 8);
    EXPECT_EQ(states.workerCount(), 0);
    EXPECT_FALSE(states.take(9).exists);
}
