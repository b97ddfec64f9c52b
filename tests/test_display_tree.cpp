// The display-tree rules the game logic relies on, on small hand-made symbols.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/stage.h"
#include "harness/art_builders.h"
#include "platform/draw_list.h"

namespace {

using escape::harness::box;
using escape::harness::placed;

using namespace escape::platform;

// Records every frame script run, as "clipname:frame".
struct Recorder : Behaviour {
    // Keeps only a reference, so the vector passed in must outlive the clip that owns this
    // recorder.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void onFrame(int frame) override {
        log_.push_back(clip().name() + ":" + std::to_string(frame));
        // The entry goes into the log before the hook runs, so frames that the hook triggers on
        // other clips appear after this one.
        if (onEnter) onEnter(clip(), frame);
    }
    std::vector<std::string>& log_;
    std::function<void(Clip&, int)> onEnter;
};

class DisplayTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Leaf has three frames but stops on frame 1, so a fresh instance logs one entry and stays
        // put until a test moves it.
        Symbol leaf{"Leaf", 3, {}, {1}, true, {box(0, 0, 50, 50)}, {}};
        Symbol holder{"Holder", 2, {{"rest", 2}}, {1, 2}, true, {box(0, 0, 10, 10)},
                      {placed("a", "Leaf", {1, 1}), placed("b", "Leaf", {1, 2}, 100, 0)}};
        Symbol spinner{"Spinner", 3, {}, {}, true, {box(0, 0, 5, 5)}, {}};
        // The spans decide who is alive when: holder and spin cover all three frames, while late
        // exists only from frame 2 on. The x offsets 0, 300 and 500 keep the children apart for
        // the pointer tests.
        Symbol root{"TestRoot", 3, {{"one", 1}, {"two", 2}, {"three", 3}}, {1, 2, 3}, false, {},
                    {placed("holder", "Holder", {1, 3}), placed("late", "Leaf", {2, 3}, 300, 0),
                     placed("spin", "Spinner", {1, 3}, 500, 0)}};
        for (Symbol* s : {&leaf, &holder, &spinner, &root}) library.add(*s);
        for (const char* name : {"Leaf", "Holder", "TestRoot", "Spinner"}) {
            // The behaviours are registered before any test calls start, because the frame 1
            // scripts already run inside that call.
            stage.registerBehaviour(name, [this](Clip&) {
                auto r = std::make_unique<Recorder>(scripts);
                recorders.push_back(r.get());
                return r;
            });
        }
    }

    ArtLibrary library;
    DebugLog log;
    // Declared after the library and the log it is built from, so it is constructed after them and
    // destroyed before them.
    Stage stage{library, log};
    std::vector<std::string> scripts;
    std::vector<Recorder*> recorders;
};

TEST_F(DisplayTree, FrameScriptsRunParentFirstThenChildrenInDrawingOrder) {
    stage.start("TestRoot");
    // There is no "late:1" here, since that child's span begins on frame 2.
    EXPECT_EQ(scripts, (std::vector<std::string>{"root:1", "holder:1", "a:1", "b:1", "spin:1"}));
}

TEST_F(DisplayTree, AJumpRunsOnlyTheTargetFrameAndAJumpToTheSameFrameRunsNothing) {
    Clip& root = stage.start("TestRoot");
    scripts.clear();
    root.gotoAndStop("three");
    // Frame 2 is skipped; the child that starts on frame 2 runs its first frame once.
    EXPECT_EQ(scripts, (std::vector<std::string>{"root:3", "late:1"}));
    scripts.clear();
    // Both ways of naming the current frame are tried, the number 3 and the label "three", and
    // neither may run the script again.
    root.gotoAndStop(3);
    root.gotoAndStop("three");
    EXPECT_TRUE(scripts.empty());
}

TEST_F(DisplayTree, AChildOnASpanKeepsItsInstanceAndOthersComeAndGo) {
    Clip& root = stage.start("TestRoot");
    Clip* holder = root.child("holder");
    // Handles are taken instead of raw pointers because a is about to be discarded: a handle then
    // tests false, where a pointer would dangle.
    ClipRef a = holder->child("a")->ref();
    ClipRef b = holder->child("b")->ref();
    holder->gotoAndStop("rest");
    EXPECT_FALSE(a) << "a's span ends on frame 1";
    ASSERT_TRUE(b);
    EXPECT_EQ(holder->child("b"), b.get()) << "b spans both frames and keeps its instance";
    holder->gotoAndStop(1);
    ASSERT_NE(holder->child("a"), nullptr);
    // The new a is created while b already exists, so adding it at the end would give index 1.
    // Index 0 shows that the place comes from the art and not from the time of creation.
    EXPECT_EQ(holder->childIndex(*holder->child("a")), 0) << "a comes back below b, as the art orders them";
}

TEST_F(DisplayTree, AChildSentElsewhereBeforeItsTurnRunsNoStaleFirstFrame) {
    // The holder's frame 1 script sends its child b on before b's own first-frame turn.
    stage.registerBehaviour("Holder", [this](Clip&) {
        auto r = std::make_unique<Recorder>(scripts);
        r->onEnter = [](Clip& self, int frame) {
            // The jump happens inside the holder's own script, before the children's first frames
            // have had their turn.
            if (frame == 1) self.child("b")->gotoAndStop(3);
        };
        return r;
    });
    stage.start("TestRoot");
    // b:3 comes straight after holder:1 because the jump runs the target script at once. When b's
    // turn comes there is no b:1 left to run, while a and spin still get theirs.
    EXPECT_EQ(scripts, (std::vector<std::string>{"root:1", "holder:1", "b:3", "a:1", "spin:1"}));
}

TEST_F(DisplayTree, APlayingClipAdvancesAFramePerTickAndWraps) {
    Clip& root = stage.start("TestRoot");
    Clip* spin = root.child("spin");
    ASSERT_TRUE(spin->isPlaying());
    // 1000 / 30 + 1 is 34 ms in whole numbers, just past the first tick at 33.3 ms, so spin goes
    // from frame 1 to 2.
    stage.advanceMs(1000 / 30 + 1);
    EXPECT_EQ(spin->currentFrame(), 2);
    // This adds 67 ms, 101 ms in all, just past the third tick at 100 ms. Spin goes from 2 to 3
    // and wraps to 1.
    stage.advanceMs(2 * 1000 / 30 + 1);
    EXPECT_EQ(spin->currentFrame(), 1);
    EXPECT_TRUE(spin->hasLooped());
    EXPECT_FALSE(stage.anyClipPlaying()) << "a looping clip does not count as playing";
    // Leaf stops on frame 1 by its own art.
    EXPECT_FALSE(root.find("holder.a")->isPlaying());
}

TEST_F(DisplayTree, ClickNeedsPressAndReleaseOnTheSameObjectAndBubbles) {
    Clip& root = stage.start("TestRoot");
    Clip* a = root.find("holder.a");
    Clip* b = root.find("holder.b");
    std::vector<std::string> heard;
    a->addListener(PointerEvent::Click, "k", [&] { heard.push_back("a click"); });
    root.child("holder")->addListener(PointerEvent::Click, "k", [&] { heard.push_back("holder click"); });
    b->addListener(PointerEvent::Click, "k", [&] { heard.push_back("b click"); });

    // a covers x 0 to 50 and b covers 100 to 150, so the press lands on a and the release at 110
    // on b. Neither gets a click, and nor does the holder, their common parent.
    stage.pointerDown(10, 10);
    stage.pointerUp(110, 10);  // released over b
    EXPECT_TRUE(heard.empty());
    stage.pointerDown(10, 10);
    stage.pointerUp(20, 20);
    // The two points differ but both lie on a, which is enough for a click. The listener on a runs
    // first, then the one on its parent.
    EXPECT_EQ(heard, (std::vector<std::string>{"a click", "holder click"}));
}

TEST_F(DisplayTree, PointerSwitchesAndTheStageReleaseListener) {
    Clip& root = stage.start("TestRoot");
    Clip* b = root.find("holder.b");
    int presses = 0, stageReleases = 0;
    b->addListener(PointerEvent::Press, "k", [&] { ++presses; });
    stage.addStageListener(PointerEvent::Release, "drop", [&] { ++stageReleases; });
    // It has the same event and key as the line above. If it were kept as a second handler, each
    // release would count twice and the check for 1 below would fail.
    stage.addStageListener(PointerEvent::Release, "drop", [&] { ++stageReleases; });  // no second handler

    struct Case {
        const char* what;
        // The four switches in the order the loop applies them, from the root down to b. Turning
        // off any one on the path to b must stop the press.
        bool rootSelf, rootChildren, holderChildren, bSelf;
        bool reaches;
    };
    const Case cases[] = {
        {"all open", true, true, true, true, true},
        {"root locked (both switches off)", false, false, true, true, false},
        {"root's children off", true, false, true, true, false},
        {"holder's children off", true, true, false, true, false},
        {"b itself off", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        // Each row sets all four switches, so nothing carries over from the row before.
        root.setMouseEnabled(c.rootSelf);
        root.setMouseChildren(c.rootChildren);
        root.child("holder")->setMouseChildren(c.holderChildren);
        b->setMouseEnabled(c.bSelf);
        presses = stageReleases = 0;
        stage.pointerDown(110, 10);
        stage.pointerUp(110, 10);
        EXPECT_EQ(presses, c.reaches ? 1 : 0) << c.what;
        EXPECT_EQ(stageReleases, 1) << c.what << ": the stage hears every release";
    }
}

TEST_F(DisplayTree, HandCursorOnlyOverAControlThatReactsAndAsksForIt) {
    Clip& root = stage.start("TestRoot");
    Clip* b = root.find("holder.b");
    // The pointer is put over b before b has button mode or a handler, and it stays there. The
    // answer must therefore follow changes to the control without another pointer move.
    stage.pointerMove(110, 10);
    b->setButtonMode(true);
    EXPECT_FALSE(stage.handCursor()) << "no handler yet";
    b->addListener(PointerEvent::Press, "k", [] {});
    EXPECT_TRUE(stage.handCursor());
    stage.pointerMove(700, 400);
    EXPECT_FALSE(stage.handCursor());
}

TEST_F(DisplayTree, ADiscardedClipIsSafeForHandlesTimersAndTweens) {
    Clip& root = stage.start("TestRoot");
    Clip* holder = root.child("holder");
    ClipRef a = holder->child("a")->ref();
    int fired = 0;
    // The last argument ties the timeout to a. When a is gone, the callback must be dropped and
    // not run late.
    stage.timers().setTimeout(100, [&] { ++fired; }, a);
    bool tweenDone = false;
    stage.tweens().moveTo(a, 400, 0, 500, Ease::QuadOut, [&] { tweenDone = true; });
    holder->gotoAndStop(2);  // a leaves the tree
    EXPECT_FALSE(a);
    // 1000 ms is well past both the 100 ms timeout and the 500 ms tween, so the silence below is
    // not just a matter of waiting too little.
    stage.advanceMs(1000);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(tweenDone);
}

// A call asked for now runs on the next frame tick, never at once and never twice; one
// that asks again runs on the frame after; one whose owner has gone runs not at all.
TEST_F(DisplayTree, CallsOnTheNextFrameRunOneFrameLater) {
    Clip& root = stage.start("TestRoot");
    ClipRef a = root.child("holder")->child("a")->ref();
    std::vector<std::uint64_t> ranOn;
    // Held in a named std::function so that the lambda can refer to itself and ask for its next
    // run. The size check ends the chain after three runs.
    std::function<void()> again = [&] {
        ranOn.push_back(stage.framesRun());
        if (ranOn.size() < 3) stage.callOnNextFrame(again);
    };
    int ownedRuns = 0;
    stage.callOnNextFrame(again);
    stage.callOnNextFrame([&] { ++ownedRuns; }, a);
    EXPECT_TRUE(ranOn.empty()) << "not inside the event that asks";
    root.child("holder")->gotoAndStop(2);  // a leaves the tree
    stage.advanceMs(1000);
    // The first run reads 0, so the counter goes up only after a tick's calls have run. About
    // thirty ticks fit into the 1000 ms, yet only three entries appear, since the third run asks
    // for nothing more.
    EXPECT_EQ(ranOn, (std::vector<std::uint64_t>{0, 1, 2})) << "one frame after another, in frame ticks 1 to 3";
    EXPECT_EQ(ownedRuns, 0);
}

TEST_F(DisplayTree, AHandlerThatRemovesItsOwnClipIsSafe) {
    Clip& root = stage.start("TestRoot");
    Clip* holder = root.child("holder");
    // Frame 2 of the holder ends a's span, so a is removed while its own press is still being
    // handled. The release that follows then finds the pressed clip gone.
    holder->child("a")->addListener(PointerEvent::Press, "leave", [holder] { holder->gotoAndStop(2); });
    stage.pointerDown(10, 10);
    stage.pointerUp(10, 10);
    EXPECT_EQ(holder->child("a"), nullptr);
}

TEST_F(DisplayTree, DragKeepsTheClipOnThePointer) {
    Clip& root = stage.start("TestRoot");
    Clip* b = root.find("holder.b");
    stage.startDrag(*b);
    stage.pointerMove(250, 120);
    // b started at x 100 and lands on exactly 250, so its origin is placed on the pointer and no
    // offset from the start of the drag is kept.
    EXPECT_FLOAT_EQ(b->globalTransform().x, 250);
    EXPECT_FLOAT_EQ(b->globalTransform().y, 120);
    stage.stopDrag();
    stage.pointerMove(0, 0);
    EXPECT_FLOAT_EQ(b->globalTransform().x, 250);
}

TEST_F(DisplayTree, BoundingBoxIntersection) {
    Clip& root = stage.start("TestRoot");
    Clip* a = root.find("holder.a");
    Clip* b = root.find("holder.b");
    EXPECT_FALSE(a->hitTestObject(*b));
    // b now covers x 40 to 90 and overlaps a, which ends at 50. Before that, 50 units lay between
    // them.
    b->setX(40);
    EXPECT_TRUE(a->hitTestObject(*b));
}

TEST(Timers, FireOnTheVirtualClockInOrderAndStopWhenCleared) {
    ArtLibrary library;
    DebugLog log;
    Stage stage(library, log);
    std::vector<std::string> fired;
    TimerHandle every = stage.timers().setInterval(1000, [&] { fired.push_back("tick"); });
    stage.timers().setTimeout(1500, [&] { fired.push_back("once"); });
    // Due at 1000 ms like the interval's first firing. Timers due at the same moment run in the
    // order they were made, so "tick" comes first.
    stage.timers().setTimeout(1000, [&] { fired.push_back("same instant, made later"); });
    stage.advanceMs(999);
    EXPECT_TRUE(fired.empty());
    stage.advanceMs(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "same instant, made later"}));
    stage.advanceMs(1000);
    // The second second adds "once" at 1500 ms and another "tick" at 2000 ms, which makes four.
    EXPECT_EQ(fired.size(), 4u);
    stage.timers().clear(every);
    stage.timers().clear(every);  // clearing twice is harmless
    stage.advanceMs(5000);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_FALSE(stage.timers().oneShotPending());
}

TEST(Timers, ARepeatingCallbackKeepsItsOwnStateAndMayClearItself) {
    ArtLibrary library;
    DebugLog log;
    Stage stage(library, log);
    std::vector<int> counts;
    TimerHandle self = 0;
    // One callback object across firings: what it captured by value carries over.
    self = stage.timers().setInterval(100, [&, n = 0]() mutable {
        counts.push_back(++n);
        // Clears the interval from inside its own callback, at 300 ms. The 1000 ms below would
        // have room for ten firings, but only three may happen.
        if (n == 3) stage.timers().clear(self);
    });
    stage.advanceMs(1000);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(stage.timers().active(self));
}

TEST(Tweens, EaseAndLandExactlyOnTheEndWithTheCallback) {
    struct Case {
        Ease ease;
        // The expected values follow from the curves at t = 0.5: 1 - 0.5 * 0.5 = 0.75 for QuadOut
        // and 1 - cos(45 degrees) = 0.2929 for SineIn.
        float atHalf;
    };
    const Case cases[] = {{Ease::QuadOut, 0.75f}, {Ease::SineIn, 0.2928932f}, {Ease::Linear, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(applyEase(c.ease, 0.5f), c.atHalf, 1e-4);
    EXPECT_GT(applyEase(Ease::BackOut, 0.7f), 1.0f) << "back-out overshoots";
    EXPECT_FLOAT_EQ(applyEase(Ease::BackOut, 1.0f), 1.0f);

    Symbol s{"Dot", 1, {}, {}, false, {box(0, 0, 4, 4)}, {}};
    ArtLibrary library;
    library.add(s);
    DebugLog log;
    Stage stage(library, log);
    Clip& root = stage.start("Dot");
    int done = 0;
    stage.tweens().moveTo(root.ref(), 100, 50, 200, Ease::QuadOut, [&] { ++done; });
    stage.advanceMs(100);
    // Half of the 200 ms has gone, where QuadOut gives 0.75, so x is 0.75 * 100 = 75.
    EXPECT_NEAR(root.x(), 75, 0.5);
    stage.advanceMs(100);
    EXPECT_FLOAT_EQ(root.x(), 100);
    EXPECT_FLOAT_EQ(root.y(), 50);
    EXPECT_EQ(done, 1);
    // The amount is relative: alpha starts at 1 and ends at 0.5. It runs beside the path tween on
    // the same clip, and neither may cancel the other.
    stage.tweens().changeBy(root.ref(), TweenProp::Alpha, -0.5f, 100, Ease::Linear);
    stage.tweens().movePath(root.ref(), {{100, 100}, {0, 100}}, 100, Ease::Linear);
    stage.advanceMs(100);
    EXPECT_FLOAT_EQ(root.alpha(), 0.5f);
    EXPECT_FLOAT_EQ(root.x(), 0);
    EXPECT_FLOAT_EQ(root.y(), 100);
    EXPECT_FALSE(stage.tweens().running());
}

}  // namespace

namespace {

TEST(Masks, AMaskedChildDrawsAndTakesThePointerOnlyInsideItsWindow) {
    using namespace escape::platform;
    ArtLibrary library;
    library.add(Symbol{"Strip", 1, {}, {}, false, {escape::harness::box(0, 0, 300, 20)}, {}});
    Symbol holder{"Holder", 1, {}, {}, false, {}, {escape::harness::placed("strip", "Strip", {1, 1}, 0, 0)}};
    // The window covers x 50 to 150 of a strip that is 300 wide, so there is strip on both sides
    // of it for the pointer to miss.
    holder.children[0].mask = Rect{50, 0, 100, 20};
    library.add(holder);
    DebugLog log;
    Stage stage(library, log);
    Clip& root = stage.start("Holder");
    Clip* strip = root.child("strip");
    int presses = 0;
    strip->addListener(PointerEvent::Press, "k", [&] { ++presses; });

    stage.pointerDown(20, 10);  // on the strip, outside the window
    stage.pointerDown(100, 10);
    EXPECT_EQ(presses, 1);

    DrawList list;
    collectDrawList(root, list);
    // The holder has no shape of its own, so the strip's box is the only thing to draw.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].clipped);
    EXPECT_FLOAT_EQ(list.commands[0].clip.x, 50);
    EXPECT_FLOAT_EQ(list.commands[0].clip.w, 100);
    // False although the last press fell inside the window, because the strip reaches beyond its
    // window on both sides.
    EXPECT_FALSE(strip->insideMasks());
}

}  // namespace
