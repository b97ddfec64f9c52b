/*
 * Holds, as compile-time tables, the flags that retire each zone of the house views and the items
 * that lie loose in them. A view's behaviour walks its row to arm zones and items, and asks
 * zoneRetired whether a zone is spent. Rows belong to zones and views by position alone, so their
 * order matters, and a build-time check ties it to the list of house views.
 */
#include "scenes/view_tables.h"

#include "state/my_var.h"

namespace escape::scenes {

namespace {

// Each lock ties two zones: the one holding the lock retires when its rewards are taken,
// the other as soon as the lock opens.
constexpr ZoneRow kMainZones[] = {
    {{F::num6453}},
    {{F::hand_taken}},
    {{F::sissor_taken}},
    {{F::tape_taken, F::wire_taken}},
    {{F::box_taken}},
};
constexpr LooseItem kMainLoose[] = {
    {"bottle", 7, F::bottle_taken, "bottleFun"},
    {"paper", 1, F::paper_taken, "paperFun"},
};

constexpr ZoneRow kF1Zones[] = {
    {{F::net_taken}},
    {{F::plate_taken}},
    {{F::cloves1_taken, F::cloves2_taken}},
    {{F::nmz}},
    {{F::finalkey_hit}},
};
constexpr LooseItem kF1Loose[] = {
    {"opener", 15, F::opener_taken, "openerFun"},
    {"cell", 11, F::cell_taken, "cellFun"},
};

// The second zone fills all six slots, so its test ends with the array and not at an empty slot.
constexpr ZoneRow kF2Zones[] = {
    {{F::remote_taken}},
    {{F::round1, F::round2, F::round3, F::symbol1, F::symbol2, F::symbol3}},
    {{F::paper1_taken}},
    {{F::cutter_taken}},
    {{F::symboldone}},
    {{F::tablet_taken, F::clue4_taken}},
};
constexpr LooseItem kF2Loose[] = {
    {"battery", 17, F::battery_taken, "batteryFun"},
};

constexpr ZoneRow kF3Zones[] = {
    {{F::red_taken, F::blue_taken, F::yellow_taken}},
    {{F::fingerpaper_taken}},
    {{F::handle_taken}},
    {{F::colordone1}},
    {{F::knife_taken}},
    {{F::laptop_taken}},
};
constexpr LooseItem kF3Loose[] = {
    {"brush", 30, F::brush_taken, "brushFun"},
    {"clue3", 44, F::clue3_taken, "clue3Fun"},
    {"cloth1", 28, F::cloth1_taken, "cloth1Fun"},
    {"cloth2", 29, F::cloth2_taken, "cloth2Fun"},
};

constexpr ZoneRow kF4Zones[] = {
    {{F::key1_taken}},
    {{F::combus_taken}},
    {{F::bubble_taken}},
    {{F::movedone}},
    {{F::finalkey_taken}},
};
constexpr LooseItem kF4Loose[] = {
    {"board", 55, F::board_taken, "boardFun"},
};

constexpr ZoneRow kF5Zones[] = {
    {{F::symboldone1}},
    {{F::food_taken}},
    {{F::colordone}},
    {{F::liquid_taken}},
    {{F::cone_taken}},
};
constexpr LooseItem kF5Loose[] = {
    {"charger", 46, F::charger_taken, "chargerFun"},
    {"bowl", 42, F::bowl_taken, "bowlFun"},
    {"cup", 41, F::cup_taken, "cupFun"},
};

using state::kHouseViews;

constexpr ViewRow kViews[] = {
    {kHouseViews[0], kMainZones, kMainLoose}, {kHouseViews[1], kF1Zones, kF1Loose},
    {kHouseViews[2], kF2Zones, kF2Loose},     {kHouseViews[3], kF3Zones, kF3Loose},
    {kHouseViews[4], kF4Zones, kF4Loose},     {kHouseViews[5], kF5Zones, kF5Loose},
};

constexpr bool oneZoneRowPerZone() {
    if (std::size(kViews) != kHouseViews.size()) return false;
    for (std::size_t i = 0; i < kHouseViews.size(); ++i) {
        // Compares addresses, so swapping two rows fails the build even if both views have the
        // same number of zones.
        if (&kViews[i].view != &kHouseViews[i]) return false;
        // kMainZones has five rows, so the first house view must declare 5 zones.
        if (static_cast<int>(kViews[i].zones.size()) != kViews[i].view.zones) return false;
    }
    return true;
}
static_assert(oneZoneRowPerZone(), "every view of the house has one zone row per zone, in the same order");

}  // namespace

// The rows are static data, so behaviours can keep references to them for the whole run.
std::span<const ViewRow> viewTable() { return kViews; }

bool zoneRetired(const state::MyVar& world, const ZoneRow& zone) {
    for (state::FieldRef name : zone.retiredWhen) {
        // The first empty slot ends the list, so flags must be filled in from the front without
        // gaps. With tape_taken and wire_taken, one set gives false and both give true; a row
        // without flags would count as retired.
        if (!name) break;
        if (!world.isSet(name)) return false;
    }
    return true;
}

}  // namespace escape::scenes
