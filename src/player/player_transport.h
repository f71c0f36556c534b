#pragma once

#include "player/external_player_link.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class PlayerBar;
class PlayerCore;
class StringGrid;

// What the transport commands need of the windows around them. Every hook is optional.
struct TransportHooks {
    std::function<void(int highlight)> showHighlight; // Transport::Playing, Paused or Stopped
    std::function<void(int target)> pollNow;          // an external player's poll, at once
    std::function<void(int target)> startExternal;    // Play for an external player that is not running
    std::function<int()> externalLengthSec;           // the external track length the polls keep
    std::function<void()> hidePlayerRating;
    // The catalog: its grid, the selection's rows (top() and bottom() are used), and whether the
    // explorer page is shown instead of the grid, whose selection then goes to queueExplorerSelection
    // from the given playlist row on.
    std::function<const StringGrid *()> catalog;
    std::function<QRect()> catalogSelection;
    std::function<bool()> explorerPageShown;
    std::function<void(int firstRow)> queueExplorerSelection;
    // The playlist editor's Add Files command, what the view does after the playlist was emptied
    // (row 1 selected, status text, first column, title column fitted), the playlist's double
    // click (plays its selected row) and its scroll back to the first column.
    std::function<void()> addFiles;
    std::function<void()> playlistEmptied;
    std::function<void()> playSelectedRow;
    std::function<void()> scrollPlaylistHome;
    // The elapsed/remaining option of the time text: inverted by a click on the time.
    std::function<void()> toggleRemainingTime;
    // External players' polls: the title line (not while it shows a passing text), the track
    // length they keep, and the rating display of the playing file.
    std::function<bool()> titleTimerRunning;
    std::function<QString()> titleText;
    std::function<void(int seconds)> setExternalLengthSec;
    std::function<void()> updatePlayerRating;
    std::function<void()> hidePlayerRatingIfShown;
    // The target switch: the menu items of the target checked (main menu and popup), the poll
    // timers (one target's on, the other's off; -1 for none), the target's icon shown, and the
    // rating display renewed for the new target's file.
    std::function<void(int target)> checkTarget;
    std::function<void(int target)> runPollTimer;
    std::function<void(int target)> showTargetIcon;
    std::function<void()> forceRatingUpdate;
    // The configured program of an external player (its link follows changes) and the link for it.
    std::function<QString(int target)> configuredPlayer;
    std::function<std::unique_ptr<ExternalPlayerLink>(int target, const QString &program)> makeLink;
};

// The transport commands of the player bar (Play, Pause, Stop, Previous, Next, the tray's Next
// and Previous, the time text's click) for whichever player is the target, and the two commands
// that put the catalog's selection into the built-in playlist. The highlight is kept here.
class PlayerTransport : public QObject {
    Q_OBJECT
public:
    PlayerTransport(PlayerCore *core, PlayerBar *bar, QObject *parent = nullptr);
    ~PlayerTransport() override;

    TransportHooks hooks;

    // External players' links (Winamp's and AIMP's places); the Null link until replaced.
    void setLink(int target, std::unique_ptr<ExternalPlayerLink> link);
    // The link of an external player, made anew when its configured program changed.
    ExternalPlayerLink &link(int target);

    // Around a tag write of path: when the target's player plays or pauses that file, it is
    // stopped (its file closed) and afterwards started again as it was, at the same whole second.
    // A second suspension while AIMP's position is still being restored is refused (false).
    bool SuspendForTagWrite(const QString &path);
    void ResumeAfterTagWrite();
    // The file the target's player plays: the built-in current row's path, or the external
    // player's file; empty when there is none.
    QString TargetFile();

    // Makes another player the target of the bar (a switch never starts, stops or pauses a
    // player): the built-in player's highlight, volume and position are kept while another is the
    // target and come back with it.
    void SwitchTarget(int target);

    // The once-a-second poll of an external player while it is the target: title, length,
    // position (not while the slider is held), transport state; "... is not running" otherwise.
    void PollExternal(int target);

    int highlight() const { return m_highlight; }
    void setHighlight(int state);

    void Play();
    void Pause();
    void Stop();
    void Previous();
    void Next();
    void TrayStep(bool previous);
    // The time text was clicked: elapsed and remaining time change places.
    void PositionClick();
    // The catalog's selection replaces the playlist and its first row plays.
    void PlayFile();
    // The catalog's selection is appended to the playlist.
    void AddToPlaylist();
    // A drop of the catalog's own rows on the player: the playable files of the selection (or of
    // the explorer page's selection) are appended.
    void AddCatalogDrop();

    // The position slider during a drag that started with the given anchor: the time text for the
    // thumb's place; at the release, the seek to it.
    void DragPositionSlider(int anchor);
    void SeekToSlider(int anchor);
    // Backward (-5) and Forward (+5) seconds.
    void StepPosition(int seconds);
    // Jump to time: the text typed in the dialog, read in the time format shown.
    void JumpToTime(const QString &text, bool hoursFormat);

private:
    // The seconds the position thumb's place stands for, against a track of length seconds.
    int thumbSeconds(int length, int anchor) const;
    void showPosition(int position, int length);
    int externalLength() const;
    // The empty playlist's Play: the catalog's top selected row, or the Add Files dialog.
    void playFromCatalogOrDialog();
    void poll(int target);
    // Fills playlist rows from firstRow on with catalog rows top to bottom; between, when given, is
    // called after each row and each piece of rows made.
    void fillFromCatalog(const StringGrid &catalog, int top, int bottom, int firstRow, bool artistTitleAlways,
                         bool playableOnly = false, const std::function<void()> &between = {});
    void addSelection(bool playableOnly);

    PlayerCore *m_core;
    PlayerBar *m_bar;
    std::unique_ptr<ExternalPlayerLink> m_winamp;
    std::unique_ptr<ExternalPlayerLink> m_aimp;
    QString m_winampProgram, m_aimpProgram; // what the links were made for
    int m_highlight;
    int m_target = 0; // the target the bar was last switched to
    struct Suspension {
        bool active = false;
        int target = 0;
        bool paused = false;
        int positionMs = 0;
        QString path;
    } m_suspended;
    bool m_restorePending = false; // AIMP's position is restored shortly after it plays again
};

// The playlist title of a catalog row: "Artist - Title" when both are there, else the file name
// without its extension (the text before its last "."; a name without "." stays whole).
QString PlaylistTitleOfCatalogRow(const QString &artist, const QString &title, const QString &fileName);
