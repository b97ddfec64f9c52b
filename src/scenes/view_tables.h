// The scenes' rules for the six views of the house (state/house_views.h): what retires
// each zone and which items lie loose. One ViewContent behaviour walks a row.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "state/house_views.h"
#include "state/my_var.h"

namespace escape::scenes {

// A zone stops reacting once every field named here is set (a counted piece mark set
// to 1 counts as set).
struct ZoneRow {
    std::array<state::FieldRef, 6> retiredWhen;
};

struct LooseItem {
    std::string_view name;     // instance name in the content clip, also the flag's stem
    int item;                  // item id handed to the bar
    state::FieldRef flag;      // its taken flag
    std::string_view handler;  // handler name, the listener key
};

struct ViewRow {
    const state::HouseView& view;
    std::span<const ZoneRow> zones;  // zone K is zones[K - 1], instance `m<K>`; one per zone of the view
    std::span<const LooseItem> loose;
};

// One row per house view, in the same order.
std::span<const ViewRow> viewTable();

// True when every field the zone names is set in the world record.
bool zoneRetired(const state::MyVar& world, const ZoneRow& zone);

}  // namespace escape::scenes
