// File Name to Tag's Apply on MP3 files through the window, its jobs and the real writers: a file
// gets both its tags in one write or keeps them both as they were, and the message says which;
// a cell that still holds the file's value (also as the window trims it) writes nothing, so no
// frame the apply does not change is made and a leading blank the file holds stays. Every field is
// compared with python3-mutagen before and after.

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "nametools/filename_template.h"
#include "nametools/filename_to_tag_jobs.h"
#include "nametools/filename_to_tag_window.h"
#include "platform/string_grid.h"
#include "support/gtest_dialogs.h"
#include "support/mutagen_dump.h"
#include "support/test_support.h"
#include "tags/id3v2_test_bytes.h"

#include "quiet_progress_ui.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace id3t;

namespace {

QByteArray plainMp3()
{
    return testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/plain.mp3")));
}

// An ID3v1.1 tag: title, artist, album, year, comment (28 bytes), track, genre.
QByteArray id3v1(const char *title, const char *artist, const char *comment, quint8 track, quint8 genre)
{
    QByteArray t("TAG");
    auto field = [&t](const char *s, int n) { t += QByteArray(s).leftJustified(n, '\0', true); };
    field(title, 30);
    field(artist, 30);
    field("Old Album", 30);
    field("2010", 4);
    field(comment, 28);
    t += '\0';
    t += char(track);
    t += char(genre);
    return t;
}

// A comment frame: encoding, language, description, text.
QByteArray comm(const char *description, const char *text)
{
    return QByteArray(1, '\0') + "eng" + QByteArray(description) + '\0' + QByteArray(text);
}

// An MP3 whose only comment frame has a description and a text starting with a blank, with an
// ID3v1 tag whose comment starts with a blank too.
QByteArray commentWithBlanks()
{
    return tag(3,
               frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist"))
                   + frame23("TALB", iso("Old Album")) + frame23("COMM", comm("note", " spaced note"))
                   + frame23("TCON", iso("(17)")),
               256)
           + plainMp3() + id3v1("Old Title", "Old Artist", " v1 blank", 3, 17);
}

// The same without ID3v1 tag and with a genre the ID3v1 list does not hold.
QByteArray genreOutsideId3v1()
{
    return tag(3,
               frame23("TIT2", iso("Old Title")) + frame23("TPE1", iso("Old Artist"))
                   + frame23("COMM", comm("note", " spaced note")) + frame23("TCON", iso("Silence")),
               256)
           + plainMp3();
}

class FileNameApplyWhole : public ::testing::Test {
protected:
    void SetUp() override
    {
        JobRunner::instance().setUi(&ui);
        JobRunner::instance().setPump([] {});
        ProcessParam = StructProcessParam();
        ProgressCancelled = false;
        window = new TfrmFNameTag;
        frmFNameTag = window;
        window->mDelSpacesAuto->setChecked(true);
        window->mRefreshInCatalog->setChecked(false);
    }
    void TearDown() override
    {
        frmFNameTag = nullptr;
        delete window;
        JobRunner::instance().setUi(nullptr);
        JobRunner::instance().setPump({});
    }
    void runJob(qint16 code, qint16 source = 0)
    {
        ProcessParam.ProgressJob = code;
        ProcessParam.ProgressJobSource = source;
        JobRunner::instance().runTick();
    }
    // The file listed through job 14 (tags read as the window reads them), the template previewed,
    // then Apply as the window runs it (automatic trimming, job 4).
    void applyTemplate(const QString &path, const QString &tpl)
    {
        ProcessParam.FileList = QStringList {path};
        runJob(ProgressJobCode::AddToFileNameToTag, 1);
        ASSERT_EQ(window->v1().cell(FNameCol::Name, 1), QFileInfo(path).fileName());
        PreviewFileNameTags(window->v1(), window->v2(), tpl, false, {});
        window->mApplyClick();
    }

    QuietUi ui;
    TfrmFNameTag *window = nullptr;
};

// Keys of a mutagen dump whose values differ between two files.
QStringList changedKeys(const QMap<QString, QStringList> &before, const QMap<QString, QStringList> &after)
{
    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    QStringList changed;
    for (const QString &k : keys)
        if (before.value(k) != after.value(k))
            changed << k;
    return changed;
}

} // namespace

// The ID3v1 track 300 cannot be stored: the whole write is refused, the message says so, and
// neither tag changed (before, the ID3v2 tag was written and a second comment frame made).
TEST_F(FileNameApplyWhole, ARefusedWriteLeavesBothTagsAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("300. Band - Song.mp3"));
    const QByteArray original = commentWithBlanks();
    ASSERT_TRUE(testsupport::writeAll(path, original));
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("were not saved"), Dialogs::Ok);
    applyTemplate(path, QStringLiteral("%TRACK. %ARTIST - %TITLE"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().text.contains(path));
    EXPECT_EQ(testsupport::readAll(path), original) << "a refused write changed the file";
}

// An accepted write: the fields the template changed are written into both tags, nothing else
// changes; the comment frame with its description stays the only one and the ID3v1 comment keeps
// its leading blank, though the window shows both trimmed.
TEST_F(FileNameApplyWhole, OnlyChangedFieldsAreWrittenAndLeadingBlanksStay)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Band - Song.mp3"));
    const QString copy = dir.filePath(QStringLiteral("original.mp3"));
    ASSERT_TRUE(testsupport::writeAll(path, commentWithBlanks()));
    ASSERT_TRUE(testsupport::writeAll(copy, commentWithBlanks()));
    testsupport::GtestDialogs dialogs;
    applyTemplate(path, QStringLiteral("%ARTIST - %TITLE"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The window showed the comments trimmed.
    EXPECT_EQ(window->v2().cell(FNameCol::V2First + 6, 1), QStringLiteral("spaced note"));
    EXPECT_EQ(window->v1().cell(FNameCol::V1First + 6, 1), QStringLiteral("v1 blank"));

    const auto dumps = testsupport::mutagenTagDump({copy, path});
    const QMap<QString, QStringList> before = dumps.value(copy), after = dumps.value(path);
    ASSERT_FALSE(before.isEmpty());
    QStringList changed = changedKeys(before, after);
    changed.sort();
    EXPECT_EQ(changed, (QStringList {"v1:artist", "v1:title", "v2:TIT2", "v2:TPE1"}));
    EXPECT_EQ(after.value(QStringLiteral("v2:TIT2")), QStringList {"Song"});
    EXPECT_EQ(after.value(QStringLiteral("v2:TPE1")), QStringList {"Band"});
    EXPECT_EQ(after.value(QStringLiteral("v1:title")), QStringList {"Song"});
    EXPECT_EQ(after.value(QStringLiteral("v1:artist")), QStringList {"Band"});
    EXPECT_EQ(after.value(QStringLiteral("v1:comment")), QStringList {" v1 blank"});
    QStringList comments;
    for (const QString &k : after.keys())
        if (k.startsWith(QLatin1String("v2:COMM")))
            comments << k;
    EXPECT_EQ(comments, QStringList {"v2:COMM:note:eng"});
}

// A genre the ID3v1 list does not hold, in a file without ID3v1 tag that the apply gives one: the
// write is whole either way (both tags written, or neither and the message says so).
TEST_F(FileNameApplyWhole, AWriteIsWholeOrNone)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Band - Song.mp3"));
    const QString copy = dir.filePath(QStringLiteral("original.mp3"));
    const QByteArray original = genreOutsideId3v1();
    ASSERT_TRUE(testsupport::writeAll(path, original));
    ASSERT_TRUE(testsupport::writeAll(copy, original));
    testsupport::GtestDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("were not saved"), Dialogs::Ok);
    applyTemplate(path, QStringLiteral("%ARTIST - %TITLE"));
    const bool refused = !dialogs.messages().isEmpty();
    dialogs.clearExpectations();
    if (refused) {
        EXPECT_EQ(testsupport::readAll(path), original) << "a refused write changed the file";
        return;
    }
    const auto dumps = testsupport::mutagenTagDump({copy, path});
    const QMap<QString, QStringList> before = dumps.value(copy), after = dumps.value(path);
    EXPECT_EQ(after.value(QStringLiteral("v2:TIT2")), QStringList {"Song"});
    EXPECT_EQ(after.value(QStringLiteral("v1:title")), QStringList {"Song"});
    EXPECT_EQ(after.value(QStringLiteral("v1:artist")), QStringList {"Band"});
    for (const QString &k : changedKeys(before, after))
        EXPECT_TRUE(k.startsWith(QLatin1String("v1:")) || k == QLatin1String("v2:TIT2")
                    || k == QLatin1String("v2:TPE1"))
            << "changed: " << k.toStdString();
}

// A genre taken from the file name into a file with only an ID3v1 tag (genre Rock): one the ID3v1
// list does not hold refuses the file whenever its ID3v1 tag is written, naming Genre, and leaves
// it byte for byte; written to the ID3v2 tag alone it is taken. A genre of the list is written.
TEST_F(FileNameApplyWhole, AGenreOutsideTheId3v1ListRefusesTheFile)
{
    if (!testsupport::mutagenAvailable())
        GTEST_SKIP() << "python3-mutagen is not installed";
    const struct {
        const char *name;
        bool saveV1, saveV2;
        bool refused;
        QStringList changed; // mutagen keys, when written
    } cases[] = {
        {"Band - Nonsense.mp3", true, false, true, {}},
        {"Band - Nonsense.mp3", true, true, true, {}},
        {"Band - Nonsense.mp3", false, true, false, {"v2:TCON", "v2:TPE1"}},
        {"Band - Jazz.mp3", true, false, false, {"v1:artist", "v1:genre"}},
        {"Band - jazz.mp3", true, true, false, {"v1:artist", "v1:genre", "v2:TCON", "v2:TPE1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.saveV1 ? " ID3v1" : "") + (c.saveV2 ? " ID3v2" : ""));
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(c.name));
        const QString copy = dir.filePath(QStringLiteral("original.mp3"));
        const QByteArray original = plainMp3() + id3v1("Old Title", "Old Artist", "note", 3, 17);
        ASSERT_TRUE(testsupport::writeAll(path, original));
        ASSERT_TRUE(testsupport::writeAll(copy, original));
        window->v1().setRowCount(2);
        window->v2().setRowCount(2);
        window->v1().clearRow(1);
        window->v2().clearRow(1);
        window->mSaveID3v1->setChecked(c.saveV1);
        window->mSaveID3v2->setChecked(c.saveV2);
        testsupport::GtestDialogs dialogs;
        if (c.refused)
            dialogs.expectMessage(QStringLiteral("were not saved"), Dialogs::Ok);
        applyTemplate(path, QStringLiteral("%ARTIST - %GENRE"));
        ASSERT_EQ(window->v1().cell(FNameCol::V1First + 5, 1), QFileInfo(path).completeBaseName().section(" - ", 1));
        if (c.refused) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            const QString text = dialogs.messages().first().text;
            EXPECT_TRUE(text.contains(path)) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("Genre"))) << text.toStdString();
            EXPECT_EQ(testsupport::readAll(path), original) << "a refused write changed the file";
            continue;
        }
        EXPECT_TRUE(dialogs.messages().isEmpty());
        const auto dumps = testsupport::mutagenTagDump({copy, path});
        const QMap<QString, QStringList> before = dumps.value(copy), after = dumps.value(path);
        ASSERT_EQ(before.value(QStringLiteral("v1:genre")), QStringList {"17"}); // Rock
        QStringList changed = changedKeys(before, after);
        changed.sort();
        EXPECT_EQ(changed, c.changed);
        if (c.saveV1) {
            EXPECT_EQ(after.value(QStringLiteral("v1:genre")), QStringList {"8"}); // Jazz
        }
        if (c.saveV2) {
            EXPECT_EQ(after.value(QStringLiteral("v2:TCON")),
                      QStringList {QFileInfo(path).completeBaseName().section(" - ", 1)});
        }
    }
}
