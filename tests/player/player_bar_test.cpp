/*
 * Drives the player bar over plain widgets and a fake engine, and checks that thumb positions,
 * percentages, label texts and the timer agree. The core asks the fixture which player is the
 * target, so a test switches players by assigning one field. A volume change then ends in the
 * engine for the built-in player or in a recording link for an external one. Timer handlers are
 * called directly instead of waiting for them to fire. The last test needs no bar: it checks when
 * a track notice is due and how its window shows the texts.
 */
#include "player/player_bar.h"

#include "fake_audio_engine.h"
#include "platform/string_grid.h"
#include "player/external_player_link.h"
#include "player/player_core.h"
#include "player/track_notification_text.h"
#include "shell/alert_window.h"
#include "player_test_files.h"
#include "support/test_support.h"

#include <QFrame>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Records the volume a link was given.
class RecordingLink : public NullExternalPlayerLink {
public:
    void setVolumePercent(int percent) override { volume = percent; }
    // Starts at -1, which is no percentage, so a link that was not called can be told from one set
    // to 0.
    int volume = -1;
};

class PlayerBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Row 1 holds the one track, with its title in column 1 and its path in column 3.
        grid.setColCount(4);
        grid.setRowCount(2);
        const QString wav = dir.filePath(QStringLiteral("a.wav"));
        ASSERT_TRUE(playertest::writeSilentWav(wav, 0.1));
        grid.setCell(1, 1, QStringLiteral("Song"));
        grid.setCell(3, 1, wav);
        // The lambda reads the member at each call, so a test can change the target after the bar
        // has been built.
        core.surface.target = [this] { return target; };
        bar = std::make_unique<PlayerBar>(PlayerBarWidgets {lblTitle, lblPos, paPrBack, paVolBack, paVolFront, timer},
                                          &core);
        bar->setExternalLinks(&winamp, &aimp);
    }

    // The order of the members matters: the core keeps pointers to the grid and the engine, so
    // both come before it, and the bar comes last so that it is destroyed while the widgets, core
    // and links it was given still exist.
    QTemporaryDir dir;
    playertest::BarWidgets widgets;
    QWidget &panel = widgets.panel;
    QFrame *&paPrBack = widgets.paPrBack, *&paVolBack = widgets.paVolBack, *&paVolFront = widgets.paVolFront;
    QLabel *&lblTitle = widgets.lblTitle, *&lblPos = widgets.lblPos;
    QTimer *&timer = widgets.timer;
    StringGrid grid;
    FakeAudioEngine engine;
    PlayerCore core {&grid, &engine};
    RecordingLink winamp, aimp;
    int target = TargetBuiltIn;
    std::unique_ptr<PlayerBar> bar;
};

TEST_F(PlayerBarTest, VolumeGeometryPercentAndStream)
{
    // A track has to be playing first, so that there is a channel whose volume can be read back
    // below.
    ASSERT_TRUE(core.PlayPlaylistRow(1));
    const struct {
        // The percentage follows from the thumb's left edge as left * 100 / 120 in whole numbers:
        // 1 gives 0, 61 gives 50 and 120 gives 100. The x of 200 lies past the end and is held at
        // the last position.
        int x, width, left, percent;
    } cases[] = {{3, 2, 1, 0}, {67, 70, 61, 50}, {200, 130, 120, 100}};
    for (const auto &c : cases) {
        bar->SetVolume(c.x, false);
        EXPECT_EQ(paVolFront->width(), c.width) << c.x;
        EXPECT_EQ(bar->slv->x(), c.left) << c.x;
        EXPECT_EQ(bar->VolumePercent(), c.percent) << c.x;
        EXPECT_DOUBLE_EQ(engine.volume(core.state.PlayerChannel), c.percent * 0.01) << c.x;
        EXPECT_EQ(paVolBack->toolTip(), QStringLiteral("Volume: %1%").arg(c.percent));
    }
    // With false as the second argument no volume text is shown, so nothing has to be put back
    // later and the timer stays off.
    EXPECT_FALSE(timer->isActive());
}

TEST_F(PlayerBarTest, ExternalTargetsGetThePercentAndKeepTheirWidth)
{
    target = TargetWinamp;
    bar->SetVolume(67, false);
    EXPECT_EQ(winamp.volume, 50);
    EXPECT_EQ(aimp.volume, -1);
    // The width for this player is kept in the Tag property: 70 pixels, the same as x = 67 gives
    // for the built-in player.
    EXPECT_EQ(paVolFront->property("Tag").toInt(), 70);
    target = TargetAimp;
    bar->SetVolume(200, false);
    EXPECT_EQ(aimp.volume, 100);
}

TEST_F(PlayerBarTest, StartUpVolumeFromTheStoredWidth)
{
    bar->RestoreVolume(64);
    EXPECT_EQ(paVolFront->width(), 64);
    // A stored width of 64 puts the thumb at 55, and 5500 / 120 is cut to 45. The core keeps the
    // width itself, 64, not the percentage.
    EXPECT_EQ(bar->VolumePercent(), 55 * 100 / 120);
    EXPECT_EQ(core.state.PlayerVolume, 64);
    EXPECT_EQ(lblTitle->text(), QStringLiteral("Volume: 45%"));
}

TEST_F(PlayerBarTest, TheTitleComesBackAfterTheVolumeText)
{
    lblTitle->setText(QStringLiteral("Artist - Song"));
    bar->SetVolume(67, true);
    EXPECT_EQ(lblTitle->text(), QStringLiteral("Volume: 50%"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
    // A second change within the two seconds: the volume text is not stored as the title.
    bar->SetVolume(100, true);
    // The title was put aside at the first change. Storing the label again at the second would
    // have saved "Volume: 50%" and lost the song's title.
    EXPECT_EQ(core.state.PlayerModeTitle[TargetBuiltIn], QStringLiteral("Artist - Song"));
    bar->TimerPlayerTimer();
    EXPECT_EQ(lblTitle->text(), QStringLiteral("Artist - Song"));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(PlayerBarTest, TheTitleTimerSeeksWhenSetForIt)
{
    ASSERT_TRUE(core.PlayPlaylistRow(1));
    lblTitle->setText(QStringLiteral("kept"));
    bar->SeekLater(42);
    // The one timer serves both the delayed seek and the return of the title. A seek shortens the
    // interval to 51 ms; once done, the interval goes back to 2000 and seekTag to 0, and the title
    // is left as it was.
    EXPECT_EQ(timer->interval(), 51);
    bar->TimerPlayerTimer();
    EXPECT_DOUBLE_EQ(engine.position(core.state.PlayerChannel), 42.0);
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_EQ(bar->seekTag, 0);
    EXPECT_EQ(lblTitle->text(), QStringLiteral("kept"));
}

TEST_F(PlayerBarTest, PositionDisplayAndHeldThumb)
{
    bar->ShowPlayPosition(100, 200); // x = (214 - 14) * 100 / 200 + 8 = 108
    // The played part reaches 4 pixels beyond x = 108 and the thumb begins 8 pixels before it.
    EXPECT_EQ(bar->paPrFront->width(), 112);
    EXPECT_EQ(bar->sl->x(), 100);
    EXPECT_EQ(lblPos->text(), QStringLiteral("01:40/03:20"));
    // While the user holds the thumb, playback must not pull it away: 30 of 200 seconds would put
    // it at 30, but it stays at 100. The label still follows, and shows the remaining 170 seconds
    // as -02:50.
    bar->positionHeld = true;
    bar->remainingTime = true;
    bar->ShowPlayPosition(30, 200);
    EXPECT_EQ(bar->sl->x(), 100);
    EXPECT_EQ(lblPos->text(), QStringLiteral("-02:50/03:20"));
    bar->positionHeld = false;
    bar->ShowPlayPosition(0, 0); // no length: the bar stays
    EXPECT_EQ(bar->sl->x(), 100);
    bar->SetPositionSlider(0);
    // At the left end both parts stop at a smallest value; 8 pixels before x = 0 would put the
    // thumb outside the bar.
    EXPECT_EQ(bar->paPrFront->width(), 2);
    EXPECT_EQ(bar->sl->x(), 1);
}

TEST(TrackNotification, DueRulesAndPlainTexts)
{
    // The first flag must be set for a notice at all. The third makes the difference when the
    // second is set, and its being false does no harm when the second is not.
    EXPECT_FALSE(TrackNotificationDue(false, false, true));
    EXPECT_FALSE(TrackNotificationDue(true, true, false));
    EXPECT_TRUE(TrackNotificationDue(true, true, true));
    EXPECT_TRUE(TrackNotificationDue(true, false, false));

    AlertWindow notice;
    ShowTrackNotification(notice, {QStringLiteral("<b>Tom & Jerry</b>"), QStringLiteral("A & B"), QStringLiteral("N/A"),
                                   QStringLiteral("3:25")});
    // A QLabel left to itself guesses whether a text is rich text, so a title with tags would lose
    // them. As plain text it appears as written.
    EXPECT_EQ(notice.headingLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(notice.headingLabel()->text(), QStringLiteral("<b>Tom & Jerry</b>"));
    ASSERT_TRUE(notice.rowValue(0));
    EXPECT_EQ(notice.rowValue(0)->textFormat(), Qt::PlainText);
    EXPECT_EQ(notice.rowValue(0)->text(), QStringLiteral("A & B"));
    EXPECT_EQ(notice.rowValue(2)->text(), QStringLiteral("3:25"));
    // The first text is the heading and the other three fill rows 0 to 2, so there is no row 3.
    EXPECT_EQ(notice.rowValue(3), nullptr);
    EXPECT_EQ(notice.size(), QSize(300, 100));
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(notice.hideTimer()->isActive());
    // The opacity rises to 180/255 and stays there.
    EXPECT_TRUE(testsupport::waitFor([&] { return notice.opacityStep() == AlertWindow::FullOpacity; }));
    EXPECT_EQ(notice.opacityStep(), AlertWindow::FullOpacity);
    bool clicked = false;
    notice.onClick = [&] { clicked = true; };
    QTest::mouseClick(&notice, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(clicked);
    // A plain alert afterwards hides the notice's lines.
    notice.showAlert(QStringLiteral("Update available"));
    EXPECT_EQ(notice.text(), QStringLiteral("Update available"));
    // The same window serves both kinds of message, so the rows of the earlier notice must no
    // longer be reachable.
    EXPECT_EQ(notice.rowValue(0), nullptr);
}

} // namespace
