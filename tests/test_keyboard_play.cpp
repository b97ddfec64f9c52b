// Keyboard play: Tab walks a focus ring over what reacts, Enter presses it through the
// pointer's own handlers, the arrows turn, Escape leaves; an item is held and dropped by key.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "guide/planner.h"
#include "harness/autoplayer.h"
#include "inventory/catalogue.h"
#include "platform/text_catalogue.h"
#include "new_game_fixture.h"
#include "platform/draw_list.h"
#include "scenes/zone_reveal.h"
#include "scenes/lock_table.h"
#include "shell/descriptions.h"
#include "shell/keyboard_play.h"

namespace {

using Paths = std::set<std::string>;

class KeyboardPlay : public escape_test::NewGameFixture {
protected:
    void key(const std::string& name) { h->key(name); }
    std::string focus() { return value("Ads.focus"); }
    // Tab until the focus is on `path`; fails the test when a round of Tab never gets there.
    void focusOn(const std::string& path) {
        for (int tab = 0; tab < 80 && focus() != path; ++tab) key("Tab");
        ASSERT_EQ(focus(), path) << "Tab never reaches it";
        if (!held()) idle();
    }
    // Where Tab goes from here, pressing it once for each thing it reaches and once more.
    Paths visitedByTab() {
        std::vector<escape::platform::Clip*> order;
        h->game().keyboard().reachable(h->game().controller(), order);
        Paths seen;
        for (std::size_t i = 0; i <= order.size(); ++i) {
            key("Tab");
            seen.insert(focus());
        }
        return seen;
    }
    // The strokes of the focus ring's light colour in what is drawn now.
    int ringStrokes() {
        escape::platform::DrawList list;
        h->game().collect(list);
        int n = 0;
        for (const auto& cmd : list.commands) {
            const auto& c = cmd.stroke;
            n += cmd.hasStroke && c.r == 80 && c.g == 220 && c.b == 255 ? 1 : 0;
        }
        return n;
    }
    bool held() { return h->ads().inventory().drops().held(); }
};

TEST_F(KeyboardPlay, TabWalksTheViewInReadingOrderThenTheArrowsBarAndControlsAndWraps) {
    EXPECT_EQ(focus(), "none");
    key("Tab");
    const std::string first = focus();
    EXPECT_TRUE(first.starts_with("dor1.dor.")) << "the view's own things come first, found " << first;
    key("shift+Tab");
    const std::string last = focus();
    EXPECT_EQ(last, "hintBtn") << "Shift+Tab from the first goes round to the last";
    key("Tab");
    EXPECT_EQ(focus(), first);
    // The groups in the order Tab meets them: view, arrows, bar, the other controls.
    std::vector<std::string> tops;
    for (int i = 0; i < 40; ++i) {
        const std::string at = focus();
        const std::string top = at.substr(0, at.find('.'));
        if (tops.empty() || tops.back() != top) tops.push_back(top);
        key("Tab");
        if (focus() == first) break;
    }
    // The hall's Up and Left arrows lead nowhere and are passed by.
    const std::vector<std::string> expected = {"dor1", "Right_btn", "pannals", "pause_btn", "walk_btn", "rateBtn", "hintBtn"};
    EXPECT_EQ(tops, expected);
}

TEST_F(KeyboardPlay, TheArrowKeysTurnEnterOpensAZoneAndEscapeLeavesIt) {
    key("Right");
    idle();
    EXPECT_EQ(value("root.label"), "f1");
    key("Left");
    idle();
    EXPECT_EQ(value("root.label"), "main");
    key("Down");
    EXPECT_EQ(value("root.label"), "main") << "Down with no close-up open does nothing";

    focusOn("dor1.dor.m5");
    key("Return");
    idle();
    EXPECT_EQ(value("MyVar.TopCount"), "5");
    key("Left");
    idle();
    EXPECT_EQ(value("root.label"), "main") << "no side arrow reacts in a close-up";
    key("Escape");
    idle();
    EXPECT_EQ(value("MyVar.TopCount"), "0");
    // Space presses as Enter does.
    focusOn("dor1.dor.m5");
    key("space");
    idle();
    EXPECT_EQ(value("MyVar.TopCount"), "5");
}

TEST_F(KeyboardPlay, AnItemIsHeldByEnterAndPutBackByEscapeWithNothingUsed) {
    give(18);
    idle();
    focusOn("pannals.content.md18");
    key("Return");
    EXPECT_TRUE(held());
    EXPECT_EQ(value("pannals.content.heldMark.visible"), "true");
    EXPECT_EQ(value("answerText.text"), escape::shell::kHeldPlain);
    // Held, the game waits for the player's next key: a script's idle comes back.
    idle();
    EXPECT_TRUE(held());
    // While held, Tab offers only where the item could be put down: the bar's arrows and
    // icons put it back, the view's things take the drop.
    key("Tab");
    EXPECT_TRUE(held()) << "moving the focus drops nothing";
    key("Escape");
    idle();
    EXPECT_FALSE(held());
    EXPECT_EQ(value("pannals.content.heldMark.visible"), "absent");
    EXPECT_EQ(value("Ads.array"), "[18]");
    EXPECT_EQ(value("MyVar.cutter_hit"), "false");
    EXPECT_EQ(value("Ads.inputLocked"), "false");
}

TEST_F(KeyboardPlay, AnItemPutDownByEnterGoesThroughTheDropRulesAsADragDoes) {
    give(18);
    key("Right");
    idle();
    key("Up");
    idle();
    ASSERT_EQ(value("root.label"), "f3");
    // On the wardrobe closed: refused with the pointer's answer, the cutter back in the bar.
    focusOn("pannals.content.md18");
    key("Return");
    focusOn("dor4.dor.m3");
    key("Return");
    idle();
    EXPECT_FALSE(held());
    EXPECT_EQ(value("answerText.visible"), "true");
    std::string error;
    EXPECT_TRUE(h->expectSaid(value("answerText.text"), error)) << "the answer is spoken too: " << error;
    EXPECT_EQ(value("Ads.array"), "[18]");
    EXPECT_EQ(value("MyVar.cutter_hit"), "false");
    // In its close-up, on its drop area: used.
    focusOn("dor4.dor.m3");
    key("Return");
    idle();
    focusOn("pannals.content.md18");
    key("Return");
    focusOn("dor4.dor.m3.box.hit");
    key("Return");
    idle();
    EXPECT_EQ(value("MyVar.cutter_hit"), "true");
    EXPECT_EQ(value("Ads.array"), "[]");
}

TEST_F(KeyboardPlay, AnItemWithAViewOpensItOnASecondEnterAndEscapeClosesIt) {
    give(55);
    idle();
    focusOn("pannals.content.md55");
    key("Return");
    EXPECT_TRUE(held());
    EXPECT_EQ(value("panel.frame"), "1");
    EXPECT_EQ(value("answerText.text"), escape::shell::kHeldWithView) << "the keys for a held item are told";
    key("Return");
    idle();
    EXPECT_FALSE(held());
    EXPECT_NE(value("panel.frame"), "1");
    key("Tab");
    EXPECT_TRUE(focus().starts_with("panel.")) << "the examine view comes first, found " << focus();
    // The view is a screen of its own: the room and its arrows behind it are not in the round.
    for (const std::string& at : visitedByTab()) {
        const bool behind = at.starts_with("dor") || at == "Left_btn" || at == "Right_btn" || at == "Up_btn";
        EXPECT_FALSE(behind) << at << " is behind the examine view";
    }
    key("Escape");
    idle();
    EXPECT_EQ(value("panel.frame"), "1");
    EXPECT_EQ(value("Ads.array"), "[55]");
}

TEST_F(KeyboardPlay, TheBarScrollsToTheFocusedIcon) {
    const int items[] = {1, 2, 4, 6, 7, 8, 9, 10};
    for (int id : items) give(id);
    idle();
    // The first given is at the foot of the order, out of the first page.
    const std::string deepest = "pannals.content.md" + std::to_string(items[0]);
    ASSERT_EQ(value("pannals.content.y"), "0");
    focusOn(deepest);
    EXPECT_EQ(value("pannals.content.y"), "-347");
    EXPECT_TRUE(h->stage().find(deepest)->insideMasks());
    // And back up for the first of the order.
    focusOn("pannals.content.md10");
    EXPECT_EQ(value("pannals.content.y"), "0");
    // Tab on past icons while a page still slides: the slide turns to the newest focus
    // and the bar is free again when it rests.
    for (int i = 0; i < 7; ++i) key("Tab");
    ASSERT_EQ(focus(), deepest);
    for (const char* k : {"shift+Tab", "shift+Tab", "Tab", "shift+Tab"}) key(k);
    idle();
    EXPECT_EQ(value("Ads.inputLocked"), "false");
    EXPECT_EQ(value("pannals.content.y"), "0") << "at rest on the page of " << focus();
    key("Tab");
    idle();
    EXPECT_EQ(value("pannals.content.y"), "-347");
    EXPECT_EQ(value("Ads.inputLocked"), "false");
}

TEST_F(KeyboardPlay, TheRingIsDrawnOnlyAroundAFocusStillOnScreen) {
    EXPECT_EQ(ringStrokes(), 0);
    focusOn("dor1.dor.m5");
    EXPECT_EQ(ringStrokes(), 1);
    key("Right");
    idle();
    EXPECT_EQ(focus(), "none") << "the zone left the screen with its view";
    EXPECT_EQ(ringStrokes(), 0);
}

// The focus stays where the player is: a thing taken leaves its place to the next one,
// and Escape back from a close-up or an item's view finds the control that opened it.
TEST_F(KeyboardPlay, TheFocusStaysWithThePlayerAfterATakeAndAfterEscape) {
    focusOn("dor1.dor.bottle");
    std::vector<escape::platform::Clip*> order;
    h->game().keyboard().reachable(h->game().controller(), order);
    const auto at = std::find_if(order.begin(), order.end(), [](const auto* c) { return c->path() == "dor1.dor.bottle"; });
    ASSERT_NE(at, order.end());
    const std::string after = (*(at + 1))->path(), before = (*(at - 1))->path();
    key("Return");
    idle();
    ASSERT_EQ(value("MyVar.bottle_taken"), "true");
    key("Tab");
    EXPECT_EQ(focus(), after) << "Tab goes on from where the bottle stood";
    key("shift+Tab");
    EXPECT_EQ(focus(), before) << "and Shift+Tab back to what stood before it";

    // A close-up opened by Enter: no ring framing the whole close-up until Tab moves on in
    // it; Escape puts the focus back on its piece of furniture, with the ring.
    focusOn("dor1.dor.m5");
    key("Return");
    idle();
    ASSERT_EQ(value("MyVar.TopCount"), "5");
    EXPECT_EQ(ringStrokes(), 0);
    key("Tab");
    EXPECT_EQ(ringStrokes(), 1);
    key("Escape");
    idle();
    EXPECT_EQ(focus(), "dor1.dor.m5");
    EXPECT_EQ(ringStrokes(), 1);

    // The same for an item's view, back on its icon; an arrow key starts a new room afresh.
    give(55);
    idle();
    focusOn("pannals.content.md55");
    key("Return");
    key("Return");
    idle();
    ASSERT_NE(value("panel.frame"), "1");
    key("Escape");
    idle();
    EXPECT_EQ(focus(), "pannals.content.md55");
    key("Right");
    idle();
    EXPECT_EQ(focus(), "none");
}

// Held, an item goes to a place in the view: the first Tab is the view's first thing, not
// the bar's next icon. A box on top of the screen is read with its question before its
// first button.
TEST_F(KeyboardPlay, AHeldItemTabsToTheViewFirstAndABoxIsReadBeforeItsButtons) {
    give(18);
    idle();
    focusOn("pannals.content.md18");
    key("Tab");
    const std::string first = [&] {
        std::vector<escape::platform::Clip*> order;
        h->game().keyboard().reachable(h->game().controller(), order);
        return order.front()->path();
    }();
    focusOn("pannals.content.md18");
    key("Return");
    ASSERT_TRUE(held());
    key("Tab");
    EXPECT_EQ(focus(), first);
    EXPECT_TRUE(first.starts_with("dor1.")) << first;
    key("Escape");
    idle();

    focusOn("walk_btn");
    key("Return");
    idle();
    std::string error;
    for (int i = 0; i < 20 && !focus().starts_with("watch_vid."); ++i) key("Tab");
    ASSERT_TRUE(focus().starts_with("watch_vid.")) << focus();
    EXPECT_TRUE(h->expectSaid("Watch a short video", error)) << "the offer's words come with its first button: " << error;
}

// A drawer slides out frame by frame after its press: what it brings into sight is said
// a moment later, without waiting for the next key.
TEST_F(KeyboardPlay, WhatAPieceBringsIntoSightAfterThePressIsSaidByItself) {
    focusOn("dor1.dor.m3");
    key("Return");
    idle();
    focusOn("dor1.dor.m3.box.cc");
    key("Return");
    idle();
    h->wait(static_cast<int>(escape::shell::KeyboardPlay::kLookAgainUs / 1000) + 100);
    EXPECT_NE(h->game().narration().lastLine().find("The drawer is open."), std::string::npos)
        << h->game().narration().lastLine();
}

// A button that shows its state in words says the new words when pressed by key; the
// volume, a bare number on screen, is said with what it is.
TEST_F(KeyboardPlay, ASettingPressedByKeySaysWhatItIsNow) {
    focusOn("pause_btn");
    key("Return");
    idle();
    std::string error;
    focusOn("pauseBg.soundCtl.mode");
    key("Return");
    EXPECT_TRUE(h->expectSaid("Music off", error)) << error;
    focusOn("pauseBg.soundCtl.up");
    EXPECT_TRUE(h->expectSaid("Volume up", error)) << error;
    key("Return");
    EXPECT_TRUE(h->expectSaid("Volume: 7", error)) << error;
}

// What a key press brings into sight is said, and only that: a whole close-up when it
// opens, the new digit alone when a dial turns.
TEST_F(KeyboardPlay, TheScreenIsReadWhenItOpensThenOnlyWhatChanges) {
    key("Right");
    idle();
    key("Right");
    idle();
    ASSERT_EQ(value("root.label"), "f2");
    focusOn("dor3.dor.m5");
    std::string error;
    EXPECT_TRUE(h->expectSaid("notice board", error)) << error;
    key("Return");
    idle();
    EXPECT_TRUE(h->expectSaid("Toy chest: left to right", error)) << "the close-up is read as it opens: " << error;
    key("Escape");
    idle();
    focusOn("dor3.dor.m1");
    key("Return");
    idle();
    focusOn("dor3.dor.m1.box.cc");
    key("Return");
    idle();
    focusOn("dor3.dor.m1.box.d1");
    EXPECT_TRUE(h->expectSaid("Dial 1: 0", error)) << error;
    key("Return");
    idle();
    EXPECT_EQ(h->game().narration().lastLine(), "1") << "only the dial's new digit";
}

TEST(KeyboardKeyNames, TheFrontEndsNamesAndTheScriptsNamesAreOneKey) {
    struct Case {
        const char* given;
        const char* read;
    } cases[] = {{"Tab", "tab"},       {"shift+Tab", "shift+tab"}, {"Return", "enter"}, {"enter", "enter"},
                 {"KP_Enter", "enter"}, {"Escape", "back"},         {"back", "back"},    {"Left", "left"},
                 {"space", "space"},    {"m", "m"}};
    for (const Case& c : cases) EXPECT_EQ(escape::shell::keyboardKeyName(c.given), c.read) << c.given;
}

class KeysOnly : public KeyboardPlay {};

TEST_F(KeysOnly, TheWalkthroughIsPlayedToTheEndScreenByKeysAlone) {
    std::vector<std::string> commands;
    escape::harness::Autoplayer player(*h, [&](const std::string& line) { commands.push_back(line); });
    player.playByKeys(true);
    const escape::harness::AutoplayResult result = player.finish();
    EXPECT_TRUE(result.finished) << result.failure << " after " << result.stepsPlayed << " steps";
    EXPECT_EQ(value("root.label"), "finalpages");
    for (const std::string& c : commands) {
        EXPECT_TRUE(c.starts_with("key ") || c == "idle" || c.starts_with("wait ")) << "no key gives: " << c;
    }
}

// Every step of the house played by keys; after each, everything that reacts in the view
// or the examine view (the outline reveal's own list) and every arrow shown is met by Tab,
// and says what it is.
TEST_F(KeysOnly, EveryReactingClipOfEveryViewIsReachedByTabAndTold) {
    escape::harness::Autoplayer player(*h);
    player.playByKeys(true);
    const auto& planner = escape::guide::planner();
    int checked = 0;
    for (int round = 0; round < 200; ++round) {
        auto plan = planner.plan(escape::guide::worldBitsOf(myVar()), value("root.label"), planner.everyStep());
        ASSERT_TRUE(plan.ok()) << plan.impossible;
        if (plan.steps.empty()) break;
        const auto& step = *plan.steps.front();
        std::string error;
        ASSERT_TRUE(player.playStep(step, error)) << error;
        idle();
        if (value("root.label") == "finalpages") break;
        std::vector<const escape::platform::Clip*> reacting;
        escape::scenes::reactingClips(h->stage(), reacting);
        Paths wanted;
        for (const auto* c : reacting) wanted.insert(c->path());
        Paths deadArrows;
        for (const char* arrow : {"Right_btn", "Left_btn", "Up_btn"}) {
            if (value(std::string(arrow) + ".visible") != "true" || value("MyVar.TopCount") != "0") continue;
            // An arrow that leads nowhere from this room is dimmed, and Tab passes it by.
            (h->stage().find(arrow)->alpha() < 1.0f ? deadArrows : wanted).insert(arrow);
        }
        const Paths seen = visitedByTab();
        for (const std::string& p : deadArrows) {
            EXPECT_FALSE(seen.contains(p)) << "after step " << step.id << ": Tab stops on " << p << ", which leads nowhere";
        }
        for (const std::string& p : wanted) {
            EXPECT_TRUE(seen.contains(p)) << "after step " << step.id << ": Tab never reaches " << p;
        }
        // And each says what it is when the ring lands on it, not its instance name.
        for (const auto* c : reacting) {
            const std::string name = escape::shell::focusName(*c, escape::platform::Texts::english());
            EXPECT_TRUE(!name.empty() && name != c->name()) << "after step " << step.id << ": " << c->path()
                                                            << " is told as \"" << name << "\"";
        }
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

// Play by ear: each lock's code can be read from what its clue shows, as the game says it.
class CluesByEar : public escape_test::NewGameFixture {
protected:
    // Commas, colons and semicolons read as pauses: "5, 3, 6" and "5 3 6" are one code to
    // the ear, as are the rows of a poster told one after the other.
    static std::string words(std::string s) {
        for (char pause : {',', ';', ':'}) std::replace(s.begin(), s.end(), pause, ' ');
        std::string out;
        for (char c : s) {
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c;
        }
        return out;
    }
    // The code as a player says it: the digit a dial shows on its target frame, or the name
    // the art gives the picture it shows there.
    std::string spoken(const escape::scenes::LockRow& lock) {
        std::string code;
        for (int frame : lock.targets) {
            std::string word = lock.dialSymbol == "DigitDial" ? std::to_string(frame - 1)
                                                              : h->stage().library().find("Pic" + std::to_string(frame))->describe;
            code += (code.empty() ? "" : " ") + word;
        }
        return code;
    }
};

// Every item says what it is wherever its picture is drawn, and its examine view says what
// it shows.
TEST_F(CluesByEar, EveryItemAndEveryExamineViewIsTold) {
    const auto& texts = escape::platform::Texts::english();
    for (const escape::inventory::ItemInfo& item : escape::inventory::catalogue()) {
        if (item.name.empty()) continue;
        auto picture = h->stage().create("ItemPic" + std::to_string(item.id), "picture");
        EXPECT_EQ(escape::shell::describeShown(*picture, texts), item.label) << "item " << item.id;
        if (item.examineFrame == 0) continue;
        auto panel = h->stage().create("ExaminePanel", "panel");
        panel->gotoAndStop(item.examineFrame);
        const escape::platform::Clip* view = panel->child("box");
        ASSERT_NE(view, nullptr) << "item " << item.id;
        const std::string told = escape::shell::describeShown(*view, texts);
        EXPECT_TRUE(!told.empty() && told != view->name()) << "the view of item " << item.id << " is told as \"" << told << "\"";
    }
}

TEST_F(CluesByEar, EveryLocksCodeIsInItsCluesDescription) {
    struct Case {
        const char* lock;
        const char* clue;
        int frame;  // the frame that shows the code; 0: the last
    } cases[] = {
        {"CutterLock", "CutterClue", 1},          {"ConeLock", "ConeClue", 1},
        {"LiquidLock", "LiquidClue", 1},          {"LaptopLock", "LaptopClue", 2},
        {"CombusLock", "CombusClue", 1},          {"ColourBallsLock", "PanelClueFood", 1},
        {"ColourBallsLock", "PanelClueCup", 1},   {"ColourBallsLock", "ColourBallsClue", 2},
        {"ClovesLock", "PanelClueMobile", 1},     {"RemoteLock", "PanelClueHand", 1},
        {"RoundSymbolLock", "PanelClueNote", 1},  {"BubbleLock", "PanelCluePaper", 1},
        {"BoxLock", "BoardCode", 1},              {"NetLock", "BubblePanelClip", 0},
        {"TapeWireLock", "TapeWireClue", 1},      {"PlateLock", "PlateClue", 1},
        {"KnifeLock", "CombusPanelClip", 0},      {"FinalKeyLock", "LaptopPanelClip", 0},
    };
    // Every clue of the art is above: a clue carries the sign of the lock it opens. The
    // notice board's pictures in the Kitchen repeat its close-up's clue.
    std::set<std::string> listed = {"ZoneF2M5"};
    for (const Case& c : cases) listed.insert(c.clue);
    for (const auto& [name, symbol] : h->stage().library().symbols()) {
        if (escape::scenes::lockBySymbol(name)) continue;
        for (const auto& child : symbol.children) {
            if (child.symbol.ends_with("LockSign")) {
                EXPECT_TRUE(listed.contains(name)) << name << " shows a code no case reads";
            }
        }
    }
    std::set<std::string> pictureNames;
    for (int n = 1; n <= 12; ++n) pictureNames.insert(h->stage().library().find("Pic" + std::to_string(n))->describe);
    EXPECT_EQ(pictureNames.size(), 12u) << "every picture of the locks has a name of its own";
    EXPECT_FALSE(pictureNames.contains(""));
    for (const Case& c : cases) {
        const escape::scenes::LockRow* lock = escape::scenes::lockBySymbol(c.lock);
        ASSERT_NE(lock, nullptr) << c.lock;
        auto clue = h->stage().create(c.clue, "clue");
        clue->gotoAndStop(c.frame ? c.frame : clue->totalFrames());
        // A clue told in steps (the bubbles) shows its code once every step has played.
        for (const auto& step : clue->children()) step->gotoAndStop(step->totalFrames());
        const std::string told = escape::shell::describeShown(*clue, h->stage().texts());
        EXPECT_NE(words(told).find(spoken(*lock)), std::string::npos)
            << c.clue << " says \"" << told << "\", where " << c.lock << "'s code is " << spoken(*lock);
    }
}

}  // namespace
