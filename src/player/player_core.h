#pragma once

#include "player/player_state.h"
#include "player/track_sequencer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class AudioEngine;
class QTimer;
class StringGrid;
class StringGridModel;

// What the built-in player shows or asks of the window around it. Every hook is optional.
struct PlayerSurface {
    std::function<int()> target;                   // PlayerTargetKind; unset: the built-in player
    std::function<void(const QString &)> setTitle; // the title line
    std::function<void(const QString &)> setPositionText;
    std::function<void()> showPlaying;      // highlight on Play
    std::function<void()> resetPositionBar; // position bar at its start
    std::function<int()> volumePercent;     // 0 to 100; unset: 100
    std::function<bool()> shuffle;
    std::function<bool()> repeat;
    std::function<void(const QString &path, bool force)> showTrackNotification;
    std::function<void(int row)> scrollTo;                          // bring a playlist row into view
    std::function<void()> playlistRefreshed;                        // fit the title column, status line
    std::function<QString()> messageCaption;                        // caption of the playlist's messages
    std::function<void(int position, int length)> showPlayPosition; // time text and position bar
    std::function<void()> showPaused;                               // highlight on Pause
    std::function<void()> showStopped;                              // highlight on Stop, position bar at its start
    std::function<bool()> positionHeld;                             // the position bar's thumb is being dragged
    std::function<bool()> stopAfterCurrent;                         // "stop after the current track" is ticked
    std::function<void()> clearStopAfterCurrent;
    std::function<void(bool)> setVolumeControlsEnabled;
    // The rating stars: shown for a file (read again only for another file), hidden.
    std::function<void(const QString &path)> showRating;
    std::function<void()> hideRating;
};

// The built-in player: its playlist grid, its stream on the audio engine, and the commands that
// play a row and step to the next or previous one.
class PlayerCore : public QObject {
    Q_OBJECT
public:
    PlayerCore(StringGrid *playlist, AudioEngine *engine, QObject *parent = nullptr);
    ~PlayerCore() override;

    StringGrid *playlist() const { return m_playlist; }
    AudioEngine *engine() const { return m_engine; }
    // The view model of the playlist, for the length column's alignment (may stay null).
    void setModel(StringGridModel *model) { m_model = model; }

    PlayerState state;
    TrackSequencer sequencer;
    PlayerSurface surface;
    // One second while a built-in track plays: the track display.
    QTimer *TimerPlayerTrackInfo = nullptr;
    // The 100 ms retry after a row whose file is missing; retryNext chooses its direction.
    QTimer *TimerPlayerPrevNext = nullptr;
    bool retryNext = true;
    // Set to 1 around the tray menu's Next and Previous: the row that starts is announced even
    // while the main window is in front.
    int playlistTag = 0;

    int PlayerTarget() const;
    int VolumePercent() const;

    // Makes the row current and starts its file; false (nothing new playing) when the file is
    // missing. A file that cannot be decoded leaves PlayerChannel 0 and still gives true.
    bool PlayPlaylistRow(int row);
    // Plays a row chosen by the user (double click); a missing file starts the retry forward.
    void PlayRowCommand(int row);
    // The built-in player's Next and Previous commands, with the retry after a missing file.
    void NextCommand();
    void PreviousCommand();
    void TimerPlayerPrevNextTimer();
    // The tray menu's Next and Previous: the row that starts is announced even while the main
    // window is in front.
    void TrayStepCommand(bool previous);
    // Stop: a chain of retries ends, the stream stops, the track display stops at position 0.
    void StopCommand();
    // Play: resumes a paused (or playing) stream; else plays the current row (a missing file
    // goes on with Next). False when there was nothing to resume and no current row to play
    // (the caller may then fill the playlist first).
    bool PlayCommand();
    // Pause toggles by the highlight: paused is true while the bar shows Pause.
    void PauseCommand(bool shownPaused);

    // The one-second track display: position and length, and at the end of a track the next row
    // (or a stop, by repeat, shuffle and "stop after the current track").
    void TimerPlayerTrackInfoTimer();

    // Fades the volume in force out over about three seconds, then stops and restores it.
    void StartFadeOut();
    void TimerFadeOutPlaylistTimer();
    QTimer *TimerFadeOutPlaylist = nullptr;
    int fadeStartLevel = 0; // percent the fade started from
    int fadeLevel = 0;      // running percent

    void RefreshPlaylist(const std::function<void()> &between = {});
    // The same after rows were written whole as the refresh leaves them (a playlist opened): no
    // row is looked at again.
    void PlaylistTakenWhole();
    // Appends files (one message per missing file), then refreshes the playlist.
    void AddFilesToPlaylist(const QStringList &files);
    // After a playlist file was read into the grid.
    void PlaylistLoaded();

private:
    // Every tick ends with the rating of the current row's file.
    void showCurrentRating();
    StringGrid *m_playlist;
    AudioEngine *m_engine;
    StringGridModel *m_model = nullptr;
};

// The main window's player; null until the main window made it.
extern PlayerCore *playerCore;
