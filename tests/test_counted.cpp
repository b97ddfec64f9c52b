// The counted stacks on the shipped art: nails taken from the sheet and sticks from the
// bowl, the counted animation, a stack through drag, return, fitting and take-off, and
// the bowl's close-up replaying its stages from the record.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "inventory/counted.h"
#include "inventory/counted_pickups.h"
#include "new_game_fixture.h"
#include "platform/stage.h"
#include "state/my_var.h"

namespace {

using escape::platform::Clip;
using escape::state::MyVar;

// Frames of the panel: item 40 opens on this one and item 42 on kBowlView.
constexpr int kSheetView = 7;
constexpr int kBowlView = 12;

class CountedTest : public escape_test::NewGameFixture {
protected:
    // Opens item `id`'s view from a closed panel, as the player does.
    void examine(int id) {
        // The panel rests on frame 1 when closed. If an earlier step left it open, its own button
        // closes it first, so examine() can be called again and again within a test.
        Clip* panel = h->stage().find("panel");
        if (panel->currentFrame() != 1) {
            press("panel.btn");
            letGo();
        }
        press("pannals.content.md" + std::to_string(id));
        letGo();
    }
};

// One stack goes through its whole life, and each step starts from what the step before left
// behind, so the order of the table matters. A nail leaves the count when it is picked up, not
// when it is fitted: 2 goes to 1 in hand, back to 2 if let go over nothing, and stays 1 if fitted.
TEST_F(CountedTest, NailsThroughTakeDragReturnFitAndTakeOff) {
    myVar().knife3_hit = true;   // the sheet is cut open: the nails lie ready
    myVar().bottle1_hit = true;  // the bowl holds water: it waits for a nail
    give(40);
    give(42);
    examine(40);
    ASSERT_EQ(value("panel.frame"), std::to_string(kSheetView));
    ASSERT_EQ(value("panel.box.label"), "a3");

    struct Step {
        const char* what;
        std::function<void()> act;
        int count;         // NailCount after the step
        const char* text;  // md48.gtxt
        long inBar;        // entries of item 48 in the order list
        // Compared only while the item is in the bar, so its value does not matter in the step
        // where the stack has left.
        bool iconShown;
    };
    const Step steps[] = {
        {"first nail: the stack enters the bar", [&] { press("panel.box.nail_1"); letGo(); idle(); }, 1, "1", 1, true},
        {"second nail: counted on the icon", [&] { press("panel.box.nail_2"); letGo(); idle(); }, 2, "2", 1, true},
        {"a nail in hand", [&] { press("pannals.content.md48"); }, 1, "1", 1, true},
        {"let go over nothing: it comes back", [&] { letGo(); idle(); }, 2, "2", 1, true},
        {"fitted in the bowl: one piece spent", [&] { examine(42); drop(48, "panel.box.hit"); }, 1, "1", 1, true},
        {"the stick it raised is taken: the bowl waits for the next nail", [&] { press("panel.box.stick_1"); letGo(); idle(); }, 1, "1", 1, true},
        {"the last nail in hand hides the icon", [&] { press("pannals.content.md48"); }, 0, "0", 1, false},
        {"fitted: the spent stack leaves the bar", [&] {
             // The nail is still in hand from the step before, so this step only moves it over the
             // bowl and lets go. A drop() would start with a new press on the icon.
             std::string error;
             ASSERT_TRUE(h->move("panel.box.hit", error)) << error;
             letGo();
             idle();
         }, 0, "0", 0, true},
        {"a piece taken after the stack left brings it back", [&] { examine(40); press("panel.box.nail_3"); letGo(); idle(); }, 1, "1", 1, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(myVar().NailCount, s.count);
        EXPECT_EQ(value("pannals.content.md48.gtxt.text"), s.text);
        EXPECT_EQ(copiesInBar(48), s.inBar);
        if (s.inBar) {
            EXPECT_EQ(value("pannals.content.md48.visible"), s.iconShown ? "true" : "false");
        }
    }
    // The two fittings in the table set one flag each, the first sheet1_hit and the second
    // sheet2_hit.
    EXPECT_TRUE(myVar().sheet1_hit);
    EXPECT_TRUE(myVar().sheet2_hit);
    EXPECT_EQ(copiesInBar(40), 0) << "the third nail empties the sheet";
    // These flags record that a piece was taken. They stay at 1 after the nail is spent, which is
    // how the sheet knows that it is empty although the count is only 1.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(myVar().at(escape::inventory::pieceFlag(48, k)), 1);
}

// Looks at the store before the animation is let finish, because the order of steps inside the
// take shows only in what was saved. If the sheet went after the save, the list would still hold
// 40.
TEST_F(CountedTest, TheThirdNailTakesTheSheetOffBeforeTheNailIsCounted) {
    myVar().knife3_hit = true;
    myVar().nail1 = myVar().nail2 = 1;  // both fitted already: the stack is out of the bar
    give(40);
    examine(40);
    EXPECT_EQ(value("panel.box.nail_1.visible"), "false");
    EXPECT_EQ(value("panel.box.nail_2.visible"), "false");
    press("panel.box.nail_3");
    letGo();
    // the take of the nail writes the saved game at once; the sheet is already gone from it
    EXPECT_EQ(value("store.array"), "[48]");
    EXPECT_EQ(value("store.nail3"), "1");
    idle();
    // The first two nails are spent, so the count starts at 0 and this one makes it 1.
    EXPECT_EQ(myVar().NailCount, 1);
}

// Steps through the animation by time: the record has the new count at once, the token is large in
// the middle at 500 ms, and by 700 ms it is parked again, the icon reads 2 and input is free.
TEST_F(CountedTest, TheCountedAnimationGrowsTheTokenAndWritesTheCountAtItsEnd) {
    myVar().knife3_hit = true;
    myVar().NailCount = 1;
    myVar().nail1 = 1;
    give(40);
    give(48);
    // The count was set straight in the record, so the icon's text is brought in line by hand. It
    // must read 1 before the take for the later check to show that the text waits.
    escape::inventory::writeText(*escape::inventory::stackFor(48), h->ads().inventory().bar());
    examine(40);
    // Item 48 is already in the bar, so the second nail adds no entry and the saved list must read
    // the same afterwards.
    const std::string stored = value("store.array");
    press("panel.box.nail_2");
    letGo();
    EXPECT_EQ(myVar().NailCount, 2);
    EXPECT_EQ(value("Ads.inputLocked"), "true");
    EXPECT_EQ(value("called.frame"), "48");
    EXPECT_EQ(value("pannals.content.md48.gtxt.text"), "1") << "the icon shows the new count only at the end";
    h->wait(500);
    EXPECT_EQ(value("called.x"), "470");
    EXPECT_EQ(value("called.y"), "230");
    EXPECT_NEAR(h->stage().find("called")->scaleX(), 3, 0.01);
    h->wait(200);
    EXPECT_EQ(value("called.x"), "-500");
    EXPECT_NEAR(h->stage().find("called")->scaleX(), 1, 0.01);
    EXPECT_EQ(value("pannals.content.md48.gtxt.text"), "2");
    EXPECT_EQ(value("Ads.inputLocked"), "false");
    EXPECT_EQ(copiesInBar(48), 1);
    EXPECT_EQ(value("store.array"), stored) << "the animation does not write the saved game";
}

// Tries the two ends only: with neither other cut made the knife returns to the bar, and with both
// made this cut is its last and it is gone.
TEST_F(CountedTest, TheKnifeOpensTheSheetAndComesBackUntilItsThirdCut) {
    struct Case {
        bool otherCutsDone;  // knife1_hit and knife2_hit before this cut
        bool knifeStays;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.otherCutsDone ? "third cut" : "first cut");
        myVar().knife1_hit = myVar().knife2_hit = c.otherCutsDone;
        // The case before left this flag set. Without clearing it the sheet would open already cut
        // and not on frame 1.
        myVar().knife3_hit = false;
        give(40);
        give(31);
        examine(40);
        ASSERT_EQ(value("panel.box.frame"), "1");
        drop(31, "panel.box.hit");
        EXPECT_TRUE(myVar().knife3_hit);
        EXPECT_EQ(value("panel.box.label"), "a3");
        EXPECT_EQ(copiesInBar(31), c.knifeStays ? 1 : 0);
        if (c.knifeStays) {
            EXPECT_EQ(value("pannals.content.md31.visible"), "true") << "back in the bar";
        }
        for (const char* nail : {"nail_1", "nail_2", "nail_3"}) {
            Clip* n = h->stage().find(std::string("panel.box.") + nail);
            ASSERT_NE(n, nullptr);
            EXPECT_TRUE(n->visible() && n->buttonMode()) << nail;
        }
        press("panel.btn");
        letGo();
        // Clears the bar for the next case, which gives both items again; a knife or sheet left
        // over would make two copies. After the last cut the knife has already gone.
        h->ads().inventory().bar().remove(31, 1500, 1500);
        h->ads().inventory().bar().remove(40, 1500, 1500);
    }
}

// The flags pile up from case to case, and each showing must find its frame from the record alone.
// With bottle1_hit and sheet1_hit set the bowl stands on frame 55 with stick_1 ready; adding
// stick1 moves it to 56 with nothing to take.
TEST_F(CountedTest, TheBowlReplaysItsStagesFromTheRecord) {
    give(42);
    struct Case {
        const char* set;  // flag set before this showing, on top of the earlier ones
        int frame;
        const char* label;
        const char* armed;  // the stick waiting to be taken, if any
    };
    const Case cases[] = {
        {nullptr, 1, "none", nullptr},         {"bottle1_hit", 31, "a3", nullptr},
        {"sheet1_hit", 55, "a5", "stick_1"},   {"stick1", 56, "a6", nullptr},
        {"sheet2_hit", 80, "a8", "stick_2"},   {"stick2", 81, "a9", nullptr},
        {"sheet3_hit", 105, "a11", "stick_3"}, {"stick3", 106, "a12", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Looks the flag up by its name in the record, which lets one table drive both the hit
        // flags and the stick counters.
        if (c.set) MyVar::find(c.set)->set(myVar(), 1);
        examine(42);
        ASSERT_EQ(value("panel.frame"), std::to_string(kBowlView));
        EXPECT_EQ(value("panel.box.frame"), std::to_string(c.frame));
        EXPECT_EQ(value("panel.box.label"), c.label);
        for (int k = 1; k <= 3; ++k) {
            Clip* stick = h->stage().find("panel.box.stick_" + std::to_string(k));
            // A stick that is not on the frame being shown can't be found, and there is then
            // nothing to check for it.
            if (!stick) continue;
            const bool armed = c.armed && std::string(c.armed) == "stick_" + std::to_string(k);
            EXPECT_EQ(stick->buttonMode(), armed) << k;
            EXPECT_EQ(stick->visible(), armed) << k << ": a stick taken stays hidden";
        }
    }
    // No stick is pressed in this test, so it is the last showing, with stick3 set, that takes the
    // bowl out of the bar.
    EXPECT_EQ(copiesInBar(42), 0) << "the bowl has given its last stick";
}

// Starts with water and two nails already in. The close-up must still stop at a5 for the first
// stick, since stick1 is not set, and not jump to the second. Flag, count and label change at the
// press; the bar is looked at after idle().
TEST_F(CountedTest, EachStickTakenMovesTheBowlOnAndTheLastOneTakesTheBowl) {
    myVar().bottle1_hit = myVar().sheet1_hit = myVar().sheet2_hit = true;
    give(42);
    examine(42);
    ASSERT_EQ(value("panel.box.label"), "a5");
    press("panel.box.stick_1");
    letGo();
    EXPECT_EQ(myVar().stick1, 1);
    EXPECT_EQ(myVar().StickCount, 1);
    EXPECT_EQ(value("panel.box.label"), "a8") << "the second nail is already in: on to the second stick";
    idle();
    EXPECT_EQ(copiesInBar(21), 1);
    EXPECT_EQ(value("pannals.content.md21.gtxt.text"), "1");
    press("panel.box.stick_2");
    letGo();
    EXPECT_EQ(value("panel.box.label"), "a9");
    idle();
    EXPECT_EQ(myVar().StickCount, 2);
    EXPECT_EQ(value("pannals.content.md21.gtxt.text"), "2");

    // the third nail plays in, the third stick rises and is taken
    myVar().NailCount = 1;
    give(48);
    drop(48, "panel.box.hit");
    EXPECT_TRUE(myVar().sheet3_hit);
    EXPECT_EQ(value("panel.box.label"), "a11");
    press("panel.box.stick_3");
    letGo();
    EXPECT_EQ(value("panel.box.label"), "a12");
    idle();
    EXPECT_EQ(myVar().StickCount, 3);
    EXPECT_EQ(copiesInBar(42), 0);
    EXPECT_EQ(copiesInBar(48), 0) << "all three nails fitted";
}

// Scripts find their stages by label, so art with a shifted label would show the wrong stage. Each
// clip has its own labels: a3 is frame 31 in StickPickup and frame 171 in NailPickup.
TEST(CountedArt, TheCloseUpsLabelsStandOnTheFramesTheirScriptsUse) {
    escape::platform::ArtLibrary library;
    auto loaded = escape::platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    const auto* sticks = library.find("StickPickup");
    ASSERT_NE(sticks, nullptr);
    const std::pair<const char*, int> labels[] = {{"a3", 31}, {"a4", 32}, {"a5", 55}, {"a6", 56},  {"a7", 57},
                                                  {"a8", 80}, {"a9", 81}, {"a10", 82}, {"a11", 105}, {"a12", 106}};
    // A missing label reads as 0, which is no expected frame, so it fails like a moved one.
    for (const auto& [label, frame] : labels) EXPECT_EQ(sticks->frameOf(label).value_or(0), frame) << label;
    const auto* nails = library.find("NailPickup");
    ASSERT_NE(nails, nullptr);
    EXPECT_EQ(nails->frameOf("a3").value_or(0), 171);
}

}  // namespace
