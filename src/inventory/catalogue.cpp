#include "inventory/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace escape::inventory {

namespace {

// clang-format off
constexpr std::array<ItemInfo, kItemCount> kItems = {{
    {1, "paper", 0, false},
    {2, "hand", 20, false},
    {3, "tape", 19, false},
    {4, "wire", 0, false},
    {5, "box", 2, false},
    {6, "sissor", 0, false},
    {7, "bottle", 0, false},
    {8, "net", 0, false},
    {9, "round", 0, true},
    {10, "symbol", 0, true},
    {11, "cell", 14, false},
    {12, "plate", 0, false},
    {13, "cloves1", 0, false},
    {14, "cloves2", 0, false},
    {15, "opener", 0, false},
    {16, "remote", 17, false},
    {17, "battery", 0, false},
    {18, "cutter", 0, false},
    {19, "paper1", 23, false},
    {20, "tablet", 18, false},
    {21, "stick", 13, true},
    {22, "fingerpaper", 0, false},
    {23, "blue", 0, false},
    {24, "red", 0, false},
    {25, "yellow", 0, false},
    {26, "piece", 9, false},
    {27, "handle", 0, false},
    {28, "cloth1", 0, false},
    {29, "cloth2", 6, false},
    {30, "brush", 0, false},
    {31, "knife", 0, false},
    {32, "laptop", 10, false},
    {33, "key1", 0, false},
    {34, "combus", 0, false},
    {35, "bubble", 4, false},
    {36, "finalkey", 0, false},
    {37, "cone", 0, false},
    {38, "food", 5, false},
    {39, "liquid", 11, false},
    {40, "sheet", 7, false},
    {41, "cup", 8, false},
    {42, "bowl", 12, false},
    {43, "mobile", 15, false},
    {44, "clue3", 16, false},
    {45, "clue4", 21, false},
    {46, "charger", 0, false},
    {47, "cloth3", 0, false},
    {48, "nail", 0, true},
    {49, "key3", 0, false},
    {50, "bottle1", 0, false},
    {51, "battery1", 0, false},
    {52, "remote1", 0, false},
    {53, "tab", 0, false},
    {54, "celos", 0, false},
    {55, "board", 22, false},
    {56, "combined", 13, false},
    {57, "", 0, false},
    {58, "", 0, false},
    {59, "", 0, false},
    {60, "", 0, false},
}};
// clang-format on

}  // namespace

const ItemInfo* item(int id) {
    if (id < 1 || id > kItemCount) return nullptr;
    return &kItems[static_cast<std::size_t>(id - 1)];
}

std::span<const ItemInfo> catalogue() { return kItems; }

int examineFrameFor(int id, int panelFrame) {
    const ItemInfo* info = item(id);
    if (!info || info->examineFrame == 0) return 0;
    const int own = info->examineFrame;
    // The stick opens the assembly view only from a closed panel; otherwise it drags so
    // that it can be fitted there.
    if (id == 21) return panelFrame == 1 ? own : 0;
    if (panelFrame == 1 || panelFrame == own) return own;
    if (id == 5 && panelFrame == 23) return own;
    if (id == 19 && panelFrame == 22) return own;
    return 0;
}

int iconId(std::string_view iconName) {
    if (iconName.size() < 3 || iconName.substr(0, 2) != "md") return 0;
    int id = 0;
    auto digits = iconName.substr(2);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return 0;
    return item(id) ? id : 0;
}

}  // namespace escape::inventory
