#pragma once

#include <QString>

// Remote control of an external player (Winamp's and AIMP's places in the player bar): the
// commands and answers the player bar uses. The default link answers "not running" to everything.
class ExternalPlayerLink {
public:
    // StepBack and StepForward move 5 seconds; FadeOutAndStop fades out where the player can,
    // else stops; StopAfterCurrent only where offersStopAfterCurrent(); PlayPause toggles.
    enum class Command {
        Play,
        Pause,
        Stop,
        NextTrack,
        PreviousTrack,
        StepBack,
        StepForward,
        FadeOutAndStop,
        StopAfterCurrent,
        PlayPause
    };
    enum class State { NotRunning, Stopped, Playing, Paused };

    virtual ~ExternalPlayerLink() = default;

    virtual bool isRunning() = 0;
    virtual void send(Command command) = 0;
    virtual State state() = 0;
    virtual int positionMs() = 0; // 0 when not running
    virtual int lengthSec() = 0;
    virtual void seekMs(int ms) = 0;
    // Volume 0 to 100.
    virtual void setVolumePercent(int percent) = 0;
    virtual bool shuffle() = 0;
    virtual bool repeat() = 0;
    virtual void setShuffle(bool) {}
    virtual void setRepeat(bool) {}
    virtual bool offersStopAfterCurrent() { return false; }
    // The file the player plays: a full path of an existing regular file, or empty.
    virtual QString currentFile() = 0;
    virtual QString title() = 0;
};

class NullExternalPlayerLink : public ExternalPlayerLink {
public:
    bool isRunning() override { return false; }
    void send(Command) override {}
    State state() override { return State::NotRunning; }
    int positionMs() override { return 0; }
    int lengthSec() override { return 0; }
    void seekMs(int) override {}
    void setVolumePercent(int) override {}
    bool shuffle() override { return false; }
    bool repeat() override { return false; }
    QString currentFile() override { return {}; }
    QString title() override { return {}; }
};
