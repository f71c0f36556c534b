// The rating stars of the player bar inside the main window, with the real transport on the null
// audio output: the pointer moves and clicks through the window as the desktop's pointer does, and
// the files written are read back with python3-mutagen.
#include "player/audio_engine.h"
#include "player/gst_audio_engine.h"
#include "player/player_core.h"
#include "player/player_rating.h"
#include "player/playlist_model.h"
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "formats/catalog_columns.h"
#include "document/catalog_commands.h"
#include "document/catalog_document.h"
#include "document/catalog_state.h"
#include "settings/options_window.h"
#include "shell/main_window.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What mutagen reads of the audio itself: the stream's properties, and for an MP3 file every byte
// after its ID3v2 tag.
QByteArray audioOf(const QString &path)
{
    static const char *kScript = R"(import sys, hashlib, mutagen
from mutagen.id3 import ID3
p = sys.argv[1]
print(mutagen.File(p).info.pprint())
if p.endswith('.mp3'):
    print(hashlib.sha1(open(p, 'rb').read()[ID3(p).size:]).hexdigest())
)";
    return testsupport::runPython(QString::fromLatin1(kScript), {path});
}

class PlayerBarStarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::mutagenAvailable())
            GTEST_SKIP() << "python3-mutagen is not installed";
        qputenv("QUAVREL_AUDIO_SINK", "null");
        setAudioEngine(&engine);
        frmOptions = new TfrmOptions;
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
        if (!playerCore->engine())
            GTEST_SKIP() << "GStreamer playbin is not installed";
        ASSERT_TRUE(dir.isValid());
        display = window->findChild<PlayerRatingDisplay *>(QStringLiteral("playerRating"));
        strip = window->findChild<QWidget *>(QStringLiteral("paRating"));
        ASSERT_TRUE(display && strip);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), testsupport::WaitLimitMilliseconds));
    }
    void TearDown() override
    {
        window.reset();
        frmMain = nullptr;
        delete frmOptions;
        frmOptions = nullptr;
        setAudioEngine(nullptr);
    }
    QString copy(const char *fixture, const char *name)
    {
        const QString to = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(
            QFile::copy(testsupport::sourcePath(QStringLiteral("tests/fixtures/audio/") + QLatin1String(fixture)), to));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
    // Plays the playlist's first row; the track timer is then driven by tick() alone, so that the
    // tracks (shorter than a tick) change only where the test says.
    void play(const QStringList &files)
    {
        playerCore->AddFilesToPlaylist(files);
        playerCore->PlayRowCommand(1);
        playerCore->TimerPlayerTrackInfo->stop();
        QCoreApplication::processEvents();
    }
    // Ticks of the track timer until the track, shorter than a second, has ended and the next
    // plays (on a busy machine the end may come after the first tick).
    void tick()
    {
        const int before = currentRow();
        EXPECT_TRUE(testsupport::waitFor([&] {
            playerCore->TimerPlayerTrackInfoTimer();
            playerCore->TimerPlayerTrackInfo->stop();
            QCoreApplication::processEvents();
            return currentRow() != before;
        }));
    }
    int currentRow() const { return window->sgPlaylist->grid()->cell(3, 0).toInt(); }
    QPoint star(int n) const { return QPoint((n - 1) * 16 + 8, 8); }
    // The pointer moves onto star n (or the place of the hidden stars), or away onto the title,
    // and the widget under it has been told.
    void pointAt(int n) { moveTo(strip, star(n)); }
    void pointAway() { moveTo(window->lblTitle, QPoint(4, 4)); }
    void moveTo(QWidget *on, QPoint at)
    {
        QTest::mouseMove(on, at);
        EXPECT_TRUE(testsupport::waitFor([&] {
            QWidget *under = on->childAt(at);
            return (under ? under : on)->underMouse();
        }));
    }
    // A click where star n lies, delivered to whatever the window has there.
    void click(int n)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, strip->mapTo(window.get(), star(n)));
        QCoreApplication::processEvents();
    }
    // A catalog row of the file, in the grid and in its full copy.
    void addCatalogRow(const QString &path)
    {
        for (StringGrid *g : {window->sg->grid(), &TheCatalog()->sgtmp()}) {
            g->setRowCount(2);
            g->setCell(ColFileName, 1, QFileInfo(path).fileName());
            g->setCell(ColFilePath, 1, QFileInfo(path).path() + u'/');
        }
    }

    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    QTemporaryDir dir;
    // The window's player plays on this engine, which opens a file within the wait limit of the
    // tests rather than within its own few seconds: a busy machine takes longer to load a decoder
    // the first time.
    GstAudioEngine engine {GstAudioEngine::Sink::Null, testsupport::WaitLimitMilliseconds};
    std::unique_ptr<TfrmMain> window;
    PlayerRatingDisplay *display = nullptr;
    QWidget *strip = nullptr;
};

// A click on a star rates the playing file outside the catalog and the one in it alike, changing
// nothing else in them; a track change under the pointer resting on a star shows the new file's
// stars.
TEST_F(PlayerBarStarsTest, AClickRatesThePlayingFileAndATrackChangeUnderThePointerShowsItsStars)
{
    const QString lead = copy("plain.mp3", "lead.mp3");
    const QString song = copy("rich.mp3", "song.mp3");   // outside the catalog, unrated
    const QString tune = copy("tagged.ogg", "tune.ogg"); // in the catalog, 3 stars
    addCatalogRow(tune);
    play({lead, song, tune});
    tick();
    ASSERT_EQ(currentRow(), 2);
    EXPECT_TRUE(display->shown());
    EXPECT_EQ(display->starsShown(), 0);

    pointAt(4);
    EXPECT_EQ(display->starsShown(), 4); // the preview
    const auto songBefore = testsupport::mutagenFields(song);
    const QByteArray songAudio = audioOf(song);
    CatalogSaved = true;
    click(4);
    const auto songAfter = testsupport::mutagenFields(song);
    EXPECT_EQ(testsupport::changedFields(songBefore, songAfter), QStringList {QStringLiteral("POPM:")});
    EXPECT_TRUE(songAfter.value(QStringLiteral("POPM:")).contains(QLatin1String("rating=205")))
        << songAfter.value(QStringLiteral("POPM:")).toStdString();
    EXPECT_EQ(audioOf(song), songAudio);
    EXPECT_EQ(display->PlayerRatingStars, 4);
    EXPECT_EQ(display->starsShown(), 4);
    EXPECT_FALSE(CatalogSaved);
    EXPECT_EQ(window->sg->grid()->cell(ColRating, 1), QString()); // the catalog's row is another file's

    // The next track starts while the pointer rests on star 4: the Ogg file's own 3 stars show.
    tick();
    ASSERT_EQ(currentRow(), 3);
    EXPECT_EQ(display->PlayerRatingFile, tune);
    EXPECT_EQ(display->starsShown(), 3);
    const auto tuneBefore = testsupport::mutagenFields(tune);
    const QByteArray tuneAudio = audioOf(tune);
    pointAt(2);
    click(2);
    const auto tuneAfter = testsupport::mutagenFields(tune);
    EXPECT_EQ(testsupport::changedFields(tuneBefore, tuneAfter), QStringList {QStringLiteral("rating")});
    EXPECT_EQ(tuneAfter.value(QStringLiteral("rating")), QStringLiteral("['103']"));
    EXPECT_EQ(audioOf(tune), tuneAudio);
    EXPECT_EQ(window->sg->grid()->cell(ColRating, 1), QStringLiteral("\r\n2"));
    EXPECT_EQ(TheCatalog()->sgtmp().cell(ColRating, 1), QStringLiteral("\r\n2"));
    pointAway();
    EXPECT_EQ(display->starsShown(), 2);
    EXPECT_EQ(dialogs.messages().size(), 0);
}

// Where no file can be rated, the pointer on the stars and a click on them change nothing and
// show no stars: a format without a rating, a file gone while it plays, nothing playing. Each
// starts with the pointer resting on star 4 while an MP3 file begins to play.
TEST_F(PlayerBarStarsTest, WhereNoFileCanBeRatedTheStarsChangeNothing)
{
    const QString lead = copy("plain.ogg", "lead.ogg");
    const QString song = copy("rich.mp3", "song.mp3");
    const QString flac = copy("tagged.flac", "c.flac");
    const QString wma = copy("tagged.wma", "d.wma");
    const QStringList files {lead, song, flac, wma};
    const struct {
        const char *what;
        std::function<void()> act;
    } cases[] = {
        {"a FLAC file plays", [&] { tick(); }},
        {"a WMA file plays",
         [&] {
             tick();
             tick();
         }},
        {"the MP3 file is gone", [&] { ASSERT_TRUE(QFile::remove(song)); }},
        {"nothing plays", [&] { window->lblStop->click(); }},
    };
    for (const auto &c : cases) {
        if (!QFile::exists(song))
            copy("rich.mp3", "song.mp3");
        NewPlaylist(*window->sgPlaylist->grid());
        pointAt(4);
        play(files);
        tick();
        ASSERT_EQ(currentRow(), 2) << c.what;
        EXPECT_EQ(display->PlayerRatingFile, song) << c.what;
        c.act();
        QList<QByteArray> before;
        for (const QString &f : files)
            before << (QFile::exists(f) ? bytesOf(f) : QByteArray("gone"));
        for (int n : {4, 1}) {
            pointAway();
            pointAt(n);
            click(n);
            EXPECT_FALSE(display->shown()) << c.what;
            EXPECT_EQ(display->starsShown(), 0) << c.what;
        }
        for (int i = 0; i < files.size(); ++i)
            EXPECT_EQ(QFile::exists(files[i]) ? bytesOf(files[i]) : QByteArray("gone"), before[i])
                << c.what << " " << i;
        EXPECT_EQ(dialogs.messages().size(), 0) << c.what;
        window->lblStop->click();
    }
}

} // namespace
