// The inventory bar on the shipped art: take, order and re-layout, the consume
// operations, the scroller and the art's own promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fake_controller.h"
#include "inventory/catalogue.h"
#include "inventory/inventory.h"
#include "inventory/inventory_art.h"
#include "platform/stage.h"
#include "state/run_values.h"
#include "state/my_var.h"
#include "harness/art_builders.h"

namespace {

using escape::harness::readFile;

// Every child made here gets {1, 1} as its third argument, to match the single frame of the test
// root it is placed on.
escape::platform::ChildPlacement placed(std::string name, std::string symbol, float x, float y) {
    return escape::harness::placed(std::move(name), std::move(symbol), {1, 1}, x, y);
}

using namespace escape;
using escape::inventory::BarLayout;
using platform::Clip;
using state::MyVar;
using state::Consume;
namespace F = escape::state::F;

// The shipped inventory art under a one-frame root, with the controller's input lock
// played by the root's pointer switches as the game does.
class InventoryTest : public ::testing::Test {
protected:
    // The order matters: the art is loaded into the library first, then the root that refers to
    // its symbols is added, then the stage starts on that root, and only then does the inventory
    // set itself up on the started stage. A failed load ends SetUp at the ASSERT, and GoogleTest
    // then skips the test body.
    void SetUp() override {
        myVar().reset_fun();
        auto loaded = platform::loadArtDocument(readFile(std::string(ESCAPE_ASSET_DIR) + "/inventory.json"),
                                                "inventory.json", library);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        platform::Symbol root{"TestRoot", 1, {}, {1}, false, {}, {}};
        root.children.push_back(placed("pannals", "InventoryBar", BarLayout::kBarAt.x, BarLayout::kBarAt.y));
        root.children.push_back(placed("called", "DragToken", 1500, 0));
        library.add(root);
        stage.start("TestRoot");
        inv.inventrys();
    }

    Clip* root() { return stage.root(); }
    // Input counts as locked when the root passes no pointer events to its children, so this reads
    // the very switch that the bar's code turns.
    bool locked() { return !root()->mouseChildren(); }
    // Dereferences the bar's pointer unchecked, so the id must be one the bar has an icon for; the
    // same goes for slot numbers in anchor().
    Clip& icon(int id) { return *inv.bar().icon(id); }
    Clip& anchor(int k) { return *inv.bar().anchor(k); }
    // Compares positions local to the scrolled column, which holds both icons and anchors, so the
    // result is the same on whichever page the bar stands.
    void expectOnSlot(int id, int k) {
        EXPECT_FLOAT_EQ(icon(id).x(), anchor(k).x()) << "item " << id << " slot " << k;
        EXPECT_FLOAT_EQ(icon(id).y(), anchor(k).y()) << "item " << id << " slot " << k;
    }
    // Presses the centre of the clip's bounds on the stage. The bounds are read once before the
    // pointer moves, so the release lands on the same point even if the press moved or hid the
    // clip. With release false the pointer stays down. The path must exist, as the result of find
    // is used unchecked.
    void pressAt(const char* path, bool release = true) {
        platform::Rect r = stage.find(path)->globalBounds();
        stage.pointerMove(r.x + r.w / 2, r.y + r.h / 2);
        stage.pointerDown(r.x + r.w / 2, r.y + r.h / 2);
        if (release) stage.pointerUp(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Takes every item in order and lets the animations finish.
    void takeAll(std::initializer_list<int> ids) {
        // Each take locks input for 1.1 s and the icon then slides for up to 300 ms more, 1.4 s
        // together, so 1500 ms leaves everything at rest before the next take. The last id given
        // ends on slot 0.
        for (int id : ids) {
            inv.subtakeInv(id);
            stage.advanceMs(1500);
        }
    }

    // Members are built in the order they are declared, and each one below is given references to
    // those above: the stage needs the library and the log, the controller needs the stage, and
    // the inventory needs the stage, the values and the controller. Keep that order when adding a
    // member.
    platform::ArtLibrary library;
    platform::DebugLog log;
    platform::Stage stage{library, log};
    state::RunValues values;
    escape_test::FakeController controller{stage};
    // The game flags belong to the controller's world, so a flag set through this accessor is set
    // on the object handed to the inventory as its controller.
    escape::state::MyVar& myVar() { return controller.world; }
    inventory::Inventory inv{stage, values, controller};
};

// Needs no stage: the art is loaded into a library of its own and held against the list of
// expectations that the inventory code itself declares.
TEST(InventoryArt, ShippedArtHasEveryPartTheLogicAddresses) {
    platform::ArtLibrary lib;
    auto loaded = platform::loadArtDocument(readFile(std::string(ESCAPE_ASSET_DIR) + "/inventory.json"),
                                            "inventory.json", lib);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    auto checked = platform::checkExpectations(lib, inventory::inventoryArtExpectations());
    EXPECT_TRUE(checked.ok) << checked.error;
}

TEST_F(InventoryTest, EverySlotComesIntoViewOnSomePage) {
    // The part of the column the bar shows lies between the two arrows.
    Clip* content = stage.find("pannals.content");
    // Without a mask there is no window to measure, and the next line would dereference nothing,
    // so the test stops here.
    ASSERT_TRUE(content->mask());
    // The mask is put through the transform of the content's parent, not of the content, so the
    // window stays put while the column scrolls and can be measured once for all pages.
    const platform::Rect window = content->parent()->globalTransform().apply(*content->mask());
    const platform::Rect top = stage.find("pannals.Down_Arr")->globalBounds();
    const platform::Rect foot = stage.find("pannals.Up_Arr")->globalBounds();
    EXPECT_GE(window.y, top.y + top.h) << "Down_Arr stands above the window";
    EXPECT_LE(window.y + window.h, foot.y) << "Up_Arr stands below the window";
    const float upper = window.y, lower = window.y + window.h;
    // One icon is carried from anchor to anchor, so each slot is measured with the same icon size
    // and without filling the bar.
    for (int k = 0; k < BarLayout::kViewedSlots; ++k) {
        icon(1).setPosition(anchor(k).x(), anchor(k).y());
        int pages = 0;
        // Walks the resting positions of the scroller, from 0 down to kScrollLow inclusive, by
        // setting the column directly instead of pressing the arrows.
        for (float page = 0; page >= BarLayout::kScrollLow; page -= BarLayout::kPage) {
            content->setY(page);
            const platform::Rect b = icon(1).globalBounds();
            // Height of the overlap between icon and window; zero or negative means out of sight.
            // With a window from 0 to 100, an icon at 90 to 130 gives 100 - 90 = 10, which is cut
            // off and fails, while one at 110 to 150 gives -10 and is simply on another page.
            const float shown = std::min(b.y + b.h, lower) - std::max(b.y, upper);
            if (shown >= b.h - 0.01f) ++pages;
            else EXPECT_LE(shown, 0) << "slot nn" << k << " shows cut off on the page at " << page;
        }
        content->setY(0);
        // Exactly one page: 0 would leave an item out of reach, and 2 would mean that neighbouring
        // pages overlap.
        EXPECT_EQ(pages, 1) << "slot nn" << k << " shows whole on one page of the scroller";
    }
}

TEST_F(InventoryTest, SlotsStandInOneColumnClearOfEachOtherAndSlotZeroIsWhereTheTokenLands) {
    // The landing point is in stage coordinates while the anchors are local to the column, so the
    // anchor is converted first. This holds for the unscrolled bar, which is how the stage starts.
    const platform::Point zero = stage.find("pannals.content")->localToGlobal({anchor(0).x(), anchor(0).y()});
    EXPECT_FLOAT_EQ(zero.x, BarLayout::kTakeLanding.x);
    EXPECT_FLOAT_EQ(zero.y, BarLayout::kTakeLanding.y);
    const float height = icon(1).globalBounds().h;
    for (int k = 1; k < BarLayout::kSlotCount; ++k) {
        EXPECT_FLOAT_EQ(anchor(k).x(), anchor(0).x()) << "slot nn" << k;
        EXPECT_GE(anchor(k).y() - anchor(k - 1).y(), height) << "slot nn" << k << " overlaps the one above";
    }
    // Every page turns a whole number of slots, so a page never shows half an icon.
    const float pitch = anchor(1).y() - anchor(0).y();
    // std::remainder measures to the nearest multiple, on either side. For a page of 347 and a
    // pitch of 58 it gives -1, where a plain modulo would give 57, so a small rounding error in
    // the pitch still reads as close to 0.
    EXPECT_NEAR(std::remainder(BarLayout::kPage, pitch), 0, 0.01);
}

TEST_F(InventoryTest, TakeFliesTheTokenInAndLocksInputForItsLength) {
    stage.pointerMove(300, 200);
    // No time passes before the next checks, so they describe what the take does at once: order,
    // save, lock, the token's frame and the icon's entry height.
    inv.subtakeInv(7);
    Clip* token = inv.bar().token();
    EXPECT_EQ(values.array, std::vector<int>{7});
    EXPECT_EQ(controller.saves, 1) << "a take writes the saved game at once";
    EXPECT_TRUE(locked());
    // The token shows an item by standing on the frame whose number is the item's id.
    EXPECT_EQ(token->currentFrame(), 7);
    EXPECT_FLOAT_EQ(icon(7).y(), BarLayout::kTakeEntryY);
    EXPECT_FLOAT_EQ(icon(7).x(), -500) << "the take itself leaves x to the re-layout";

    stage.advanceMs(500);
    EXPECT_FLOAT_EQ(token->x(), 450);
    EXPECT_FLOAT_EQ(token->y(), 217);
    EXPECT_FLOAT_EQ(token->scaleX(), 4);
    // 500 + 599 = 1099 ms, just short of the 1.1 s; the 2 ms that follow cross it, so the lock is
    // pinned to its length from both sides.
    stage.advanceMs(599);
    EXPECT_TRUE(locked()) << "input stays locked for the whole 1.1 s";
    stage.advanceMs(2);
    EXPECT_FALSE(locked());
    // After the flight the token is back out of view at its resting scale, and the same token
    // serves the next take.
    EXPECT_FLOAT_EQ(token->x(), -500);
    EXPECT_FLOAT_EQ(token->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(icon(7).x(), anchor(0).x()) << "x snaps to the slot";
    // Only the height is still moving at this point; 300 ms is the length of the slide into the
    // slot.
    stage.advanceMs(300);
    expectOnSlot(7, 0);
}

TEST_F(InventoryTest, NewestItemTakesSlotZeroAndTheOthersMoveDown) {
    takeAll({12, 7, 3});
    inv.subtakeInv(30);
    stage.advanceMs(1500);
    // The array runs from slot 0 downwards, and each take puts its id at the front, so the order
    // is the reverse of the taking.
    EXPECT_EQ(values.array, (std::vector<int>{30, 3, 7, 12}));
    expectOnSlot(30, 0);
    expectOnSlot(3, 1);
    expectOnSlot(7, 2);
    expectOnSlot(12, 3);
}

TEST_F(InventoryTest, RemovingTheMiddleItemClosesTheGap) {
    takeAll({5, 29, 11});  // bar: 11, 29, 5
    inv.consume(Consume::clothfun);  // item 29
    EXPECT_EQ(values.array, (std::vector<int>{11, 5}));
    // The removed icon leaves at once, with no time advanced, while the item below it still has to
    // slide up from slot 2 to slot 1.
    EXPECT_FLOAT_EQ(icon(29).x(), 1500);
    EXPECT_FLOAT_EQ(icon(29).y(), 1500);
    stage.advanceMs(300);
    expectOnSlot(11, 0);
    expectOnSlot(5, 1);
}

TEST_F(InventoryTest, ContinueLaysTheSavedOrderOutWithoutAnimation) {
    // Stands for an order read from a saved game: it is written straight into the values, with no
    // take, and index 0 is slot 0.
    values.array = {12, 7, 3};
    anchor(0).gotoAndStop(1);
    inv.restoreLayout();
    expectOnSlot(12, 0);
    expectOnSlot(7, 1);
    expectOnSlot(3, 2);
    // No time was advanced since restoreLayout, so the positions checked above were set directly,
    // and no tween may be left to move them afterwards.
    EXPECT_FALSE(stage.tweens().running());
}

TEST_F(InventoryTest, ConsumeOperationsRemoveTheirItemOnlyWhenTheirConditionHolds) {
    struct Case {
        Consume op;
        int item;
        // Pointers into the one flags object of the fixture. They stay good across the rows
        // because reset_fun is called on that same object.
        std::vector<bool*> flags;  // set before the call
        int* counter;              // counted items: pieces held
        int held;
        // Whether the item must be out of the bar after the call; a false row checks that a
        // condition met only in part keeps it.
        bool removed;
        bool handedOver = true;  // called at the end of the item's animation
    };
    // The counted rows show two ways out of the bar: no pieces held, as for SymbolTakeFun with 0
    // and no flag, or all the places filled, as for RoundTakeFun with three blade flags though 2
    // are held. With one blade flag and 2 held, item 9 stays.
    const Case cases[] = {
        {Consume::redfun, 24, {}, nullptr, 0, false},
        {Consume::redfun, 24, {&myVar().nmz}, nullptr, 0, true},
        {Consume::bluefun, 23, {&myVar().nmz}, nullptr, 0, true},
        {Consume::yellowfun, 25, {}, nullptr, 0, false},
        {Consume::knifefun, 31, {&myVar().knife1_hit, &myVar().knife2_hit}, nullptr, 0, false},
        {Consume::knifefun, 31, {&myVar().knife1_hit, &myVar().knife2_hit, &myVar().knife3_hit}, nullptr, 0, true},
        {Consume::sissorfun, 6, {&myVar().sissor2_hit}, nullptr, 0, false},
        {Consume::sissorfun, 6, {&myVar().sissor1_hit, &myVar().sissor2_hit}, nullptr, 0, true},
        {Consume::stickfun, 15, {}, nullptr, 0, false},
        {Consume::stickfun, 15, {&myVar().num536}, nullptr, 0, true},
        {Consume::RoundTakeFun, 9, {&myVar().blade1_hit}, &myVar().RoundCount, 2, false},
        {Consume::RoundTakeFun, 9, {&myVar().blade1_hit, &myVar().blade2_hit, &myVar().blade3_hit}, &myVar().RoundCount, 2, true},
        {Consume::SymbolTakeFun, 10, {}, &myVar().SymbolCount, 0, true},
        {Consume::StickTakeFun, 21, {&myVar().wood1_hit, &myVar().wood2_hit}, &myVar().StickCount, 1, false},
        {Consume::NailTakeFun, 48, {&myVar().sheet1_hit, &myVar().sheet2_hit, &myVar().sheet3_hit}, &myVar().NailCount, 1, true},
        {Consume::boardfun, 55, {}, nullptr, 0, true, false},
        {Consume::batteryfun, 56, {}, nullptr, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(escape::state::consumeName(c.op)) + " on item " + std::to_string(c.item));
        // Clears what the row before has set; the row's own flags and count must come after it.
        myVar().reset_fun();
        for (bool* f : c.flags) *f = true;
        if (c.counter) *c.counter = c.held;
        values.array = {1, c.item, 7};
        inv.restoreLayout();
        // Counted items and the rows marked false are consumed straight from the bar, so for them
        // there is no hidden icon or lock to undo.
        const bool handed = c.handedOver && !c.counter;
        if (handed) {
            // Handed over to an animation: out of sight, input locked, press in hand.
            inv.drag().coomonboo = true;
            icon(c.item).setVisible(false);
            root()->setMouseChildren(false);
        }

        inv.consume(c.op);
        // A short step, well within the 300 ms slide, so the checks see the state right after the
        // operation.
        stage.advanceMs(20);
        const bool inBar = inv.bar().contains(c.item);
        EXPECT_EQ(inBar, !c.removed);
        // Kept or removed, the operation must end the press and give input back; a refused item
        // must also be visible again, or the player would lose it from sight.
        EXPECT_FALSE(inv.drag().coomonboo);
        EXPECT_FALSE(locked());
        EXPECT_TRUE(inv.bar().icon(c.item)->visible() || c.removed);
        if (c.removed) {
            EXPECT_FLOAT_EQ(icon(c.item).x(), 1500);
            // The rounds leave by x alone; every other item goes to (1500, 1500).
            EXPECT_FLOAT_EQ(icon(c.item).y(), c.item == 9 ? anchor(1).y() : 1500);
            EXPECT_EQ(values.array, (std::vector<int>{1, 7}));
        }
        // Lets the closing of the gap finish, so no slide from this row still moves an icon after
        // the next row has laid out its own bar.
        stage.advanceMs(400);
    }
}

// Each operation, by name, and the one item it takes out of the bar once its condition
// holds: a row naming a wrong item removes another player's item and leaves its own.
TEST_F(InventoryTest, EveryConsumeOperationRemovesItsOwnItemAndNoOther) {
    struct Row {
        Consume op;
        int item;
        // Flags only, no counts: after the reset the counted operations remove their item with no
        // gate at all.
        std::vector<state::FlagRef> gate;  // set before the call so that it removes
    };
    const Row rows[] = {
        {Consume::RoundTakeFun, 9, {}},   {Consume::SymbolTakeFun, 10, {}},
        {Consume::StickTakeFun, 21, {}},  {Consume::NailTakeFun, 48, {}},
        {Consume::redfun, 24, {F::nmz}},  {Consume::bluefun, 23, {F::nmz}},
        {Consume::yellowfun, 25, {F::nmz}},
        {Consume::knifefun, 31, {F::knife1_hit, F::knife2_hit, F::knife3_hit}},
        {Consume::sissorfun, 6, {F::sissor1_hit, F::sissor2_hit}},
        {Consume::stickfun, 15, {F::num536}},
        {Consume::boxfun, 5, {}},         {Consume::bobblefun, 35, {}},
        {Consume::platefun, 38, {}},      {Consume::clothfun, 29, {}},
        {Consume::sheetfun, 40, {}},      {Consume::cupfun, 41, {}},
        {Consume::keyfun, 26, {}},        {Consume::laptopfun, 32, {}},
        {Consume::h2sfun, 39, {}},        {Consume::bowlfun, 42, {}},
        {Consume::batteryfun, 56, {}},    {Consume::cellfun, 11, {}},
        {Consume::mobilefun, 43, {}},     {Consume::cluefun, 44, {}},
        {Consume::remotefun, 16, {}},     {Consume::tabletfun, 20, {}},
        {Consume::celofun, 3, {}},        {Consume::handfun, 2, {}},
        {Consume::clue1fun, 45, {}},      {Consume::boardfun, 55, {}},
        {Consume::tempfun, 19, {}},
    };
    // An operation added to Consume needs a row here; until the two numbers agree the test stops
    // before the loop.
    ASSERT_EQ(std::size(rows), state::kConsumeCount) << "one row per operation";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(state::consumeName(row.op)) + " removes item " + std::to_string(row.item));
        myVar().reset_fun();
        for (state::FlagRef f : row.gate) myVar().at(f) = true;
        // The item among neighbours that no operation of this row may touch.
        const int before = row.item == 1 ? 7 : 1;
        // Picks another id where the item would be its own neighbour, so the three ids always
        // differ and the array checked below can have only one reading.
        const int after = row.item == 12 ? 13 : 12;
        values.array = {before, row.item, after};
        inv.restoreLayout();

        inv.consume(row.op);
        stage.advanceMs(20);
        EXPECT_FALSE(inv.bar().contains(row.item));
        EXPECT_EQ(values.array, (std::vector<int>{before, after}));
        stage.advanceMs(400);
    }
}

TEST_F(InventoryTest, AConsumeOperationForAnItemAlreadyGoneOnlyRelaysTheBar) {
    myVar().nmz = true;
    takeAll({7, 24, 3});
    inv.consume(Consume::redfun);
    // The second call comes while the gap is still closing and finds no item 24; it must take
    // neither neighbour in its place.
    inv.consume(Consume::redfun);
    EXPECT_EQ(values.array, (std::vector<int>{3, 7}));
}

TEST_F(InventoryTest, ScrollerMovesByPagesAndStopsAtBothEnds) {
    // Four presses of 347 reach the last page at -1388; the repeated value is the fifth press,
    // which must not go beyond it.
    const float expected[] = {-347, -694, -1041, -1388, -1388};
    for (float want : expected) {
        pressAt("pannals.Up_Arr");
        stage.advanceMs(600);
        EXPECT_FLOAT_EQ(inv.bar().scrollOffset(), want);
    }
    pressAt("pannals.Up_Arr");
    // Checked with no time advanced: the offset alone could not tell an arrow that does nothing
    // from one that locks input and slides to where the bar already is.
    EXPECT_FALSE(locked()) << "the forward arrow at the last page does nothing";
    for (float want : {-1041.0f, -694.0f, -347.0f, 0.0f, 0.0f}) {
        pressAt("pannals.Down_Arr");
        stage.advanceMs(600);
        EXPECT_FLOAT_EQ(inv.bar().scrollOffset(), want);
    }
    pressAt("pannals.Down_Arr");
    EXPECT_FALSE(locked()) << "the back arrow at the first page does nothing";
}

TEST_F(InventoryTest, ScrollLocksInputWhileThePageMoves) {
    pressAt("pannals.Up_Arr");
    EXPECT_TRUE(locked());
    pressAt("pannals.Up_Arr");  // swallowed by the lock
    stage.advanceMs(600);
    // One page, not two: the press made during the lock is dropped and not kept for later, or the
    // bar would go on to -694.
    EXPECT_FLOAT_EQ(inv.bar().scrollOffset(), -347);
    EXPECT_FALSE(locked());
}

TEST_F(InventoryTest, BackArrowNeedsAClickNotJustAPress) {
    // The bar first has to leave page 0, where the back arrow would do nothing anyway and the test
    // would prove nothing.
    pressAt("pannals.Up_Arr");
    stage.advanceMs(600);
    pressAt("pannals.Down_Arr", false);
    stage.advanceMs(600);
    EXPECT_FLOAT_EQ(inv.bar().scrollOffset(), -347);
}

TEST_F(InventoryTest, TakingWhileScrolledKeepsTheScrollAndUsesSlotZero) {
    takeAll({12, 7});
    pressAt("pannals.Up_Arr");
    stage.advanceMs(600);
    // The three takes give 3, 7, 12 from the top, so the new item goes to slot 0 although that
    // slot is on a page scrolled out of view.
    takeAll({3});
    EXPECT_FLOAT_EQ(inv.bar().scrollOffset(), -347);
    expectOnSlot(3, 0);
    expectOnSlot(12, 2);
}

TEST_F(InventoryTest, CounterTextsShowTheSavedCounts) {
    myVar().NailCount = 3;
    myVar().StickCount = 1;
    myVar().RoundCount = 2;
    inv.writeCounterTexts();
    EXPECT_EQ(icon(48).child("gtxt")->text(), "3");
    EXPECT_EQ(icon(21).child("gtxt")->text(), "1");
    EXPECT_EQ(icon(9).child("gtxt")->text(), "2");
    // SymbolCount was not set here, so a count of zero is written out as "0" and not left blank.
    EXPECT_EQ(icon(10).child("gtxt")->text(), "0");
    const inventory::Stack& rounds = *inventory::stackFor(9);
    // From 2 the three calls go 1, 0, 0; the last one meets an empty stack.
    inventory::countDown(rounds, inv.bar());
    inventory::countDown(rounds, inv.bar());
    inventory::countDown(rounds, inv.bar());
    EXPECT_EQ(myVar().RoundCount, 0) << "a counter never goes below 0";
    // The text follows the count by itself, with no call of writeCounterTexts in between.
    inventory::countUp(*inventory::stackFor(10), inv.bar());
    EXPECT_EQ(icon(10).child("gtxt")->text(), "1");
}

TEST_F(InventoryTest, CombinedItemIsTakenOnceWithTheLayersOfItsParts) {
    // The same check is made three times: with no part placed it takes nothing, with two parts it
    // takes item 56, and once that take has run its course it must not add 56 again.
    inv.combinedItemCheck();
    EXPECT_TRUE(values.array.empty()) << "no part placed yet";
    myVar().wood1_hit = true;
    myVar().tape_hit = true;
    inv.combinedItemCheck();
    stage.advanceMs(1500);
    inv.combinedItemCheck();
    EXPECT_EQ(values.array, std::vector<int>{56});
    EXPECT_EQ(myVar().obj56Num, 1);
    // The first entry is spelled out as a pair to fix the element type; the bare braces after it
    // are converted to that. Wood and tape are the two parts placed above, so only their layers
    // show.
    for (auto [layer, shown] : {std::pair{"wood", true}, {"silver", false}, {"blade", false}, {"tape", true},
                                {"wire", false}}) {
        EXPECT_EQ(icon(56).child(layer)->visible(), shown) << layer;
    }
}

TEST_F(InventoryTest, AfterTheEndOfTheGameIconsDoNotReact) {
    takeAll({7});
    // The bar is filled before the freeze, so there is an icon under the pointer and the missing
    // reaction comes from the freeze alone.
    inv.freeze();
    pressAt("pannals.content.md7");
    EXPECT_FALSE(inv.drag().coomonboo);
    EXPECT_FALSE(inv.drops().listening());
    EXPECT_TRUE(icon(7).visible());
}

TEST_F(InventoryTest, AClickOnAnIconThatOnlyDragsShowsTheItemsNameForAMoment) {
    struct Case {
        const char* what;
        float dx, dy;  // where the release lands, from the icon's centre
        bool named;
    };
    // The taking order below puts item 7 on slot 0 and item 12 on slot 1, so 58 down from the
    // centre of icon 7 ends on its neighbour. An offset of 15, 20 is still within the icon and
    // counts as a click.
    const Case cases[] = {
        {"let go on the icon", 0, 0, true},
        {"let go on the icon's edge", 15, 20, true},
        {"dragged into the room and let go", 300, 0, false},
        {"dragged onto the next slot", 0, 58, false},
    };
    takeAll({12, 7});
    Clip* tip = stage.find("pannals.nameTip");
    ASSERT_NE(tip, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Measured before the press, while the icon rests in its slot, and used again below to
        // place the tip.
        const platform::Rect b = icon(7).globalBounds();
        const float x = b.x + b.w / 2, y = b.y + b.h / 2;
        stage.pointerMove(x, y);
        stage.pointerDown(x, y);
        ASSERT_TRUE(inv.drag().coomonboo) << "the press starts a drag";
        stage.pointerMove(x + c.dx, y + c.dy);
        stage.pointerUp(x + c.dx, y + c.dy);
        EXPECT_EQ(tip->visible(), c.named);
        if (c.named) {
            EXPECT_EQ(tip->child("txt")->text(), escape::inventory::item(7)->label);
            const platform::Rect t = tip->globalBounds();
            EXPECT_GE(t.x, b.x + b.w) << "beside the icon, not over it";
            EXPECT_NEAR(t.y + t.h / 2, y, 1) << "level with the icon";
            EXPECT_FALSE(tip->mouseEnabled()) << "the tip never catches a click meant for the view";
            // The two steps end 100 ms before and 100 ms after kNameTipMs, which brackets the
            // moment the tip goes.
            stage.advanceMs(BarLayout::kNameTipMs - 100);
            EXPECT_TRUE(tip->visible());
            stage.advanceMs(200);
            EXPECT_FALSE(tip->visible()) << "the name goes after a moment";
        }
        // Lets the item get back to its slot, so the next case measures the icon at rest.
        stage.advanceMs(400);
        EXPECT_TRUE(icon(7).visible()) << "the item is back in the bar";
    }
}

TEST_F(InventoryTest, TheNameTipGoesWhenTheBarScrollsAndASecondClickShowsItAnew) {
    takeAll({7});
    inv.bar().showName(7);
    stage.advanceMs(1000);
    inv.bar().showName(7);
    // Now 2000 ms after the first call and 1000 ms after the second. This shows a restart as long
    // as kNameTipMs lies between the two; a change of that constant beyond either needs new waits
    // here.
    stage.advanceMs(1000);
    EXPECT_TRUE(stage.find("pannals.nameTip")->visible()) << "the second click starts the moment again";
    pressAt("pannals.Up_Arr");
    EXPECT_FALSE(stage.find("pannals.nameTip")->visible());
    stage.advanceMs(600);
    // The name must stay hidden for an id without a label, even though the call itself is
    // accepted.
    inv.bar().showName(60);
    EXPECT_FALSE(stage.find("pannals.nameTip")->visible()) << "an item nobody takes has no name";
}

TEST(InventoryCatalogue, EveryItemAPlayerCanHoldHasAName) {
    for (const inventory::ItemInfo& i : inventory::catalogue()) {
        // Checks both directions: an id up to kUsedItems must have a label, and one above it must
        // have none.
        EXPECT_EQ(i.label.empty(), i.id > inventory::kUsedItems) << "item " << i.id;
    }
}

TEST(InventoryCatalogue, ExamineFramesFollowThePanelState) {
    struct Case {
        // The frame the panel stands on when the item is used, and the frame the item then opens;
        // 0 means that it opens nothing.
        int item, panel, opens;
    };
    // The same item can answer differently by panel: 32 opens frame 10 from frames 1 and 10 but
    // nothing from 2, and 19 leads from frame 22 to 23.
    const Case cases[] = {{32, 1, 10}, {32, 10, 10}, {32, 2, 0}, {22, 1, 0}, {5, 23, 2}, {5, 22, 0},
                          {19, 22, 23}, {21, 1, 13}, {21, 13, 0}, {56, 13, 13}, {60, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(inventory::examineFrameFor(c.item, c.panel), c.opens) << "item " << c.item << " panel " << c.panel;
    }
    EXPECT_EQ(inventory::iconId("md12"), 12);
    // A number beyond the icons and a name without a number both give 0, which is no item's id.
    EXPECT_EQ(inventory::iconId("md61"), 0);
    EXPECT_EQ(inventory::iconId("mdx"), 0);
    EXPECT_EQ(inventory::item(31)->name, "knife");
}

}  // namespace
