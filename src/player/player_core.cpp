#include "player/player_core.h"

#include "player/audio_engine.h"
#include "player/playlist_model.h"
#include "platform/string_grid.h"
#include "shell/playlist_current_row.h"

#include <QFileInfo>
#include <QTimer>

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
    TimerPlayerPrevNext->setSingleShot(true);
    connect(TimerPlayerPrevNext, &QTimer::timeout, this, &PlayerCore::TimerPlayerPrevNextTimer);
}

PlayerCore::~PlayerCore()
{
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

    const QString title = grid.cell(PlaylistColumn::Title, row);
    const bool builtIn = PlayerTarget() == TargetBuiltIn;
    if (builtIn) {
        if (surface.setTitle)
            surface.setTitle(title);
        if (surface.setPositionText)
            surface.setPositionText(StartPositionText(grid.cell(PlaylistColumn::Length, row)));
    }
    state.PlayerModeTitle[TargetBuiltIn] = title;
    if (builtIn) {
        if (surface.showPlaying)
            surface.showPlaying();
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
        m_engine->setVolume(state.PlayerChannel, VolumePercent() * 0.01);
    } else {
        state.PlayerChannel = 0;
    }
    TimerPlayerTrackInfo->start();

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
        sequencer.PrevRetried = false;
        return;
    }
    // A second failure in a row goes forward instead.
    if (sequencer.PrevRetried) {
        retryNext = true;
    } else {
        sequencer.PrevRetried = true;
        retryNext = false;
    }
    TimerPlayerPrevNext->start();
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
    TimerPlayerPrevNext->stop();
    if (m_engine)
        m_engine->stop(state.PlayerChannel);
}

void PlayerCore::RefreshPlaylist()
{
    ::RefreshPlaylist(*m_playlist, m_model);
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
