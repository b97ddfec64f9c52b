// The inventory as one object the controller owns: the bar, the drag and drop, the
// counted stacks and the consume operations, under the names the clips call.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "inventory/counted.h"
#include "inventory/drop_rules.h"
#include "inventory/inventory_bar.h"
#include "state/consume.h"
#include "state/my_var.h"

namespace escape::platform {
class Clip;
class Stage;
}  // namespace escape::platform
namespace escape::state {
struct RunValues;
}

namespace escape::inventory {

// A consume operation: removes one fixed item from the bar, at once or on a condition.
struct ConsumeOp {
    enum class Gate {
        Always,   // remove the item
        Stack,    // remove a counted item once the stack is spent
        AllSet,   // remove it if every flag of `needs` is set, else send it back to the bar
    };
    state::Consume op;
    int item;
    Gate gate;
    std::array<state::FlagRef, 3> needs;   // AllSet: the flags that must all be set (unused ones null)
};

// One row per operation, in the order of state::Consume.
std::span<const ConsumeOp> consumeOps();

class Inventory {
public:
    // `controller` locks and unlocks input and saves the run after a take.
    Inventory(platform::Stage& stage, state::RunValues& values, state::Controller& controller);
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    InventoryBar& bar() { return bar_; }
    DragAndDrop& drops() { return drops_; }
    DragState& drag() { return drops_.state(); }
    const DragState& drag() const { return drops_.state(); }

    // ---- the once-per-run set-up of the first view, in this order
    void writeCounterTexts();  // step 8: NailtextFun, SticktextFun, RoundtextFun, SymboltextFun
    void restoreLayout();      // step 10: the saved order list straight onto its slots
    void combinedItemCheck();  // step 11 (also run when the assembly view closes)
    void inventrys();          // step 12: icons, the panel's close button, the scroller

    // ---- the end of the game (allremovedfuns): icons inert, no more drops
    void freeze();

    // ---- the bar
    // Never puts an item in the bar twice: a take of an item already there is logged only.
    void subtakeInv(int id);
    // The counter (F::RoundCount ...) of the stack whose piece is being dragged, or none.
    state::FieldRef counterInHand() const;

    // ---- the press on an icon and the examine panel's close button
    void pannalscontentclicks(platform::Clip& icon);
    void btncloserfuns();

    // ---- consume operations
    void consume(state::Consume op);

    // ---- counted stacks: RoundtextFun and RoundStartFun1 and their siblings
    void stackText(int item);
    void startCountedAnimation(int item);

private:
    void run(const ConsumeOp& op);
    void openView(int frame);
    void nameOnClick();
    void log(std::string_view line) const;

    platform::Stage& stage_;
    state::RunValues& values_;
    state::Controller& controller_;
    InventoryBar bar_;
    DragAndDrop drops_;
};

// Adds the bar `pannals` and the drag token `called` to `root` where the root's art has
// not placed them already.
void addInventoryClips(platform::Stage& stage, platform::Clip& root);

}  // namespace escape::inventory
