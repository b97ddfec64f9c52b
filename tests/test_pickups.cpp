// The close-ups that hand out items: rebuilt from the world record they land on the
// state the flags describe, without playing or locking input; their clicks and items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/stage.h"
#include "new_game_fixture.h"
#include "scenes/hint_marks.h"
#include "scenes/pickups.h"
#include "scenes/puzzles.h"
#include "scenes/scene_registry.h"
#include "state/my_var.h"

namespace {

using escape::state::MyVar;
using escape_test::NewGameFixture;

// Adds one helper that every table row below goes through. The clip that show() returns is also
// reachable by path as "probe", which is how the later clicks and value() reads find its children.
class Pickups : public NewGameFixture {
protected:
    // Shows `symbol` after setting `flags`; checks frame, shown and hidden children, and
    // that nothing plays and input is free.
    void expectRebuilt(const char* symbol, std::initializer_list<const char*> flags, int frame,
                       std::vector<const char*> shown, std::vector<const char*> hidden) {
        // Several rows run in one test, so the record goes back to its initial values first;
        // otherwise a flag such as hand_taken would carry over into the next row. The flags must
        // be set before show(), since the frame is checked straight after it with no time passing.
        myVar().reset_fun();
        setFlags(flags);
        std::string what = std::string(symbol) + " with " + std::to_string(flags.size()) + " flags";
        auto& clip = show(symbol);
        EXPECT_EQ(clip.currentFrame(), frame) << what;
        EXPECT_FALSE(clip.isPlaying()) << what;
        EXPECT_EQ(value("Ads.inputLocked"), "false") << what;
        for (const char* c : shown) {
            // A fatal failure in this helper returns only from the helper, so the caller's
            // remaining rows still run. It has to come before the dereference on the next line.
            ASSERT_NE(clip.child(c), nullptr) << what << ": " << c;
            EXPECT_TRUE(clip.child(c)->visible()) << what << ": " << c << " should show";
        }
        for (const char* c : hidden) {
            // A child that the clip does not hold counts as hidden, so a name in this list passes
            // whether it is invisible or absent.
            if (auto* kid = clip.child(c)) {
            EXPECT_FALSE(kid->visible()) << what << ": " << c << " should be hidden";
        }
        }
    }
};

// Rows for one symbol follow its progress. HandPickup stays on frame 1 while only d1 shows, moves
// to frame 2 once cloves_hit is set, and lands on 73 after handwash_hit; hand_taken keeps frame 73
// and only hides the hand.
TEST_F(Pickups, EachRebuiltFromItsFlagsLandsOnItsState) {
    expectRebuilt("HandPickup", {}, 1, {}, {"d1", "d2"});
    expectRebuilt("HandPickup", {"cloves1_hit"}, 1, {"d1"}, {"d2"});
    expectRebuilt("HandPickup", {"cloves1_hit", "cloves2_hit", "cloves_hit"}, 2, {}, {});
    expectRebuilt("HandPickup", {"cloves_hit", "handwash_hit"}, 73, {"hand"}, {});
    expectRebuilt("HandPickup", {"cloves_hit", "handwash_hit", "hand_taken"}, 73, {}, {"hand"});
    expectRebuilt("SissorPickup", {"click1"}, 12, {"sissor"}, {});
    expectRebuilt("Paper1Pickup", {"remote_hit"}, 23, {"paper1"}, {});
    // Two items lie here, and taking one leaves the other on show.
    expectRebuilt("TabletPickup", {"click3", "tablet_taken"}, 30, {"clue4"}, {"tablet"});
    expectRebuilt("FingerpaperPickup", {"plate_hit"}, 2, {}, {});
    expectRebuilt("FingerpaperPickup", {"plate_hit", "brush_hit"}, 49, {}, {});
    expectRebuilt("FingerpaperPickup", {"plate_hit", "brush_hit", "paper_hit"}, 75, {"fingerpaper"}, {});
    expectRebuilt("HandlePickup", {"cutter_hit"}, 24, {"piece"}, {});
    // Here taking the item also moves the clip, from 24 to 25, unlike the hand, which goes while
    // its frame stays.
    expectRebuilt("HandlePickup", {"cutter_hit", "piece_taken"}, 25, {}, {"piece"});
    expectRebuilt("HandlePickup", {"cutter_hit", "piece_taken", "key_hit"}, 58, {"handle"}, {});
    expectRebuilt("Key1Pickup", {"net_hit"}, 35, {"key1"}, {});
    expectRebuilt("FoodPickup", {"handle_hit"}, 5, {}, {});
    expectRebuilt("FoodPickup", {"handle_hit", "cloth1_hit"}, 16, {"food"}, {});
    expectRebuilt("SheetPickup", {"knife1_hit"}, 45, {"sheet"}, {});
    expectRebuilt("Cloth3Pickup", {"knife2_hit"}, 143, {"cloth3"}, {});
    expectRebuilt("Key3Pickup", {"keypiece_hit"}, 7, {"key3"}, {});
    expectRebuilt("Bottle1Pickup", {"click7"}, 24, {"bottle1"}, {});
    // The battery flag alone does not move the clip off frame 1; only together with pin_hit does
    // it reach 113.
    expectRebuilt("MobilePickup", {"battery_hit"}, 1, {"battery"}, {"pin"});
    expectRebuilt("MobilePickup", {"pin_hit", "battery_hit"}, 113, {"mobile", "ss"}, {});
    expectRebuilt("TabPickup", {"sissor1_hit"}, 57, {"tab"}, {});
    expectRebuilt("CelosPickup", {"sissor2_hit", "celos_taken"}, 26, {}, {"celos"});
}

TEST_F(Pickups, TvPickupStates) {
    // True when the child of the clip shown last acts as a button and has the named click handler.
    // A missing child gives false, so the path is looked up anew on each call.
    auto armed = [this](const char* target, const char* handler) {
        auto* c = h->stage().root()->find(std::string("probe.") + target);
        return c && c->buttonMode() && c->hasListener(escape::platform::PointerEvent::Click, handler);
    };
    expectRebuilt("TvPickup", {}, 1, {}, {});
    EXPECT_TRUE(armed("cc", "mcc"));
    expectRebuilt("TvPickup", {"click9"}, 2, {}, {});
    EXPECT_TRUE(armed("cc1", "mcc1"));
    // Frame 7 serves two states: tab appears with tab_hit, and adding remote1_hit moves the clip
    // on to 8.
    expectRebuilt("TvPickup", {"click9", "click10"}, 7, {}, {"remote1", "tab"});
    expectRebuilt("TvPickup", {"click9", "click10", "tab_hit"}, 7, {"tab"}, {"remote1"});
    expectRebuilt("TvPickup", {"click9", "click10", "remote1_hit", "tab_hit"}, 8, {}, {});
    EXPECT_TRUE(armed("cc3", "mcc3"));
    // The flags do not follow their numbers: click12 leads to frame 15, and click11 after it to
    // 16.
    expectRebuilt("TvPickup", {"click9", "click10", "remote1_hit", "tab_hit", "click12"}, 15, {}, {});
    EXPECT_TRUE(armed("cc4", "mcc4"));
    expectRebuilt("TvPickup", {"click9", "click10", "remote1_hit", "tab_hit", "click12", "click11"}, 16, {"tv"}, {});

    // Played by the player from the start: a click moves, the next one animates.
    myVar().reset_fun();
    auto& tv = show("TvPickup");
    click("probe.cc");
    EXPECT_EQ(tv.currentFrame(), 2);
    EXPECT_TRUE(myVar().click9);
    click("probe.cc1");
    // The flag is set by the click itself, before the animation has run.
    EXPECT_TRUE(myVar().click10);
    // A short wait stops inside the animation, where the lock can be seen; idle() would run past
    // it.
    h->wait(40);
    EXPECT_EQ(value("Ads.inputLocked"), "true") << "the animation keeps input off";
    idle();
    EXPECT_EQ(tv.currentLabel(), "a3");
    EXPECT_EQ(value("Ads.inputLocked"), "false");
}

// Goes through the real view instead of a probe, so it also covers what the room shows after the
// close-up is left.
TEST_F(Pickups, ClickOpenedPickupAnimatesThenHandsOutItsItem) {
    open("main", "dor1.dor.m3");
    click("dor1.dor.m3.box.cc");
    EXPECT_TRUE(myVar().click1);
    h->wait(40);
    EXPECT_EQ(value("Ads.inputLocked"), "true");
    idle();
    EXPECT_EQ(value("dor1.dor.m3.box.label"), "a3");
    click("dor1.dor.m3.box.sissor");
    EXPECT_TRUE(myVar().sissor_taken);
    EXPECT_EQ(value("dor1.dor.m3.box.sissor.visible"), "false");
    // The id is in the bar as soon as the item is clicked, before idle() lets the take finish.
    EXPECT_EQ(value("Ads.array"), "[6]");
    idle();
    // The dresser in the view now shows its drawer open and empty.
    click("dor1.Down_btn");
    idle();
    EXPECT_EQ(value("dor1.dor.m3.mm.frame"), "2");
    EXPECT_EQ(value("dor1.dor.m3.mm.sissor.visible"), "false");
}

TEST_F(Pickups, TakingAPiecePassesOnAtOnceAndTwoItemsAreTakenApart) {
    setFlags({"cutter_hit"});
    auto& handle = show("HandlePickup");
    click("probe.piece");
    EXPECT_TRUE(myVar().piece_taken);
    // Checked before idle(): the clip has already moved on when the click returns.
    EXPECT_EQ(handle.currentLabel(), "a4");
    idle();

    // The second half needs a fresh record, and the idle() above lets the first take end before
    // another close-up is shown.
    myVar().reset_fun();
    setFlags({"click3"});
    show("TabletPickup");
    click("probe.clue4");
    EXPECT_TRUE(myVar().clue4_taken);
    EXPECT_FALSE(myVar().tablet_taken);
    EXPECT_EQ(value("probe.tablet.visible"), "true");
}

TEST_F(Pickups, PanelPickupRemovesTheExaminedItemBeforeAddingTheNewOne) {
    h->ads().subtakeInv(11);
    h->ads().subtakeInv(7);
    idle();
    setFlags({"pin_hit", "battery_hit"});
    show("MobilePickup");
    click("probe.mobile");
    EXPECT_TRUE(myVar().mobile_taken);
    EXPECT_EQ(value("probe.ss.visible"), "false") << "the glow goes with the phone";
    // New ids go to the front: 11 then 7 gives [7,11], the take removes 11, and 43 goes in ahead
    // of 7.
    EXPECT_EQ(value("Ads.array"), "[43,7]");
}

// Needs no running game, only the loaded art, which it compares with the tables the scenes are
// built from.
TEST(SceneArt, LabelsStandOnTheFramesTheScriptsNameAndPlacementsUseTheirSymbols) {
    escape::platform::ArtLibrary library;
    auto loaded = escape::platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    auto expectations = escape::scenes::sceneArtExpectations();
    auto checked = escape::platform::checkExpectations(library, expectations);
    EXPECT_TRUE(checked.ok) << checked.error;
    for (auto table : {escape::scenes::pickupTable(), escape::scenes::puzzleTable(), escape::scenes::clueTable()}) {
        for (const auto& row : table) {
            const auto* symbol = library.find(std::string(row.symbol));
            ASSERT_NE(symbol, nullptr) << row.symbol;
            EXPECT_EQ(symbol->frames, row.frames) << row.symbol;
            for (const auto& step : row.script) {
                // A step without a label has no name to look up in the art, so only labelled steps
                // are compared.
                if (step.label.empty()) continue;
                EXPECT_EQ(symbol->frameOf(std::string(step.label)), step.frame) << row.symbol << " " << step.label;
            }
        }
    }
    for (const auto& p : escape::scenes::scenePlacements()) {
        const auto* holder = library.find(std::string(p.holder));
        ASSERT_NE(holder, nullptr) << p.holder;
        bool found = false;
        // Name and symbol must match on the same child; the right name placed from another symbol
        // does not count.
        for (const auto& c : holder->children) found = found || (c.name == p.child && c.symbol == p.symbol);
        EXPECT_TRUE(found) << p.holder << " has no " << p.child << " of " << p.symbol;
    }
}

}  // namespace
