// The four stacked items (rounds 9, symbols 10, sticks 21, nails 48): one slot in the
// bar each, with the number of pieces held written on the icon's `gtxt`.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "state/my_var.h"

namespace escape::inventory {

class InventoryBar;

struct Stack {
    int item;                       // item id of the stack's icon
    std::string_view family;        // "Round", "Symbol", "Stick", "Nail": the operations' prefix
    state::NumberRef counter;              // pieces held now, never below 0
    std::array<state::FlagRef, 3> fitted;  // the three use flags that spend the stack for good
    std::array<state::NumberRef, 3> pieces;  // the piece marks: piece k lying in the house was taken
    bool parksXOnly = false;        // taken off by moving only x (the rounds), not x and y
};

std::span<const Stack> stacks();
// The stack of item `id`, or null if it is not a counted item.
const Stack* stackFor(int id);

// RoundtextFun and siblings: the icon text shows the counter.
void writeText(const Stack& s, InventoryBar& bar);
// RoundCountFun1 and siblings: one piece fewer, then the text.
void countDown(const Stack& s, InventoryBar& bar);
// RoundCountFun2 and siblings: one piece more, then the text.
void countUp(const Stack& s, InventoryBar& bar);
// Whether RoundTakeFun and siblings take the icon off: nothing held, or all three fitted.
bool spent(const state::MyVar& world, const Stack& s);
// RoundTakeFun and siblings: a spent stack leaves the bar.
void takeOff(const Stack& s, InventoryBar& bar);

}  // namespace escape::inventory
