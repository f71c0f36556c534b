#pragma once

#include "player/audio_engine.h"

#include <QString>

#include <array>

// The player targets, in the order every player command tests them.
enum PlayerTargetKind : int {
    TargetBuiltIn = 0,
    TargetWinamp = 1,
    TargetAimp = 2,
};

// The built-in player's transport state while another player is the target: the position of the
// transport button that carries the highlight (Play, Pause, Stop); 0 = not set.
namespace Transport {
inline constexpr int NotSet = 0;
inline constexpr int Playing = 48;
inline constexpr int Paused = 84;
inline constexpr int Stopped = 120;
} // namespace Transport

// The built-in player's state, zero or empty at start.
struct PlayerState {
    AudioHandle PlayerChannel = 0; // the stream that plays; 0 before the first play or when none opened
    int TrackLengthSec = 0;        // whole seconds, truncated
    int TrackPositionSec = 0;
    int PlayerVolume = 0; // the stored volume: the filled width of the volume bar
    int TransportState = Transport::NotSet;
    // The title line of each target (built-in, Winamp, AIMP), restored after a passing text.
    std::array<QString, 3> PlayerModeTitle;
};
