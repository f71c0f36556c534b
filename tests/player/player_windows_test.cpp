// The player's windows: the bar inside the main window, Jump to time, the lyrics window.
#include "platform/string_grid.h"
#include "platform/string_grid_view.h"
#include "player/jump_to_time_window.h"
#include "player/lyrics_window.h"
#include "player/player_core.h"
#include "player/external_player_link.h"
#include "player/player_hand_over.h"
#include "platform/platform_shell.h"
#include "document/catalog_data_folder.h"
#include "player/player_transport.h"
#include "settings/options_window.h"
#include "shell/main_window.h"
#include "support/gtest_dialogs.h"
#include "support/test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test its own options window and main window, published through the globals frmOptions
// and frmMain that the rest of the program reads.
class PlayerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options window comes first, so that frmOptions is already set while the main window
        // is being built.
        frmOptions = new TfrmOptions;
        window = std::make_unique<TfrmMain>();
        frmMain = window.get();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the main window goes while frmMain and frmOptions still point to
        // live objects, and only then is the options window deleted. The globals are cleared so
        // that the next test doesn't start with dangling pointers.
        window.reset();
        frmMain = nullptr;
        delete frmOptions;
        frmOptions = nullptr;
    }
    testsupport::ScopedXdgHome home;
    testsupport::GtestDialogs dialogs;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(PlayerWindowTest, StepButtonsStandAsFarOutAsEachOtherAtEveryWidth)
{
    window->show();
    for (int width : {700, 1000, 1600}) {
        window->resize(width, 600);
        // Lets the events posted by the resize be handled, so the geometry read below belongs to
        // the new width.
        QCoreApplication::processEvents();
        const QRect left = window->panPosLeft->geometry();
        const QRect track = window->paPrBack->geometry();
        const QRect right = window->panPosRight->geometry();
        // QRect::right() is the last pixel inside the rectangle, so each difference is the gap
        // plus one. With 10 free pixels on both sides, both come out as 11, and the comparison
        // holds without a correction.
        EXPECT_EQ(right.left() - track.right(), track.left() - left.right()) << width;
        EXPECT_GT(track.width(), 100) << width;
    }
}

TEST_F(PlayerWindowTest, TimeClickTogglesTheRemainingTimeOption)
{
    QCheckBox *remaining = frmOptions->cbRemainingTime;
    ASSERT_TRUE(remaining);
    const bool before = remaining->isChecked();
    window->show();
    QTest::mouseClick(window->lblPos, Qt::LeftButton);
    EXPECT_NE(remaining->isChecked(), before);
    // The sign tells the two modes apart: remaining time starts with a minus, elapsed time with
    // the zero of an idle player. The choice by isChecked() keeps the check right whichever mode
    // the options start in.
    EXPECT_TRUE(window->lblPos->text().startsWith(remaining->isChecked() ? u'-' : u'0'));
    QTest::mouseClick(window->lblPos, Qt::LeftButton);
    EXPECT_EQ(remaining->isChecked(), before);
}

TEST_F(PlayerWindowTest, TransportHighlightFollowsTheCommandsNotTheButtonToggle)
{
    auto *transport = window->findChild<PlayerTransport *>(QStringLiteral("playerTransport"));
    ASSERT_TRUE(transport);
    EXPECT_TRUE(window->lblStop->isChecked());
    // Pause with nothing playing: nothing happens, the click's own toggle is undone.
    window->lblPause->click();
    EXPECT_FALSE(window->lblPause->isChecked());
    EXPECT_TRUE(window->lblStop->isChecked());
    // The transport's own value has to agree with the buttons: 120 goes with lblStop being
    // checked, and the refused pause must leave it there.
    EXPECT_EQ(transport->highlight(), 120);
    // The step menu items carry their keys.
    EXPECT_EQ(window->mIntForward->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
    EXPECT_EQ(window->mIntVolTurnUp->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
}

TEST_F(PlayerWindowTest, FadeDisablesTheVolumeControlsButNotTheirMenuItems)
{
    playerCore->surface.setVolumeControlsEnabled(false);
    EXPECT_FALSE(window->paVolBack->isEnabled());
    EXPECT_FALSE(window->panVolRight->isEnabled());
    // The menu item has to stay enabled for the next step, because trigger() on a disabled QAction
    // does nothing.
    EXPECT_TRUE(window->mIntVolTurnUp->isEnabled());
    window->findChild<PlayerTransport *>(QStringLiteral("playerTransport"));
    const int width = window->paVolFront->width();
    window->mIntVolTurnUp->trigger();
    // The width of paVolFront shows the volume, so a changed width proves that the command got
    // through while the controls were disabled.
    EXPECT_NE(window->paVolFront->width(), width);
    playerCore->surface.setVolumeControlsEnabled(true);
    EXPECT_TRUE(window->paVolBack->isEnabled());
}

TEST(JumpToTimeWindow, FilledFromTheTimeTextAndEndedByEnterEscOrClose)
{
    TfrmJumpToTime dialog;
    for (const char *name :
         {"gbOptions", "lblMinSecCapt", "edTime", "lblTrackLenCapt", "lblTrackLen", "btnOK", "btnCancel"})
        EXPECT_TRUE(dialog.findChild<QWidget *>(QString::fromLatin1(name))) << name;
    // Prepare splits the text at the slash: the part before it, with its minus sign, goes into the
    // field, the part after it into the track length label.
    dialog.Prepare(QStringLiteral("-02:50/03:20"));
    EXPECT_EQ(dialog.edTime->text(), QStringLiteral("-02:50"));
    EXPECT_EQ(dialog.lblTrackLen->text(), QStringLiteral("03:20"));
    // The whole time is selected, so the first key typed replaces it.
    EXPECT_EQ(dialog.edTime->selectedText(), QStringLiteral("-02:50"));

    // Enter in the field, Enter on Cancel: OK. Esc, Cancel and the close box: not.
    const struct {
        std::function<void()> act;
        int result;
    } cases[] = {{[&] { QTest::keyClick(dialog.edTime, Qt::Key_Return); }, QDialog::Accepted},
                 {[&] {
                      dialog.btnCancel->setFocus();
                      QTest::keyClick(dialog.btnCancel, Qt::Key_Enter);
                  },
                  QDialog::Accepted},
                 {[&] { QTest::keyClick(dialog.edTime, Qt::Key_Escape); }, QDialog::Rejected},
                 {[&] { dialog.btnCancel->click(); }, QDialog::Rejected},
                 {[&] { dialog.close(); }, QDialog::Rejected}};
    // open() returns at once, unlike exec(), so the action can follow in the same pass. The
    // visibility check matters for the rejected cases: QDialog::Rejected is 0, so the result alone
    // wouldn't show that the dialog had closed.
    for (const auto &c : cases) {
        dialog.open();
        c.act();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
    }
    // Ask: the text typed, or nothing.
    QTimer::singleShot(0, &dialog, [&] {
        // Ask returns only after the dialog has ended, so the typing has to be queued before the
        // call. The zero timer fires in the event loop that runs inside Ask.
        dialog.edTime->setText(QStringLiteral("1:30"));
        QTest::keyClick(dialog.edTime, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Ask(QStringLiteral("00:10/05:00")), std::optional<QString>(QStringLiteral("1:30")));
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(dialog.edTime, Qt::Key_Escape); });
    // This call fills the field anew before Esc ends it, which is why 00:10 is left in it and not
    // the 1:30 typed for the call before.
    EXPECT_EQ(dialog.Ask(QStringLiteral("00:10/05:00")), std::nullopt);
    // It keeps its last texts.
    EXPECT_EQ(dialog.edTime->text(), QStringLiteral("00:10"));
}

TEST(LyricsWindow, PlainReadOnlyScrollableAndClosedByEsc)
{
    TfrmLyrics lyrics;
    // Empty lyrics still open the window, with nothing in it.
    lyrics.ShowLyrics(QString());
    EXPECT_TRUE(lyrics.isVisible());
    EXPECT_TRUE(lyrics.reLyrics->toPlainText().isEmpty());
    QStringList lines;
    // Eighty lines are meant to be taller than the view, so that the scroll bar gets a range. The
    // tags and the ampersand in each line would be changed or lost if the text were read as HTML.
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("Line %1 <b>not bold</b> & more").arg(i);
    lyrics.ShowLyrics(lines.join(u'\n'));
    // Gives the text view a chance to lay itself out before its scroll range is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(lyrics.reLyrics->toPlainText(), lines.join(u'\n'));
    EXPECT_TRUE(lyrics.reLyrics->isReadOnly());
    EXPECT_GT(lyrics.reLyrics->verticalScrollBar()->maximum(), 0);
    // Typing changes nothing; the text can be selected.
    lyrics.reLyrics->setFocus();
    QTest::keyClicks(lyrics.reLyrics, QStringLiteral("xyz"));
    EXPECT_EQ(lyrics.reLyrics->toPlainText(), lines.join(u'\n'));
    EXPECT_TRUE(lyrics.reLyrics->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Replaced at once while shown.
    lyrics.ShowLyrics(QStringLiteral("Other"));
    EXPECT_EQ(lyrics.reLyrics->toPlainText(), QStringLiteral("Other"));
    QTest::keyClick(lyrics.reLyrics, Qt::Key_Escape);
    EXPECT_FALSE(lyrics.isVisible());
}

} // namespace

namespace {

TEST_F(PlayerWindowTest, TargetSwitchByMenuAndIconCycle)
{
    auto *transport = window->findChild<PlayerTransport *>(QStringLiteral("playerTransport"));
    ASSERT_TRUE(transport);
    auto *timerAimp = window->findChild<QTimer *>(QStringLiteral("TimerAIMP"));
    auto *imgAIMP = window->findChild<QLabel *>(QStringLiteral("imgAIMP"));
    ASSERT_TRUE(timerAimp);
    ASSERT_TRUE(imgAIMP);
    // The icon checks below need this, since isVisible() is false for any child of a hidden
    // window.
    window->show();
    window->lblTitle->setText(QStringLiteral("Built-in title"));
    // The title that comes back at the end is taken from this state, not from the label, which the
    // other targets overwrite. Slot 0 belongs to the built-in player.
    playerCore->state.PlayerModeTitle[0] = QStringLiteral("Built-in title");
    // Differs from the 120 shown for a player that isn't running, so finding 84 again at the end
    // proves that the built-in player's highlight was kept and restored.
    transport->setHighlight(84); // paused
    window->pIntToWinamp->trigger();
    // Only the timer of the chosen target may run; each switch below starts one and stops the
    // other.
    EXPECT_TRUE(window->TimerWinamp->isActive());
    EXPECT_FALSE(timerAimp->isActive());
    EXPECT_EQ(window->lblTitle->text(), QStringLiteral("Winamp is not running"));
    EXPECT_EQ(transport->highlight(), 120);
    EXPECT_TRUE(window->imgWinamp->isVisible());
    EXPECT_FALSE(window->imgIntPlayer->isVisible());
    // The icon moves on: AIMP, then the built-in player with its highlight and title back.
    QTest::mouseClick(window->imgWinamp, Qt::LeftButton);
    EXPECT_TRUE(window->pIntToAIMP->isChecked());
    EXPECT_TRUE(timerAimp->isActive());
    EXPECT_FALSE(window->TimerWinamp->isActive());
    EXPECT_EQ(window->lblTitle->text(), QStringLiteral("AIMP is not running"));
    QTest::mouseClick(imgAIMP, Qt::LeftButton);
    EXPECT_TRUE(window->pIntToItself->isChecked());
    EXPECT_FALSE(timerAimp->isActive());
    EXPECT_EQ(transport->highlight(), 84);
    EXPECT_EQ(window->lblTitle->text(), QStringLiteral("Built-in title"));
    EXPECT_TRUE(window->imgIntPlayer->isVisible());
}

} // namespace

namespace {

TEST_F(PlayerWindowTest, PopupFollowsTheTargetAndTheStarsExist)
{
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("imgRating%1").arg(n))) << n;
        EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("imgRating%1Hi").arg(n))) << n;
    }
    auto item = [this](const char *name) {
        return window->AdvPMPlayer->findChild<QAction *>(QString::fromLatin1(name));
    };
    window->pShuffle->setChecked(true);
    // The popup brings its items up to date on this signal, so the test emits it instead of
    // opening a menu. It has to be emitted again after every change of target.
    emit window->AdvPMPlayer->aboutToShow();
    EXPECT_TRUE(window->pPlShuffle->isChecked());
    EXPECT_FALSE(item("pPlFindInCatalog")->isEnabled()); // no current row
    window->pIntToAIMP->trigger();
    emit window->AdvPMPlayer->aboutToShow();
    // pShuffle is still on, but it belongs to the built-in playlist and must not show through
    // while AIMP is the target.
    EXPECT_FALSE(window->pPlShuffle->isChecked());
    EXPECT_FALSE(item("pPlFadeOut")->isEnabled());
    EXPECT_FALSE(item("pPlStopCurTr")->isEnabled());
    window->pIntToItself->trigger();
    emit window->AdvPMPlayer->aboutToShow();
    EXPECT_TRUE(item("pPlFadeOut")->isEnabled());
    // The popup's shuffle drives the playlist editor's while the built-in player is the target.
    window->pPlShuffle->trigger();
    EXPECT_FALSE(window->pShuffle->isChecked());
    EXPECT_FALSE(window->btnShuffle->isChecked());
}

} // namespace

namespace {

// Stands in for an external player by writing down each command. The list belongs to the test,
// because the transport takes over the link itself and the test must still be able to read what
// was sent.
class CommandLink : public NullExternalPlayerLink {
public:
    QList<ExternalPlayerLink::Command> *sent;
    explicit CommandLink(QList<ExternalPlayerLink::Command> *s) : sent(s) {}
    void send(Command c) override { *sent << c; }
};

TEST_F(PlayerWindowTest, ExternalPlayerMenusSendToTheirPlayer)
{
    auto *transport = window->findChild<PlayerTransport *>(QStringLiteral("playerTransport"));
    ASSERT_TRUE(transport);
    QList<ExternalPlayerLink::Command> winamp, aimp;
    transport->setLink(TargetWinamp, std::make_unique<CommandLink>(&winamp));
    transport->setLink(TargetAimp, std::make_unique<CommandLink>(&aimp));
    using C = ExternalPlayerLink::Command;
    // The names mix items from several menus of both players. Each command has to land in its own
    // player's list, in the order triggered: three for Winamp, then two for AIMP.
    for (const char *name : {"mWAPlay", "pWAStopTray", "pwaNextTrack", "mAIMPPause", "pAIMPPrev"})
        window->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    EXPECT_EQ(winamp, (QList<C> {C::Play, C::Stop, C::NextTrack}));
    EXPECT_EQ(aimp, (QList<C> {C::Pause, C::PreviousTrack}));
    // The built-in player was not touched.
    EXPECT_TRUE(window->lblStop->isChecked());
}

} // namespace

namespace {

TEST_F(PlayerWindowTest, DropDownButtonsRunTheLastChoice)
{
    auto *transport = window->findChild<PlayerTransport *>(QStringLiteral("playerTransport"));
    ASSERT_TRUE(transport);
    QList<ExternalPlayerLink::Command> winamp;
    transport->setLink(TargetWinamp, std::make_unique<CommandLink>(&winamp));
    EXPECT_EQ(window->AdvPopupWA->defaultAction()->objectName(), QStringLiteral("pwaPlayQ"));
    // Choosing an item does two things: it sends its command at once and makes the item the
    // button's default.
    window->findChild<QAction *>(QStringLiteral("pwaStop"))->trigger();
    EXPECT_EQ(window->AdvPopupWA->defaultAction()->objectName(), QStringLiteral("pwaStop"));
    window->tbWinamp->click();
    // The first Stop comes from the menu item, the second from the click that repeats it.
    EXPECT_EQ(winamp, (QList<ExternalPlayerLink::Command> {ExternalPlayerLink::Command::Stop,
                                                           ExternalPlayerLink::Command::Stop}));
}

} // namespace

namespace {

// The main window gives the tool windows' hand-over its external players: Winamp's and AIMP's
// places take a list file, the Media Player's place each file on its own.
TEST_F(PlayerWindowTest, ToolWindowsHandFilesToTheExternalPlayers)
{
    RecordingShell shell;
    QTemporaryDir dir;
    // Makes an empty file and returns its path. The execute permission is set only for the file
    // that serves as the player program.
    const auto touch = [&](const QString &name, bool executable) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        if (executable)
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return f.fileName();
    };
    const QString program = touch(QStringLiteral("player"), true);
    const QString a = touch(QStringLiteral("a.mp3"), false), b = touch(QStringLiteral("b.mp3"), false);
    // All three players share one program, so the calls below can be told apart only by their
    // order and arguments.
    frmOptions->edWinAmp->setText(program);
    frmOptions->edAIMP->setText(program);
    frmOptions->edWMP->setText(program);
    const PlayerHandOver &h = playerHandOver();
    // The hand-over's entries can be empty, so they are checked before they are called.
    ASSERT_TRUE(h.winampPlayFiles && h.aimpPlayFiles && h.wmpPlayFile && h.wmpEnqueueFiles);
    const QString list = FileListText({a, b});
    // The last argument decides between playing and adding: true passes the list file alone, false
    // puts --enqueue before it.
    h.winampPlayFiles(list, window.get(), true);
    h.aimpPlayFiles(list, window.get(), false);
    h.wmpPlayFile(a, window.get());
    h.wmpEnqueueFiles(list, window.get());
    const auto calls = shell.callsOf(RecordingShell::Call::StartProgram);
    // Five calls: one for each of the two list files, one for the single file played, and two for
    // enqueuing a and b separately. It's an ASSERT because the lines below index into the result.
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls[0].arguments, QStringList {DataFolder() + QStringLiteral("winamppls.m3u")});
    EXPECT_EQ(calls[1].arguments, (QStringList {"--enqueue", DataFolder() + QStringLiteral("aimppls.m3u")}));
    EXPECT_EQ(calls[2].arguments, QStringList {a});
    EXPECT_EQ(calls[3].arguments, (QStringList {"--enqueue", a}));
    EXPECT_EQ(calls[4].arguments, (QStringList {"--enqueue", b}));
    for (const auto &c : calls)
        EXPECT_EQ(c.target, program);
}

// The Media Player's transport items say when no such player runs (the test has no session bus,
// or no player on it).
TEST_F(PlayerWindowTest, MediaPlayerItemsWithoutAPlayerSaySo)
{
    frmOptions->edWMP->setText(QStringLiteral("/usr/bin/no-such-player-here"));
    for (const char *name : {"mWMPPlay", "pWMPStopTray", "pWMPNextTrack"}) {
        // The expected message has to be registered before the trigger, since the item shows it
        // during that call.
        dialogs.expectMessage(QStringLiteral("Windows Media Player is not active now"), Dialogs::Ok);
        window->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    }
    // One message for each item, and nothing else shown.
    EXPECT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.pendingCount(), 0);
}

} // namespace
