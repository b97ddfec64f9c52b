// The hot-zone reveal: held by H or the eye control with --touch, it outlines exactly the
// zones, loose items and pickups of the view that still react, and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "new_game_fixture.h"
#include "platform/draw_list.h"
#include "scenes/zone_reveal.h"

namespace {

using escape::state::MyVar;
using Names = std::set<std::string>;

// Walks from the clip up to the root, putting each parent's name in front, which gives names like
// "dor1.dor.m1", the form click takes. The root has no parent and is left out, so the root itself
// gives an empty string.
std::string pathOf(const escape::platform::Clip& c) {
    std::string path;
    for (const escape::platform::Clip* p = &c; p && p->parent(); p = p->parent()) {
        path = path.empty() ? p->name() : p->name() + "." + path;
    }
    return path;
}

class ZoneReveal : public escape_test::NewGameFixture {
protected:
    bool playsByTouch() const override { return true; }

    // Asks which clips react, whether or not the reveal is held. The set makes their order
    // irrelevant, but two clips with the same path would count once and upset the sum in the
    // outline test.
    Names revealed() {
        std::vector<const escape::platform::Clip*> clips;
        escape::scenes::reactingClips(h->stage(), clips);
        Names out;
        for (const auto* c : clips) out.insert(pathOf(*c));
        return out;
    }
    // Collects into a fresh list each time, so the size is that of one picture.
    std::size_t commandsDrawn() {
        escape::platform::DrawList list;
        h->game().collect(list);
        return list.commands.size();
    }
    // Every field of the record, the bar and the screen, to see that nothing moved.
    std::string snapshot() {
        std::string s = value("root.label") + " " + value("Ads.array") + " " + value("MyVar.TopCount");
        for (const auto& f : MyVar::fields()) s += " " + std::to_string(f.get(myVar()));
        return s;
    }
};

TEST_F(ZoneReveal, OutlinesExactlyWhatStillReactsInTheView) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Names expected;
    };
    const Names everything = {"dor1.dor.m1", "dor1.dor.m2",    "dor1.dor.m3", "dor1.dor.m4",
                              "dor1.dor.m5", "dor1.dor.bottle", "dor1.dor.paper"};
    const Case cases[] = {
        {"a new game in the Entrance hall", [] {}, everything},
        {"the bottle taken",
         [this] { click("dor1.dor.bottle"); },
         {"dor1.dor.m1", "dor1.dor.m2", "dor1.dor.m3", "dor1.dor.m4", "dor1.dor.m5", "dor1.dor.paper"}},
        {"the box lock spent (its reward taken) and the view entered again",
         [this] {
             // The flag is set directly, so the view is left and entered again for it to take
             // effect; after that m5 no longer reacts.
             myVar().box_taken = true;
             goTo("f1");
             goTo("main");
         },
         {"dor1.dor.m1", "dor1.dor.m2", "dor1.dor.m3", "dor1.dor.m4", "dor1.dor.bottle", "dor1.dor.paper"}},
        {"the dresser open: its drawer only, the rest of the view is covered",
         [this] { open("main", "dor1.dor.m3"); },
         {"dor1.dor.m3.box.cc"}},
        {"an item in hand by tap-then-tap: the view is locked, the reveal still shows it",
         [this] {
             // Clicking the item in its slot, without a drag, puts it in hand. The expected set is
             // the same as in a new game, though the view takes no ordinary clicks now.
             give(7);
             click("pannals.content.md7");
         },
         everything},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp before the test body, so each case first tears that
        // game down and starts a new one. The last game is left for the framework's own TearDown,
        // which keeps the pairs even. The set-up functions run only after this, on the new game.
        TearDown();
        SetUp();
        c.setUp();
        h->keyDown("h");
        EXPECT_EQ(revealed(), c.expected) << c.what;
        h->keyUp("h");
    }
}

TEST_F(ZoneReveal, HoldingTheKeyDrawsOneOutlineEachAndChangesNothing) {
    // Both are taken before the key goes down, as the measure for the picture while it is held and
    // after it is let go.
    const std::size_t plain = commandsDrawn();
    const std::string before = snapshot();
    h->keyDown("h");
    EXPECT_TRUE(h->stage().revealHeld());
    for (int frame = 0; frame < 10; ++frame) {
        // One extra draw command per reacting clip. Checked again after each 33 ms step, so the
        // rest of the picture must keep its number of commands over all ten.
        EXPECT_EQ(commandsDrawn(), plain + revealed().size());
        h->wait(33);
    }
    h->keyUp("h");
    EXPECT_FALSE(h->stage().revealHeld());
    EXPECT_EQ(commandsDrawn(), plain);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ZoneReveal, TheEyeHoldsItUntilThePointerIsLetGoAnywhere) {
    press("dor1.revealEye");
    EXPECT_TRUE(h->stage().revealHeld());
    EXPECT_EQ(revealed().count("dor1.revealEye"), 0u) << "the eye is a control, not a zone";
    // The press began on the eye, so this release ends the hold although it lands on m2, and must
    // not count as a click on that zone.
    release("dor1.dor.m2");
    EXPECT_FALSE(h->stage().revealHeld());
    EXPECT_EQ(value("dor1.dor.m2.frame"), "1") << "letting go of the eye over a zone does not open it";
}

TEST_F(ZoneReveal, TheEyeStandsClearOfEveryControlInEveryView) {
    // The labels are written out here, so a new view is covered only once it is added to this
    // list.
    for (const char* label : {"main", "f1", "f2", "f3", "f4", "f5"}) {
        goTo(label);
        const auto* root = h->stage().root();
        const escape::platform::Clip* eye = nullptr;
        // Each view carries its own eye inside its wrapper, as in dor1.revealEye, so the wrappers
        // are searched for the one that is on screen.
        for (const auto& kid : root->children()) {
            if (auto* e = kid->child("revealEye"); e && e->onScreen()) eye = e;
        }
        ASSERT_NE(eye, nullptr) << label;
        const auto b = eye->globalBounds();
        // The vector returned by the lambda lives until the loop ends. It holds plain pointers to
        // clips of the stage, so the loop body must not change the view.
        for (const auto* c : [&] {
                 std::vector<const escape::platform::Clip*> v;
                 escape::scenes::reactingClips(h->stage(), v);
                 return v;
             }()) {
            EXPECT_FALSE(c->globalBounds().intersects(b)) << label << ": the eye covers " << pathOf(*c);
        }
        for (const char* control : {"Right_btn", "Left_btn", "Up_btn", "pause_btn", "pannals"}) {
            const auto* c = root->child(control);
            // Not every control is there in every view; one that is missing or hidden cannot be
            // covered.
            if (!c || !c->onScreen()) continue;
            // The panel is checked as a fixed strip, 80 wide and 480 high at the left edge, not by
            // its clip's bounds. The name is made a std::string so that the text is compared and
            // not the pointers.
            const auto cb = control == std::string("pannals") ? escape::platform::Rect{0, 0, 80, 480} : c->globalBounds();
            EXPECT_FALSE(cb.intersects(b)) << label << ": the eye covers " << control;
        }
    }
}

class MouseReveal : public escape_test::NewGameFixture {};

// This fixture leaves playsByTouch alone, so it runs the same game as above but without touch.
TEST_F(MouseReveal, WithoutTouchThereIsNoEyeAndTheKeyDoesNothing) {
    EXPECT_EQ(value("dor1.revealEye.visible"), "absent");
    h->keyDown("h");
    EXPECT_FALSE(h->stage().revealHeld());
    h->keyUp("h");
}

}  // namespace
