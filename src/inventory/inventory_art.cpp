/*
 * Lists the symbols and named children the inventory's art has to supply, built from the same slot
 * count, item count and stack table as the inventory code.
 */
#include "inventory/inventory_art.h"

#include <string>

#include "inventory/catalogue.h"
#include "inventory/counted.h"
#include "inventory/inventory_bar.h"

namespace escape::inventory {

std::vector<platform::SymbolExpectation> inventoryArtExpectations() {
    std::vector<platform::SymbolExpectation> out;
    out.push_back({"InventoryBar", 1, {}, {"content", "Up_Arr", "Down_Arr"}});
    platform::SymbolExpectation content{"InventoryContent", 1, {}, {}};
    for (int k = 0; k < BarLayout::kSlotCount; ++k) content.children.push_back("nn" + std::to_string(k));
    for (int n = 1; n <= kItemCount; ++n) content.children.push_back("md" + std::to_string(n));
    out.push_back(std::move(content));
    // A press sends the token to the frame equal to the item's id, so its frames run up to the
    // item count.
    out.push_back({"DragToken", kItemCount, {}, {}});
    // Lights a scroll arrow that leads to an item arrived out of view.
    out.push_back({"NewsMark", 1, {}, {}});
    for (const Stack& s : stacks()) out.push_back({"ItemIcon" + std::to_string(s.item), 1, {}, {"gtxt"}});
    // These names match toolLayers(); showToolLayers skips a missing layer without a word.
    out.push_back({"ItemIcon" + std::to_string(kCombinedItem), 1, {}, {"wood", "silver", "blade", "tape", "wire"}});
    return out;
}

}  // namespace escape::inventory
