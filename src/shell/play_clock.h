// The play clock and score: one counted second per tick, only while the player can play.
#pragma once

#include <string>

#include "state/run_values.h"

namespace escape::shell {

using state::RunValues;

inline constexpr int kPointsPerSecond = 7;
// The clock stops here: no real run gets near (it is 115 days of play), and both the
// seconds and the score stay far from the limits of an int.
inline constexpr int kMostCountedSeconds = 10'000'000;

// Why a tick might not count; each must be clear for the second to be counted.
struct ClockConditions {
    bool gametimeStart = false;  // play has started
    bool timedeactive = false;   // in the background
    bool gametimePause = false;  // paused
    bool monVal = false;         // offline, the connectivity gate is closed
    bool hintClicked = false;    // the walkthrough offer is open
    bool adBreakShowing = false; // the ad break clip is at its label "adv"
};

bool tickCounts(const ClockConditions& c);
// "mm:ss" of the counted seconds; minutes are not capped (6000 s is "100:00").
std::string clockText(int seconds);
// Counts one second into the run values if the conditions allow; true if it counted.
// A clock already at kMostCountedSeconds (or damaged past it) counts no further.
bool countSecond(RunValues& v, const ClockConditions& c);

}  // namespace escape::shell
