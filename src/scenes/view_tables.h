// The six views of the house as data: their zones, what retires each zone, their loose
// items and the Down delay of their wrapper. One ViewContent behaviour walks a row.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace escape::scenes {

// A zone stops reacting once every field named here is set (a counted piece mark set
// to 1 counts as set).
struct ZoneRow {
    std::array<std::string_view, 6> retiredWhen;
};

struct LooseItem {
    std::string_view name;     // instance name in the content clip, also the flag's stem
    int item;                  // item id handed to the bar
    std::string_view flag;     // MyVar taken flag
    std::string_view handler;  // handler name, the listener key
};

struct ViewRow {
    std::string_view label;         // root frame label
    std::string_view wrapper;       // instance name of the wrapper on the root
    std::string_view wrapperSymbol;
    std::string_view contentSymbol;
    int downDelayMs;                // wait between a Down click and the close-up closing
    std::span<const ZoneRow> zones; // zone K is zones[K - 1], instance `m<K>`
    std::span<const LooseItem> loose;
};

std::span<const ViewRow> viewTable();
const ViewRow* viewByContentSymbol(std::string_view symbol);
const ViewRow* viewByWrapperSymbol(std::string_view symbol);

// True when every field the zone names is set in the world record.
bool zoneRetired(const ZoneRow& zone);

}  // namespace escape::scenes
