#include "inventory/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace escape::inventory {

namespace {

// clang-format off
constexpr std::array<ItemInfo, kItemCount> kItems = {{
    {1, "paper", "paper", 0, false},
    {2, "hand", "hand", 20, false},
    {3, "tape", "tape", 19, false},
    {4, "wire", "wire", 0, false},
    {5, "box", "box", 2, false},
    {6, "sissor", "scissors", 0, false},
    {7, "bottle", "green bottle", 0, false},
    {8, "net", "net", 0, false},
    {9, "round", "round blade", 0, true},
    {10, "symbol", "silver star", 0, true},
    {11, "cell", "dead phone", 14, false},
    {12, "plate", "plate", 0, false},
    {13, "cloves1", "left glove", 0, false},
    {14, "cloves2", "right glove", 0, false},
    {15, "opener", "opener", 0, false},
    {16, "remote", "old remote", 17, false},
    {17, "battery", "battery", 0, false},
    {18, "cutter", "cutter", 0, false},
    {19, "paper1", "note", 23, false},
    {20, "tablet", "tablet", 18, false},
    {21, "stick", "stick", 13, true},
    {22, "fingerpaper", "fingerprint", 0, false},
    {23, "blue", "blue ball", 0, false},
    {24, "red", "red ball", 0, false},
    {25, "yellow", "yellow ball", 0, false},
    {26, "piece", "key piece", 9, false},
    {27, "handle", "handle", 0, false},
    {28, "cloth1", "red cloth", 0, false},
    {29, "cloth2", "blue cloth", 6, false},
    {30, "brush", "brush", 0, false},
    {31, "knife", "knife", 0, false},
    {32, "laptop", "laptop", 10, false},
    {33, "key1", "small key", 0, false},
    {34, "combus", "lighter", 0, false},
    {35, "bubble", "bubble", 4, false},
    {36, "finalkey", "door key", 0, false},
    {37, "cone", "cone", 0, false},
    {38, "food", "food", 5, false},
    {39, "liquid", "flask", 11, false},
    {40, "sheet", "metal sheet", 7, false},
    {41, "cup", "cup", 8, false},
    {42, "bowl", "bowl", 12, false},
    {43, "mobile", "phone", 15, false},
    {44, "clue3", "burner", 16, false},
    {45, "clue4", "code card", 21, false},
    {46, "charger", "charger", 0, false},
    {47, "cloth3", "cloth strip", 0, false},
    {48, "nail", "nail", 0, true},
    {49, "key3", "silver key", 0, false},
    {50, "bottle1", "brown bottle", 0, false},
    {51, "battery1", "battery pack", 0, false},
    {52, "remote1", "remote", 0, false},
    {53, "tab", "tab", 0, false},
    {54, "celos", "tape strip", 0, false},
    {55, "board", "board", 22, false},
    {56, "combined", "tool", 13, false},
    {57, "", "", 0, false},
    {58, "", "", 0, false},
    {59, "", "", 0, false},
    {60, "", "", 0, false},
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
