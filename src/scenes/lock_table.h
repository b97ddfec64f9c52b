// The sixteen dial locks of the house as data. One DialLock behaviour walks a row: its
// code, what must have happened first, what the opening takes from the bar, when the
// animation ends and what the open lock hands out. The lock-state displays, the small
// pictures in the views that tell whether a container is open, are rows too.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "state/consume.h"
#include "state/my_var.h"

namespace escape::scenes {

// One item an open lock offers: the child that shows it, the item id taken into the
// bar and the world flag that records it was taken.
struct LockReward {
    std::string_view child;  // instance name on the rest frame; its handler is `<child>Fun`
    int item;
    state::FieldRef flag;  // `<child>_taken`
};

// One counted piece an open lock hands out. It goes through the counted-item pickup
// (a press takes it, raising its stack's count) rather than the reward take, and its
// piece mark is what records that it was taken.
struct LockPiece {
    std::string_view child;  // instance name on the rest frame ("round_1")
    int item;                // the stack: 9 rounds, 10 symbols
    int k;                   // which piece of the stack, 1 to 3
};

// One step of the opening, run in table order: either the solved flag is set, or a
// consume operation of the controller runs.
struct OpeningStep {
    std::optional<state::Consume> consume;  // nothing: set the lock's solved flag
    bool setsSolved() const { return !consume; }
};

struct LockRow {
    std::string_view symbol;      // art symbol the behaviour binds to ("BoxLock")
    state::FieldRef solvedFlag;   // world flag: the only record that the lock was opened
    std::string_view view;        // root frame label of the view that holds it
    std::string_view zone;        // zone whose close-up shows it as `box`
    std::string_view dialSymbol;  // art symbol of the dials d1 .. dN
    std::vector<int> targets;     // frame each dial must show, d1 first
    std::vector<state::FieldRef> preconditions;  // world flags that must all be set
    std::vector<OpeningStep> opening;
    int waitMs;     // from the winning click to the animation
    int animEnd;    // U: the animation's last frame, where input is given back
    int restFrame;  // R = U + 1, labelled "a3"
    std::vector<LockReward> rewards;     // in the order the rest frame arms them
    std::vector<LockPiece> pieces = {};  // counted pieces, armed after the rewards, in order

    int dialCount() const { return static_cast<int>(targets.size()); }
};

inline constexpr std::string_view kRestLabel = "a3";
inline constexpr int kDialFrame = 2;       // the lock face with its dials
inline constexpr int kAnimStartFrame = 3;  // the opening animation's first frame

std::span<const LockRow> lockTable();
const LockRow* lockBySymbol(std::string_view symbol);

// A lock-state display: a small two-state picture of a container in its view.
// Form A switches the display itself to its frame 2; form B switches its inner picture
// `mm`. The rewards drawn on that frame hide once taken. A device that changes in its
// close-up (the TV, the lever) is a form A display without rewards.
struct DisplayReward {
    std::string_view child;  // child of the display (form A) or of `mm` (form B)
    state::FieldRef flag;    // taken flag, or the piece mark of a counted piece
};

struct DisplayRow {
    std::string_view symbol;      // art symbol of the display
    std::string_view faceSymbol;  // form B: symbol of `mm`; empty for form A
    state::FieldRef flag;         // the mirrored flag: the container is open
    std::string_view view;        // root frame label of the view it stands in
    std::string_view zone;        // zone whose furniture it sits on
    std::vector<DisplayReward> rewards;
    std::string_view instance = {};  // its name in the view; empty for "state_<zone>"

    bool formB() const { return !faceSymbol.empty(); }
};

std::span<const DisplayRow> displayTable();

}  // namespace escape::scenes
