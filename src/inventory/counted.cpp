/*
 * Keeps the number held of each stacked item in step with the number on its icon. A fixed table
 * ties an item id to its counter and flags; the operations take a row of it and reach the record
 * through those references. Counting up or down rewrites the text at once, but taking the icon off
 * is a separate call, which must come after the fitted flag is set.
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
    // Static, so a pointer from stackFor stays good after the call; the counted animation keeps
    // one until its tweens end.
    static const std::array<Stack, 4> rows = {{
        {9, "Round", F::RoundCount, {F::blade1_hit, F::blade2_hit, F::blade3_hit},
         {F::round1, F::round2, F::round3}, true},
        {10, "Symbol", F::SymbolCount, {F::silver1_hit, F::silver2_hit, F::silver3_hit},
         {F::symbol1, F::symbol2, F::symbol3}},
        {21, "Stick", F::StickCount, {F::wood1_hit, F::wood2_hit, F::wood3_hit},
         {F::stick1, F::stick2, F::stick3}},
        {48, "Nail", F::NailCount, {F::sheet1_hit, F::sheet2_hit, F::sheet3_hit},
         {F::nail1, F::nail2, F::nail3}},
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
    if (platform::Clip* text = icon ? icon->child("gtxt") : nullptr) text->setText(std::to_string(bar.record().at(s.counter)));
}

void countDown(const Stack& s, InventoryBar& bar) {
    int& held = bar.record().at(s.counter);
    held = std::max(0, held - 1);
    writeText(s, bar);
}

void countUp(const Stack& s, InventoryBar& bar) {
    bar.record().at(s.counter) += 1;
    writeText(s, bar);
}

bool spent(const state::MyVar& world, const Stack& s) {
    // Nothing held is enough, even with pieces still to fit: dragging the last one takes the
    // counter from 1 to 0, and fitting it then clears the slot.
    return world.at(s.counter) == 0 ||
           std::all_of(s.fitted.begin(), s.fitted.end(), [&world](state::FlagRef f) { return world.at(f); });
}

void takeOff(const Stack& s, InventoryBar& bar) {
    // x = 1500 alone is out of the column's sight at every scroll position.
    if (!spent(bar.record(), s)) return;
    platform::Clip* icon = bar.icon(s.item);
    const float y = s.parksXOnly && icon ? icon->y() : BarLayout::kParkY;
    bar.remove(s.item, BarLayout::kParkX, y);
}

}  // namespace escape::inventory
