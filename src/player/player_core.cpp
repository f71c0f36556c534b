/*
 * Plays the playlist: chooses rows, opens their files in the audio engine and reports to the user
 * interface through the callbacks in surface, each of which may be unset. Row commands lead to
 * PlayPlaylistRow, which marks the row and swaps the stream. If the file is missing,
 * TimerPlayerPrevNext tries another row shortly after. While a stream runs, TimerPlayerTrackInfo
 * polls it each second and starts the next row or stops at its end. The playlist itself remembers
 * the current row, as a number in row 0 of the Path column.
 */
#include "player/player_core.h"

#include "player/audio_engine.h"
#include "player/playlist_model.h"
#include "platform/shown_text.h"
#include "platform/string_grid.h"
#include "player/playlist_current_row.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

PlayerCore *playerCore = nullptr;

PlayerCore::PlayerCore(StringGrid *playlist, AudioEngine *engine, QObject *parent)
    : QObject(parent)
    , m_playlist(playlist)
    , m_engine(engine)
{
    TimerPlayerTrackInfo = new QTimer(this);
    TimerPlayerTrackInfo->setObjectName(QStringLiteral("TimerPlayerTrackInfo"));
    TimerPlayerTrackInfo->setInterval(1000);
    TimerPlayerPrevNext = new QTimer(this);
    TimerPlayerPrevNext->setObjectName(QStringLiteral("TimerPlayerPrevNext"));
    TimerPlayerPrevNext->setInterval(100);
    // One failure gives one later try from the event loop, so a run of missing files neither
    // recurses nor freezes the window.
    TimerPlayerPrevNext->setSingleShot(true);
    connect(TimerPlayerPrevNext, &QTimer::timeout, this, &PlayerCore::TimerPlayerPrevNextTimer);
    connect(TimerPlayerTrackInfo, &QTimer::timeout, this, &PlayerCore::TimerPlayerTrackInfoTimer);
    TimerFadeOutPlaylist = new QTimer(this);
    TimerFadeOutPlaylist->setObjectName(QStringLiteral("TimerFadeOutPlaylist"));
    TimerFadeOutPlaylist->setInterval(100);
    connect(TimerFadeOutPlaylist, &QTimer::timeout, this, &PlayerCore::TimerFadeOutPlaylistTimer);
}

PlayerCore::~PlayerCore()
{
    // The engine is not owned but is used here, so it must outlive this object.
    if (m_engine && state.PlayerChannel) {
        m_engine->stop(state.PlayerChannel);
        m_engine->freeStream(state.PlayerChannel);
    }
    if (playerCore == this)
        playerCore = nullptr;
}

int PlayerCore::PlayerTarget() const
{
    return surface.target ? surface.target() : TargetBuiltIn;
}

int PlayerCore::VolumePercent() const
{
    return surface.volumePercent ? surface.volumePercent() : 100;
}

// Returns false when the file does not exist. By then the row is already marked as current and the
// old stream stopped, so a following step can start from the failed row.
bool PlayerCore::PlayPlaylistRow(int row)
{
    StringGrid &grid = *m_playlist;
    const QString path = grid.cell(PlaylistColumn::Path, row);
    const int old = PlaylistCurrentRow(grid);
    if (old >= 0)
        grid.setRowColor(old, QColor());
    grid.setCell(PlaylistColumn::Path, 0, QString::number(row));
    grid.setRowColor(row, PlaylistCurrentRowColor);
    if (m_engine)
        m_engine->stop(state.PlayerChannel);

    // The title line shows no more of a long title than a line can hold.
    const QString title = CutToShown(grid.cellView(PlaylistColumn::Title, row), LongestShownLine, Qt::ElideRight);
    const bool builtIn = PlayerTarget() == TargetBuiltIn;
    if (builtIn) {
        if (surface.setTitle)
            surface.setTitle(title);
        if (surface.setPositionText)
            surface.setPositionText(StartPositionText(grid.cell(PlaylistColumn::Length, row)));
    }
    // Saved whatever the target; with the built-in one, PlayerBar puts this text back after
    // showing the volume.
    state.PlayerModeTitle[TargetBuiltIn] = title;
    if (builtIn) {
        if (surface.showPlaying)
            surface.showPlaying();
        if (surface.resetPositionBar)
            surface.resetPositionBar();
    } else {
        state.TransportState = Transport::Playing;
    }

    if (!QFileInfo(path).isFile())
        return false;

    // The stream is replaced whatever the target; the old one is released with its file.
    TimerPlayerTrackInfo->stop();
    if (m_engine) {
        m_engine->stop(state.PlayerChannel);
        m_engine->freeStream(state.PlayerChannel);
        state.PlayerChannel = m_engine->createFileStream(path);
        m_engine->play(state.PlayerChannel);
        // The level belongs to the stream, so a new one has to be given the bar's: 40 percent is
        // 0.4.
        m_engine->setVolume(state.PlayerChannel, VolumePercent() * 0.01);
    } else {
        state.PlayerChannel = 0;
    }
    TimerPlayerTrackInfo->start();

    // TrayStepCommand sets this flag for the length of its step.
    if (playlistTag == 1 && surface.showTrackNotification)
        surface.showTrackNotification(path, true);
    return true;
}

void PlayerCore::PlayRowCommand(int row)
{
    if (!PlayPlaylistRow(row)) {
        retryNext = true;
        TimerPlayerPrevNext->start();
    }
}

void PlayerCore::NextCommand()
{
    const int row = sequencer.StepTrackRow(*m_playlist, false, surface.shuffle && surface.shuffle());
    // No row to go to: the current track plays on.
    if (row == -1)
        return;
    if (surface.scrollTo)
        surface.scrollTo(row);
    if (!PlayPlaylistRow(row)) {
        retryNext = true;
        TimerPlayerPrevNext->start();
    }
}

void PlayerCore::PreviousCommand()
{
    const int row = sequencer.StepTrackRow(*m_playlist, true, surface.shuffle && surface.shuffle());
    if (row == -1)
        return;
    if (surface.scrollTo)
        surface.scrollTo(row);
    if (PlayPlaylistRow(row)) {
        // A success gives the next failure its one retry back.
        sequencer.PrevRetried = false;
        return;
    }
    // A second failure in a row goes forward instead.
    if (sequencer.PrevRetried) {
        retryNext = true;
    } else {
        // On the first failure the flag is set and the timer runs Previous again; if that fails
        // too, the branch above turns to Next.
        sequencer.PrevRetried = true;
        retryNext = false;
    }
    TimerPlayerPrevNext->start();
}

void PlayerCore::TrayStepCommand(bool previous)
{
    playlistTag = 1;
    if (previous)
        PreviousCommand();
    else
        NextCommand();
    playlistTag = 0;
}

void PlayerCore::TimerPlayerPrevNextTimer()
{
    TimerPlayerPrevNext->stop();
    if (retryNext)
        NextCommand();
    else
        PreviousCommand();
}

void PlayerCore::StopCommand()
{
    // A pending retry would start playing again after the stop.
    TimerPlayerPrevNext->stop();
    if (m_engine)
        m_engine->stop(state.PlayerChannel);
    if (surface.showPlayPosition)
        surface.showPlayPosition(0, state.TrackLengthSec);
    TimerPlayerTrackInfo->stop();
    if (surface.showStopped)
        surface.showStopped();
}

// Returns false when there is nothing to play, judged by an empty title in row 1. A stream playing
// or paused is resumed; after a stop the current row is opened anew.
bool PlayerCore::PlayCommand()
{
    const AudioHandle ch = state.PlayerChannel;
    if (m_engine && ch && m_engine->state(ch) != AudioState::Stopped) {
        m_engine->play(ch);
        m_engine->setVolume(ch, VolumePercent() * 0.01);
        if (surface.showPlaying)
            surface.showPlaying();
        return true;
    }
    if (m_playlist->isCellEmpty(PlaylistColumn::Title, 1))
        return false;
    bool ok = false;
    const int row = m_playlist->cell(PlaylistColumn::Path, 0).trimmed().toInt(&ok);
    if (!ok)
        return true; // no current row: nothing happens
    if (!PlayPlaylistRow(row))
        NextCommand();
    return true;
}

// The shown state decides between pausing and resuming, the engine's merely whether there is
// anything to act on.
void PlayerCore::PauseCommand(bool shownPaused)
{
    const AudioHandle ch = state.PlayerChannel;
    if (!m_engine || !ch)
        return;
    const int st = m_engine->state(ch);
    if (st != AudioState::Playing && st != AudioState::Paused)
        return;
    if (!shownPaused) {
        m_engine->pause(ch);
        if (surface.showPaused)
            surface.showPaused();
    } else {
        m_engine->play(ch);
        m_engine->setVolume(ch, VolumePercent() * 0.01);
        if (surface.showPlaying)
            surface.showPlaying();
    }
}

// The leading :: reaches the free function; the plain name would find this method instead.
void PlayerCore::RefreshPlaylist(const std::function<void()> &between)
{
    ::RefreshPlaylist(*m_playlist, m_model, between);
    if (surface.playlistRefreshed)
        surface.playlistRefreshed();
}

void PlayerCore::PlaylistTakenWhole()
{
    ::FinishPlaylistRefresh(*m_playlist, m_model);
    if (surface.playlistRefreshed)
        surface.playlistRefreshed();
}

void PlayerCore::AddFilesToPlaylist(const QStringList &files)
{
    ::AddFilesToPlaylist(*m_playlist, files, surface.messageCaption ? surface.messageCaption() : QString());
    RefreshPlaylist();
}

void PlayerCore::PlaylistLoaded()
{
    RestorePlaylistColumns(*m_playlist);
    RefreshPlaylist();
}

void PlayerCore::TimerPlayerTrackInfoTimer()
{
    const AudioHandle ch = state.PlayerChannel;
    // While the slider is held or another player is the target, a tick changes nothing, and a
    // track's end waits for a later tick.
    if (!ch || !m_engine || (surface.positionHeld && surface.positionHeld()) || PlayerTarget() != TargetBuiltIn)
        return;
    const double length = m_engine->length(ch);
    const double position = m_engine->position(ch);
    const bool known = length >= 0;
    // A negative length means unknown and is shown as 0. Both values drop their fraction, so a
    // track of 200.7 seconds counts as ended from position 200 on.
    state.TrackLengthSec = known ? int(length) : 0;
    state.TrackPositionSec = int(position);
    if (surface.showPlayPosition)
        surface.showPlayPosition(state.TrackPositionSec, state.TrackLengthSec);

    // A length not known yet is never the end; the end of the stream is.
    const bool atEnd = (known && state.TrackPositionSec >= state.TrackLengthSec)
                       || m_engine->state(ch) == AudioState::Stopped;
    if (!atEnd) {
        showCurrentRating();
        return;
    }
    const int next = sequencer.NextTrackRow(*m_playlist, surface.shuffle && surface.shuffle(),
                                            surface.repeat && surface.repeat());
    const bool stopAfter = surface.stopAfterCurrent && surface.stopAfterCurrent();
    if (stopAfter || next == -1) {
        m_engine->stop(ch);
        TimerPlayerTrackInfo->stop();
        if (surface.showPlayPosition)
            surface.showPlayPosition(0, state.TrackLengthSec);
        // Stopping after the current track holds for one track, so it is switched off once it has
        // acted.
        if (stopAfter && surface.clearStopAfterCurrent)
            surface.clearStopAfterCurrent();
        RefreshPlaylist();
        if (surface.showStopped)
            surface.showStopped();
        if (surface.hideRating)
            surface.hideRating();
        return;
    }
    if (surface.scrollTo)
        surface.scrollTo(next);
    PlayRowCommand(next);
    if (surface.showTrackNotification)
        surface.showTrackNotification(m_playlist->cell(PlaylistColumn::Path, next), false);
    showCurrentRating();
}

void PlayerCore::showCurrentRating()
{
    const int current = PlaylistCurrentRow(*m_playlist);
    // Row 0 is the header and a negative row means none; the upper bound covers a number the
    // playlist no longer has.
    if (surface.showRating && current > 0 && current < m_playlist->rowCount())
        surface.showRating(m_playlist->cell(PlaylistColumn::Path, current));
}

void PlayerCore::StartFadeOut()
{
    fadeStartLevel = VolumePercent();
    fadeLevel = fadeStartLevel;
    // A volume change by hand would fight the fade, which sets its own level at each tick.
    if (surface.setVolumeControlsEnabled)
        surface.setVolumeControlsEnabled(false);
    TimerFadeOutPlaylist->start();
}

// The step is a thirtieth of the start level: from 80 it is 2, so 40 ticks of 100 ms take 4
// seconds; from 20 the division gives 0 and the step is 1, for 20 ticks.
void PlayerCore::TimerFadeOutPlaylistTimer()
{
    // At least one step, so that a low level ends too.
    fadeLevel -= std::max(1, fadeStartLevel / 30);
    // From 100 the step of 3 ends at -2 after 34 ticks; max() keeps the engine from getting a
    // negative level.
    if (m_engine)
        m_engine->setVolume(state.PlayerChannel, std::max(0, fadeLevel) * 0.01);
    if (fadeLevel > 0)
        return;
    TimerFadeOutPlaylist->stop();
    StopCommand();
    // The level returns after the stop, so the track is not heard again at its old volume.
    if (m_engine)
        m_engine->setVolume(state.PlayerChannel, fadeStartLevel * 0.01);
    if (surface.setVolumeControlsEnabled)
        surface.setVolumeControlsEnabled(true);
}
