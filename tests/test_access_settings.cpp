// Less motion, speech and the text size: set by keyboard on the title and in the pause
// overlay, kept for the next start; less motion stills the snow and shortens animations,
// and the game plays the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "new_game_fixture.h"
#include "platform/draw_list.h"
#include "platform/local_store.h"
#include "shell/keyboard_play.h"

namespace {

// Each test starts at the splash on an empty store and walks on by itself. A restart is h.reset(),
// reboot() and toTitle() on the same store, which shows what was kept.
class AccessSettingsOnTheTitle : public escape_test::NewGameFixture {
protected:
    bool startsNewGame() const override { return false; }
    // Also used after a reboot, when the rating question may lie over the title and has to be
    // answered first.
    void toTitle() {
        h->wait(5000);
        idle();
        answerRatingIfAsked();
        ASSERT_EQ(value("root.label"), "playpage");
    }
    void pressByKeys(const std::string& path) {
        // Presses no Tab when the focus is already on `path`. The limit of 40 ends the search for
        // a control that Tab never reaches, and the assertion then stops the helper before Return
        // could press something else.
        for (int tab = 0; tab < 40 && value("Ads.focus") != path; ++tab) h->key("Tab");
        ASSERT_EQ(value("Ads.focus"), path);
        h->key("Return");
    }
    // Fails naming any two of the controls Tab reaches now whose boxes overlap.
    void expectNoControlsOverlap(const std::string& where) {
        std::vector<escape::platform::Clip*> controls;
        h->game().keyboard().reachable(h->game().controller(), controls);
        // Without this an empty or nearly empty list would pass the loops below with nothing
        // compared.
        ASSERT_GT(controls.size(), 5u) << where;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // Starting at i + 1 compares each pair once and no control with itself: 6 controls
            // make 15 pairs.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(controls[i]->globalBounds().intersects(controls[j]->globalBounds()))
                    << where << ": " << controls[i]->path() << " overlaps " << controls[j]->path();
            }
        }
    }
    // Where everything is drawn now.
    std::vector<float> picture() {
        escape::platform::DrawList list;
        h->game().collect(list);
        std::vector<float> at;
        // Two numbers for each draw command, in drawing order. Two pictures are equal when as many
        // commands stand at the same places; a change of size, colour or text alone does not show.
        for (const auto& c : list.commands) at.insert(at.end(), {c.box.x, c.box.y});
        return at;
    }
};

TEST_F(AccessSettingsOnTheTitle, LessMotionStillsTheSnowAndIsKeptForTheNextStart) {
    toTitle();
    // The snow must be seen moving first, or the stillness checked further down would prove
    // nothing.
    std::vector<float> before = picture();
    h->wait(500);
    EXPECT_NE(picture(), before) << "the snow falls";
    EXPECT_EQ(value("accessCtl.motion.label.text"), "Motion: full");

    pressByKeys("accessCtl.motion");
    EXPECT_EQ(value("accessCtl.motion.label.text"), "Less motion");
    // A new picture is taken after the key press, so that whatever the setting itself changed on
    // the screen does not count as motion.
    before = picture();
    h->wait(500);
    EXPECT_EQ(picture(), before) << "nothing moves on the title with less motion";

    // The old game has to end first: reboot() builds the new harness before it replaces the old
    // one, and without this both would have the store open at once.
    h.reset();
    reboot();
    toTitle();
    EXPECT_EQ(value("accessCtl.motion.label.text"), "Less motion") << "kept beside the saved game";
    EXPECT_TRUE(h->stage().lessMotion());
}

// The settings stand clear of the title's buttons (Continue among them) and, in the
// pause overlay, inside its panel.
TEST_F(AccessSettingsOnTheTitle, TheSettingsOverlapNoButtonOnTheTitleAndStandInsideThePausePanel) {
    toTitle();
    click("play_btn");
    click("next_btns");
    idle();
    // Taking something gives the game progress to save, so that the title offers Continue after
    // the restart and its button is part of the overlap check.
    click("dor1.dor.bottle");
    idle();
    h.reset();
    reboot();
    toTitle();
    ASSERT_EQ(value("loadbtn.visible"), "true") << "Continue is offered";
    expectNoControlsOverlap("the title");

    click("loadbtn");
    idle();
    click("pause_btn");
    idle();
    expectNoControlsOverlap("the pause overlay");
    const escape::platform::Symbol* overlay = h->game().art()->find("PauseOverlay");
    ASSERT_NE(overlay, nullptr);
    // The first rounded rectangle in the overlay's art is taken as its panel. Its box is compared
    // directly with stage coordinates, which holds as long as the overlay stands unscaled at the
    // stage's origin.
    const auto panel = std::find_if(overlay->shapes.begin(), overlay->shapes.end(), [](const auto& shape) {
        return shape.kind == escape::platform::ShapeKind::RoundRect;
    });
    ASSERT_NE(panel, overlay->shapes.end()) << "the pause overlay's panel";
    const escape::platform::Rect inside = panel->box;
    for (const char* setting : {"pauseBg.btn", "pauseBg.soundCtl", "pauseBg.accessCtl"}) {
        const escape::platform::Rect b = h->stage().find(setting)->globalBounds();
        // All four edges are checked, and touching the panel's edge still counts as inside.
        EXPECT_TRUE(b.x >= inside.x && b.y >= inside.y && b.x + b.w <= inside.x + inside.w &&
                    b.y + b.h <= inside.y + inside.h)
            << setting << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h << " leaves the panel at " << inside.x
            << "," << inside.y << " " << inside.w << "x" << inside.h;
    }
}

TEST_F(AccessSettingsOnTheTitle, WithLessMotionATakeIsQuickerAndEndsTheSame) {
    toTitle();
    pressByKeys("accessCtl.motion");
    click("play_btn");
    click("next_btns");
    idle();
    // Times are read from the stage's clock, not the machine's, so a slow machine does not change
    // the result.
    const long long start = h->stage().nowMs();
    click("dor1.dor.bottle");
    idle();
    const long long quick = h->stage().nowMs() - start;
    EXPECT_EQ(value("MyVar.bottle_taken"), "true");
    EXPECT_EQ(value("Ads.array"), "[7]");
    // Item 7 is the first in the bar, so its icon md7 must end at the same x as the first slot,
    // nn0, even though the animation was shortened.
    EXPECT_EQ(value("pannals.content.md7.x"), value("pannals.content.nn0.x")) << "the icon lands on its slot";

    pressByKeys("pause_btn");
    idle();
    // The same toggle is pressed a second time, now from the pause overlay, which turns full
    // motion back on for the take that follows.
    pressByKeys("pauseBg.accessCtl.motion");
    EXPECT_FALSE(h->stage().lessMotion()) << "the pause overlay has the setting too";
    pressByKeys("pauseBg.btn");
    idle();
    const long long again = h->stage().nowMs();
    click("dor1.dor.paper");
    idle();
    EXPECT_LT(quick, h->stage().nowMs() - again) << "the take with full motion takes longer";
}

TEST_F(AccessSettingsOnTheTitle, SpeechIsTurnedOnByKeysAndSaysSo) {
    toTitle();
    EXPECT_FALSE(h->game().narration().speaking());
    pressByKeys("accessCtl.speech");
    EXPECT_TRUE(h->game().narration().speaking());
    std::string error;
    EXPECT_TRUE(h->expectSaid("Speech: on", error)) << error;
}

TEST_F(AccessSettingsOnTheTitle, TheTextSizeStepsRoundOnTitleAndPauseIsSaidAndKeptForTheNextStart) {
    toTitle();
    EXPECT_EQ(value("accessCtl.textSize.label.text"), "Text size: 100%");
    EXPECT_EQ(h->stage().textScale(), 1.0f);
    struct Step {
        const char* toggle;  // pressed by keys
        const char* label;   // then shown and said
        float scale;         // the stage's factor
    };
    // The rows go once round, 100 to 125, 150 and back to 100, then one step further. The pause
    // overlay must carry on from the title's 125, and the final 150 differs from the starting
    // size, so the check after the restart cannot pass by default.
    const Step steps[] = {
        {"accessCtl.textSize", "Text size: 125%", 1.25f},
        {"accessCtl.textSize", "Text size: 150%", 1.5f},
        {"accessCtl.textSize", "Text size: 100%", 1.0f},
        {"accessCtl.textSize", "Text size: 125%", 1.25f},
        {"pauseBg.accessCtl.textSize", "Text size: 150%", 1.5f},
    };
    std::string error;
    for (const Step& step : steps) {
        // These clicks start from the title, so the pause row has to come after the title's rows.
        if (std::string(step.toggle).starts_with("pauseBg")) {
            click("play_btn");
            click("next_btns");
            idle();
            pressByKeys("pause_btn");
            idle();
        }
        pressByKeys(step.toggle);
        EXPECT_EQ(value(std::string(step.toggle) + ".label.text"), step.label);
        // 1.0, 1.25 and 1.5 are exact in binary, so the factors can be compared without a
        // tolerance.
        EXPECT_EQ(h->stage().textScale(), step.scale) << step.label;
        EXPECT_TRUE(h->expectSaid(step.label, error)) << error;
    }

    h.reset();
    reboot();
    toTitle();
    EXPECT_EQ(value("accessCtl.textSize.label.text"), "Text size: 150%") << "kept beside the saved game";
    EXPECT_EQ(h->stage().textScale(), 1.5f);
}

TEST_F(AccessSettingsOnTheTitle, AKeptTextSizeTheGameDoesNotOfferIsLoggedAndShownAt100) {
    toTitle();
    // Written straight into the store's side table, since stepping through the toggle never yields
    // 130. The running game is then ended, and the next start has to cope with the value.
    ASSERT_TRUE(escape::platform::StoreSideTable(h->game().store()).write("textSize", 130));
    h.reset();
    reboot();
    toTitle();
    EXPECT_EQ(value("accessCtl.textSize.label.text"), "Text size: 100%");
    EXPECT_EQ(h->stage().textScale(), 1.0f);
    // h is the second game by now, so this looks in the log of the start that read the 130.
    EXPECT_TRUE(h->log().contains("the kept text size 130 is not one of 100, 125, 150"));
}

}  // namespace
