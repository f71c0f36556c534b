// The transport commands for every player target, the time text's click and the catalog's
// selection handed to the built-in playlist, on the fake engine with fake external players.
#include "player/player_transport.h"

#include "fake_audio_engine.h"
#include "platform/string_grid.h"
#include "player/player_bar.h"
#include "player/player_core.h"
#include "player/playlist_model.h"
#include "player_test_files.h"
#include "player/slider_widgets.h"
#include "formats/catalog_columns.h"

#include <QFrame>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using Cmd = ExternalPlayerLink::Command;

// An external player that records the commands it was sent.
class FakeLink : public NullExternalPlayerLink {
public:
    bool running = true;
    int position = 0;
    QList<Cmd> sent;
    bool isRunning() override { return running; }
    void send(Cmd c) override { sent << c; }
    int positionMs() override { return position; }
    void seekMs(int ms) override { seeks << ms; }
    QList<int> seeks;
};

class PlayerTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        playlist.setColCount(4);
        NewPlaylist(playlist);
        catalog.setColCount(CatalogColumnCount);
        catalog.setRowCount(2);

        PlayerSurface &s = core.surface;
        s.target = [this] { return target; };
        s.showPlayPosition = [this](int p, int l) {
            shown = {p, l};
            bar->ShowPlayPosition(p, l);
        };
        s.showPlaying = [this] { transport->setHighlight(48); };
        s.showPaused = [this] { transport->setHighlight(84); };
        s.showStopped = [this] { transport->setHighlight(120); };
        bar = std::make_unique<PlayerBar>(PlayerBarWidgets {lblTitle, lblPos, paPrBack, paVolBack, paVolFront, timer},
                                          &core);
        transport = std::make_unique<PlayerTransport>(&core, bar.get());
        auto w = std::make_unique<FakeLink>();
        auto a = std::make_unique<FakeLink>();
        winamp = w.get();
        aimp = a.get();
        transport->setLink(TargetWinamp, std::move(w));
        transport->setLink(TargetAimp, std::move(a));
        TransportHooks &h = transport->hooks;
        h.pollNow = [this](int t) { polls << t; };
        h.startExternal = [this](int t) { started << t; };
        h.externalLengthSec = [] { return 200; };
        h.catalog = [this]() -> const StringGrid * { return &catalog; };
        h.catalogSelection = [this] { return selection; };
        h.explorerPageShown = [this] { return explorer; };
        h.queueExplorerSelection = [this](int row) { explorerQueuedAt = row; };
        h.addFiles = [this] {
            ++addFilesRuns;
            if (addFilesGives)
                core.AddFilesToPlaylist({file(QStringLiteral("added.wav"))});
        };
        h.playSelectedRow = [this] { core.PlayRowCommand(1); };
        h.toggleRemainingTime = [this] { bar->remainingTime = !bar->remainingTime; };
    }

    QString file(const QString &name)
    {
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path)) {
            EXPECT_TRUE(playertest::writeSilentWav(path, 0.1));
        }
        return path;
    }
    // Catalog rows: artist, title, file name (made in the folder unless missing), duration.
    void setCatalog(const QList<QStringList> &rows, bool missing = false)
    {
        catalog.setRowCount(int(rows.size()) + 1);
        for (int i = 0; i < rows.size(); ++i) {
            const int r = i + 1;
            catalog.setCell(ColArtist, r, rows[i][0]);
            catalog.setCell(ColTitle, r, rows[i][1]);
            catalog.setCell(ColFileName, r, rows[i][2]);
            catalog.setCell(ColDuration, r, rows[i][3]);
            catalog.setCell(ColFilePath, r, dir.path() + u'/');
            if (!missing)
                file(rows[i][2]);
        }
    }
    void setPlaylist(int n)
    {
        playlist.setRowCount(n + 1);
        for (int r = 1; r <= n; ++r) {
            playlist.setCell(1, r, QStringLiteral("Song %1").arg(r));
            playlist.setCell(2, r, QStringLiteral("0:10"));
            playlist.setCell(3, r, file(QStringLiteral("%1.wav").arg(r)));
        }
    }
    QString playing() const
    {
        const auto *s = engine.stream(core.state.PlayerChannel);
        return s && s->state == AudioState::Playing ? s->path : QString();
    }
    int engineState() const
    {
        const auto *s = engine.stream(core.state.PlayerChannel);
        return s ? s->state : -1;
    }
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r < playlist.rowCount(); ++r)
            out << playlist.cell(col, r);
        return out;
    }

    QTemporaryDir dir;
    playertest::BarWidgets widgets;
    QWidget &panel = widgets.panel;
    QFrame *&paPrBack = widgets.paPrBack, *&paVolBack = widgets.paVolBack, *&paVolFront = widgets.paVolFront;
    QLabel *&lblTitle = widgets.lblTitle, *&lblPos = widgets.lblPos;
    QTimer *&timer = widgets.timer;
    StringGrid playlist, catalog;
    FakeAudioEngine engine;
    PlayerCore core {&playlist, &engine};
    std::unique_ptr<PlayerBar> bar;
    std::unique_ptr<PlayerTransport> transport;
    FakeLink *winamp = nullptr, *aimp = nullptr;
    int target = TargetBuiltIn;
    QRect selection {0, 1, 25, 1};
    bool explorer = false;
    int explorerQueuedAt = -1;
    int addFilesRuns = 0;
    bool addFilesGives = false;
    QList<int> polls, started;
    std::pair<int, int> shown {-1, -1};
};

TEST_F(PlayerTransportTest, BuiltInPlayResumesOrPlaysTheCurrentRow)
{
    setPlaylist(3);
    // No current row: nothing happens.
    transport->Play();
    EXPECT_EQ(playing(), QString());
    EXPECT_EQ(transport->highlight(), 120);
    // The current row plays.
    playlist.setCell(3, 0, QStringLiteral("2"));
    transport->Play();
    EXPECT_EQ(playing(), playlist.cell(3, 2));
    EXPECT_EQ(transport->highlight(), 48);
    // Paused: Play resumes the same stream without a restart.
    const AudioHandle ch = core.state.PlayerChannel;
    engine.advance(4);
    transport->Pause();
    EXPECT_EQ(transport->highlight(), 84);
    transport->Play();
    EXPECT_EQ(core.state.PlayerChannel, ch);
    EXPECT_EQ(engineState(), AudioState::Playing);
    EXPECT_DOUBLE_EQ(engine.stream(ch)->position, 4);
    EXPECT_EQ(transport->highlight(), 48);
}

TEST_F(PlayerTransportTest, EmptyPlaylistPlaysTheTopSelectedCatalogRow)
{
    setCatalog({{"A", "One", "one.wav", "0:10"}, {"", "", "two.wav", "0:20"}});
    selection = QRect(QPoint(0, 2), QPoint(24, 2));
    transport->Play();
    ASSERT_EQ(playlist.rowCount(), 2);
    // Artist and title are joined even when empty, as the Play command writes them.
    EXPECT_EQ(playlist.cell(1, 1), QStringLiteral(" - "));
    EXPECT_EQ(playlist.cell(2, 1), QStringLiteral("0:20"));
    EXPECT_EQ(playlist.cell(3, 1), dir.filePath(QStringLiteral("two.wav")));
    EXPECT_EQ(playing(), dir.filePath(QStringLiteral("two.wav")));
    EXPECT_EQ(transport->highlight(), 48);
    EXPECT_EQ(addFilesRuns, 0);
}

TEST_F(PlayerTransportTest, EmptyPlaylistWithAMissingCatalogFileShowsStopped)
{
    setCatalog({{"A", "One", "gone.wav", "0:10"}}, true);
    transport->Play();
    EXPECT_EQ(playlist.cell(3, 1), dir.filePath(QStringLiteral("gone.wav")));
    EXPECT_EQ(playing(), QString());
    // The retry goes on from the row; with one row it finds nothing to play.
    core.TimerPlayerPrevNextTimer();
    EXPECT_EQ(playing(), QString());
}

TEST_F(PlayerTransportTest, EmptyPlaylistAndCatalogOpenAddFiles)
{
    transport->Play();
    EXPECT_EQ(addFilesRuns, 1);
    EXPECT_EQ(playing(), QString());
    addFilesGives = true;
    transport->Play();
    EXPECT_EQ(addFilesRuns, 2);
    EXPECT_EQ(playing(), dir.filePath(QStringLiteral("added.wav")));
}

TEST_F(PlayerTransportTest, BuiltInPauseAndStop)
{
    setPlaylist(2);
    transport->Pause(); // stopped: nothing
    EXPECT_EQ(transport->highlight(), 120);
    core.PlayRowCommand(1);
    transport->Pause();
    EXPECT_EQ(engineState(), AudioState::Paused);
    transport->Pause();
    EXPECT_EQ(engineState(), AudioState::Playing);
    EXPECT_EQ(transport->highlight(), 48);
    // A pending retry is dropped by Stop.
    core.TimerPlayerPrevNext->start();
    transport->Stop();
    EXPECT_FALSE(core.TimerPlayerPrevNext->isActive());
    EXPECT_FALSE(core.TimerPlayerTrackInfo->isActive());
    EXPECT_EQ(engineState(), AudioState::Stopped);
    EXPECT_EQ(transport->highlight(), 120);
    EXPECT_EQ(bar->sl->x(), 1);
}

TEST_F(PlayerTransportTest, ExternalTargetsGoThroughTheirLinks)
{
    for (int t : {int(TargetWinamp), int(TargetAimp)}) {
        target = t;
        FakeLink *l = t == TargetWinamp ? winamp : aimp;
        polls.clear();
        transport->Play();
        transport->Pause();
        EXPECT_EQ(transport->highlight(), 84);
        transport->Pause();
        EXPECT_EQ(transport->highlight(), 48);
        transport->Next();
        transport->Previous();
        transport->Stop();
        EXPECT_EQ(transport->highlight(), 120);
        EXPECT_EQ(l->sent,
                  (QList<Cmd> {Cmd::Play, Cmd::Pause, Cmd::Play, Cmd::NextTrack, Cmd::PreviousTrack, Cmd::Stop}));
        EXPECT_EQ(polls, QList<int>(6, t));
        EXPECT_EQ(shown, std::make_pair(0, 200));
    }
    // Not running: Play starts the program (or asks), and the highlight still moves to Play.
    aimp->running = false;
    aimp->sent.clear();
    transport->Play();
    EXPECT_EQ(started, QList<int> {TargetAimp});
    EXPECT_TRUE(aimp->sent.isEmpty());
    EXPECT_EQ(transport->highlight(), 48);
    // The built-in stream was never touched.
    EXPECT_EQ(engine.created.size(), 0);
}

TEST_F(PlayerTransportTest, TimeClickTogglesRemainingAndKeepsTheSlider)
{
    setPlaylist(1);
    core.PlayRowCommand(1);
    core.state.TrackPositionSec = 30;
    core.state.TrackLengthSec = 200;
    bar->SetPositionSlider(50);
    const int thumb = bar->sl->x();
    transport->PositionClick();
    EXPECT_EQ(lblPos->text(), QStringLiteral("-02:50/03:20"));
    EXPECT_EQ(bar->sl->x(), thumb);
    EXPECT_FALSE(bar->PosDragging[0]);
    transport->PositionClick();
    EXPECT_EQ(lblPos->text(), QStringLiteral("00:30/03:20"));
    // An external player: its position and the length its poll keeps.
    target = TargetWinamp;
    winamp->position = 65'400;
    transport->PositionClick();
    EXPECT_EQ(lblPos->text(), QStringLiteral("-02:15/03:20"));
}

TEST_F(PlayerTransportTest, AddToPlaylistFillsTheBlankRowOrAppends)
{
    setCatalog({{"A", "One", "one.wav", "0:10"},
                {"", "Two", "track01.mp3", "0:20"},
                {"B", "", "noext", "0:30"},
                {"C", "Four", "four.wav", "0:40"}});
    selection = QRect(QPoint(0, 1), QPoint(24, 3));
    transport->AddToPlaylist();
    EXPECT_EQ(column(1), (QStringList {"A - One", "track01", "noext"}));
    EXPECT_EQ(column(2), (QStringList {"0:10", "0:20", "0:30"}));
    EXPECT_EQ(column(0), (QStringList {"1.", "2.", "3."}));
    selection = QRect(QPoint(0, 4), QPoint(24, 4));
    transport->AddToPlaylist();
    EXPECT_EQ(column(1), (QStringList {"A - One", "track01", "noext", "C - Four"}));
    EXPECT_EQ(column(3).last(), dir.filePath(QStringLiteral("four.wav")));
    // The explorer page hands its selection on, from the next free row.
    explorer = true;
    transport->AddToPlaylist();
    EXPECT_EQ(explorerQueuedAt, 5);
    NewPlaylist(playlist);
    transport->AddToPlaylist();
    EXPECT_EQ(explorerQueuedAt, 1);
}

TEST_F(PlayerTransportTest, PlayFileReplacesThePlaylistAndRetriesPastAMissingFirstRow)
{
    setPlaylist(5);
    setCatalog({{"A", "One", "one.wav", "0:10"}, {"B", "Two", "two.wav", "0:20"}, {"C", "Three", "three.wav", "0:30"}});
    selection = QRect(QPoint(0, 1), QPoint(24, 3));
    transport->PlayFile();
    EXPECT_EQ(column(1), (QStringList {"A - One", "B - Two", "C - Three"}));
    EXPECT_EQ(playing(), dir.filePath(QStringLiteral("one.wav")));
    EXPECT_EQ(playlist.cell(3, 0), QStringLiteral("1"));

    QFile::remove(dir.filePath(QStringLiteral("one.wav")));
    transport->PlayFile();
    EXPECT_TRUE(core.TimerPlayerPrevNext->isActive());
    core.TimerPlayerPrevNextTimer();
    EXPECT_EQ(playing(), dir.filePath(QStringLiteral("two.wav")));
}

TEST_F(PlayerTransportTest, TrayStepAnnouncesTheBuiltInRowOrStepsTheExternalPlayer)
{
    setPlaylist(3);
    QList<std::pair<QString, bool>> notices;
    core.surface.showTrackNotification = [&](const QString &path, bool force) {
        notices << std::make_pair(path, force);
    };
    playlist.setCell(3, 0, QStringLiteral("1"));
    transport->TrayStep(false);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], std::make_pair(playlist.cell(3, 2), true));
    EXPECT_EQ(core.playlistTag, 0);
    target = TargetAimp;
    transport->TrayStep(true);
    EXPECT_EQ(aimp->sent, QList<Cmd> {Cmd::PreviousTrack});
    EXPECT_EQ(notices.size(), 1);
}

TEST(PlaylistTitleOfCatalogRow, Rules)
{
    const struct {
        const char *artist, *title, *name, *expected;
    } cases[] = {{"A", "T", "x.mp3", "A - T"},
                 {"", "T", "track01.mp3", "track01"},
                 {"A", "", "a.b.ogg", "a.b"},
                 {"", "", "noext", "noext"},
                 {"", "", ".hidden", ".hidden"}};
    for (const auto &c : cases)
        EXPECT_EQ(PlaylistTitleOfCatalogRow(QString::fromUtf8(c.artist), QString::fromUtf8(c.title),
                                            QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.expected))
            << c.name;
}

} // namespace

namespace {

// The sliders' mouse handling on the offscreen widgets, through the same actions the main
// window wires.
class PlayerSlidersTest : public PlayerTransportTest {
protected:
    void SetUp() override
    {
        PlayerTransportTest::SetUp();
        paPrBack->setGeometry(0, 0, 318, 12);
        paVolBack->setGeometry(0, 20, PlayerBar::VolumeMax + 3, 12);
        SliderActions &p = position.actions;
        p.place = [this](int x) { bar->SetPositionSlider(x); };
        p.drag = [this] { transport->DragPositionSlider(position.anchor); };
        p.seek = [this] {
            ++seeks;
            transport->SeekToSlider(position.anchor);
        };
        p.showThumb = [this](ButtonLook look) { bar->ShowPosThumb(look); };
        p.stepDown = [this] { transport->StepPosition(-5); };
        p.stepUp = [this] { transport->StepPosition(5); };
        p.frontWidth = [this] { return bar->paPrFront->width(); };
        p.thumbLeft = [this] { return bar->slAc->x(); };
        p.setHeld = [this](bool held) { bar->positionHeld = held; };
        SliderActions &v = volume.actions;
        v.place = [this](int x) { bar->SetVolume(x, true); };
        v.showThumb = [this](ButtonLook look) { bar->ShowVolThumb(look); };
        v.stepDown = [this] { bar->VolumeDown(); };
        v.stepUp = [this] { bar->VolumeUp(); };
        v.frontWidth = [this] { return paVolFront->width(); };
        v.thumbLeft = [this] { return bar->slvAc->x(); };
        new SliderMouseFilter(&position, paPrBack, bar->paPrFront, bar->slAc, &panel);
        new SliderMouseFilter(&volume, paVolBack, paVolFront, bar->slvAc, &panel);
        core.surface.positionHeld = [this] { return bar->positionHeld; };
        panel.show();
        setPlaylist(1);
        engine.setLength(playlist.cell(3, 1), 300);
        core.PlayRowCommand(1);
        engine.advance(10);
        core.TimerPlayerTrackInfoTimer();
    }
    double streamPosition() const { return engine.stream(core.state.PlayerChannel)->position; }

    SliderMouse position {true};
    SliderMouse volume {false};
    int seeks = 0;
};

TEST_F(PlayerSlidersTest, LeftDragShowsTheTimeAndSeeksOnceAtTheReleaseOutside)
{
    ASSERT_EQ(core.state.TrackLengthSec, 300);
    QTest::mousePress(paPrBack, Qt::LeftButton, Qt::NoModifier, QPoint(150, 5));
    EXPECT_TRUE(bar->positionHeld);
    EXPECT_EQ(bar->positionThumbLook(), ButtonLook::Pressed);
    QTest::mouseMove(paPrBack, QPoint(200, 5));
    EXPECT_EQ(seeks, 0);
    EXPECT_DOUBLE_EQ(streamPosition(), 10);
    const QString dragText = lblPos->text();
    EXPECT_NE(dragText, QStringLiteral("00:10/05:00"));
    // The track display leaves the slider and the text alone while the thumb is held.
    const int thumb = bar->slAc->x();
    engine.advance(3);
    core.TimerPlayerTrackInfoTimer();
    EXPECT_EQ(bar->slAc->x(), thumb);
    EXPECT_EQ(lblPos->text(), dragText);
    // Released far outside the track: the track still ends the drag and seeks.
    QTest::mouseRelease(paPrBack, Qt::LeftButton, Qt::NoModifier, QPoint(900, 40));
    EXPECT_EQ(seeks, 1);
    EXPECT_FALSE(bar->positionHeld);
    EXPECT_EQ(bar->positionThumbLook(), ButtonLook::Normal);
    const int expected = int((qint64(300) * thumb - position.anchor) / (318 - 18)) + 1;
    EXPECT_DOUBLE_EQ(streamPosition(), std::clamp(expected, 0, 300));
}

TEST_F(PlayerSlidersTest, RightClicksStepTowardsTheClick)
{
    bar->SetPositionSlider(100);
    QTest::mouseClick(paPrBack, Qt::RightButton, Qt::NoModifier, QPoint(250, 5));
    EXPECT_DOUBLE_EQ(streamPosition(), 15);
    EXPECT_EQ(lblPos->text(), QStringLiteral("00:15/05:00"));
    QTest::mouseClick(bar->paPrFront, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(streamPosition(), 10);
    QTest::mouseClick(paPrBack, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(streamPosition(), 5);
    EXPECT_EQ(seeks, 0);
    EXPECT_EQ(bar->positionThumbLook(), ButtonLook::Hover);
}

TEST_F(PlayerSlidersTest, HoverLooksOnlyWithoutADrag)
{
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(paPrBack, &enter);
    EXPECT_EQ(bar->positionThumbLook(), ButtonLook::Hover);
    QCoreApplication::sendEvent(paPrBack, &leave);
    EXPECT_EQ(bar->positionThumbLook(), ButtonLook::Normal);
    QTest::mousePress(bar->slAc, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(bar->positionThumbLook(), ButtonLook::Pressed);
    QCoreApplication::sendEvent(paPrBack, &enter);
    QCoreApplication::sendEvent(paPrBack, &leave);
    EXPECT_EQ(bar->positionThumbLook(), ButtonLook::Pressed);
    QTest::mouseRelease(bar->slAc, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(seeks, 1);
}

TEST_F(PlayerSlidersTest, VolumeFollowsTheMouseAndTheTitleComesBack)
{
    lblTitle->setText(QStringLiteral("Song 1"));
    QTest::mousePress(paVolBack, Qt::LeftButton, Qt::NoModifier, QPoint(67, 5));
    EXPECT_EQ(lblTitle->text(), QStringLiteral("Volume: 50%"));
    QTest::mouseMove(paVolBack, QPoint(127, 5));
    EXPECT_EQ(lblTitle->text(), QStringLiteral("Volume: 100%"));
    QTest::mouseRelease(paVolBack, Qt::LeftButton, Qt::NoModifier, QPoint(127, 5));
    EXPECT_DOUBLE_EQ(engine.stream(core.state.PlayerChannel)->volume, 1.0);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
    bar->TimerPlayerTimer();
    EXPECT_EQ(lblTitle->text(), QStringLiteral("Song 1"));
    // Hint: on while hovered, off while held.
    bar->ShowVolThumb(ButtonLook::Pressed);
    EXPECT_TRUE(paVolBack->toolTip().isEmpty());
    bar->ShowVolThumb(ButtonLook::Hover);
    EXPECT_EQ(paVolBack->toolTip(), QStringLiteral("Volume: 100%"));
}

TEST_F(PlayerSlidersTest, VolumeStepsAtTheBottomAndTop)
{
    const struct {
        int startX;
        bool up;
        int percent;
    } cases[] = {{200, false, 90}, {19, false, 0}, {3, false, 0}, {3, true, 10}, {200, true, 100}, {67, true, 60}};
    for (const auto &c : cases) {
        bar->SetVolume(c.startX, false);
        if (c.up)
            bar->VolumeUp();
        else
            bar->VolumeDown();
        EXPECT_EQ(bar->VolumePercent(), c.percent) << c.startX << (c.up ? " up" : " down");
    }
}

TEST_F(PlayerSlidersTest, StepsPerTarget)
{
    transport->StepPosition(5);
    EXPECT_DOUBLE_EQ(streamPosition(), 15);
    EXPECT_EQ(core.state.TrackPositionSec, 15);
    EXPECT_EQ(lblPos->text(), QStringLiteral("00:15/05:00"));
    // AIMP: the stepped position shows at once.
    target = TargetAimp;
    aimp->position = 42'000;
    transport->StepPosition(-5);
    EXPECT_EQ(lblPos->text(), QStringLiteral("00:37/00:00"));
    target = TargetWinamp;
    transport->StepPosition(5);
    EXPECT_EQ(winamp->sent, QList<Cmd> {Cmd::StepForward});
}

TEST_F(PlayerSlidersTest, JumpToTimePerTarget)
{
    transport->JumpToTime(QStringLiteral("-1:30"), false);
    EXPECT_DOUBLE_EQ(streamPosition(), 210);
    EXPECT_EQ(lblPos->text(), QStringLiteral("03:30/05:00"));
    transport->JumpToTime(QStringLiteral("0:45"), false);
    EXPECT_DOUBLE_EQ(streamPosition(), 45);
    target = TargetWinamp;
    transport->JumpToTime(QStringLiteral("-0:30"), false);
    EXPECT_EQ(winamp->seeks, QList<int> {170'000});
    EXPECT_EQ(lblPos->text(), QStringLiteral("02:50/03:20"));
}

} // namespace
