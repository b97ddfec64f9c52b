#include "inventory/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace escape::inventory {

namespace {

// clang-format off
constexpr std::array<ItemInfo, kItemCount> kItems = {{
    {1, "paper", 0, false, "paper"},
    {2, "hand", 20, false, "hand"},
    {3, "tape", 19, false, "tape"},
    {4, "wire", 0, false, "wire"},
    {5, "box", 2, false, "box"},
    {6, "sissor", 0, false, "scissors"},
    {7, "bottle", 0, false, "green bottle"},
    {8, "net", 0, false, "net"},
    {9, "round", 0, true, "round blade"},
    {10, "symbol", 0, true, "silver star"},
    {11, "cell", 14, false, "dead phone"},
    {12, "plate", 0, false, "plate"},
    {13, "cloves1", 0, false, "left glove"},
    {14, "cloves2", 0, false, "right glove"},
    {15, "opener", 0, false, "opener"},
    {16, "remote", 17, false, "old remote"},
    {17, "battery", 0, false, "battery"},
    {18, "cutter", 0, false, "cutter"},
    {19, "paper1", 23, false, "note"},
    {20, "tablet", 18, false, "tablet"},
    {21, "stick", 13, true, "stick"},
    {22, "fingerpaper", 0, false, "fingerprint"},
    {23, "blue", 0, false, "blue ball"},
    {24, "red", 0, false, "red ball"},
    {25, "yellow", 0, false, "yellow ball"},
    {26, "piece", 9, false, "key piece"},
    {27, "handle", 0, false, "handle"},
    {28, "cloth1", 0, false, "red cloth"},
    {29, "cloth2", 6, false, "blue cloth"},
    {30, "brush", 0, false, "brush"},
    {31, "knife", 0, false, "knife"},
    {32, "laptop", 10, false, "laptop"},
    {33, "key1", 0, false, "small key"},
    {34, "combus", 0, false, "lighter"},
    {35, "bubble", 4, false, "bubble"},
    {36, "finalkey", 0, false, "door key"},
    {37, "cone", 0, false, "cone"},
    {38, "food", 5, false, "food"},
    {39, "liquid", 11, false, "flask"},
    {40, "sheet", 7, false, "metal sheet"},
    {41, "cup", 8, false, "cup"},
    {42, "bowl", 12, false, "bowl"},
    {43, "mobile", 15, false, "phone"},
    {44, "clue3", 16, false, "burner"},
    {45, "clue4", 21, false, "code card"},
    {46, "charger", 0, false, "charger"},
    {47, "cloth3", 0, false, "green cloth"},
    {48, "nail", 0, true, "nail"},
    {49, "key3", 0, false, "silver key"},
    {50, "bottle1", 0, false, "brown bottle"},
    {51, "battery1", 0, false, "battery pack"},
    {52, "remote1", 0, false, "remote"},
    {53, "tab", 0, false, "tab"},
    {54, "celos", 0, false, "tape strip"},
    {55, "board", 22, false, "board"},
    {56, "combined", 13, false, "tool"},
    {57, "", 0, false, ""},
    {58, "", 0, false, ""},
    {59, "", 0, false, ""},
    {60, "", 0, false, ""},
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
