// The lines the game answers a player with when an action changes nothing they can see:
// an item let go where it has no use, a lock whose dials are right while it still waits,
// items a puzzle took from the bag by itself. Every such line is here, so that a reader
// (or a translator) finds them in one place; the controller shows them (`answerText`).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/text_catalogue.h"
#include "state/consume.h"

namespace escape::state {
class Controller;
}

namespace escape::inventory {

// An item let go over a place that reacts, where no rule uses it.
inline constexpr std::string_view kNoUseHere = platform::N_("That does not work here.");
// An item let go on a piece of furniture in the room whose close-up has a use for it.
inline constexpr std::string_view kLookCloserFirst = platform::N_("Look closer first: click it.");
// A lock whose dials show its code while what it waits for is still missing.
inline constexpr std::string_view kLockStillHeld =
    platform::N_("The dials are right, but something still holds the lock.");

// A refusal that deserves a reason of its own: the item, the close-up it was let go on
// (its symbol) and the close-up's frame where the reason holds (0: any frame).
struct RefusalReason {
    int item;
    std::string_view place;
    int frame;
    std::string_view line;
};
std::span<const RefusalReason> refusalReasons();

// What the game answers when `item` finds no use over the close-up `place` on `frame`.
std::string_view refusalLine(int item, std::string_view place, int frame);

// A drop of rule `ruleNumber` spends a tool that the close-up no longer shows (the wire
// is cut, the cutter gone): the bag's loss is named as when a lock or an animation takes
// an item. Drops that put the item where the picture keeps it say nothing.
bool dropSpendsOutOfSight(int ruleNumber);
std::span<const int> rulesSpendingOutOfSight();

// The line that tells the player which items a puzzle used up and took from the bag:
// "Used up: the burner." / "Used up: the red ball, the yellow ball and the blue ball."
// Empty for no items. In another language the items are named by their bar labels.
std::string usedUpLine(std::span<const int> items, const platform::Texts& texts = platform::Texts::english());

// Runs the consume operation `op` through `ads`; the item it took out of the bag, or 0
// when it took none (the item was not there, or it went back to the bar).
int consumeTaking(state::Controller& ads, state::Consume op);

}  // namespace escape::inventory
