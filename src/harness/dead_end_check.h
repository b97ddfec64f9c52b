// The dead-end check: make mid-game states the way players make them (steps in a random
// order, wrong drops and codes, leaving and continuing at random moments, a piece left in
// the hand), then let the autoplayer finish from each. A state it cannot finish is a dead
// end, reported with its seed and a script that replays it in the headless runner.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/game_harness.h"

namespace escape::harness {

struct DeadEnd {
    std::uint64_t seed = 0;
    std::string failure;  // the first step that became impossible, or what went wrong
    std::string script;   // the whole state and the attempt to finish, as a runner script
};

struct DeadEndReport {
    int tried = 0;
    std::vector<DeadEnd> deadEnds;
};

class DeadEndCheck {
public:
    // `storePath`: a scratch saved-game file the check may clear.
    DeadEndCheck(std::string assets, std::string storePath);
    ~DeadEndCheck();

    // The state of `seed`, made from a new game and then finished; nothing when it could
    // be finished. The same seed makes the same state.
    std::optional<DeadEnd> tryState(std::uint64_t seed);
    // States firstSeed, firstSeed + 1, ... firstSeed + count - 1.
    DeadEndReport run(std::uint64_t firstSeed, int count);

private:
    bool freshGame(std::string& error);

    std::string assets_;
    std::string storePath_;
    std::unique_ptr<GameHarness> harness_;
};

}  // namespace escape::harness
