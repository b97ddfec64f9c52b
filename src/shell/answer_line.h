// The answer line: one short sentence in a box near the foot of the play screen, shown
// for a moment when an action changed nothing the player could see (an item that finds
// no use, a lock that still waits, items a puzzle took from the bag). Every answer goes
// through show(), so a sound or a voice can follow each one from that one place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/art.h"
#include "platform/timers.h"

namespace escape::platform {
class Stage;
}

namespace escape::shell {

class AnswerLine {
public:
    // A line shows for at least kShowMs, and a long one as long as it takes to read
    // (kReadMsPerChar for each character, a slow reader's pace), then hides by itself.
    static constexpr int kShowMs = 2000;
    static constexpr int kReadMsPerChar = 55;
    static int showMsFor(std::string_view shown);
    static constexpr const char* kText = "answerText";
    static constexpr const char* kPlate = "answerPlate";

    explicit AnswerLine(platform::Stage& stage) : stage_(stage) {}

    // Shows `english` at once in place of any answer still showing, as `shown` in the
    // language in use (empty: looked up); an empty line shows nothing.
    void show(std::string_view english, std::string_view shown = {});
    void hide();
    bool showing() const;

private:
    platform::Stage& stage_;
    platform::TimerHandle hideTimer_ = 0;
};

std::vector<platform::SymbolExpectation> answerLineArtExpectations();

}  // namespace escape::shell
