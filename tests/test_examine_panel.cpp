// The examine panel on the shipped art: which press opens which item view and which
// starts a drag, closing, the assembly of the combined tool stage by stage with its part
// layers, and the clue views that record a seen clue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "inventory/examine_panel.h"
#include "new_game_fixture.h"
#include "platform/stage.h"
#include "state/my_var.h"

namespace {

using escape::platform::Clip;
using escape::state::MyVar;

// Drives the bar and the panel through their clip paths on the stage. pressIcon leaves the pointer
// down, so a test using it has to call letGo() before the next press, while clickIcon does both.
// State carries over between the passes of a loop, so the loops close the panel and clear up after
// themselves.
class ExaminePanelTest : public escape_test::NewGameFixture {
protected:
    void pressIcon(int id) { press("pannals.content.md" + std::to_string(id)); }
    // A press and a release on the icon: what opens an item's view.
    void clickIcon(int id) { click("pannals.content.md" + std::to_string(id)); }
    Clip& panel() { return *h->stage().find("panel"); }
    bool inBar(int id) {
        const auto& a = h->ads().values().array;
        return std::find(a.begin(), a.end(), id) != a.end();
    }
    // True while an item view is open, whatever the name suggests about dragging: an opening click
    // sets it and the close button clears it.
    bool dragClip() { return h->ads().inventory().drag().DragClip; }
    // Shows item view `frame` as a press of its item would.
    void showView(int frame) {
        // Sets by hand what an opening click leaves behind: the place, the frame, and the DragClip
        // flag that marks a view as open. The item of that view need not be in the bar.
        panel().setPosition(440, 230);
        panel().gotoAndStop(frame);
        h->ads().inventory().drag().DragClip = true;
    }
};

TEST_F(ExaminePanelTest, AClickOpensTheItemsViewAndAPressThatCannotOpenOneStartsADrag) {
    struct Case {
        int item;
        int shown;        // panel frame before the press (1: closed)
        int opens;        // panel frame after it; 0: the press starts a drag
        const char* box;  // the close-up the opened view holds
    };
    // Read a row as item, frame before, frame after. {5, 23, 2} means that item 5 pressed while
    // view 23 is open switches to view 2, but {5, 22, 0} means that over view 22 the same press
    // starts a drag. Items 21 and 56 share view 13; once it is open, 21 drags and 56 keeps the
    // view.
    const Case cases[] = {
        {5, 1, 2, "SheetPickup"},       {35, 1, 4, "BubblePanelClip"},   {38, 1, 5, "PanelClueFood"},
        {29, 1, 6, "Cloth3Pickup"},     {40, 1, 7, "NailPickup"},       {41, 1, 8, "PanelClueCup"},
        {26, 1, 9, "Key3Pickup"},       {32, 1, 10, "LaptopPanelClip"}, {39, 1, 11, "Bottle1Pickup"},
        {42, 1, 12, "StickPickup"},     {21, 1, 13, "AssemblyCloseUp"}, {56, 1, 13, "AssemblyCloseUp"},
        {11, 1, 14, "MobilePickup"},    {43, 1, 15, "PanelClueMobile"}, {44, 1, 16, "CombusPanelClip"},
        {16, 1, 17, "TvPickup"},        {20, 1, 18, "TabPickup"},       {3, 1, 19, "CelosPickup"},
        {2, 1, 20, "PanelClueHand"},    {45, 1, 21, "PanelClueNote"},   {55, 1, 22, "BoardPanelClip"},
        {19, 1, 23, "PanelCluePaper"},
        // an open view: its own item leaves it, the paper and the box switch with each other's
        // neighbour, anything else drags so that it can be dropped on the view
        {32, 10, 10, "LaptopPanelClip"}, {5, 23, 2, "SheetPickup"}, {19, 22, 23, "PanelCluePaper"},
        {5, 22, 0, nullptr},  {22, 10, 0, nullptr}, {21, 13, 0, nullptr}, {56, 13, 13, "AssemblyCloseUp"},
        {2, 5, 0, nullptr},   {1, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " with panel frame " + std::to_string(c.shown));
        // Two sticks, so that the drag of item 21 can count one off and still leave one in the
        // bar. It is set again for each case because the counter is shared state.
        myVar().StickCount = 2;
        give(c.item);
        if (c.shown != 1) showView(c.shown);
        if (c.opens != 0) {
            clickIcon(c.item);
            EXPECT_EQ(panel().currentFrame(), c.opens);
            EXPECT_EQ(value("panel.x"), "440");
            EXPECT_EQ(value("panel.y"), "230");
            // The drag token rests at 900, 0, to the right of the 800 pixel wide picture, so a
            // click that opened a view must not have moved it.
            EXPECT_EQ(value("called.x"), "900");
            EXPECT_EQ(value("called.y"), "0");
            EXPECT_TRUE(dragClip());
            EXPECT_EQ(h->stage().dragging(), nullptr);
            EXPECT_EQ(value("Ads.inputLocked"), "false") << "opening a view does not lock input";
            EXPECT_EQ(value("pannals.content.md" + std::to_string(c.item) + ".visible"), "true");
            Clip* box = h->stage().find("panel.box");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->symbolName(), c.box);
            EXPECT_TRUE(box->onScreen());
        } else {
            // A bare press, because the checks below look at the drag while the pointer is still
            // down.
            pressIcon(c.item);
            EXPECT_EQ(panel().currentFrame(), c.shown) << "a drag leaves the panel as it is";
            EXPECT_EQ(h->stage().dragging(), h->stage().find("called"));
            EXPECT_EQ(value("Ads.inputLocked"), "true");
            if (c.item == 21) {
                EXPECT_EQ(myVar().StickCount, 1) << "the stick in hand is counted off";
            }
            letGo();  // over nothing that takes it: it flies home
            idle();
            if (c.item == 21) {
                EXPECT_EQ(myVar().StickCount, 2);
            }
            EXPECT_EQ(value("pannals.content.md" + std::to_string(c.item) + ".visible"), "true");
        }
        // A drag case leaves the view from showView open, so it is closed here or the next case
        // would start from the wrong frame.
        if (panel().currentFrame() != 1) press("panel.btn");
        letGo();
        // Some items, such as 5, 19 and 32, come up in several rows; each row gives its item
        // afresh.
        h->ads().inventory().bar().remove(c.item, 1500, 1500);
    }
}

TEST_F(ExaminePanelTest, TheCloseButtonParksThePanelOnItsEmptyFrame) {
    give(32);
    clickIcon(32);
    ASSERT_EQ(panel().currentFrame(), 10);
    press("panel.btn");  // reacts to the press, without waiting for the release
    EXPECT_EQ(panel().currentFrame(), 1);
    // Closing moves the panel to x 1500, off the picture, as well as returning it to frame 1.
    EXPECT_EQ(value("panel.x"), "1500");
    EXPECT_EQ(value("panel.y"), "230");
    EXPECT_FALSE(dragClip());
    EXPECT_EQ(h->stage().find("panel.box"), nullptr) << "the closed panel holds no close-up";
    letGo();
    clickIcon(32);  // and it opens again
    EXPECT_EQ(panel().currentFrame(), 10);
}

TEST_F(ExaminePanelTest, TheToolIsBuiltStageByStageAndTheBatteryEndsIt) {
    // Three of each counted part, because steps drops each of items 21, 10 and 9 three times and
    // the bar must be out of them at the end.
    myVar().StickCount = myVar().SymbolCount = myVar().RoundCount = 3;
    for (int id : {21, 10, 9, 54, 4}) give(id);
    // The counters were written straight into the record, so the numbers shown on the icons have
    // to be brought up to date by hand.
    h->ads().inventory().writeCounterTexts();
    pressIcon(21);
    letGo();
    ASSERT_EQ(panel().currentFrame(), escape::inventory::PanelFrames::kAssembly);
    EXPECT_EQ(value("panel.box.frame"), "1");

    struct Step {
        int item;
        int boxFrame;  // the close-up's stage after the drop
        const char* flag;
    };
    // Each drop moves the close-up on by one frame, so after the n-th drop it stands on frame n +
    // 1: the first stick gives 2, the tape as tenth drop gives 11, and the wire as eleventh gives
    // 12.
    const Step steps[] = {
        {21, 2, "wood1_hit"},   {10, 3, "silver1_hit"}, {9, 4, "blade1_hit"},   {21, 5, "wood2_hit"},
        {10, 6, "silver2_hit"}, {9, 7, "blade2_hit"},   {21, 8, "wood3_hit"},   {10, 9, "silver3_hit"},
        {9, 10, "blade3_hit"},  {54, 11, "tape_hit"},   {4, 12, "wire_hit"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.flag);
        drop(s.item, "panel.box.hit");
        EXPECT_EQ(value("MyVar." + std::string(s.flag)), "true");
        EXPECT_EQ(value("panel.box.frame"), std::to_string(s.boxFrame));
        // Closing and reopening is tried at one stage, after the first part. The branch has to end
        // with the view open again, since the next drop needs panel.box.hit.
        if (s.boxFrame == 2) {
            // the first part in: closing makes the tool, with the one layer it has
            press("panel.btn");
            letGo();
            idle();
            EXPECT_EQ(copiesInBar(56), 1);
            EXPECT_EQ(myVar().obj56Num, 1);
            for (const char* layer : {"wood", "silver", "blade", "tape", "wire"}) {
                EXPECT_EQ(value(std::string("pannals.content.md56.") + layer + ".visible"),
                          std::string(layer) == "wood" ? "true" : "false")
                    << layer;
            }
            // The tool's own icon now leads back to the assembly view.
            pressIcon(56);
            letGo();
            EXPECT_EQ(value("panel.box.frame"), "2") << "a fresh showing lands on the stage reached";
            press("panel.btn");
            letGo();
            idle();
            EXPECT_EQ(copiesInBar(56), 1) << "closing again makes no second tool";
            pressIcon(56);
            letGo();
        }
    }
    // Three drops of each have brought the counted parts down to nothing, and their icons must
    // leave the bar with the last one.
    EXPECT_FALSE(inBar(21));
    EXPECT_FALSE(inBar(10));
    EXPECT_FALSE(inBar(9));
    EXPECT_EQ(value("panel.box.battery.visible"), "true");

    press("panel.btn");
    letGo();
    idle();
    for (const char* layer : {"wood", "silver", "blade", "tape", "wire"})
        EXPECT_EQ(value(std::string("pannals.content.md56.") + layer + ".visible"), "true") << layer;
    pressIcon(56);
    letGo();
    // Taking the battery out ends the tool: item 56 leaves the bar and item 51 takes its place,
    // once the game has gone idle.
    click("panel.box.battery");
    EXPECT_TRUE(myVar().battery1_taken);
    EXPECT_EQ(value("panel.box.battery.visible"), "false");
    idle();
    EXPECT_FALSE(inBar(56));
    EXPECT_TRUE(inBar(51));
    press("panel.btn");
    letGo();
    idle();
    EXPECT_FALSE(inBar(56)) << "the battery taken, no tool is made again";
}

TEST_F(ExaminePanelTest, TheAssemblyViewOpensAtTheStageItsFlagsReached) {
    // The order matters: it is the order of the stages, and the cases below set a leading run of
    // this list.
    const char* flags[] = {"wood1_hit", "silver1_hit", "blade1_hit", "wood2_hit", "silver2_hit", "blade2_hit",
                           "wood3_hit", "silver3_hit", "blade3_hit", "tape_hit", "wire_hit"};
    struct Case {
        int set;  // the first `set` stage flags are set
        bool batteryTaken;
        int frame;
    };
    // The frame is the number of leading flags plus one, so 5 flags give frame 6 and 11 give frame
    // 12. The battery flag changes what stands on frame 12, not the frame.
    const Case cases[] = {{0, false, 1}, {1, false, 2}, {5, false, 6}, {9, false, 10},
                          {11, false, 12}, {11, true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + " flags");
        // Clears the flags past the run as well as setting those in it, so nothing is left over
        // from the case before.
        for (int i = 0; i < 11; ++i) MyVar::find(flags[i])->set(myVar(), i < c.set ? 1 : 0);
        myVar().battery1_taken = c.batteryTaken;
        // Leaves the assembly frame first, so that showView enters it anew and the stage is worked
        // out from the flags just set.
        panel().gotoAndStop(1);
        showView(escape::inventory::PanelFrames::kAssembly);
        EXPECT_EQ(value("panel.box.frame"), std::to_string(c.frame));
        if (c.frame == 12) {
            Clip* battery = h->stage().find("panel.box.battery");
            ASSERT_NE(battery, nullptr);
            EXPECT_EQ(battery->visible(), !c.batteryTaken);
            EXPECT_EQ(battery->buttonMode(), !c.batteryTaken);
        }
    }
    // a gap in the flags stops the climb where the gap is
    myVar().silver2_hit = false;
    // silver2_hit is the fifth flag. The four before it hold, which gives frame 5, although the
    // six after it are still set from the last case.
    panel().gotoAndStop(1);
    showView(escape::inventory::PanelFrames::kAssembly);
    EXPECT_EQ(value("panel.box.frame"), "5");
}

TEST_F(ExaminePanelTest, TheToolsPictureShowsThePartsFittedWhenItIsMade) {
    // silver1_hit is left out on purpose: the layers follow their own flags, so the blade shows
    // without the silver.
    myVar().wood1_hit = true;
    myVar().blade1_hit = true;
    Clip* token = h->stage().find("called");
    // Steps off and on again, so that frame 56 is entered after the flags were set.
    token->gotoAndStop(1);
    token->gotoAndStop(56);
    EXPECT_EQ(value("called.parts.wood.visible"), "true");
    EXPECT_EQ(value("called.parts.silver.visible"), "false");
    EXPECT_EQ(value("called.parts.blade.visible"), "true");
    EXPECT_EQ(value("called.parts.tape.visible"), "false");
    EXPECT_EQ(value("called.parts.wire.visible"), "false");
}

TEST_F(ExaminePanelTest, TheClueViewsRecordTheirClueEachTimeTheyAreShown) {
    struct Case {
        int item;
        int frame;
        const char* mark;
    };
    const Case cases[] = {{2, 20, "hint3"}, {45, 21, "hint2"}, {19, 23, "hint10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        give(c.item);
        // Holding the item is not enough to record its clue; the view has to be shown.
        EXPECT_EQ(value(std::string("MyVar.") + c.mark), "false");
        pressIcon(c.item);
        letGo();
        EXPECT_EQ(panel().currentFrame(), c.frame);
        EXPECT_EQ(value(std::string("MyVar.") + c.mark), "true");
        press("panel.btn");
        letGo();
        EXPECT_EQ(value(std::string("MyVar.") + c.mark), "true") << "the mark stays once the view is closed";
        // entering the frame again sets it again
        MyVar::find(c.mark)->set(myVar(), 0);
        pressIcon(c.item);
        letGo();
        EXPECT_EQ(value(std::string("MyVar.") + c.mark), "true");
        press("panel.btn");
        letGo();
    }
    // None of the three views above may set a mark that is not its own.
    EXPECT_FALSE(myVar().hint4);
    // other views record nothing
    give(43);
    pressIcon(43);
    letGo();
    EXPECT_FALSE(myVar().hint1 || myVar().hint5 || myVar().hint9);
}

}  // namespace
