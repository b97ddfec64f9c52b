/*
 * Keeps the number held in each stack, its icon text and its place in the bar in step. The rows
 * hold pointers into the shared MyVar state, so a const Stack still changes the real counters. A
 * drag calls countDown(), then countUp() if the piece comes back, or takeOff() once it is fitted.
 */
#include "inventory/counted.h"

#include <algorithm>
#include <string>

#include "inventory/inventory_bar.h"
#include "platform/clip.h"
#include "state/my_var.h"

namespace escape::inventory {

using state::MyVar;

namespace {

const std::array<Stack, 4>& table() {
    static const std::array<Stack, 4> rows = {{
        {9, "Round", &MyVar::RoundCount, {&MyVar::blade1_hit, &MyVar::blade2_hit, &MyVar::blade3_hit},
         {&MyVar::round1, &MyVar::round2, &MyVar::round3}, true},
        {10, "Symbol", &MyVar::SymbolCount, {&MyVar::silver1_hit, &MyVar::silver2_hit, &MyVar::silver3_hit},
         {&MyVar::symbol1, &MyVar::symbol2, &MyVar::symbol3}},
        {21, "Stick", &MyVar::StickCount, {&MyVar::wood1_hit, &MyVar::wood2_hit, &MyVar::wood3_hit},
         {&MyVar::stick1, &MyVar::stick2, &MyVar::stick3}},
        {48, "Nail", &MyVar::NailCount, {&MyVar::sheet1_hit, &MyVar::sheet2_hit, &MyVar::sheet3_hit},
         {&MyVar::nail1, &MyVar::nail2, &MyVar::nail3}},
    }};
    return rows;
}

}  // namespace

std::span<const Stack> stacks() { return table(); }

const Stack* stackFor(int id) {
    for (const Stack& s : table()) {
        if (s.item == id) return &s;
    }
    return nullptr;
}

void writeText(const Stack& s, InventoryBar& bar) {
    platform::Clip* icon = bar.icon(s.item);
    // Without an icon or a `gtxt` child the text is skipped and the counter keeps its value.
    if (platform::Clip* text = icon ? icon->child("gtxt") : nullptr) text->setText(std::to_string(*s.counter));
}

void countDown(const Stack& s, InventoryBar& bar) {
    *s.counter = std::max(0, *s.counter - 1);
    writeText(s, bar);
}

void countUp(const Stack& s, InventoryBar& bar) {
    *s.counter += 1;
    writeText(s, bar);
}

bool spent(const Stack& s) {
    // Either test is enough: a stack with one piece held and all three flags set is spent, and so
    // is one with 0 held and a single flag set.
    return *s.counter == 0 || std::all_of(s.fitted.begin(), s.fitted.end(), [](const bool* f) { return *f; });
}

void takeOff(const Stack& s, InventoryBar& bar) {
    // x = 1500 alone is out of the column's sight at every scroll position.
    if (!spent(s)) return;
    platform::Clip* icon = bar.icon(s.item);
    // The rounds keep their icon's own y; the other stacks, or a missing icon, use kParkY.
    const float y = s.parksXOnly && icon ? icon->y() : BarLayout::kParkY;
    bar.remove(s.item, BarLayout::kParkX, y);
}

}  // namespace escape::inventory
