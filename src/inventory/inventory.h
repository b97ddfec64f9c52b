// The inventory as one object the controller owns: the bar, the drag and drop, the
// counted stacks and the consume operations, under the names the clips call.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "inventory/counted.h"
#include "inventory/drop_rules.h"
#include "inventory/inventory_bar.h"

namespace escape::platform {
class Clip;
class Stage;
}  // namespace escape::platform
namespace escape::shell {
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
    std::string_view name;        // the operation's name as the clips call it ("boxfun")
    int item;
    Gate gate;
    std::array<bool*, 3> needs;   // AllSet: the flags that must all be set (unused ones null)
};

std::span<const ConsumeOp> consumeOps();

class Inventory {
public:
    Inventory(platform::Stage& stage, shell::RunValues& values, std::function<void(std::string_view)> log,
              std::function<void()> disabledFunc, std::function<void()> enabledFunc,
              std::function<void()> saveAll);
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
    void funloop() { bar_.funloop(); }
    void coomonremo() { drops_.coomonremo(); }
    // The counter (&MyVar::RoundCount ...) of the stack whose piece is being dragged, or null.
    const int* counterInHand() const;

    // ---- the press on an icon and the examine panel's close button
    void pannalscontentclicks(platform::Clip& icon);
    void btncloserfuns();

    // ---- the drop
    void hitfunscheck() { drops_.hitfunscheck(); }
    void allhidefun() { drops_.allhidefun(); }
    void showobjects() { drops_.showobjects(); }
    void boolabcdstru() { drops_.boolabcdstru(); }

    // ---- consume operations; `consume` runs one by name and is false for an unknown name
    bool consume(std::string_view name);
    void run(const ConsumeOp& op);
    void RoundTakeFun() { consume("RoundTakeFun"); }
    void SymbolTakeFun() { consume("SymbolTakeFun"); }
    void StickTakeFun() { consume("StickTakeFun"); }
    void NailTakeFun() { consume("NailTakeFun"); }
    void redfun() { consume("redfun"); }
    void bluefun() { consume("bluefun"); }
    void yellowfun() { consume("yellowfun"); }
    void knifefun() { consume("knifefun"); }
    void sissorfun() { consume("sissorfun"); }
    void stickfun() { consume("stickfun"); }
    void boxfun() { consume("boxfun"); }
    void bobblefun() { consume("bobblefun"); }
    void platefun() { consume("platefun"); }
    void clothfun() { consume("clothfun"); }
    void sheetfun() { consume("sheetfun"); }
    void cupfun() { consume("cupfun"); }
    void keyfun() { consume("keyfun"); }
    void laptopfun() { consume("laptopfun"); }
    void h2sfun() { consume("h2sfun"); }
    void bowlfun() { consume("bowlfun"); }
    void batteryfun() { consume("batteryfun"); }
    void cellfun() { consume("cellfun"); }
    void mobilefun() { consume("mobilefun"); }
    void cluefun() { consume("cluefun"); }
    void remotefun() { consume("remotefun"); }
    void tabletfun() { consume("tabletfun"); }
    void celofun() { consume("celofun"); }
    void handfun() { consume("handfun"); }
    void clue1fun() { consume("clue1fun"); }
    void boardfun() { consume("boardfun"); }
    void tempfun() { consume("tempfun"); }

    // ---- counted stacks
    void RoundtextFun() { stackText(9); }
    void SymboltextFun() { stackText(10); }
    void SticktextFun() { stackText(21); }
    void NailtextFun() { stackText(48); }
    void RoundCountFun1() { stackDown(9); }
    void SymbolCountFun1() { stackDown(10); }
    void StickCountFun1() { stackDown(21); }
    void NailCountFun1() { stackDown(48); }
    void RoundCountFun2() { stackUp(9); }
    void SymbolCountFun2() { stackUp(10); }
    void StickCountFun2() { stackUp(21); }
    void NailCountFun2() { stackUp(48); }

private:
    void nameOnClick();
    void stackText(int item);
    void stackDown(int item);
    void stackUp(int item);
    void log(std::string_view line) const;

    platform::Stage& stage_;
    shell::RunValues& values_;
    InventoryHooks hooks_;
    InventoryBar bar_;
    DragAndDrop drops_;
};

// Adds the bar `pannals` and the drag token `called` to `root` where the root's art has
// not placed them already.
void addInventoryClips(platform::Stage& stage, platform::Clip& root);

}  // namespace escape::inventory
