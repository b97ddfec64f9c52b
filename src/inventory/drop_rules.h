// Using an item: the drag out of the bar, the drop test against the table of drop
// rules, the fallback that sends an unused item home, and the guard that keeps one
// release from being read as two drops.
//
// The rules are data: where the item goes, what state the place must be in, what the
// drop does there and which use flag it sets. One function walks the table. A place
// is addressed by dot paths, so a rule whose close-up is not on screen simply does not
// hold, and an action whose clip is missing still sets its flags and logs the path.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clip.h"
#include "platform/timers.h"
#include "state/my_var.h"

namespace escape::platform {
class Stage;
}
namespace escape::state {
class Controller;
struct RunValues;
struct HouseView;
}  // namespace escape::state

namespace escape::inventory {

class InventoryBar;

// C: the item is used up; H: handed over to an animation that ends in the item's
// conditional consume operation; N: one piece of a stack is fitted.
enum class DropKind { Consume, HandOver, Counted };

enum class Verb {
    None,
    Show,      // make the clip visible
    PlayFrom,  // go to the frame or label and play on
    GoTo,      // go to the frame or label and stop
};

// A clip below the rule's place, by dot path ("" is the place itself), with a frame or
// a label (frame 0 means the label is meant).
struct ClipState {
    std::string_view path;
    int frame = 0;
    std::string_view label;
    bool used() const { return frame != 0 || !label.empty(); }
};

struct Action {
    Verb verb = Verb::None;
    ClipState target;
};

// The second half of a two-part use: once both flags are set, set `also` (if given)
// and run the action. Runs after the item has left the bar, in either order of drops.
struct BothTest {
    state::FlagRef first{};
    state::FlagRef second{};
    state::FlagRef also{};
    Action action;
};

struct DropRule {
    int number;                    // the rule's number, for logs and tests
    int item;                      // the dragged item
    std::string_view view;         // root label of a view rule; empty for a panel rule
    int zone;                      // view rule: zone m<zone>
    int panelFrame;                // panel rule: the examine panel's frame
    state::FlagRef mustBeClear;    // counted rules: the piece's own flag, not yet set
    std::array<ClipState, 2> state;  // required states below the place
    std::string_view hit;          // the drop area below the place
    Action action;
    state::FlagRef flag;           // the use flag the drop sets
    DropKind kind;
    bool unlock;                   // unlock input at once (kind C)
    BothTest both;
};

std::span<const DropRule> dropRules();
// The clip a rule works in: the zone clip of a view ("dor4.dor.m2") or the panel.
std::string placePath(const DropRule& rule);

// What a drag is about; shared with the press handler that starts it.
struct DragState {
    bool coomonboo = false;  // a press on an icon is in hand: a drag or hand-over is on
    bool DragClip = false;   // the examine panel shows an item view
    bool abcdefgh = false;   // drop guard: releases are ignored while set
    int item = 0;            // id the token carries (`called.id`)
    int pieceInHand = 0;     // stack whose counter this drag lowered, until a release settles it; 0: none
    platform::ClipRef anothermov;  // the icon pressed last
    float valx = 0, valy = 0;      // stage point of that press: where an unused item flies back
};

// What became of a drop, decided once for every release that is tested.
enum class DropOutcome {
    Used,     // a rule took the item for good (kind C)
    Placed,   // a rule took it for a moment or fitted one piece: it is handed back or its stack goes on (H, N)
    Refused,  // no rule held: the item flies home
};

struct DropResult {
    DropOutcome outcome;
    int item;
    const DropRule* rule;     // the rule that held; null when refused
    std::string_view answer;  // why a refusal failed; empty when the picture tells it (a tool spent
                              // out of sight is named by the drop itself, dropSpendsOutOfSight)
};

class DragAndDrop {
public:
    static constexpr int kGuardMs = 100;      // after a consumed drop or the fallback
    static constexpr int kLongGuardMs = 300;  // after a hand-over or a fitted piece
    static constexpr int kReturnMs = 10;

    // `onUnusedRelease` runs after a drag let go where no use rule holds.
    // `openView` opens the examine view of the frame given, for a click on an icon whose
    // item has one.
    DragAndDrop(platform::Stage& stage, state::RunValues& values, InventoryBar& bar, state::Controller& controller,
                std::function<void()> onUnusedRelease = {}, std::function<void(int frame)> openView = {});

    // Hears the outcome of every drop, after it took effect and its answer was shown.
    void setDropListener(std::function<void(const DropResult&)> listener) { dropListener_ = std::move(listener); }

    DragState& state() { return drag_; }
    const DragState& state() const { return drag_; }

    // The token follows the pointer until a release. `viewFrame` is the examine view the
    // press would open: a release on the icon itself (a click) opens it and is no drop; a
    // release anywhere else is a drop like any other. 0: the item has no view to open.
    void startDrag(int viewFrame = 0);
    // hitfunscheck: a release anywhere while a drag is on.
    void hitfunscheck();
    // The first rule that holds for the current drag, or null.
    const DropRule* matchingRule() const;
    bool holds(const DropRule& rule) const;
    // coomonremo: the dragged item is used up.
    void coomonremo();
    // allhidefun: the dragged item flies back to the bar.
    void allhidefun();
    void showobjects();
    void boolabcdstru() { drag_.abcdefgh = false; }
    // The end of the game: no more drops.
    void stopListening();
    bool listening() const;
    // An item follows the pointer: from the drag's start until a drop ends it.
    bool inHand() const { return listening(); }
    // Play by touch: a tap on the icon picked the item up; the next tap puts it down.
    bool held() const { return carry_ == Carry::Held; }
    // The icon of the item held (by a tap or a key), or null.
    platform::Clip* heldIcon() const { return held() ? drag_.anothermov.get() : nullptr; }
    // Held by a key press, and a second key press on its icon opens the item's view.
    bool heldHasView() const { return held() && keyViewFrame_ != 0; }

private:
    // Tap-then-tap (tap_then_tap.cpp). With the stage in touch mode, the release that ends
    // a tap on the pressed icon holds the item instead of dropping it on the bar; the next
    // tap's release goes through hitfunscheck where it lands, or puts the item back when
    // it lands on the bar. The drag itself, its rules, guard and fallback are untouched.
    enum class Carry {
        None,     // mouse play, or a touch drag already under way
        Pressed,  // touch: the press that started the drag; its release is still to come
        Held,     // picked up by a tap, waiting for the tap that puts it down
        Placing,  // that tap's finger is down
    };
    void releaseInDrag();  // the stage's release listener while a drag is on
    void pickUp();
    void placingPress();
    bool onBar(platform::Point at) const;
    void markHeld(bool on);
    void endCarry();

    // The press was a click on an icon whose item has a view: it goes back at once, unused.
    bool clickedForView();
    void apply(const DropRule& rule);
    // The one place a drop's outcome is settled: the answer shown, the listener told.
    void settle(const DropResult& result);
    // What the player hears of a drop: used up, placed, or refused (not when let go on the bar).
    void soundOf(const DropResult& result) const;
    // What a refused drop answers where it was let go: a line over a place that reacts
    // (an open close-up's part, the examine view, a piece of furniture), else nothing.
    std::string_view refusalAnswer() const;
    // What a refusal on another item's icon in the bag is answered with; empty elsewhere.
    std::string_view bagAnswer(platform::Point at) const;
    // What a refusal over the room `room` of `view` at `at` is answered with: an open
    // close-up's reasons, or the zone under the pointer; empty over the bare room.
    std::string_view roomAnswer(const state::HouseView& view, const platform::Clip& room, platform::Point at) const;
    void fallback();
    void runAction(const DropRule& rule, const Action& action);
    void armGuard(int ms);
    void lock() const;
    void unlock() const;
    void log(const std::string& line) const;

    platform::Stage& stage_;
    state::RunValues& values_;
    InventoryBar& bar_;
    state::MyVar& world() const;
    state::Controller& controller_;
    std::function<void()> onUnusedRelease_;
    std::function<void(const DropResult&)> dropListener_;
    std::function<void(int frame)> openView_;
    int viewOnClick_ = 0;  // the examine view a click on the pressed icon opens; 0: none
    int keyViewFrame_ = 0;  // held by key: the view a second key press on its icon opens
    DragState drag_;
    Carry carry_ = Carry::None;
    bool iconShownInDrag_ = false;  // Held: the icon's visibility the drag gave it, to restore
};

}  // namespace escape::inventory
