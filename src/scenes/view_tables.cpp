/*
 * Holds what retires each zone of the house views and which items lie loose in them, and tests a
 * zone's names against MyVar. A row belongs to its zone by position alone, and the views follow
 * kHouseViews in order. A compile-time check compares the views and the number of zones, but not
 * the order of zones within a view, so a row must not be moved on its own.
 */
#include "scenes/view_tables.h"

#include "state/my_var.h"

namespace escape::scenes {

namespace {

// Each lock ties two zones: the one holding the lock retires when its rewards are taken,
// the other as soon as the lock opens.
constexpr ZoneRow kMainZones[] = {
    {{"num6453"}},
    {{"hand_taken"}},
    {{"sissor_taken"}},
    {{"tape_taken", "wire_taken"}},
    {{"box_taken"}},
};
constexpr LooseItem kMainLoose[] = {
    {"bottle", 7, "bottle_taken", "bottleFun"},
    {"paper", 1, "paper_taken", "paperFun"},
};

constexpr ZoneRow kF1Zones[] = {
    {{"net_taken"}},
    {{"plate_taken"}},
    {{"cloves1_taken", "cloves2_taken"}},
    {{"nmz"}},
    {{"finalkey_hit"}},
};
constexpr LooseItem kF1Loose[] = {
    {"opener", 15, "opener_taken", "openerFun"},
    {"cell", 11, "cell_taken", "cellFun"},
};

// Zone 2 fills all six places of its row, so it stays armed while even one of the six is unset.
constexpr ZoneRow kF2Zones[] = {
    {{"remote_taken"}},
    {{"round1", "round2", "round3", "symbol1", "symbol2", "symbol3"}},
    {{"paper1_taken"}},
    {{"cutter_taken"}},
    {{"symboldone"}},
    {{"tablet_taken", "clue4_taken"}},
};
constexpr LooseItem kF2Loose[] = {
    {"battery", 17, "battery_taken", "batteryFun"},
};

constexpr ZoneRow kF3Zones[] = {
    {{"red_taken", "blue_taken", "yellow_taken"}},
    {{"fingerpaper_taken"}},
    {{"handle_taken"}},
    {{"colordone1"}},
    {{"knife_taken"}},
    {{"laptop_taken"}},
};
constexpr LooseItem kF3Loose[] = {
    {"brush", 30, "brush_taken", "brushFun"},
    {"clue3", 44, "clue3_taken", "clue3Fun"},
    {"cloth1", 28, "cloth1_taken", "cloth1Fun"},
    {"cloth2", 29, "cloth2_taken", "cloth2Fun"},
};

constexpr ZoneRow kF4Zones[] = {
    {{"key1_taken"}},
    {{"combus_taken"}},
    {{"bubble_taken"}},
    {{"movedone"}},
    {{"finalkey_taken"}},
};
constexpr LooseItem kF4Loose[] = {
    {"board", 55, "board_taken", "boardFun"},
};

constexpr ZoneRow kF5Zones[] = {
    {{"symboldone1"}},
    {{"food_taken"}},
    {{"colordone"}},
    {{"liquid_taken"}},
    {{"cone_taken"}},
};
constexpr LooseItem kF5Loose[] = {
    {"charger", 46, "charger_taken", "chargerFun"},
    {"bowl", 42, "bowl_taken", "bowlFun"},
    {"cup", 41, "cup_taken", "cupFun"},
};

using state::kHouseViews;

// Each row refers to the entry of kHouseViews itself and holds no copy, which lets the check below
// compare addresses.
constexpr ViewRow kViews[] = {
    {kHouseViews[0], kMainZones, kMainLoose}, {kHouseViews[1], kF1Zones, kF1Loose},
    {kHouseViews[2], kF2Zones, kF2Loose},     {kHouseViews[3], kF3Zones, kF3Loose},
    {kHouseViews[4], kF4Zones, kF4Loose},     {kHouseViews[5], kF5Zones, kF5Loose},
};

// The sizes are compared first, so the loop can index both tables with one counter.
constexpr bool oneZoneRowPerZone() {
    if (std::size(kViews) != kHouseViews.size()) return false;
    for (std::size_t i = 0; i < kHouseViews.size(); ++i) {
        // Two swapped rows fail here even if their zone counts are equal.
        if (&kViews[i].view != &kHouseViews[i]) return false;
        if (static_cast<int>(kViews[i].zones.size()) != kViews[i].view.zones) return false;
    }
    return true;
}
static_assert(oneZoneRowPerZone(), "every view of the house has one zone row per zone, in the same order");

}  // namespace

std::span<const ViewRow> viewTable() { return kViews; }

// An empty name ends the list, so names must fill a row from the front. For tape_taken and
// wire_taken, with only the first set, the second gives false; with both set, the empty third
// place ends the loop and the zone is retired. A row without names would count as retired at once.
bool zoneRetired(const ZoneRow& zone) {
    for (std::string_view name : zone.retiredWhen) {
        if (name.empty()) break;
        if (!state::MyVar::isSet(name)) return false;
    }
    return true;
}

}  // namespace escape::scenes
