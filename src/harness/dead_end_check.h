// The dead-end check: make mid-game states the way players make them (steps in a random
// order, wrong drops and codes, leaving and continuing at random moments, a piece left in
// the hand), then let the autoplayer finish from each. A state it cannot finish is a dead
// end, reported with its seed and a script that replays it in the headless runner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "harness/game_harness.h"

namespace escape::harness {

struct StateRun {
    std::uint64_t seed = 0;
    bool finished = false;  // the autoplayer reached the end screen from the state
    std::string failure;    // when not: the first step that became impossible, or what went wrong
    std::string script;     // the making of the state and the finish, as a runner script
};

struct DeadEndReport {
    int tried = 0;
    std::vector<StateRun> deadEnds;
};

class DeadEndCheck {
  public:
    // `storePath`: a scratch saved-game file the check may clear.
    DeadEndCheck(std::string assets, std::string storePath);
    ~DeadEndCheck();

    // The state of `seed`, made from a new game, then finished. The same seed makes the
    // same state and the same script.
    StateRun tryState(std::uint64_t seed);
    // States firstSeed, firstSeed + 1, ... firstSeed + count - 1.
    DeadEndReport run(std::uint64_t firstSeed, int count);

  private:
    bool freshGame(std::string& error);

    std::string assets_;
    std::string storePath_;
    std::shared_ptr<const platform::ArtLibrary> art_;
    std::unique_ptr<GameHarness> harness_;
};

}  // namespace escape::harness
