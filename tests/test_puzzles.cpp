// One-click clips, clue clips and the last door, played as a player plays them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "new_game_fixture.h"
#include "platform/stage.h"
#include "platform/draw_list.h"
#include "state/my_var.h"

namespace {

using escape::state::MyVar;
using escape_test::NewGameFixture;

class Puzzles : public NewGameFixture {};

// Each clip is clicked once, watched through its animation, then left and visited again. The game
// is not restarted between cases, so the marks add up.
TEST_F(Puzzles, OneClickClipsSetTheirMarksAndShowTheDoneStateOnTheNextVisit) {
    struct Case {
        const char* view;
        const char* wrapper;
        const char* zone;
        const char* clip;
        const char* mark;
        const char* alsoSet;  // a hint mark the last frame sets, or empty
    };
    const Case cases[] = {
        {"f2", "dor3", "dor3.dor.m5", "dor3.dor.m5.click5", "click5", "hint6"},
        {"f2", "dor3", "dor3.dor.m5", "dor3.dor.m5.click6", "click6", "hint7"},
        {"f1", "dor2", "dor2.dor.m3", "dor2.dor.m3.lever", "click8", ""},
        {"f1", "dor2", "dor2.dor.m4", "dor2.dor.m4.box", "click2", ""},
    };
    for (const Case& c : cases) {
        open(c.view, c.zone);
        EXPECT_EQ(value(c.clip + std::string(".frame")), "1") << c.clip;
        click(c.clip + std::string(".cc"));
        // Read before any time passes: the mark is set by the click itself, not at the end of the
        // animation.
        EXPECT_EQ(value(std::string("MyVar.") + c.mark), "true") << c.clip;
        // A short wait lands within the animation, where input must be off; idle() then lets it
        // run out to the label a3.
        h->wait(40);
        EXPECT_EQ(value("Ads.inputLocked"), "true") << c.clip << " animates with input off";
        idle();
        EXPECT_EQ(value(c.clip + std::string(".label")), "a3") << c.clip;
        if (*c.alsoSet) {
            EXPECT_EQ(value(std::string("MyVar.") + c.alsoSet), "true") << c.clip;
        }
        click(std::string(c.wrapper) + ".Down_btn");
        idle();
        // On the second visit the clip must come up in its done state from the mark alone, without
        // animating and without holding input.
        open(c.view, c.zone);
        EXPECT_EQ(value(c.clip + std::string(".label")), "a3") << c.clip << " on the next visit";
        EXPECT_EQ(value("Ads.inputLocked"), "false");
        click(std::string(c.wrapper) + ".Down_btn");
        idle();
    }
    // The marble run's zone shows the plate lock's clue once the run was set going.
    open("f1", "dor2.dor.m4");
    // Depends on the last case above, which set click2.
    EXPECT_EQ(value("dor2.dor.m4.mm.visible"), "true");
}

// A lever drawn into a close-up's backdrop would stay up after the pull while the room
// shows it down: every lever's red knob in the wall safe's close-up must move with the pull.
TEST_F(Puzzles, EveryLeverKnobInTheWallSafeCloseUpMovesWhenPulled) {
    auto redKnobs = [this] {
        escape::platform::DrawList list;
        escape::platform::collectDrawList(*h->stage().find("dor2.dor.m3"), list);
        std::vector<escape::platform::Rect> knobs;
        for (const auto& c : list.commands) {
            if (c.kind == escape::platform::ShapeKind::Ellipse && c.hasFill && c.fill.r > 180 && c.fill.g < 90 &&
                c.fill.b < 90 && c.box.w >= 15)  // not the lock's small sign
                knobs.push_back(c.box);
        }
        return knobs;
    };
    open("f1", "dor2.dor.m3");
    const auto up = redKnobs();
    ASSERT_FALSE(up.empty());
    click("dor2.dor.m3.lever.cc");
    idle();
    ASSERT_EQ(value("MyVar.click8"), "true");
    for (const auto& after : redKnobs()) {
        for (const auto& before : up) {
            EXPECT_FALSE(after.x == before.x && after.y == before.y)
                << "a knob at " << after.x << "," << after.y << " stayed where it was before the pull";
        }
    }
}

// The marble run's coloured holes are its clue to which ball goes where: no caption plate
// may be laid over them, whether the gate is shut, opening or open.
TEST_F(Puzzles, TheMarbleRunsCaptionsLeaveItsHolesUncovered) {
    using escape::platform::ShapeKind;
    auto expectHolesUncovered = [this](const char* when) {
        escape::platform::DrawList list;
        escape::platform::collectDrawList(*h->stage().find("dor2.dor.m4.box"), list);
        int holes = 0;
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            const auto& hole = list.commands[i];
            if (hole.kind != ShapeKind::Ellipse || !hole.hasStroke || hole.box.w < 30) continue;
            ++holes;
            for (std::size_t j = i + 1; j < list.commands.size(); ++j) {
                const auto& plate = list.commands[j];
                if (plate.kind != ShapeKind::RoundRect) continue;
                const auto both = hole.box.intersected(plate.box);
                EXPECT_TRUE(both.w < 1 || both.h < 1)
                    << when << ": a caption plate covers the hole at " << hole.box.x << "," << hole.box.y;
            }
        }
        EXPECT_EQ(holes, 3) << when;
    };
    open("f1", "dor2.dor.m4");
    expectHolesUncovered("gate shut");
    click("dor2.dor.m4.box.cc");
    h->wait(100);
    expectHolesUncovered("gate opening");
    idle();
    ASSERT_EQ(value("dor2.dor.m4.box.label"), "a3");
    expectHolesUncovered("gate open");
}

// The jars stand filled to different heights: their labels sit low on the glass, so the
// top of every liquid shows above its label.
TEST_F(Puzzles, TheJarLabelsLeaveEveryLiquidsLevelInSight) {
    open("f4", "dor5.dor.m4");
    escape::platform::DrawList list;
    escape::platform::collectDrawList(*h->stage().find("dor5.dor.m4"), list);
    const escape::platform::Color glass{0xe8, 0xf6, 0xf3, 255};
    int liquids = 0;
    for (std::size_t i = 1; i < list.commands.size(); ++i) {
        const auto& jar = list.commands[i - 1];
        const auto& liquid = list.commands[i];
        const bool inGlass = jar.kind == escape::platform::ShapeKind::Rect && jar.hasFill && jar.fill.r == glass.r &&
                             jar.fill.g == glass.g && jar.fill.b == glass.b;
        if (!inGlass || liquid.kind != escape::platform::ShapeKind::Rect) continue;
        ++liquids;
        const float x = liquid.box.x + liquid.box.w / 2, y = liquid.box.y + 1;
        for (std::size_t j = i + 1; j < list.commands.size(); ++j) {
            EXPECT_FALSE(list.commands[j].box.contains(x, y) &&
                         list.commands[j].kind == escape::platform::ShapeKind::Ellipse)
                << "a label covers the level of the liquid at " << liquid.box.x << "," << liquid.box.y;
        }
    }
    EXPECT_EQ(liquids, 4);
}

TEST_F(Puzzles, ClueClipsSetTheirHintMarksWhenShown) {
    struct Case {
        const char* view;
        const char* zone;
        const char* hint;
    };
    const Case cases[] = {
        {"main", "dor1.dor.m1", "hint1"}, {"f2", "dor3.dor.m5", "hint5"}, {"f3", "dor4.dor.m4", "hint8"},
        {"f4", "dor5.dor.m4", "hint11"},  {"f5", "dor6.dor.m1", "hint9"},
    };
    for (const Case& c : cases) {
        // Checked before the zone is opened, so the mark cannot have come from an earlier case.
        EXPECT_EQ(value(std::string("MyVar.") + c.hint), "false") << c.hint;
        open(c.view, c.zone);
        h->wait(100);  // the clues that come up on their frame 2 have played on by now
        EXPECT_EQ(value(std::string("MyVar.") + c.hint), "true") << c.zone << ".clue";
        EXPECT_EQ(value(std::string(c.zone) + ".clue.visible"), "true");
        std::string zone = c.zone;
        // The wrapper is the part before the first dot: dor3.dor.m5 gives dor3.Down_btn.
        click(zone.substr(0, zone.find('.')) + ".Down_btn");
        idle();
    }
    // None of the five clues may set this one.
    EXPECT_EQ(value("MyVar.hint4"), "false");
}

TEST_F(Puzzles, FinalDoorEndsTheGameOnTheEndScreenWithTheScore) {
    open("f1", "dor2.dor.m5");
    // What the drop of the last key does: set the flag and play the door on.
    myVar().finalkey_hit = true;
    h->stage().find("dor2.dor.m5.box")->gotoAndPlay(2);
    h->wait(200);
    EXPECT_EQ(value("Ads.inputLocked"), "true");
    EXPECT_EQ(value("Ads.gameStatus"), "true") << "the game has stopped";
    EXPECT_EQ(value("root.label"), "f1") << "the door is still opening";
    idle();
    EXPECT_EQ(value("root.label"), "finalpages");
    EXPECT_EQ(value("total_txt.text"), value("Ads.score"));
}

TEST_F(Puzzles, BallRollsDownAndTheRunIsReadyForTheNext) {
    myVar().click2 = true;
    open("f1", "dor2.dor.m4");
    EXPECT_EQ(value("dor2.dor.m4.box.label"), "a3");
    h->ads().DisabledFunc();
    myVar().redball_hit = true;
    h->stage().find("dor2.dor.m4")->gotoAndStop(3);
    h->wait(100);
    EXPECT_EQ(value("dor2.dor.m4.frame"), "3");
    EXPECT_EQ(value("Ads.inputLocked"), "true");
    idle();
    EXPECT_EQ(value("dor2.dor.m4.frame"), "2");
    EXPECT_EQ(value("dor2.dor.m4.box.label"), "a3");
    EXPECT_EQ(value("Ads.inputLocked"), "false");
}

}  // namespace
