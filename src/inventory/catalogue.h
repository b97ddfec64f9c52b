// The item catalogue: what every item id means to the bar, the examine panel and the
// drop rules. An id names an item everywhere: icon md<id>, frame <id> of the drag
// token, the saved order list.
#pragma once

#include <span>
#include <string_view>

namespace escape::inventory {

inline constexpr int kItemCount = 60;   // icons md1 .. md60 (the controller's `total`)
inline constexpr int kUsedItems = 56;   // ids 57 .. 60 have icons but are never taken
inline constexpr int kCombinedItem = 56;

struct ItemInfo {
    int id;
    std::string_view name;  // stem of the item's `<name>_taken` flag; empty for 57..60
    std::string_view label; // what the player reads under its icon, beside it and over its
                            // view: names what its picture shows, one item to a label;
                            // empty for 57..60
    int examineFrame;       // frame of the examine panel a press opens; 0 when it only drags
    bool counted;           // a stack whose icon shows a number (9, 10, 21, 48)
};

// Row `id` of the catalogue; null outside 1 .. kItemCount.
const ItemInfo* item(int id);
std::span<const ItemInfo> catalogue();

// Which examine frame a press on item `id` opens while the panel shows `panelFrame`;
// 0 when the press starts a drag instead. Item 5 also switches from the paper clue
// (23) and item 19 from the board (22), so one can be read against the other.
int examineFrameFor(int id, int panelFrame);

// The item id an icon's instance name carries ("md12" gives 12); 0 if it is not one.
int iconId(std::string_view iconName);

}  // namespace escape::inventory
