// Scene clips on a stage of their own, under a fake controller instead of the whole game:
// what a close-up asks of the controller, call by call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_controller.h"
#include "harness/art_builders.h"
#include "platform/art.h"
#include "platform/stage.h"
#include "scenes/scene_registry.h"
#include "state/my_var.h"

namespace {

using namespace escape;
using escape_test::FakeController;
using platform::Clip;
using state::Consume;
using state::MyVar;

// The shipped art with a one-frame root that holds one close-up as `box`.
class SceneAlone : public ::testing::Test {
protected:
    // Order matters to show(): the record is reset, the shipped art is in the library and the
    // behaviours are registered before a stage starts. The factory for TestRoot captures this
    // fixture, so the controller it builds works on the same stage and record that the tests read
    // and write.
    void SetUp() override {
        myVar().reset_fun();
        const platform::LoadResult loaded = platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        scenes::registerSceneBehaviours(stage);
        stage.registerBehaviour("TestRoot", [this](Clip&) { return std::make_unique<FakeController>(stage, record); });
    }


    // Shows `symbol` as the root's only child; its frame 1 reads the record as it stands.
    void show(const std::string& symbol) {
        // The symbol's name has to match the behaviour registered in SetUp, or the root would come
        // up without its FakeController and the null check below would fail. It joins the library
        // before start() asks for it by name.
        platform::Symbol root{"TestRoot", 1, {}, {1}, false, {}, {}};
        root.children.push_back(harness::placed("box", symbol, {1, 1}, 100, 100));
        library.add(root);
        stage.start("TestRoot");
        controller = stage.root()->behaviourAs<FakeController>();
        ASSERT_NE(controller, nullptr);
    }
    Clip& box() { return *stage.find("box"); }
    // Aims at the middle of the clip's bounds on the stage. The rectangle is copied before the
    // button goes down, so the release lands on the same point even if the press moved or hid the
    // clip. With release false the button stays down, which shows that a behaviour acts on the
    // press alone.
    void press(const std::string& path, bool release) {
        const platform::Rect r = stage.find(path)->globalBounds();
        stage.pointerMove(r.x + r.w / 2, r.y + r.h / 2);
        stage.pointerDown(r.x + r.w / 2, r.y + r.h / 2);
        if (release) stage.pointerUp(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Lets the clip play until it shows `frame`, one display frame at a time.
    void playTo(int frame) {
        // The guard bounds the wait to 400 steps of 34 ms, 13.6 seconds of stage time, so a clip
        // that stops early fails the check below instead of hanging the test.
        for (int guard = 0; guard < 400 && box().currentFrame() != frame; ++guard) stage.advanceMs(34);
        ASSERT_EQ(box().currentFrame(), frame);
    }

    // The library and the log stand before the stage because members are built in declaration
    // order and the stage is constructed from both.
    platform::ArtLibrary library;
    platform::DebugLog log;
    platform::Stage stage{library, log};
    // Null until show() has started the stage; it points at the behaviour of the root clip.
    FakeController* controller = nullptr;
    escape::state::MyVar record;
    escape::state::MyVar& myVar() { return record; }
};

TEST_F(SceneAlone, TheSheetCutLocksThenGivesInputBackAndHandsOutTheSheet) {
    show("SheetPickup");
    EXPECT_EQ(box().currentFrame(), 1) << "no knife yet: the close-up waits";
    myVar().knife1_hit = true;
    // Frame 1 was shown while the flag was still false, so setting the flag afterwards does not
    // start the cut; the test sends the clip on by hand.
    box().gotoAndPlay(2);
    EXPECT_TRUE(controller->locked()) << "the cut plays with input off";
    playTo(45);
    EXPECT_FALSE(controller->locked());
    EXPECT_EQ(controller->consumed, std::vector<Consume>{Consume::knifefun}) << "the knife goes at the end of the cut";

    press("box.sheet", true);
    EXPECT_TRUE(myVar().sheet_taken);
    EXPECT_FALSE(stage.find("box.sheet")->visible());
    // The list builds up over the whole test, so the knife from the cut is still its first entry.
    EXPECT_EQ(controller->consumed, (std::vector<Consume>{Consume::knifefun, Consume::boxfun}))
        << "the box it lay in leaves the bar before the sheet comes in";
    EXPECT_EQ(controller->taken, std::vector<int>{40});
}

TEST_F(SceneAlone, AStickTakenFromTheBowlStartsItsStackAndMovesTheBowlOn) {
    // These flags are set before show() because the clip reads them on its first frame.
    myVar().bottle1_hit = true;
    myVar().sheet1_hit = true;
    show("StickPickup");
    EXPECT_EQ(box().currentLabel(), "a5") << "the flags replay the bowl to its first stick";

    press("box.stick_1", false);
    EXPECT_EQ(myVar().stick1, 1);
    EXPECT_EQ(myVar().StickCount, 1);
    EXPECT_EQ(controller->stackTexts, std::vector<int>{21});
    EXPECT_EQ(controller->taken, std::vector<int>{21}) << "the first piece takes the stack's icon into the bar";
    EXPECT_TRUE(controller->countedAnimations.empty());
    EXPECT_EQ(box().currentLabel(), "a6");
}

TEST_F(SceneAlone, APieceJoiningAStackInTheBarPlaysTheCountedAnimation) {
    myVar().bottle1_hit = myVar().sheet1_hit = myVar().sheet2_hit = true;
    // One stick is already taken and counted, so the next piece raises the count from 1 to 2. That
    // is the case where the counted animation plays and no new icon is taken.
    myVar().stick1 = 1;
    myVar().StickCount = 1;
    show("StickPickup");
    EXPECT_EQ(box().currentLabel(), "a8");

    press("box.stick_2", false);
    EXPECT_EQ(myVar().StickCount, 2);
    EXPECT_EQ(controller->countedAnimations, std::vector<int>{21});
    EXPECT_TRUE(controller->taken.empty());
    EXPECT_EQ(box().currentLabel(), "a9");
}

TEST_F(SceneAlone, TheEmptiedBowlIsUsedUpOnItsLastFrame) {
    // No press follows: with the three sticks marked as taken, showing the clip is enough to run
    // it to a12 and use up the bowl.
    myVar().bottle1_hit = myVar().sheet1_hit = myVar().sheet2_hit = myVar().sheet3_hit = true;
    myVar().stick1 = myVar().stick2 = myVar().stick3 = 1;
    show("StickPickup");
    EXPECT_EQ(box().currentLabel(), "a12");
    EXPECT_EQ(controller->consumed, std::vector<Consume>{Consume::bowlfun});
}

}  // namespace
