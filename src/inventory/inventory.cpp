#include "inventory/inventory.h"

#include <algorithm>
#include <string>

#include "inventory/catalogue.h"
#include "inventory/counted_pickups.h"
#include "inventory/examine_panel.h"
#include "platform/stage.h"
#include "state/controller.h"
#include "state/run_values.h"
#include "state/my_var.h"

namespace escape::inventory {

using platform::Clip;
using platform::PointerEvent;
using state::MyVar;
using Gate = ConsumeOp::Gate;
using state::Consume;

namespace {

// Where the examine panel stands open and closed, and where the token waits while a
// view of an item is open.
constexpr platform::Point kPanelOpen{440, 230};
constexpr platform::Point kPanelClosed{1500, 230};
constexpr platform::Point kTokenAside{900, 0};
// Has to stay equal to PanelFrames::kAssembly, or closing the assembly view would no longer hand
// out the combined item.
constexpr int kAssemblyFrame = 13;

constexpr std::array<state::FlagRef, 3> kNone{};

// clang-format off
constexpr std::array<ConsumeOp, state::kConsumeCount> kOps = {{
    {Consume::RoundTakeFun, 9, Gate::Stack, kNone},
    {Consume::SymbolTakeFun, 10, Gate::Stack, kNone},
    {Consume::StickTakeFun, 21, Gate::Stack, kNone},
    {Consume::NailTakeFun, 48, Gate::Stack, kNone},
    // items handed to an animation: they come back until the animation's puzzle is done
    {Consume::redfun, 24, Gate::AllSet, {F::nmz, {}, {}}},
    {Consume::bluefun, 23, Gate::AllSet, {F::nmz, {}, {}}},
    {Consume::yellowfun, 25, Gate::AllSet, {F::nmz, {}, {}}},
    {Consume::knifefun, 31, Gate::AllSet, {F::knife1_hit, F::knife2_hit, F::knife3_hit}},
    {Consume::sissorfun, 6, Gate::AllSet, {F::sissor1_hit, F::sissor2_hit, {}}},
    {Consume::stickfun, 15, Gate::AllSet, {F::num536, {}, {}}},
    {Consume::boxfun, 5, Gate::Always, kNone},
    {Consume::bobblefun, 35, Gate::Always, kNone},
    {Consume::platefun, 38, Gate::Always, kNone},
    {Consume::clothfun, 29, Gate::Always, kNone},
    {Consume::sheetfun, 40, Gate::Always, kNone},
    {Consume::cupfun, 41, Gate::Always, kNone},
    {Consume::keyfun, 26, Gate::Always, kNone},
    {Consume::laptopfun, 32, Gate::Always, kNone},
    {Consume::h2sfun, 39, Gate::Always, kNone},
    {Consume::bowlfun, 42, Gate::Always, kNone},
    {Consume::batteryfun, 56, Gate::Always, kNone},
    {Consume::cellfun, 11, Gate::Always, kNone},
    {Consume::mobilefun, 43, Gate::Always, kNone},
    {Consume::cluefun, 44, Gate::Always, kNone},
    {Consume::remotefun, 16, Gate::Always, kNone},
    {Consume::tabletfun, 20, Gate::Always, kNone},
    {Consume::celofun, 3, Gate::Always, kNone},
    {Consume::handfun, 2, Gate::Always, kNone},
    {Consume::clue1fun, 45, Gate::Always, kNone},
    {Consume::boardfun, 55, Gate::Always, kNone},
    {Consume::tempfun, 19, Gate::Always, kNone},
}};
// clang-format on

}  // namespace

std::span<const ConsumeOp> consumeOps() { return kOps; }

// The table is walked by index: a row out of the enum's order would run another item.
constexpr bool rowsInEnumOrder() {
    for (std::size_t i = 0; i < kOps.size(); ++i) {
        if (static_cast<std::size_t>(kOps[i].op) != i) return false;
    }
    return true;
}
// This also catches a table that is too short: the rows left out are zero-filled, so their op is 0
// and differs from their index.
static_assert(rowsInEnumOrder(), "the consume rows follow the order of state::Consume");

Inventory::Inventory(platform::Stage& stage, state::RunValues& values, state::Controller& controller)
    : stage_(stage),
      values_(values),
      controller_(controller),
      bar_(stage, values, controller),
      drops_(stage, values, bar_, controller, [this] { nameOnClick(); }, [this](int frame) { openView(frame); }) {}

void Inventory::log(std::string_view line) const { stage_.log().write(line); }

// ---- the bar

void Inventory::subtakeInv(int id) {
    const auto& bar = values_.array;
    // The bar's own take inserts at the front without looking. An id listed twice would claim two
    // slots for its single icon, and the layout would send that icon to both.
    if (std::find(bar.begin(), bar.end(), id) != bar.end()) {
        log("inventory: item " + std::to_string(id) + " is already in the bar; not taking it again");
        return;
    }
    bar_.subtakeInv(id);
}

state::FieldRef Inventory::counterInHand() const {
    const Stack* s = stackFor(drag().pieceInHand);
    return s ? state::FieldRef(s->counter) : state::FieldRef();
}

// ---- set-up of the first view

void Inventory::writeCounterTexts() {
    for (int item : {48, 21, 9, 10}) stackText(item);
}

void Inventory::stackText(int item) {
    if (const Stack* s = stackFor(item)) writeText(*s, bar_);
}

void Inventory::startCountedAnimation(int item) {
    inventory::startCountedAnimation(stage_, bar_, controller_, item);
    // The stack grew: news, if its icon stands out of view.
    bar_.noteNews(item);
}

void Inventory::restoreLayout() {
    if (!values_.array.empty()) bar_.placeAtAnchors();
}

void Inventory::combinedItemCheck() {
    MyVar& world = controller_.record();
    const bool started = world.wood1_hit || world.silver1_hit || world.blade1_hit;
    if (started && world.obj56Num == 0 && !world.battery1_taken) {
        world.obj56Num = 1;
        subtakeInv(kCombinedItem);
    }
    if (world.obj56Num != 1) return;
    Clip* icon = bar_.icon(kCombinedItem);
    if (!icon) return;
    showToolLayers(world, *icon);
}

void Inventory::inventrys() {
    bar_.armIcons([this](Clip& icon) { pannalscontentclicks(icon); });
    if (Clip* close = stage_.find("panel.btn")) {
        close->setButtonMode(true);
        close->addListener(PointerEvent::Press, "btncloserfuns", [this] { btncloserfuns(); });
    }
    bar_.armScroller();
    bar_.refreshNews();
}

void Inventory::freeze() {
    bar_.freezeIcons();
    drops_.stopListening();
}

// ---- press and close

void Inventory::pannalscontentclicks(Clip& icon) {
    DragState& d = drag();
    // Inside the drop guard a release would not be tested, so a drag started now would
    // leave the item on the hidden pointer with input locked: the press does nothing.
    if (d.coomonboo || d.abcdefgh) return;
    d.coomonboo = true;
    const int id = iconId(icon.name());
    values_.ans = id;
    values_.anothermov = icon.name();
    d.anothermov = icon.ref();
    d.item = id;
    Clip* token = bar_.token();
    if (token) {
        values_.dummymovieclip = token->name();
        token->setAlpha(1);
        token->gotoAndStop(id);
    }
    d.valx = stage_.pointer().x;
    d.valy = stage_.pointer().y;

    Clip* panel = stage_.find("panel");
    const int frame = panel ? examineFrameFor(id, panel->currentFrame()) : 0;
    // An item with a view opens it when its icon is clicked; dragged away from its icon it
    // is used like any other item, and let go there it never opens its view.
    drops_.startDrag(frame);
}

void Inventory::openView(int frame) {
    DragState& d = drag();
    Clip* panel = stage_.find("panel");
    if (!panel) return;
    d.DragClip = true;
    if (Clip* icon = d.anothermov.get()) icon->setVisible(true);
    panel->setPosition(kPanelOpen.x, kPanelOpen.y);
    if (Clip* token = bar_.token()) token->setPosition(kTokenAside.x, kTokenAside.y);
    panel->gotoAndStop(frame);
    stage_.sound(platform::Sound::ExamineOpen);
    d.coomonboo = false;
}

// A press that only starts a drag gives no sign of what the item is; let go on the
// icon itself (a click), and the item's name shows beside it for a moment.
void Inventory::nameOnClick() {
    const DragState& d = drag();
    // The reference yields null if the icon is gone. Bounds and pointer are both in stage
    // coordinates, so the test holds wherever the bar is scrolled.
    Clip* icon = d.anothermov.get();
    const platform::Point at = stage_.pointer();
    if (icon && icon->globalBounds().contains(at.x, at.y)) bar_.showName(d.item);
}

void Inventory::btncloserfuns() {
    Clip* panel = stage_.find("panel");
    if (panel && panel->currentFrame() == kAssemblyFrame) combinedItemCheck();
    drag().DragClip = false;
    if (!panel) return;
    stage_.sound(platform::Sound::ExamineClose);
    panel->setPosition(kPanelClosed.x, kPanelClosed.y);
    panel->gotoAndStop(1);
}

// ---- consume operations

void Inventory::consume(Consume op) { run(kOps[static_cast<std::size_t>(op)]); }

void Inventory::run(const ConsumeOp& op) {
    switch (op.gate) {
        case Gate::Always: bar_.remove(op.item, BarLayout::kParkX, BarLayout::kParkY); break;
        case Gate::Stack:
            if (const Stack* s = stackFor(op.item)) takeOff(*s, bar_);
            break;
        case Gate::AllSet: {
            bool all = true;
            for (state::FlagRef f : op.needs) all = all && (!f || controller_.record().at(f));
            if (!all) {
                drops_.allhidefun();
                break;
            }
            bar_.remove(op.item, BarLayout::kParkX, BarLayout::kParkY);
            drag().coomonboo = false;
            controller_.EnabledFunc();
            break;
        }
    }
}

// ---- clips

void addInventoryClips(platform::Stage& stage, Clip& root) {
    // Testing by name makes a second call harmless. The names must remain those that InventoryBar
    // searches the stage for, or its lookups of the bar and the token return null.
    if (!root.child("pannals")) {
        Clip& bar = root.addChild(stage.create("InventoryBar", "pannals"));
        bar.setPosition(BarLayout::kBarAt.x, BarLayout::kBarAt.y);
    }
    if (!root.child("called")) {
        Clip& token = root.addChild(stage.create("DragToken", "called"));
        token.setPosition(BarLayout::kParkX, 0);
    }
}

}  // namespace escape::inventory
