// The play clock and score: one counted second per tick, only while the player can play.
#pragma once

#include <string>

#include "state/run_values.h"

namespace escape::shell {

using state::RunValues;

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
bool countSecond(RunValues& v, const ClockConditions& c);

}  // namespace escape::shell
