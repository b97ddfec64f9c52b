// Keyboard play: Tab and Shift+Tab move a focus ring over everything that reacts on the
// screen, Enter or Space presses it, the arrow keys turn where an arrow leads, Escape
// leaves a close-up or the examine view or puts a held item back.
//
// A key press becomes a pointer press and release on the focused control, so every use
// goes through the handlers the mouse reaches; an item's icon pressed so is held as a tap
// holds it, and the next press on a place drops it there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip.h"
#include "platform/draw_list.h"
#include "platform/text_catalogue.h"

namespace escape::platform {
class Stage;
}

namespace escape::shell {

class Ads;

class KeyboardPlay {
public:
    explicit KeyboardPlay(platform::Stage& stage) : stage_(stage) {}

    // Handles a key of keyboard play (names as the front ends give them, in any case:
    // "Tab", "shift+Tab", "Return" or "enter", "space", "Escape" or "back", the arrows).
    // False for any other key, or for Escape when there was nothing to leave.
    bool key(std::string_view name, Ads* ads);

    // The focused control while it is on screen; null otherwise.
    const platform::Clip* focused() const;
    // Its dot path, or "none".
    std::string focusPath() const;
    // Says what the screen shows now (the examine view, the open close-up, else the view)
    // when that changed since it was last said: after each key, and after each pointer
    // release, never per frame.
    void narrateScreen(Ads* ads);
    // After time passed: says the screen when it became another one (a close-up opened
    // by a timer, a view turned). Compares a few numbers; nothing else when unchanged.
    void watch(Ads* ads);
    // A key or the pointer pressed something: watch() looks at the screen again a moment
    // later, for what a piece moving by itself brings into sight.
    void pressed();
    static constexpr std::int64_t kLookAgainUs = 1'200'000;

    // Puts `out` in reading order: by group, and in each group line by line, a line being
    // the controls that stand beside each other, left to right.
    static void sortForReading(std::vector<platform::Clip*>& out);

    // The ring around the focused control, above everything else.
    void appendRing(platform::DrawList& out) const;

    // Everything Tab reaches now, in the order it reaches it: the examine view, the view
    // (its zones, loose items, dials, the Down button), the arrows, the bar's icons (those
    // scrolled out of the window too), then the other controls (Hint, pause, the screens'
    // buttons); each group in reading order. While an item is held: the places it could
    // be dropped on instead. `out` is cleared first and keeps its storage.
    void reachable(Ads* ads, std::vector<platform::Clip*>& out) const;

private:
    bool handleKey(const std::string& key, Ads* ads);
    void moveFocus(int step, Ads* ads);
    // Which screen the player looks at: the root's frame, the examine view's, the close-up
    // open and its frame. Tab starts from the first thing again on a new one.
    struct Screen {
        int root = 0, panel = 0, zone = 0, zoneFrame = 0;
        bool operator==(const Screen&) const = default;
    };
    Screen screenNow(Ads* ads) const;
    // The same close-up or view open, whatever frame it is on.
    static bool sameOpening(const Screen& a, const Screen& b) {
        return a.root == b.root && a.panel == b.panel && a.zone == b.zone;
    }
    // A press that opened a close-up or an item's view: remembered for Escape.
    void noteOpening(Ads* ads);
    // An item just held by key: what the keys do with it now, on the answer line.
    void tellHeld(Ads& ads);
    void pressFocused(Ads* ads);
    bool leave(Ads* ads);
    bool turn(std::string_view arrow);  // "left", "right", "up", "down"; false where none reacts
    bool pressNamed(std::string_view path);
    // A pointer press and release at `at`; `asKey` marks it as the keyboard's.
    void pressAt(platform::Point at, bool asKey);

    platform::Stage& stage_;
    platform::ClipRef focus_;
    Screen screen_;  // screenNow() at the last Tab
    // Where the focus stood in the order at the last Tab, while the screen stays: when the
    // focused thing is gone (taken into the bag, used up), Tab goes on from its place.
    std::size_t focusAt_ = 0;
    bool placeKept_ = false;
    // The control whose press opened the screen shown now (a zone its close-up, an icon its
    // examine view): Escape back from that screen puts the focus on it again.
    platform::ClipRef opener_;
    Screen opened_;
    // The last press, until the screen it was made on gives way to another (a close-up
    // opens a moment after its press).
    platform::ClipRef pressed_;
    Screen pressedOn_;
    bool pressPending_ = false;
    bool keepFocus_ = false;   // the next new screen keeps the focus (it came back to the opener)
    bool ringHidden_ = false;  // a press opened a new screen: no ring until the next Tab
    std::int64_t lookAgainAtUs_ = 0;  // when watch() looks again after a press; 0: no look due
    bool fromTop_ = false;     // an item was just held: the next Tab starts the round afresh
    std::vector<std::string> told_;  // what the screen showed when narrateScreen last looked
    Screen toldScreen_;              // and which screen that was
    mutable std::vector<platform::Clip*> order_;  // reused by every Tab
};

// The answer line when an item is held by key: with a view a second Enter opens, or without.
inline constexpr std::string_view kHeldWithView = platform::N_("Held: Enter on a place uses it, Enter again looks at it.");
inline constexpr std::string_view kHeldPlain = platform::N_("Held: Enter on a place uses it, Escape puts it back.");

// The key's name as keyboard play reads it: lower case, "enter" for Return, "back" for
// Escape.
std::string keyboardKeyName(std::string_view name);

}  // namespace escape::shell
