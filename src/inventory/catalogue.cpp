/*
 * Holds the fixed table of items and answers lookups on it: an item by its id, the close-up frame
 * an item opens, and the id behind a bar icon's name. Both of the latter go through the same
 * bounds-checked lookup, so an id outside the table gives 0 rather than a read past its end.
 * Nothing here changes at run time.
 */
#include "inventory/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/text_catalogue.h"

namespace escape::inventory {

namespace {

using platform::N_;

// clang-format off
constexpr std::array<ItemInfo, kItemCount> kItems = {{
    {1, "paper", N_("paper"), 0, false},
    {2, "hand", N_("hand"), 20, false},
    {3, "tape", N_("tape"), 19, false},
    {4, "wire", N_("wire"), 0, false},
    {5, "box", N_("box"), 2, false},
    {6, "sissor", N_("scissors"), 0, false},
    {7, "bottle", N_("green bottle"), 0, false},
    {8, "net", N_("net"), 0, false},
    {9, "round", N_("round blade"), 0, true},
    {10, "symbol", N_("silver star"), 0, true},
    {11, "cell", N_("dead phone"), 14, false},
    {12, "plate", N_("plate"), 0, false},
    {13, "cloves1", N_("left glove"), 0, false},
    {14, "cloves2", N_("right glove"), 0, false},
    {15, "opener", N_("opener"), 0, false},
    {16, "remote", N_("old remote"), 17, false},
    {17, "battery", N_("battery"), 0, false},
    {18, "cutter", N_("cutter"), 0, false},
    {19, "paper1", N_("note"), 23, false},
    {20, "tablet", N_("tablet"), 18, false},
    {21, "stick", N_("stick"), 13, true},
    {22, "fingerpaper", N_("fingerprint"), 0, false},
    {23, "blue", N_("blue ball"), 0, false},
    {24, "red", N_("red ball"), 0, false},
    {25, "yellow", N_("yellow ball"), 0, false},
    {26, "piece", N_("key piece"), 9, false},
    {27, "handle", N_("handle"), 0, false},
    {28, "cloth1", N_("red cloth"), 0, false},
    {29, "cloth2", N_("blue cloth"), 6, false},
    {30, "brush", N_("brush"), 0, false},
    {31, "knife", N_("knife"), 0, false},
    {32, "laptop", N_("laptop"), 10, false},
    {33, "key1", N_("small key"), 0, false},
    {34, "combus", N_("lighter"), 0, false},
    {35, "bubble", N_("bubble"), 4, false},
    {36, "finalkey", N_("door key"), 0, false},
    {37, "cone", N_("cone"), 0, false},
    {38, "food", N_("food"), 5, false},
    {39, "liquid", N_("flask"), 11, false},
    {40, "sheet", N_("metal sheet"), 7, false},
    {41, "cup", N_("cup"), 8, false},
    {42, "bowl", N_("bowl"), 12, false},
    {43, "mobile", N_("phone"), 15, false},
    {44, "clue3", N_("burner"), 16, false},
    {45, "clue4", N_("code card"), 21, false},
    {46, "charger", N_("charger"), 0, false},
    {47, "cloth3", N_("cloth strip"), 0, false},
    {48, "nail", N_("nail"), 0, true},
    {49, "key3", N_("silver key"), 0, false},
    {50, "bottle1", N_("brown bottle"), 0, false},
    {51, "battery1", N_("battery pack"), 0, false},
    {52, "remote1", N_("TV remote"), 0, false},
    {53, "tab", N_("tab"), 0, false},
    {54, "celos", N_("tape strip"), 0, false},
    {55, "board", N_("board"), 22, false},
    {56, "combined", N_("tool"), 13, false},
    {57, "", "", 0, false},
    {58, "", "", 0, false},
    {59, "", "", 0, false},
    {60, "", "", 0, false},
}};
// clang-format on

}  // namespace

// Ids start at 1 and the row is found by position, so the rows must stay in id order without gaps.
// The last four rows have empty names but still give a non-null pointer, which stays valid for the
// whole run.
const ItemInfo* item(int id) {
    if (id < 1 || id > kItemCount) return nullptr;
    return &kItems[static_cast<std::size_t>(id - 1)];
}

std::span<const ItemInfo> catalogue() { return kItems; }

// Gives 0 when the item has no view of its own, or when the panel's present frame does not let it
// open.
int examineFrameFor(int id, int panelFrame) {
    const ItemInfo* info = item(id);
    if (!info || info->examineFrame == 0) return 0;
    const int own = info->examineFrame;
    // The stick opens the assembly view only from a closed panel; otherwise it drags so
    // that it can be fitted there.
    if (id == 21) return panelFrame == 1 ? own : 0;
    // From a closed panel, or with its own view already showing, an item opens its view: the
    // laptop (32) gives 10 on frames 1 and 10, and 0 on frame 7.
    if (panelFrame == 1 || panelFrame == own) return own;
    // Two items may also open over another item's view: the box (5) over frame 23, the note's,
    // giving 2, and the note (19) over frame 22, the board's, giving 23.
    if (id == 5 && panelFrame == 23) return own;
    if (id == 19 && panelFrame == 22) return own;
    return 0;
}

// Reads `md` followed by a number, so `md12` gives 12. Anything else gives 0, which is no item's
// id.
int iconId(std::string_view iconName) {
    if (iconName.size() < 3 || iconName.substr(0, 2) != "md") return 0;
    int id = 0;
    auto digits = iconName.substr(2);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The whole rest must be digits: `md12a` stops early and is refused, as is a number too large
    // for int.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return 0;
    // from_chars accepts a minus sign, so `md-5` parses and is turned away only by this lookup.
    return item(id) ? id : 0;
}

}  // namespace escape::inventory
