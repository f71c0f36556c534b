/*
 * Carries out the player bar's commands for whichever player is the target, the built-in one
 * behind m_core or an external one behind an ExternalPlayerLink. The commands shared by both ask
 * m_core->PlayerTarget() first and then branch; the external branch usually sends to link(target)
 * and polls, so that the bar shows what the player reports. m_highlight holds the transport state
 * shown, and Pause decides from it whether to pause or go on. SwitchTarget saves and restores the
 * built-in player's side of the bar. SuspendForTagWrite and ResumeAfterTagWrite belong in a pair
 * around a file write and share m_suspended.
 */
#include "player/player_transport.h"

#include "document/catalog_busy_scope.h"
#include "platform/inputless_pump.h"
#include "platform/string_grid.h"
#include "player/audio_engine.h"
#include "player/player_bar.h"
#include "player/player_core.h"
#include "player/player_state.h"
#include "player/jump_time.h"
#include "player/playlist_model.h"
#include "formats/catalog_columns.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

// Both parts must be present: with an empty artist, a row "Song" of file 01.mp3 gets its title
// from the file name, not from "Song" alone.
QString PlaylistTitleOfCatalogRow(const QString &artist, const QString &title, const QString &fileName)
{
    if (!artist.isEmpty() && !title.isEmpty())
        return artist + QStringLiteral(" - ") + title;
    return TitleFromFileName(fileName);
}

PlayerTransport::PlayerTransport(PlayerCore *core, PlayerBar *bar, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_bar(bar)
    , m_winamp(std::make_unique<NullExternalPlayerLink>())
    , m_aimp(std::make_unique<NullExternalPlayerLink>())
    , m_highlight(Transport::Stopped)
{
    // Both links start as Null links, so link() can dereference them from here on. The bar may be
    // null, which is why its uses in this class are tested.
    if (m_bar)
        m_bar->setExternalLinks(m_winamp.get(), m_aimp.get());
}

PlayerTransport::~PlayerTransport() = default;

// Takes ownership of the link; a null one is replaced by a Null link, so the two members are never
// empty. A target other than TargetWinamp lands in AIMP's place.
void PlayerTransport::setLink(int target, std::unique_ptr<ExternalPlayerLink> link)
{
    if (!link)
        link = std::make_unique<NullExternalPlayerLink>();
    (target == TargetWinamp ? m_winamp : m_aimp) = std::move(link);
    // The link holds until the configured program changes.
    if (hooks.configuredPlayer)
        (target == TargetWinamp ? m_winampProgram : m_aimpProgram) = hooks.configuredPlayer(target);
    // The assignment above destroyed the previous link, and the bar works with plain pointers, so
    // it has to be given the new ones at once.
    if (m_bar)
        m_bar->setExternalLinks(m_winamp.get(), m_aimp.get());
}

// Call it for external targets only: TargetBuiltIn would yield AIMP's link. The reference is good
// until the link is replaced, which a later link() or setLink() call can do, so fetch it again
// rather than store it.
ExternalPlayerLink &PlayerTransport::link(int target)
{
    if (hooks.configuredPlayer && hooks.makeLink) {
        const QString program = hooks.configuredPlayer(target);
        QString &made = target == TargetWinamp ? m_winampProgram : m_aimpProgram;
        // Compared on each call, so a changed setting takes effect with the next command or poll.
        // The program is recorded even if makeLink returns null; the Null link then stays until
        // the setting changes again, with no new attempt at every call.
        if (program != made) {
            made = program;
            setLink(target, hooks.makeLink(target, program));
        }
    }
    return target == TargetWinamp ? *m_winamp : *m_aimp;
}

void PlayerTransport::PollExternal(int target)
{
    if (target == TargetBuiltIn)
        return;
    ExternalPlayerLink &l = link(target);
    // A passing text is on the title line while this timer runs; both the running and the
    // not-running branch leave the title alone until it ends.
    const bool passingTitle = hooks.titleTimerRunning && hooks.titleTimerRunning();
    auto setTitle = [this](const QString &text) {
        if (m_core->surface.setTitle)
            m_core->surface.setTitle(text);
    };
    if (l.isRunning()) {
        if (!passingTitle)
            setTitle(l.title());
        const int length = l.lengthSec();
        if (hooks.setExternalLengthSec)
            hooks.setExternalLengthSec(length);
        // While the user holds the slider the position is not shown, as it would pull the thumb
        // and the time text away from the drag.
        const bool held = m_core->surface.positionHeld && m_core->surface.positionHeld();
        if (!held)
            showPosition(l.positionMs() / 1000, length);
        const ExternalPlayerLink::State st = l.state();
        setHighlight(st == ExternalPlayerLink::State::Playing  ? Transport::Playing
                     : st == ExternalPlayerLink::State::Paused ? Transport::Paused
                                                               : Transport::Stopped);
        if (hooks.updatePlayerRating)
            hooks.updatePlayerRating();
        return;
    }
    // A player that is gone has no track: the kept length goes to 0, so commands reading
    // externalLengthSec do not work with the last track's length.
    if (hooks.setExternalLengthSec)
        hooks.setExternalLengthSec(0);
    showPosition(0, 0);
    if (m_highlight != Transport::Stopped)
        setHighlight(Transport::Stopped);
    if (hooks.hidePlayerRatingIfShown)
        hooks.hidePlayerRatingIfShown();
    const QString notRunning = target == TargetWinamp ? QStringLiteral("Winamp is not running")
                                                      : QStringLiteral("AIMP is not running");
    // The title is set only when it differs, so the repeated poll of a closed player does not
    // write the same text each time.
    if (!passingTitle && (!hooks.titleText || hooks.titleText() != notRunning))
        setTitle(notRunning);
}

void PlayerTransport::setHighlight(int state)
{
    m_highlight = state;
    if (hooks.showHighlight)
        hooks.showHighlight(state);
}

// The commands poll through here, so that a pollNow hook can take over; without one the poll runs
// directly.
void PlayerTransport::poll(int target)
{
    if (hooks.pollNow)
        hooks.pollNow(target);
    else
        PollExternal(target);
}

void PlayerTransport::Play()
{
    const int target = m_core->PlayerTarget();
    if (target != TargetBuiltIn) {
        ExternalPlayerLink &l = link(target);
        if (l.isRunning()) {
            l.send(ExternalPlayerLink::Command::Play);
            poll(target);
        } else if (hooks.startExternal) {
            hooks.startExternal(target);
        }
        // Set after the poll, so Play is highlighted at once even if the player has not reported
        // it yet or is only being started; a later poll replaces it with the reported state.
        setHighlight(Transport::Playing);
        return;
    }
    // A false result means the core had nothing to play, and the catalog or the Add Files dialog
    // has to supply it.
    if (!m_core->PlayCommand())
        playFromCatalogOrDialog();
}

void PlayerTransport::playFromCatalogOrDialog()
{
    const StringGrid *catalog = hooks.catalog ? hooks.catalog() : nullptr;
    // Row 0 is not a data row, so a count above 1 means there is at least one file; the duration
    // of row 1 must be filled as well, else the dialog is used.
    if (catalog && catalog->rowCount() > 1 && !catalog->isCellEmpty(ColDuration, 1)) {
        const QRect sel = hooks.catalogSelection ? hooks.catalogSelection() : QRect();
        // No valid selection means row 1. The clamp keeps a selection inside the data rows: with a
        // row count of 10, top 0 becomes 1 and top 12 becomes 9.
        const int top = std::clamp(sel.isValid() ? sel.top() : 1, 1, catalog->rowCount() - 1);
        fillFromCatalog(*catalog, top, top, 1, true);
        m_core->RefreshPlaylist();
        // The row just filled plays (a missing file goes on with Next); the highlight then shows
        // what the stream does.
        m_core->PlayRowCommand(1);
        const AudioHandle ch = m_core->state.PlayerChannel;
        const bool playing = m_core->engine() && ch && m_core->engine()->state(ch) == AudioState::Playing;
        // With TimerPlayerPrevNext active a step to another row is still pending, so a stream that
        // is not playing yet does not count as stopped.
        if (!playing && !m_core->TimerPlayerPrevNext->isActive())
            setHighlight(Transport::Stopped);
        return;
    }
    if (hooks.addFiles)
        hooks.addFiles();
    // Adding files may have been cancelled; an empty title in row 1 then means there is nothing to
    // play.
    if (!m_core->playlist()->isCellEmpty(PlaylistColumn::Title, 1) && hooks.playSelectedRow)
        hooks.playSelectedRow();
}

void PlayerTransport::Pause()
{
    const int target = m_core->PlayerTarget();
    // Read before anything is sent, because it decides the direction: shown as paused, the same
    // button means go on. For an external player the new highlight is set first and the poll then
    // corrects it, the opposite order to Play.
    const bool shownPaused = m_highlight == Transport::Paused;
    if (target == TargetBuiltIn) {
        m_core->PauseCommand(shownPaused);
        return;
    }
    link(target).send(shownPaused ? ExternalPlayerLink::Command::Play : ExternalPlayerLink::Command::Pause);
    setHighlight(shownPaused ? Transport::Playing : Transport::Paused);
    poll(target);
}

void PlayerTransport::Stop()
{
    const int target = m_core->PlayerTarget();
    if (target == TargetBuiltIn) {
        m_core->StopCommand();
        if (hooks.hidePlayerRating)
            hooks.hidePlayerRating();
    } else {
        link(target).send(ExternalPlayerLink::Command::Stop);
        poll(target);
        // After the poll, so that 0 replaces whatever position the poll has just shown, against
        // the length the polls keep.
        if (m_core->surface.showPlayPosition)
            m_core->surface.showPlayPosition(0, hooks.externalLengthSec ? hooks.externalLengthSec() : 0);
    }
    if (m_bar)
        m_bar->SetPositionSlider(0);
    setHighlight(Transport::Stopped);
}

void PlayerTransport::Previous()
{
    const int target = m_core->PlayerTarget();
    if (target == TargetBuiltIn) {
        m_core->PreviousCommand();
        return;
    }
    link(target).send(ExternalPlayerLink::Command::PreviousTrack);
    poll(target);
}

void PlayerTransport::Next()
{
    const int target = m_core->PlayerTarget();
    if (target == TargetBuiltIn) {
        m_core->NextCommand();
        return;
    }
    link(target).send(ExternalPlayerLink::Command::NextTrack);
    poll(target);
}

void PlayerTransport::TrayStep(bool previous)
{
    if (m_core->PlayerTarget() == TargetBuiltIn)
        m_core->TrayStepCommand(previous);
    else if (previous)
        Previous();
    else
        Next();
}

void PlayerTransport::PositionClick()
{
    if (hooks.toggleRemainingTime)
        hooks.toggleRemainingTime();
    const int target = m_core->PlayerTarget();
    int position = m_core->state.TrackPositionSec;
    int length = m_core->state.TrackLengthSec;
    if (target != TargetBuiltIn) {
        position = link(target).positionMs() / 1000;
        length = hooks.externalLengthSec ? hooks.externalLengthSec() : 0;
    }
    // The redisplay writes the text only; the slider stays where it is.
    const bool held = m_bar && m_bar->PosDragging[0];
    // Marks the slider as held for the length of one redisplay. The earlier value is put back
    // afterwards, so a click during a real drag does not end that drag.
    if (m_bar)
        m_bar->PosDragging[0] = true;
    if (m_core->surface.showPlayPosition)
        m_core->surface.showPlayPosition(position, length);
    if (m_bar)
        m_bar->PosDragging[0] = held;
}

// Writes catalog rows top..bottom to playlist rows from firstRow on, overwriting what is there. It
// grows the playlist but never shrinks it, so a caller wanting an exact size must cut it first.
// Skipped files leave empty rows; RefreshPlaylist has to follow to remove them.
void PlayerTransport::fillFromCatalog(const StringGrid &catalog, int top, int bottom, int firstRow,
                                      bool artistTitleAlways, bool playableOnly, const std::function<void()> &between)
{
    StringGrid &playlist = *m_core->playlist();
    const auto pause = [&between] {
        if (between)
            between();
        return true;
    };
    playlist.beginUpdate();
    // Example: firstRow 5 and catalog rows 3 to 7 need 5 + 7 - 3 + 1 = 10 rows, of which 5 to 9
    // are filled.
    SetRowCountInPieces(playlist, std::max(playlist.rowCount(), firstRow + bottom - top + 1), pause);
    for (int r = top, row = firstRow; r <= bottom; ++r, ++row) {
        pause();
        const QString artist = catalog.cell(ColArtist, r);
        const QString title = catalog.cell(ColTitle, r);
        const QString name = catalog.cell(ColFileName, r);
        if (playableOnly && !IsPlayableFile(name)) {
            playlist.clearRow(row); // left empty: the refresh removes it
            continue;
        }
        // artistTitleAlways joins the two cells even when one is empty; otherwise the file name
        // stands in.
        playlist.setCell(PlaylistColumn::Title, row,
                         artistTitleAlways ? artist + QStringLiteral(" - ") + title
                                           : PlaylistTitleOfCatalogRow(artist, title, name));
        playlist.setCell(PlaylistColumn::Length, row, catalog.cell(ColDuration, r));
        // Folder and name are joined with nothing between them, so the ColFilePath cell must end
        // with its separator.
        playlist.setCell(PlaylistColumn::Path, row, catalog.cell(ColFilePath, r) + name);
    }
    playlist.endUpdate();
}

void PlayerTransport::AddToPlaylist()
{
    addSelection(false);
}

void PlayerTransport::AddCatalogDrop()
{
    addSelection(true);
}

void PlayerTransport::addSelection(bool playableOnly)
{
    StringGrid &playlist = *m_core->playlist();
    int n = playlist.rowCount();
    // n is the first playlist row to fill. An empty playlist still has row 1, blank; counting it
    // as free puts the first file there instead of below a blank row.
    if (n == 2 && playlist.isCellEmpty(PlaylistColumn::Title, 1))
        n = 1;
    // A long selection is added letting the events through, but no input, the catalog busy meanwhile.
    const CatalogBusyScope busy;
    InputlessPump pump(PumpClock::First::AfterGap);
    const std::function<void()> between = [&pump] { pump(); };
    if (hooks.explorerPageShown && hooks.explorerPageShown()) {
        if (hooks.queueExplorerSelection)
            hooks.queueExplorerSelection(n);
    } else if (const StringGrid *catalog = hooks.catalog ? hooks.catalog() : nullptr) {
        const QRect sel = hooks.catalogSelection ? hooks.catalogSelection() : QRect();
        const int last = catalog->rowCount() - 1;
        if (sel.isValid() && last >= 1) {
            const int top = std::clamp(sel.top(), 1, last);
            // The bottom is held between top and the last row, so at least one row is added.
            // Example: n = 1 and rows 4 to 6 selected give a playlist of 4 rows, with 1 to 3
            // filled.
            const int bottom = std::clamp(sel.bottom(), top, last);
            // The grid is set to exactly the rows kept and the rows added.
            if (playlist.rowCount() > n)
                FreeRowsAside(playlist.releaseRowsFrom(n), FreedRowsMemory::KeptForReuse);
            playlist.setRowCount(n);
            fillFromCatalog(*catalog, top, bottom, n, false, playableOnly, between);
        }
    }
    m_core->RefreshPlaylist(between);
    if (hooks.scrollPlaylistHome)
        hooks.scrollPlaylistHome();
}

void PlayerTransport::PlayFile()
{
    // Emptying comes first, so that the selection is added from row 1, the row played at the end.
    NewPlaylist(*m_core->playlist());
    if (hooks.playlistEmptied)
        hooks.playlistEmptied();
    AddToPlaylist();
    m_core->PlayRowCommand(1);
}

int PlayerTransport::externalLength() const
{
    return hooks.externalLengthSec ? hooks.externalLengthSec() : 0;
}

void PlayerTransport::showPosition(int position, int length)
{
    if (m_core->surface.showPlayPosition)
        m_core->surface.showPlayPosition(position, length);
}

int PlayerTransport::thumbSeconds(int length, int anchor) const
{
    if (!m_bar)
        return 0;
    // The thumb's travel is the parent's width less 18; the minimum of 1 prevents a division by
    // zero in a very narrow bar.
    const int span = std::max(1, m_bar->slAc->parentWidget()->width() - 18);
    // The product is formed in 64 bits, since length times pixels could overflow an int. Example
    // with anchor 0: length 200, thumb at 101, span 400 gives 20200 / 400 = 50 whole seconds.
    return int((qint64(length) * m_bar->slAc->x() - anchor) / span);
}

// Shows the time only; nothing is sought until SeekToSlider at the release. For the built-in
// player a drag has no effect unless a stream plays or is paused.
void PlayerTransport::DragPositionSlider(int anchor)
{
    const int target = m_core->PlayerTarget();
    if (target != TargetBuiltIn) {
        const int length = externalLength();
        showPosition(thumbSeconds(length, anchor), length);
        return;
    }
    const AudioHandle ch = m_core->state.PlayerChannel;
    if (!m_core->engine() || !ch)
        return;
    const int st = m_core->engine()->state(ch);
    if (st != AudioState::Playing && st != AudioState::Paused)
        return;
    const int length = m_core->state.TrackLengthSec;
    showPosition(thumbSeconds(length, anchor), length);
}

void PlayerTransport::SeekToSlider(int anchor)
{
    const int target = m_core->PlayerTarget();
    if (target == TargetBuiltIn) {
        // The target is one second past the time the drag computes: a thumb at 50 seeks to 51, and
        // for an external player to 51000 ms.
        const int p = thumbSeconds(m_core->state.TrackLengthSec, anchor) + 1;
        if (m_core->engine() && m_core->state.PlayerChannel)
            m_core->engine()->seek(m_core->state.PlayerChannel, p);
        return;
    }
    link(target).seekMs((thumbSeconds(externalLength(), anchor) + 1) * 1000);
    poll(target);
}

void PlayerTransport::StepPosition(int seconds)
{
    const int target = m_core->PlayerTarget();
    if (target == TargetBuiltIn) {
        PlayerState &st = m_core->state;
        if (m_core->engine() && st.PlayerChannel)
            m_core->engine()->seek(st.PlayerChannel, st.TrackPositionSec + seconds);
        m_core->TimerPlayerTrackInfoTimer();
        // Read from the state after the timer handler has run, so that anything it updated there
        // is what gets shown.
        showPosition(st.TrackPositionSec, st.TrackLengthSec);
        return;
    }
    ExternalPlayerLink &l = link(target);
    // For Winamp only the sign of seconds counts, the size of the step being the player's own; the
    // position is therefore read back instead of computed.
    if (target == TargetWinamp) {
        l.send(seconds < 0 ? ExternalPlayerLink::Command::StepBack : ExternalPlayerLink::Command::StepForward);
        showPosition(l.positionMs() / 1000, l.lengthSec());
        return;
    }
    const int length = l.lengthSec();
    // Whole seconds: from 62500 ms a step of +5 gives 67, and the seek goes to 67000 ms.
    const int position = l.positionMs() / 1000 + seconds;
    l.seekMs(position * 1000);
    showPosition(position, length);
}

void PlayerTransport::JumpToTime(const QString &text, bool hoursFormat)
{
    const int target = m_core->PlayerTarget();
    // The external length is the one kept by the last poll, not asked from the player here.
    const int length = target == TargetBuiltIn ? m_core->state.TrackLengthSec : externalLength();
    const int t = JumpTargetSeconds(text, hoursFormat, length);
    if (target == TargetBuiltIn) {
        if (m_core->engine() && m_core->state.PlayerChannel)
            m_core->engine()->seek(m_core->state.PlayerChannel, t);
    } else {
        link(target).seekMs(t * 1000);
    }
    showPosition(t, length);
}

// Compares with m_target, the last target switched to, so choosing the same one again does
// nothing. Going from one external player to the other leaves the saved built-in state untouched.
void PlayerTransport::SwitchTarget(int to)
{
    const int from = m_target;
    if (to == from)
        return;
    m_target = to;
    PlayerState &st = m_core->state;
    if (to != TargetBuiltIn) {
        if (from == TargetBuiltIn) {
            // Must be saved before PollExternal below, which overwrites the highlight with the
            // external player's state; the volume likewise before SetVolume changes the bar.
            st.TransportState = m_highlight;
            // The built-in level the volume bar shows now comes back with the built-in player.
            if (m_bar)
                st.PlayerVolume = m_bar->volumeFrontWidth();
        }
        if (hooks.runPollTimer)
            hooks.runPollTimer(to);
        if (hooks.checkTarget)
            hooks.checkTarget(to);
        PollExternal(to);
        if (hooks.forceRatingUpdate)
            hooks.forceRatingUpdate();
        if (m_bar)
            m_bar->SetVolume(m_bar->externalVolumeWidth() - 3, false);
    } else {
        if (hooks.checkTarget)
            hooks.checkTarget(to);
        if (hooks.runPollTimer)
            hooks.runPollTimer(-1);
        if (m_core->surface.setTitle)
            m_core->surface.setTitle(st.PlayerModeTitle[TargetBuiltIn]);
        if (hooks.forceRatingUpdate)
            hooks.forceRatingUpdate();
        // NotSet is no button position, so it is shown as Stopped.
        if (st.TransportState == Transport::NotSet)
            st.TransportState = Transport::Stopped;
        setHighlight(st.TransportState);
        if (m_bar) {
            // The saved width is passed less 3, as the external width is above: a width of 53 goes
            // in as 50.
            m_bar->SetVolume(st.PlayerVolume - 3, false);
            // A length of 0 means no track is known; the slider then goes to its start without
            // asking for a place within an empty track.
            m_bar->SetPositionSlider(
                st.TrackLengthSec != 0 ? m_bar->PositionSliderXFor(st.TrackPositionSec, st.TrackLengthSec) : 0);
        }
        showPosition(st.TrackPositionSec, st.TrackLengthSec);
    }
    if (hooks.showTargetIcon)
        hooks.showTargetIcon(to);
}

// For the built-in player this is the current row's path even when nothing plays, so
// SuspendForTagWrite checks the stream's state as well.
QString PlayerTransport::TargetFile()
{
    const int target = m_core->PlayerTarget();
    if (target == TargetBuiltIn) {
        const int row = PlaylistCurrentRow(*m_core->playlist());
        return row > 0 && row < m_core->playlist()->rowCount() ? m_core->playlist()->cell(PlaylistColumn::Path, row)
                                                               : QString();
    }
    return link(target).currentFile();
}

// True means the write may go ahead, also when nothing had to be stopped; m_suspended is then
// inactive and ResumeAfterTagWrite does nothing. False comes only while AIMP's position is waiting
// to be restored, since the position read now could be the wrong one to return to.
bool PlayerTransport::SuspendForTagWrite(const QString &path)
{
    m_suspended = Suspension();
    if (m_restorePending)
        return false;
    const int target = m_core->PlayerTarget();
    // An exact comparison, upper and lower case included: path must be spelled as TargetFile
    // returns it.
    if (path.isEmpty() || TargetFile() != path)
        return true;
    if (target == TargetBuiltIn) {
        AudioEngine *engine = m_core->engine();
        const AudioHandle ch = m_core->state.PlayerChannel;
        if (!engine || !ch)
            return true;
        // The live state decides, not the highlight.
        const int st = engine->state(ch);
        if (st != AudioState::Playing && st != AudioState::Paused)
            return true;
        // Taken before the stream is freed, as its position is gone afterwards. The fraction is
        // dropped: 83.7 seconds is kept as 83000 ms.
        m_suspended = {true, target, st == AudioState::Paused, int(engine->position(ch)) * 1000, path};
        engine->stop(ch);
        engine->freeStream(ch);
        // The freed handle must not stay in the state, where other commands would use it; 0 makes
        // them skip the engine during the write.
        m_core->state.PlayerChannel = 0;
        return true;
    }
    ExternalPlayerLink &l = link(target);
    const ExternalPlayerLink::State st = l.state();
    if (st != ExternalPlayerLink::State::Playing && st != ExternalPlayerLink::State::Paused)
        return true;
    m_suspended = {true, target, st == ExternalPlayerLink::State::Paused, l.positionMs(), path};
    l.send(ExternalPlayerLink::Command::Stop);
    return true;
}

void PlayerTransport::ResumeAfterTagWrite()
{
    // Copied and cleared first, so a second call does not start the player twice.
    const Suspension s = m_suspended;
    m_suspended = Suspension();
    if (!s.active)
        return;
    const int seconds = s.positionMs / 1000;
    if (s.target == TargetBuiltIn) {
        AudioEngine *engine = m_core->engine();
        if (!engine)
            return;
        const AudioHandle ch = engine->createFileStream(s.path);
        // Stored even when the stream could not be opened: 0 then says that nothing plays.
        m_core->state.PlayerChannel = ch;
        if (!ch)
            return;
        // The new stream knows nothing of the old one's volume. The percentage becomes a fraction,
        // 80 to 0.8.
        engine->setVolume(ch, m_core->VolumePercent() * 0.01);
        engine->seek(ch, seconds); // queued before it plays, so nothing starts again from 0
        engine->play(ch);
        // Paused only after play, so that the stream ends up paused, as it was, and not merely
        // unstarted.
        if (s.paused)
            engine->pause(ch);
        if (m_bar)
            m_bar->SeekLater(seconds, 51);
        return;
    }
    // Uses the target saved at the suspension, which may no longer be the bar's target.
    ExternalPlayerLink &l = link(s.target);
    l.send(ExternalPlayerLink::Command::Play);
    if (s.paused)
        l.send(ExternalPlayerLink::Command::Pause);
    if (s.target == TargetWinamp) {
        l.seekMs(s.positionMs);
        return;
    }
    // AIMP takes the position only once it plays again: a moment later, without a nested loop.
    m_restorePending = true;
    const int target = s.target;
    const int ms = s.positionMs;
    // The link is looked up again when the timer fires, because the one used above may have been
    // replaced by then. With this object as context, the call is dropped if the transport is
    // destroyed first. Until it runs, m_restorePending makes SuspendForTagWrite refuse.
    QTimer::singleShot(300, this, [this, target, ms] {
        m_restorePending = false;
        link(target).seekMs(ms);
    });
}
