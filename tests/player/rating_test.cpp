// Ratings written into MP3 and Ogg tags, the catalog's Rating cells, the rating job, and the
// rating of the playing file with the fake engine.
#include "player/catalog_rating.h"
#include "player/player_popup.h"
#include "document/cells_change_lock.h"

#include "catalog/job_runner.h"
#include "catalog/process_param.h"
#include "fake_audio_engine.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/player_bar.h"
#include "player/player_core.h"
#include "player/player_rating.h"
#include "player/player_transport.h"
#include "player/playlist_model.h"
#include "player_test_files.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_hooks.h"
#include "document/catalog_state.h"
#include "support/cancel_at_pump.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"
#include "tags/file_rating.h"
#include "tags/tag_io.h"
#include "tags/tag_records.h"
#include "tags/tag_write_check.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Puts a fixture into the temporary folder under a new name. An earlier copy is removed first
// because QFile::copy does not overwrite, and the copy takes over the permissions of its source,
// so write access for the owner is set before a rating can be written.
QString copyFixture(const QTemporaryDir &dir, const QString &fixture, const QString &name)
{
    const QString to = dir.filePath(name);
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + fixture), to));
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tag reader fills the shared record CurrentTags. It is cleared first so that a file without a
// rating cannot show the stars of the file read before it; each call therefore also replaces what
// CurrentTags held.
int starsOf(const QString &path)
{
    ClearTagRecord();
    ReadTagsByExtension(path);
    return CurrentTags.RatingStars;
}

// Every tag item but the rating, as the write check reads them (Vorbis comments may change their
// order).
QList<QPair<QByteArray, QByteArray>> itemsBut(const QString &path, const QByteArray &skip)
{
    QList<QPair<QByteArray, QByteArray>> out;
    for (const TagItem &item : TakeTagSnapshot(path).items)
        if (!item.key.contains(skip))
            out.append({item.key, item.value});
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FileRating, ValuesAndCells)
{
    // Zero to four stars go up from 1 in steps of 51, as in 1 + 4 * 51 = 205. The next step would
    // be 256, but five stars are 255, the most a byte holds.
    const int values[] = {1, 52, 103, 154, 205, 255};
    for (int stars = 0; stars <= 5; ++stars)
        EXPECT_EQ(StarsToRatingValue(stars), values[stars]);
    EXPECT_EQ(RatingCellText(1), QString());
    EXPECT_EQ(RatingCellText(0), QString());
    EXPECT_EQ(RatingCellText(205), QStringLiteral("\r\n4"));
    EXPECT_EQ(RatingCellText(255), QStringLiteral("\r\n5"));
}

TEST(FileRating, Mp3AndOggChangeOnlyTheRating)
{
    QTemporaryDir dir;
    for (const char *fixture : {"rich.mp3", "plain.mp3", "tagged.ogg"}) {
        const QString name = QString::fromLatin1(fixture);
        const QString path = copyFixture(dir, name, QStringLiteral("x.") + name.section(u'.', -1));
        // The rating sits in a POPM frame in ID3 tags and in a RATING comment in Ogg, so those
        // keys are left out of the comparison.
        const QByteArray skip = name.endsWith(QLatin1String(".ogg")) ? QByteArray("RATING") : QByteArray("POPM");
        const auto before = itemsBut(path, skip);
        ASSERT_TRUE(WriteFileRating(path, 205).ok) << fixture;
        EXPECT_EQ(starsOf(path), 4) << fixture;
        EXPECT_EQ(itemsBut(path, skip), before) << fixture;
        ASSERT_TRUE(WriteFileRating(path, 52).ok) << fixture;
        EXPECT_EQ(starsOf(path), 1) << fixture;
        EXPECT_EQ(itemsBut(path, skip), before) << fixture;
    }
}

TEST(FileRating, OtherFilesAndFaultsAreNotWritten)
{
    QTemporaryDir dir;
    for (const char *fixture : {"tagged.flac", "tagged.wma"}) {
        const QString path = copyFixture(dir, QString::fromLatin1(fixture), QString::fromLatin1(fixture));
        const QByteArray before = bytesOf(path);
        EXPECT_FALSE(IsRateableFile(path));
        EXPECT_FALSE(WriteFileRating(path, 205).ok);
        EXPECT_EQ(bytesOf(path), before);
    }
    const QString fake = dir.filePath(QStringLiteral("garbage.mp3"));
    ASSERT_TRUE(playertest::writeGarbage(fake));
    const QByteArray before = bytesOf(fake);
    // The extension and the presence of the file decide whether it is rateable, not its content:
    // garbage passes here, and only the write fails, leaving the bytes alone.
    EXPECT_TRUE(IsRateableFile(fake));
    EXPECT_FALSE(WriteFileRating(fake, 205).ok);
    EXPECT_EQ(bytesOf(fake), before);
    EXPECT_FALSE(IsRateableFile(dir.filePath(QStringLiteral("missing.mp3"))));
}

// A catalog of rows over copies of the fixtures.
class RatingCatalogTest : public ::testing::Test {
protected:
    // Resets the global state the catalog code works on. The document is bound before its grids
    // are initialised, with the grid of the view as the one shown and sgtmp as the full copy
    // behind it. CatalogSaved starts true so that a test can see a rating mark the catalog as
    // changed.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FilterActive = false;
        CatalogSaved = true;
        BindCatalogDocument(view.grid(), &sgtmp);
        CatalogDocument::InitCatalogGrid(sg());
        CatalogDocument::InitCatalogGrid(sgtmp);
        catalogHooks() = CatalogHooks();
        catalogHooks().selection = [this] { return selection; };
    }
    // The hooks capture this fixture and the document points at its members, so both are unset
    // before the fixture is destroyed. ProgressCancelled is cleared because a value left true
    // would stop the next job before it rates a row.
    void TearDown() override
    {
        catalogHooks() = CatalogHooks();
        BindCatalogDocument(nullptr, nullptr);
        FilterActive = false;
        ProgressCancelled = false;
    }
    StringGrid &sg() { return *view.grid(); }
    void addRow(const QString &path)
    {
        // A new catalog has a header and one blank row, which the first file takes; later files go
        // at the end. With the blank row filled and rowCount() at 2, the next r is 2 and the count
        // becomes 3.
        const int r = sg().rowCount() == 2 && sg().cell(ColFileName, 1).isEmpty() ? 1 : sg().rowCount();
        sg().setRowCount(r + 1);
        sgtmp.setRowCount(r + 1);
        for (StringGrid *g : {&sg(), &sgtmp}) {
            g->setCell(ColFileName, r, QFileInfo(path).fileName());
            g->setCell(ColFilePath, r, QFileInfo(path).path() + u'/');
        }
    }

    QTemporaryDir dir;
    StringGridView view;
    StringGrid sgtmp;
    QRect selection;
};

TEST_F(RatingCatalogTest, JobRatesOnlyMp3AndOggRows)
{
    const QStringList files {copyFixture(dir, "rich.mp3", "a.mp3"), copyFixture(dir, "tagged.ogg", "b.ogg"),
                             copyFixture(dir, "tagged.flac", "c.flac"), copyFixture(dir, "tagged.wma", "d.wma")};
    for (const QString &f : files)
        addRow(f);
    const QByteArray flac = bytesOf(files[2]), wma = bytesOf(files[3]);
    QStringList suspended;
    // The log records that each rated file is suspended by its path and then resumed, and that the
    // FLAC and WMA rows cause neither call.
    ratingPlaybackHooks().suspend = [&](const QString &p) { suspended << p; };
    ratingPlaybackHooks().resume = [&] { suspended << QStringLiteral("resume"); };
    const QStringList failed = RunRatingJob(JobRunner::instance(), 1, 4, 4);
    ratingPlaybackHooks() = RatingPlaybackHooks();
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(starsOf(files[0]), 4);
    EXPECT_EQ(starsOf(files[1]), 4);
    EXPECT_EQ(bytesOf(files[2]), flac);
    EXPECT_EQ(bytesOf(files[3]), wma);
    EXPECT_EQ(sg().cell(ColRating, 1), QStringLiteral("\r\n4"));
    EXPECT_EQ(sgtmp.cell(ColRating, 2), QStringLiteral("\r\n4"));
    EXPECT_EQ(sg().cell(ColRating, 3), QString());
    EXPECT_EQ(suspended, (QStringList {files[0], "resume", files[1], "resume"}));
}

TEST_F(RatingCatalogTest, FailuresAreListedAndCancelStops)
{
    const QString bad = dir.filePath(QStringLiteral("bad.mp3"));
    ASSERT_TRUE(playertest::writeGarbage(bad));
    addRow(bad);
    addRow(copyFixture(dir, "rich.mp3", "a.mp3"));
    const QStringList failed = RunRatingJob(JobRunner::instance(), 1, 2, 5);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].startsWith(bad));
    EXPECT_EQ(sg().cell(ColRating, 1), QString()); // no cell changes after a failed write
    EXPECT_EQ(sg().cell(ColRating, 2), QStringLiteral("\r\n5"));
    ProgressCancelled = true;
    // With Cancel already set no row is rated, so row 2 keeps its 5 stars instead of getting 1,
    // and nothing is listed as failed.
    EXPECT_TRUE(RunRatingJob(JobRunner::instance(), 1, 2, 1).isEmpty());
    EXPECT_EQ(sg().cell(ColRating, 2), QStringLiteral("\r\n5"));
}

// A missing file says so when it is the one row rated, and is passed over silently among several;
// Cancel is answered after every row (messages are let through after each).
TEST_F(RatingCatalogTest, MissingFileMessageAndAPumpAfterEveryRow)
{
    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));
    addRow(gone);
    addRow(copyFixture(dir, "rich.mp3", "a.mp3"));
    addRow(copyFixture(dir, "tagged.flac", "c.flac"));
    addRow(copyFixture(dir, "tagged.ogg", "b.ogg"));
    {
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("File '") + gone + QStringLiteral("' Not Found"), Dialogs::Ok);
        EXPECT_TRUE(RunRatingJob(JobRunner::instance(), 1, 1, 3).isEmpty());
    }
    // Cancel pressed as soon as the MP3 file holds its new rating, with no time passing.
    const QString a = dir.filePath(QStringLiteral("a.mp3"));
    // A clock that stands still keeps an interval between pumps from ever running out, so the job
    // has to let messages through because a row is done, not because time has passed.
    JobRunner::instance().setClock([] { return qint64(1000); });
    // Cancel depends on the content of the file: once a.mp3 reads as 5 stars, no further row may
    // be rated. Row 1 is missing and passed over, row 2 is written, and the Ogg file in row 4 is
    // not reached.
    JobRunner::instance().setPump([&] {
        if (starsOf(a) == 5)
            ProgressCancelled = true;
    });
    EXPECT_TRUE(RunRatingJob(JobRunner::instance(), 1, 4, 5).isEmpty()); // no message for gone.mp3
    // The runner is shared by the whole process and the pump refers to locals of this test, so
    // both are taken out again.
    JobRunner::instance().setClock(nullptr);
    JobRunner::instance().setPump(nullptr);
    // Cancel taken right after that row: the Ogg file of row 4 keeps its rating.
    EXPECT_EQ(starsOf(a), 5);
    EXPECT_EQ(starsOf(dir.filePath(QStringLiteral("b.ogg"))), 3);
}

TEST_F(RatingCatalogTest, ACancelledRatingSaysHowManyOfItsFilesItWrote)
{
    // Cancel pressed while the first of three MP3 files is rated: the other two keep their
    // ratings, and the rating says how many of its files were written; the FLAC row among them,
    // which it passes over, is not counted.
    QStringList files;
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) {
        files << copyFixture(dir, "rich.mp3", name);
        addRow(files.last());
        // The FLAC file becomes row 2, between the first and second MP3 file, so four rows are
        // selected but only three count as files.
        if (files.size() == 1)
            addRow(copyFixture(dir, "tagged.flac", "x.flac"));
    }
    // All three copies start with the same rating. The new one is chosen to differ from it, 1 if
    // it is 5 and otherwise 5, so that an unwritten file can be told from a written one.
    const int before = starsOf(files[1]);
    selection = QRect(QPoint(0, 1), QPoint(0, 4));
    {
        const testsupport::CancelAtPump cancel(1);
        testsupport::GtestDialogs dialogs;
        dialogs.expectMessage("Writing was cancelled: 1 of 3 files were written, the others were not.", Dialogs::Ok);
        ApplyRatingToSelection(before == 5 ? 1 : 5);
    }
    EXPECT_EQ(starsOf(files[0]), before == 5 ? 1 : 5);
    EXPECT_EQ(starsOf(files[1]), before);
}

TEST_F(RatingCatalogTest, AGroupShownWritesTheFullCopyThroughTheRowMap)
{
    addRow(copyFixture(dir, "plain.mp3", "x.mp3"));
    addRow(copyFixture(dir, "rich.mp3", "y.mp3"));
    // sg shows one group: its row 1 is row 2 of the full copy; a map outside sgtmp is skipped.
    sg().setRowCount(3);
    sg().setRowCells(1, sgtmp.rowCells(2, CatalogColumnCount));
    sg().setCell(ColRowMap, 1, QStringLiteral("2"));
    sg().setRowCells(2, sgtmp.rowCells(1, CatalogColumnCount));
    sg().setCell(ColRowMap, 2, QStringLiteral("99"));
    FilterActive = true;
    const QString y = dir.filePath(QStringLiteral("y.mp3"));
    ASSERT_TRUE(SetFileRating(y, 154, 3, 1).ok);
    EXPECT_EQ(sg().cell(ColRating, 1), QStringLiteral("\r\n3"));
    EXPECT_EQ(sgtmp.cell(ColRating, 2), QStringLiteral("\r\n3"));
    // Row 1 of the full copy is x.mp3 and stays empty: the shown row number is not used as an
    // index into it.
    EXPECT_EQ(sgtmp.cell(ColRating, 1), QString());
    // Value 1 with zero stars gives an empty cell, and the call still succeeds although the map of
    // this row, 99, leads nowhere.
    ASSERT_TRUE(SetFileRating(dir.filePath(QStringLiteral("x.mp3")), 1, 0, 2).ok);
    EXPECT_EQ(sg().cell(ColRating, 2), QString());
}

TEST_F(RatingCatalogTest, AFileOutsideTheGroupShownTakesItsRatingInTheFullCopy)
{
    // The group shown holds y.mp3 only; x.mp3, rated (the player's file), is row 1 of the full copy.
    addRow(copyFixture(dir, "plain.mp3", "x.mp3"));
    addRow(copyFixture(dir, "rich.mp3", "y.mp3"));
    {
        const CellsChangeLock lock; // the view is made, not edited
        sg().setRowCount(2);
        sg().setRowCells(1, sgtmp.rowCells(2, CatalogColumnCount));
        sg().setCell(ColRowMap, 1, QStringLiteral("2"));
    }
    FilterActive = true;
    const QString x = dir.filePath(QStringLiteral("x.mp3"));
    // x.mp3 is not in the shown grid, so the search there has no row to find, and its cell in the
    // full copy has to be reached without the row map.
    ASSERT_TRUE(SetFileRating(x, 154, 3, FindCatalogRowOfFile(sg(), x)).ok);
    EXPECT_EQ(sgtmp.cell(ColRating, 1), QStringLiteral("\r\n3"));
    EXPECT_EQ(sgtmp.cell(ColRating, 2), QString());
    EXPECT_EQ(sg().cell(ColRating, 1), QString());
    FilterActive = false;
}

// Rating the file the built-in player plays.
class PlayingRatingTest : public RatingCatalogTest {
protected:
    // The base set-up has to run first, since it checks the folder and binds the catalog. The same
    // file is then added to the playlist and the catalog, as row 1 of each, so one rating can be
    // followed in the player, the file and the catalog cell.
    void SetUp() override
    {
        RatingCatalogTest::SetUp();
        playlist.setColCount(4);
        NewPlaylist(playlist);
        file = copyFixture(dir, "rich.mp3", "song.mp3");
        core.AddFilesToPlaylist({file});
        addRow(file);
        display = std::make_unique<PlayerRatingDisplay>(&transport, &parent, nullptr);
        display->reportFailure = [this](const QString &e) { failures << e; };
        engine.setLength(file, 180);
    }
    QString file;
    StringGrid playlist;
    FakeAudioEngine engine;
    // The order of these members matters: the core is given the playlist and the engine, the
    // transport the core, and the display the transport and the parent. Each is built after what
    // it uses and destroyed before it.
    PlayerCore core {&playlist, &engine};
    PlayerTransport transport {&core, nullptr};
    QWidget parent;
    std::unique_ptr<PlayerRatingDisplay> display;
    QStringList failures;
};

TEST_F(PlayingRatingTest, StopWriteResumeAtTheWholeSecond)
{
    for (bool paused : {false, true}) {
        core.PlayRowCommand(1);
        engine.advance(83.6);
        if (paused)
            engine.pause(core.state.PlayerChannel);
        const int created = int(engine.created.size());
        display->RatePlayingFile(paused ? 2 : 4);
        EXPECT_EQ(starsOf(file), paused ? 2 : 4);
        EXPECT_EQ(int(engine.created.size()), created + 1); // the file was closed and opened again
        const FakeAudioEngine::Stream *s = engine.stream(core.state.PlayerChannel);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->state, paused ? AudioState::Paused : AudioState::Playing);
        // Playback was at 83.6 seconds and goes on from 83: the fraction is dropped, not rounded.
        EXPECT_DOUBLE_EQ(s->position, 83);
        EXPECT_EQ(engine.liveStreams(), 1);
        EXPECT_EQ(sg().cell(ColRating, 1), paused ? QStringLiteral("\r\n2") : QStringLiteral("\r\n4"));
        EXPECT_FALSE(CatalogSaved);
        EXPECT_EQ(display->PlayerRatingStars, paused ? 2 : 4);
    }
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(PlayingRatingTest, AFailedWriteIsReportedOnceAndPlaybackGoesOn)
{
    const QString bad = dir.filePath(QStringLiteral("bad.mp3"));
    ASSERT_TRUE(playertest::writeGarbage(bad));
    playlist.setCell(3, 1, bad);
    core.PlayRowCommand(1);
    engine.advance(10);
    display->RatePlayingFile(5);
    ASSERT_EQ(failures.size(), 1);
    // The line names the file once, first, then the reason.
    EXPECT_TRUE(failures[0].startsWith(bad + QStringLiteral(": "))) << failures[0].toStdString();
    EXPECT_EQ(failures[0].count(QStringLiteral("bad.mp3")), 1) << failures[0].toStdString();
    // The failed write must not leave the player stopped: it is playing again at the 10 seconds
    // reached before.
    EXPECT_EQ(engine.stream(core.state.PlayerChannel)->state, AudioState::Playing);
    EXPECT_DOUBLE_EQ(engine.stream(core.state.PlayerChannel)->position, 10);
}

TEST_F(PlayingRatingTest, StarsPreviewRestoreAndHide)
{
    ASSERT_TRUE(WriteFileRating(file, 154).ok);
    core.PlayRowCommand(1);
    display->UpdatePlayerRating(true);
    EXPECT_EQ(display->starsShown(), 3);
    display->Enter(5);
    EXPECT_EQ(display->starsShown(), 5);
    display->Leave();
    EXPECT_EQ(display->starsShown(), 3);
    // Re-read only for another file unless forced.
    ASSERT_TRUE(WriteFileRating(file, 52).ok);
    // The file now holds 1 star, but it is the file already shown, so the unforced call keeps the
    // 3 read earlier.
    display->ShowPlayerRating(file, false);
    EXPECT_EQ(display->starsShown(), 3);
    display->ShowPlayerRating(file, true);
    EXPECT_EQ(display->starsShown(), 1);
    // A file that is not rateable hides the stars.
    const QString flac = copyFixture(dir, "tagged.flac", "c.flac");
    playlist.setCell(3, 1, flac);
    // The path comes from the playlist row, so the changed cell is enough for the new file to be
    // noticed without playing it.
    display->UpdatePlayerRating(false);
    EXPECT_FALSE(display->shown());
    // isVisibleTo asks whether the star would be seen if the parent were shown. The parent never
    // is, so isVisible would be false in either case.
    EXPECT_FALSE(display->grey[0]->isVisibleTo(&parent));
    // Also when the player's display asks for the stars of a playing WMA file directly.
    display->ShowPlayerRating(file, true);
    ASSERT_TRUE(display->shown());
    display->ShowPlayerRating(copyFixture(dir, "tagged.wma", "d.wma"), false);
    EXPECT_FALSE(display->shown());
    EXPECT_FALSE(display->grey[0]->isVisibleTo(&parent));
}

} // namespace
