// Tiered hints for the next step of the guide's route: where to look, what to use or
// find, the exact step. The hint button on the root shows one tier a press; the next press in the
// same state shows the next tier, and a new state starts again at the first.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "guide/planner.h"
#include "platform/art.h"
#include "platform/clip.h"
#include "platform/text_catalogue.h"
#include "platform/timers.h"

namespace escape::platform {
class Stage;
}

namespace escape::guide {

inline constexpr int kHintTiers = 3;
// The hint box holds two lines of this many characters at 800x480.
inline constexpr std::size_t kHintLineChars = 60;
inline constexpr int kHintLines = 2;

struct Hint {
    const Step* step = nullptr;  // null when nothing is left to do or the plan found none
    std::array<std::string, kHintTiers> tiers;
};

// The three tiers for `step` in the ordinary case.
std::array<std::string, kHintTiers> tiersFor(const Step& step,
                                             const platform::Texts& texts = platform::Texts::english());

// The hint for a world record: the next step of the way out, which is doable. `lockAtCode`
// is a lock step whose dials already show its code in the open close-up (null when there
// is none): when the lock still waits for one of its preconditions, the first tier says
// what it waits for and the others lead to the doable start of the chain that brings it.
Hint hintFor(const WorldBits& world, const Step* lockAtCode = nullptr,
             const platform::Texts& texts = platform::Texts::english());

// The first tier when `lock`, set to its code, waits for the step `awaited`. A step's
// own waiting words may send the player to an item in the bag: they serve only while
// `inReach` (the step is done on no item, or its items are in the bar); before, the
// step's plain description, which says where the item is found.
std::string waitingText(const Step& lock, const Step& awaited, bool inReach,
                        const platform::Texts& texts = platform::Texts::english());

// `text` with its first letter small, to stand inside a sentence.
std::string lowerFirst(std::string_view text);
// `text` with its first letter capital, to begin a sentence.
std::string capitalised(std::string_view text);

// `text` folded at spaces into lines of at most `width` characters (letters, not bytes).
std::string foldLines(std::string_view text, std::size_t width = kHintLineChars);

// The behaviour of the root's `hintBtn`.
class HintButton : public platform::Behaviour {
  public:
    static constexpr int kShowMs = 12000;  // then the text hides by itself
    void onFrame(int frame) override;

  private:
    void press();
    // The lock step open in the current close-up whose dials show its code, or null.
    const Step* lockShowingItsCode() const;

    WorldBits lastWorld_;
    const Step* lastStep_ = nullptr;
    int tier_ = 0;  // the tier shown last, 1..3; 0 before the first press
    platform::TimerHandle hideTimer_ = 0;
};

std::vector<platform::SymbolExpectation> guideArtExpectations();
void registerGuideBehaviours(platform::Stage& stage);

}  // namespace escape::guide
