// The six views of the house, one row each: every fact about a view that more than one
// part of the game needs. Navigation reads the arrows, the close-up controller the
// wrapper and the Down delay, the drop rules the wrapper that holds a zone, the art
// expectations the symbols and the zone count, the saved game the range of frames.
// What retires a zone and which items lie loose are the scenes' own rules
// (scenes/view_tables.cpp), one row per zone of this table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace escape::state {

struct HouseView {
    std::string_view label;          // root frame label
    int frame;                       // root frame
    std::string_view wrapper;        // instance name of the view wrapper on the root
    std::string_view art;            // the symbols' stem: ViewWrapper<art>, View<art>, Zone<art>M<k>
    // Where each arrow leads; empty: the arrow does nothing here.
    std::string_view right, left, up;
    // Visibility the view frame gives the arrows; nothing means the frame leaves them be.
    std::optional<bool> showRight, showLeft, showUp;
    int zones;                       // hot zones m1 .. m<zones> of its content
    int downDelayMs;                 // wait between a click on Down and the close-up closing

    std::string wrapperSymbol() const { return "ViewWrapper" + std::string(art); }
    std::string contentSymbol() const { return "View" + std::string(art); }
    // The symbol of zone `k` ("ZoneF3M2").
    std::string zoneSymbol(int k) const { return "Zone" + std::string(art) + "M" + std::to_string(k); }
};

// In root frame order. The first three wrappers close a close-up after 10 ms, the
// others after 200 ms.
inline constexpr std::array<HouseView, 6> kHouseViews = {{
    {"main", 4, "dor1", "Main", "f1", "", "", true, true, true, 5, 10},
    {"f1", 5, "dor2", "F1", "f2", "main", "f3", true, true, true, 5, 10},
    {"f2", 6, "dor3", "F2", "f3", "f1", "", true, true, true, 6, 10},
    {"f3", 7, "dor4", "F3", "f4", "f2", "f4", true, true, false, 6, 200},
    {"f4", 8, "dor5", "F4", "f5", "f3", "", true, true, false, 5, 200},
    {"f5", 9, "dor6", "F5", "", "f4", "", std::nullopt, std::nullopt, std::nullopt, 5, 200},
}};

inline constexpr int kFirstViewFrame = kHouseViews.front().frame;
inline constexpr int kLastViewFrame = kHouseViews.back().frame;

// The views stand on consecutive root frames, so a frame in the range is a view.
constexpr bool viewsOnConsecutiveFrames() {
    for (std::size_t i = 0; i < kHouseViews.size(); ++i) {
        if (kHouseViews[i].frame != kFirstViewFrame + static_cast<int>(i)) return false;
    }
    return true;
}
static_assert(viewsOnConsecutiveFrames());

// The view of root label `label`, or null.
constexpr const HouseView* viewByLabel(std::string_view label) {
    for (const HouseView& v : kHouseViews) {
        if (v.label == label) return &v;
    }
    return nullptr;
}

}  // namespace escape::state
