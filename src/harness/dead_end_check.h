// The dead-end check: make mid-game states the way players make them, at every depth of
// the whole house (a random valid order of all the steps, cut after a number of steps
// the seed gives; wrong drops, wrong codes, half-done steps, leaving and continuing at
// random moments: while a lock opens, while a take flies to the bar, with a piece of a
// stack in the hand), then let the autoplayer finish every step of the house from each,
// the front door last. A state from which a step can no longer be done is a dead end,
// reported with its cause, its seed and a script that replays it in the headless runner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness/game_harness.h"

namespace escape::harness {

struct StateRun {
    std::uint64_t seed = 0;
    int stepsLeft = 0;      // steps of the whole house not done once the state was made
    bool finished = false;  // every step of the house was done from it, the door last
    bool wayOut = false;    // the end screen was reached from it
    std::string failure;    // when not finished: the cause, and what the autoplayer met
    std::string script;     // the making of the state and the finish, as a runner script
};

struct DeadEndReport {
    int tried = 0;
    std::vector<StateRun> deadEnds;
    std::vector<int> stepsLeft;  // [K]: how many states had K steps of the house left
};

// A fault a test plants in the game to see that the check finds it: a small double that
// the check calls at the moments a player makes. The shipped game has none.
class PlantedFault {
  public:
    virtual ~PlantedFault() = default;
    // Every program start, before the first frame: where a double takes the place of a
    // part of the game.
    virtual void booted(shell::Game& game) { (void)game; }
    // A drop that the random player made where no step uses that item.
    virtual void wrongDrop(GameHarness& h, int item) { (void)h, (void)item; }
    // A wrong code set on a lock, the close-up then left.
    virtual void wrongCode(GameHarness& h, std::string_view lock) { (void)h, (void)lock; }
    // The game was left and saved; it is continued next.
    virtual void left(GameHarness& h) { (void)h; }
};

class DeadEndCheck {
  public:
    // `storePath`: a scratch saved-game file the check may clear.
    DeadEndCheck(std::string assets, std::string storePath);
    ~DeadEndCheck();

    // The fault to plant in every game from now on (not owned; null for none).
    void plant(PlantedFault* fault) { fault_ = fault; }

    // How many steps of the whole house the state of `seed` takes before its finish:
    // consecutive seeds take every number from 0 to the last step, in a shuffled order.
    static int stepsTakenFor(std::uint64_t seed);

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
    PlantedFault* fault_ = nullptr;
};

}  // namespace escape::harness
