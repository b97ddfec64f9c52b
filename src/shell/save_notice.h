// The small notice that tells the player, once in a program run, that the game cannot
// save. It sits above the game and lets every press through: play goes on under it.
#pragma once

#include <string>
#include <vector>

#include "platform/art.h"
#include "platform/timers.h"

namespace escape::platform {
class Stage;
}

namespace escape::shell {

class SaveNotice {
public:
    static constexpr int kShowMs = 8000;  // then it hides by itself
    static constexpr const char* kInstanceName = "saveNotice";

    explicit SaveNotice(platform::Stage& stage) : stage_(stage) {}

    // Shows "Your progress cannot be saved: <reason>" on the root, unless this run has
    // shown it already.
    void show(const std::string& reason);
    // Shows `line` the same way, as news rather than a fault (a saved game repaired):
    // it does not count as the run's one notice that saving fails.
    // `english` as scripts read it, `shown` in the language in use.
    void tell(const std::string& english, const std::string& shown);
    bool shownThisRun() const { return shown_; }

private:
    void display(const std::string& english, const std::string& shown);
    platform::Stage& stage_;
    platform::TimerHandle hideTimer_ = 0;
    bool shown_ = false;
};

std::vector<platform::SymbolExpectation> saveNoticeArtExpectations();

}  // namespace escape::shell
