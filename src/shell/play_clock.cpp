/*
 * Turns counted seconds into clock text and adds a second and its points when play allows; 125
 * seconds gives the parts "02" and "05".
 */
#include "shell/play_clock.h"

namespace escape::shell {

namespace {
std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    if (s.size() < 2) s.insert(s.begin(), '0');
    return s;
}
}  // namespace

bool tickCounts(const ClockConditions& c) {
    return c.gametimeStart && !c.timedeactive && !c.gametimePause && !c.monVal && !c.hintClicked &&
           !c.adBreakShowing;
}

std::string clockText(int seconds) { return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60); }

bool countSecond(RunValues& v, const ClockConditions& c) {
    if (!tickCounts(c) || v.timerunss < 0 || v.timerunss >= kMostCountedSeconds) return false;
    v.timerunss += 1;
    v.min = twoDigits(v.timerunss / 60);
    v.sec = twoDigits(v.timerunss % 60);
    // A score out of range stays as it is while the second still counts; otherwise 14 becomes 21.
    if (v.score >= 0 && v.score <= kMostCountedSeconds * kPointsPerSecond) v.score += kPointsPerSecond;
    return true;
}

}  // namespace escape::shell
