// Close-up clips whose frame scripts are data: the pickups, the one-click and
// item-triggered puzzle clips, the step animations and the clue clips. Each is rebuilt
// every time it is shown, so its frame 1 reads the world record and jumps to the state
// the flags describe; a row of frame scripts per symbol says what every frame does, and
// one behaviour walks it.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clip.h"
#include "state/consume.h"
#include "state/my_var.h"

namespace escape::scenes {

// Where a script sends its clip: a frame number, or a label when `label` is set.
struct Jump {
    int frame = 0;
    std::string_view label;
    bool empty() const { return frame == 0 && label.empty(); }
};
constexpr Jump toFrame(int frame) { return {frame, {}}; }
constexpr Jump toLabel(std::string_view label) { return {0, label}; }

enum class Step {
    Wait,    // stay; skip on to `next` when every flag of `when` is set, else show marks, arm target
    PlayOn,  // play on at once from the frame after this one (a clip that starts by itself)
    Lock,    // the whole game screen stops taking pointer input; the clip plays on
    Unlock,  // input comes back, then `call` runs; the clip plays on
    Call,    // runs `call` or `ending` and plays on (the last door stops the game mid-animation)
    Pass,    // plays on; only `sets` applies
    Rest,    // stay; run `call`, hand out the items; the end of an animation
};

// A child shown exactly when a flag is set (an item already fitted into the close-up).
struct Mark {
    std::string_view child;
    state::FieldRef flag;
};

// A click area armed on a waiting frame. Its click sets `mark` (if any) and sends the
// clip on; the target keeps its handler, since the next frame's art no longer holds it.
struct ClickTarget {
    std::string_view child;    // instance name, e.g. "cc"
    std::string_view handler;  // the handler's name, also its listener key ("cc_fun1", "mcc")
    state::FieldRef mark;      // click mark set by the click; may be none
    Jump to;
    bool play = true;          // play on from `to`, or stop there
};

// An item lying ready in a resting state: one click takes it into the bar. A counted
// piece (`piece` 1 to 3) is taken by a press instead and joins its stack.
struct Handout {
    std::string_view clip;      // instance name, also the handler's stem (`sissor` -> `sissorFun`)
    int item = 0;               // inventory item id
    state::FieldRef taken;      // its taken flag, or the piece mark of a counted piece
    std::optional<state::Consume> consume;  // first removes the item used up
    std::string_view alsoHide;  // a part hidden with the item by the click; may be empty
    int piece = 0;              // which piece of the item's stack; 0 for a whole item
};

// What a script calls on the controller besides the input lock.
enum class Ending {
    None,
    StopGame,   // allremovedfuns: the clock, the countdown and every game control stop
    EndScreen,  // the root goes to the end screen
};

struct FrameScript {
    int frame = 1;
    std::string_view label;  // the art's label of this frame; the jumps use it
    Step step = Step::Wait;
    std::array<state::FieldRef, 2> when{};    // Wait: all set -> jump to `next`
    Jump next{};
    std::array<Mark, 2> marks{};
    ClickTarget target{};
    std::optional<state::Consume> call{};    // Unlock/Call: consume operation run after; Rest: run first
    Ending ending = Ending::None;            // Call/Rest: controller operation
    std::array<Handout, 3> items{};          // Rest
    Jump afterTaken{};                       // Rest: where to go once every item is taken
    state::FieldRef sets{};                  // a flag set on entering the frame (hint marks)
    int parentTo = 0;                        // Rest: the parent goes to this frame and stops
};

struct ScriptedRow {
    std::string_view symbol;
    int frames = 1;             // the art's frame count
    std::span<const FrameScript> script;
    std::array<std::string_view, 3> parts{};  // further children the game addresses (`hit`, `mm`)
};

// A picture that shows a click mark of one of its close-ups; a click target of a child
// close-up tells it at once when the mark changes.
class MirrorPicture : public platform::Behaviour {
public:
    virtual void mirror() = 0;
};

class ScriptedClip : public platform::Behaviour {
public:
    explicit ScriptedClip(const ScriptedRow& row) : row_(row) {}
    void onFrame(int frame) override;

    const ScriptedRow& row() const { return row_; }

private:
    void wait(const FrameScript& s);
    void rest(const FrameScript& s);
    void arm(const ClickTarget& t);
    void clicked(const ClickTarget& t);
    void take(const FrameScript& s, const Handout& h);
    void armPiece(const FrameScript& s, const Handout& h);
    bool allTaken(const FrameScript& s) const;
    void jump(const Jump& j, bool play);

    const ScriptedRow& row_;
};

// An item lying ready in `holder`, by instance name: hidden once its taken flag is set,
// otherwise shown and armed so that a click on it runs `take`. A view's loose items, an
// open lock's rewards and a close-up's hand-outs all lie ready this way.
void armLyingItem(platform::Clip& holder, std::string_view child, state::FieldRef taken, const std::string& handler,
                  platform::Listener take);
// The click on a lying item: its flag is set, and it is hidden and disarmed.
void pickUpLyingItem(platform::Clip& holder, std::string_view child, state::FieldRef taken,
                     std::string_view handler);

// The script of `frame` in `row`, or null for a frame that only plays on.
const FrameScript* scriptFor(const ScriptedRow& row, int frame);

}  // namespace escape::scenes
