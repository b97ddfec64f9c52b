// When each item is used up: the world fields that, once all set, record that the rule
// consuming it has run (a drop that spends it, a lock or pickup that takes it). The load
// of a saved game reads it to put every item somewhere: in the house, in the bar, or used.
#pragma once

#include <array>
#include <span>

#include "state/my_var.h"

namespace escape::inventory {

struct ItemUse {
    int item;
    state::FieldRef taken;                   // set once the item has come into the bar
    std::array<state::FieldRef, 3> usedWhen;  // all set: it has been used up; none: it never is
    // The rule takes it only if it is in the bar at that moment (a lock that opens whether
    // the player has found it or not): `usedWhen` then says the rule has run, not that this
    // item went with it, so a load cannot tell where it is and repairs nothing about it.
    bool onlyIfHeld = false;
    // The rule that uses the item up has run in `world` (for `onlyIfHeld`: it may have).
    bool used(const state::MyVar& world) const;
};

// One row per item that has a taken field and is used up by a rule, in id order. The
// counted stacks (9, 10, 21, 48) are not here: their counters say what is held.
std::span<const ItemUse> itemUses();
const ItemUse* itemUse(int item);

}  // namespace escape::inventory
