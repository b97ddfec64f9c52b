// Plays the guide's plan through the harness as a person would: arrows to the room, a
// click on the furniture, clicks and drags by path, the examine view opened from the bar;
// it plans again after every step, until the end screen.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "guide/planner.h"
#include "harness/game_harness.h"

namespace escape::harness {

// Every command the autoplayer gives, as a line of the script language, so that a run can
// be written out and replayed by the headless runner.
using CommandLog = std::function<void(const std::string& line)>;

struct AutoplayResult {
    bool finished = false;  // the end screen was reached
    int stepsPlayed = 0;
    std::string failure;  // what could not be done, when not finished
    const guide::Step* stuckAt = nullptr;  // the step it could not play, when there was one
};

class Autoplayer {
  public:
    explicit Autoplayer(GameHarness& harness, CommandLog log = {});

    // Brings the game from wherever it stands to play: past the splash, Continue or a new
    // game on the title, the instructions, the pause; a drag left in the hand is let go.
    bool settle(std::string& error);
    // Plays one step from the current state; false with the reason when it cannot.
    // `upToAction` stops after that many of its actions (a step left half done).
    // `settleLast` false leaves the last gesture's answer running (a lock opening, a take
    // flying to the bar) for the caller to interrupt.
    bool playStep(const guide::Step& step, std::string& error, int upToAction = -1,
                  bool settleLast = true);
    // Plays the plan to the goal (the front door when empty) until the end screen.
    AutoplayResult finish(std::span<const guide::Step* const> goal = {});

    // By keys only: every click becomes Tab until the focus is on the clip and Enter, a
    // drag Enter on the item's icon and Enter on the place (keyboard play).
    void playByKeys(bool on) { byKeys_ = on; }

    // The harness commands, logged.
    bool click(const std::string& path, std::string& error, int times = 1);
    bool drag(int item, const std::string& path, std::string& error);
    bool idle(std::string& error);
    void wait(int ms);

    std::string label() const;
    std::string value(const std::string& name) const;
    bool inBar(int item) const;
    void note(const std::string& line) const {
        if (log_) log_(line);
    }

  private:
    bool goToRoom(const std::string& room, std::string& error);
    bool closeCloseUp(std::string& error);
    bool closePanel(std::string& error);
    bool setDials(const guide::Step& step, const std::string& base, std::string& error,
                  bool settle = true);
    bool onScreen(const std::string& path) const;
    // Tabs until the focus rests on `path`; false when a whole round of Tab never reaches it.
    bool focusOn(const std::string& path, std::string& error);
    void key(const std::string& name);

    GameHarness& h_;
    CommandLog log_;
    bool byKeys_ = false;
};

// The wrapper instance ("dor3") of a view label ("f2"); empty for a label that is no view.
std::string wrapperOf(std::string_view room);

}  // namespace escape::harness
