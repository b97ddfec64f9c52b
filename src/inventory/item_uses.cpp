#include "inventory/item_uses.h"

#include <algorithm>

namespace escape::inventory {

namespace {

namespace F = state::F;

// clang-format off
constexpr ItemUse kUses[] = {
    {1, F::paper_taken, {F::paper_hit}},
    {2, F::hand_taken, {F::num7894}},
    {3, F::tape_taken, {F::celos_taken}},
    {4, F::wire_taken, {F::wire_hit}},
    {5, F::box_taken, {F::sheet_taken}},
    {6, F::sissor_taken, {F::sissor1_hit, F::sissor2_hit}},
    {7, F::bottle_taken, {F::handwash_hit}},
    {8, F::net_taken, {F::net_hit}},
    {11, F::cell_taken, {F::mobile_taken}},
    {12, F::plate_taken, {F::plate_hit}},
    {13, F::cloves1_taken, {F::cloves1_hit}},
    {14, F::cloves2_taken, {F::cloves2_hit}},
    {15, F::opener_taken, {F::num536}},
    {16, F::remote_taken, {F::remote1_taken}},
    {17, F::battery_taken, {F::remote1_hit}},
    {18, F::cutter_taken, {F::cutter_hit}},
    {19, F::paper1_taken, {F::temp}},
    {20, F::tablet_taken, {F::tab_taken}},
    {22, F::fingerpaper_taken, {F::fingerprint_hit}},
    {23, F::blue_taken, {F::nmz}},
    {24, F::red_taken, {F::nmz}},
    {25, F::yellow_taken, {F::nmz}},
    {26, F::piece_taken, {F::key3_taken}},
    {27, F::handle_taken, {F::handle_hit}},
    {28, F::cloth1_taken, {F::cloth1_hit}},
    {29, F::cloth2_taken, {F::cloth3_taken}},
    {30, F::brush_taken, {F::brush_hit}},
    {31, F::knife_taken, {F::knife1_hit, F::knife2_hit, F::knife3_hit}},
    {32, F::laptop_taken, {F::num29}},
    {33, F::key1_taken, {F::keypiece_hit}},
    {34, F::combus_taken, {F::combus_hit}},
    {35, F::bubble_taken, {F::num536}},
    {36, F::finalkey_taken, {F::finalkey_hit}},
    {37, F::cone_taken, {F::cone_hit}},
    // The toy chest takes the food and the cup as it opens, if they are in the bar; the
    // food is found later on most ways through the house, the cup at any time.
    {38, F::food_taken, {F::symboldone}, true},
    {39, F::liquid_taken, {F::bottle1_taken}},
    // The sheet gives its last nail when the first three are taken.
    {40, F::sheet_taken, {F::nail1, F::nail2, F::nail3}},
    {41, F::cup_taken, {F::symboldone}, true},
    {42, F::bowl_taken, {F::stick3}},
    {43, F::mobile_taken, {F::num9847}},
    {44, F::clue3_taken, {F::num135}},
    {45, F::clue4_taken, {F::num2496}},
    {46, F::charger_taken, {F::pin_hit}},
    {47, F::cloth3_taken, {F::cut_hit}},
    {49, F::key3_taken, {F::key_hit}},
    {50, F::bottle1_taken, {F::bottle1_hit}},
    {51, F::battery1_taken, {F::battery_hit}},
    {52, F::remote1_taken, {F::remote_hit}},
    {53, F::tab_taken, {F::tab_hit}},
    {54, F::celos_taken, {F::tape_hit}},
    {55, F::board_taken, {F::num3579}},
    // The assembled tool comes into the bar by itself (obj56Num 1) and goes with the battery.
    {56, F::obj56Num, {F::battery1_taken}},
};
// clang-format on

}  // namespace

bool ItemUse::used(const state::MyVar& world) const {
    if (!usedWhen[0]) return false;
    return std::all_of(usedWhen.begin(), usedWhen.end(),
                       [&](state::FieldRef f) { return !f || world.isSet(f); });
}

std::span<const ItemUse> itemUses() { return kUses; }

const ItemUse* itemUse(int item) {
    for (const ItemUse& use : kUses) {
        if (use.item == item) return &use;
    }
    return nullptr;
}

}  // namespace escape::inventory
