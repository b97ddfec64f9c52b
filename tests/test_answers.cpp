// What the game says back when an action changes nothing the player could see: an item
// let go where it has no use, a lock whose dials are right while it still waits, items a
// lock takes from the bag by itself; where the arrows lead; what the end screen counts.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "inventory/answers.h"
#include "inventory/drop_rules.h"
#include "new_game_fixture.h"
#include "scenes/lock_registry.h"
#include "scenes/lock_table.h"
#include "shell/answer_line.h"
#include "shell/arrow_signs.h"
#include "state/my_var.h"

namespace {

using escape::inventory::DropOutcome;
using escape::inventory::DropResult;
using escape::scenes::LockRow;

class Answers : public escape_test::NewGameFixture {
protected:
    void SetUp() override {
        NewGameFixture::SetUp();
        if (HasFatalFailure()) return;
        h->ads().inventory().drops().setDropListener([this](const DropResult& r) { outcomes.push_back(r.outcome); });
    }

    bool answerShows() { return value("answerText.visible") == "true"; }
    std::string answer() { return answerShows() ? value("answerText.text") : std::string(); }

    // Opens the close-up of `row`'s lock and turns every dial to its code.
    void setCode(const LockRow& row) {
        const std::string zone = escape::scenes::zonePath(row.view, row.zone);
        open(std::string(row.view), zone);
        click(zone + ".box.cc");
        for (int i = 1; i <= row.dialCount(); ++i) {
            const int clicks = row.targets[static_cast<std::size_t>(i - 1)] - 1;
            if (clicks > 0) click(zone + ".box.d" + std::to_string(i), clicks);
        }
    }

    // Leaves the close-up open in the view of `zone` ("dor2.dor.m4").
    void leave(const std::string& zone) {
        click(zone.substr(0, zone.find('.')) + ".Down_btn");
        h->wait(200);
        idle();
    }

    std::vector<DropOutcome> outcomes;
};

TEST_F(Answers, AnItemThatFindsNoUseOverAPlaceThatReactsSaysSoAndElsewhereFliesHomeInSilence) {
    struct Case {
        const char* name;
        const char* view;
        const char* openZone;  // a close-up opened first; null: the room itself
        int panelItem;         // an item whose view is opened first; 0: none
        int item;
        const char* at;
        std::string_view expected;  // empty: no answer
    };
    const Case cases[] = {
        {"a piece of furniture with no use for it", "main", nullptr, 0, 6, "dor1.dor.m5",
         escape::inventory::kNoUseHere},
        {"furniture whose close-up has a use for it", "f3", nullptr, 0, 12, "dor4.dor.m2",
         escape::inventory::kLookCloserFirst},
        {"the floor of the room", "main", nullptr, 0, 6, "dor1.dor", ""},
        // "@x,y": a point of the stage rather than a clip
        {"the picture around an open close-up's parts", "main", "dor1.dor.m5", 0, 7, "@120,300",
         escape::inventory::kNoUseHere},
        {"an open close-up with no use for it", "main", "dor1.dor.m5", 0, 7, "dor1.dor.m5.box", escape::inventory::kNoUseHere},
        {"scissors on the wired wardrobe", "f3", "dor4.dor.m3", 0, 6, "dor4.dor.m3.box",
         "Scissors are too weak for wire."},
        {"a ball on the marble run with its gate shut", "f1", "dor2.dor.m4", 0, 24, "dor2.dor.m4.box",
         "The gate is shut: turn the crank first."},
        {"a ball on the sideboard that waits for the balls", "f1", "dor2.dor.m2", 0, 23, "dor2.dor.m2.box",
         "The sideboard has no place for a ball."},
        {"an item on another item's view", "main", nullptr, 55, 7, "panel.box", escape::inventory::kNoUseHere},
        {"scissors on the knotted cloth", "main", nullptr, 29, 6, "panel.box", "The knot is too hard for scissors."},
        {"the fingerprint on the shut laptop", "main", nullptr, 32, 22, "panel.box", "Open the lid first: click it."},
        {"the cloth strip on the board's flap", "main", nullptr, 55, 47, "panel.box", "Lift the flap first: click it."},
        {"a battery on the remote with its cover on", "main", nullptr, 16, 17, "panel.box",
         "Take the cover off first: click it."},
        // No place of the room takes an item while an item's view is open over it.
        {"the room around an open item's view", "main", nullptr, 55, 7, "@110,300", escape::inventory::kNoUseHere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(c.view);
        idle();
        give(c.item);
        if (c.openZone) open(c.view, c.openZone);
        if (c.panelItem != 0) {
            give(c.panelItem);
            click("pannals.content.md" + std::to_string(c.panelItem));
        }
        outcomes.clear();
        if (c.at[0] == '@') {
            float x = 0, y = 0;
            ASSERT_EQ(std::sscanf(c.at, "@%f,%f", &x, &y), 2);
            press("pannals.content.md" + std::to_string(c.item));
            h->game().pointerMove(x, y);
            h->game().pointerUp(x, y);
            idle();
        } else {
            drop(c.item, c.at);
        }
        EXPECT_EQ(outcomes, std::vector<DropOutcome>{DropOutcome::Refused});
        EXPECT_EQ(copiesInBar(c.item), 1) << "the item is back in the bar";
        EXPECT_EQ(answer(), std::string(c.expected));
        if (!c.expected.empty()) {
            h->wait(escape::shell::AnswerLine::showMsFor(answer()) + 100);
            EXPECT_FALSE(answerShows()) << "the answer hides by itself";
        }
        if (c.panelItem != 0) click("panel.btn");
        if (c.openZone) leave(c.openZone);
    }
}

TEST_F(Answers, AnItemLetGoOnAnotherInTheBagSaysWhetherThatOnesViewTakesIt) {
    struct Case {
        const char* name;
        int item;
        int onto;                   // the icon it is let go on
        std::string_view expected;
    };
    const Case cases[] = {
        {"the battery pack on the dead phone", 51, 11, escape::inventory::kLookCloserFirst},
        {"the scissors on the dead phone", 6, 11, escape::inventory::kNoUseHere},
        {"the battery pack on an item with no view", 51, 7, escape::inventory::kNoUseHere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h->ads().answerLine().hide();
        for (int id : {c.item, c.onto}) {
            if (copiesInBar(id) == 0) give(id);
        }
        outcomes.clear();
        drop(c.item, "pannals.content.md" + std::to_string(c.onto));
        EXPECT_EQ(outcomes, std::vector<DropOutcome>{DropOutcome::Refused});
        EXPECT_EQ(copiesInBar(c.item), 1) << "the item is back in the bar";
        EXPECT_EQ(answer(), std::string(c.expected));
        EXPECT_EQ(value("panel.frame"), "1") << "no view opened";
    }
}

TEST_F(Answers, ADragOfAnItemWithAViewThatEndsAwayFromItsIconOpensNothingAndAClickStillDoes) {
    give(55);
    drop(55, "dor1.dor.m5");
    EXPECT_EQ(value("panel.frame"), "1") << "let go elsewhere, the board's view stays shut";
    EXPECT_EQ(answer(), std::string(escape::inventory::kNoUseHere));
    EXPECT_EQ(outcomes, std::vector<DropOutcome>{DropOutcome::Refused});
    EXPECT_EQ(value("pannals.content.md55.visible"), "true");
    click("pannals.content.md55");
    EXPECT_EQ(value("panel.frame"), "22");
    EXPECT_EQ(value("Ads.inputLocked"), "false");
    EXPECT_EQ(outcomes.size(), 1u) << "a click is no drop";
}

TEST_F(Answers, DropsThatWorkAreNotAnsweredInWords) {
    // Rule 1 (a glove into the sink, kind C) and rule 4 (a ball handed to the marble run, H).
    give(13);
    open("main", "dor1.dor.m2");
    drop(13, "dor1.dor.m2.box.hit");
    EXPECT_FALSE(answerShows());
    leave("dor1.dor.m2");
    myVar().click2 = true;
    give(24);
    open("f1", "dor2.dor.m4");
    drop(24, "dor2.dor.m4.box.hit");
    EXPECT_FALSE(answerShows());
    EXPECT_EQ(outcomes, (std::vector<DropOutcome>{DropOutcome::Used, DropOutcome::Placed}));
}

TEST_F(Answers, TheHintAndAnAnswerNeverShowOverEachOther) {
    give(6);
    drop(6, "dor1.dor.m5");
    ASSERT_TRUE(answerShows());
    click("hintBtn");
    EXPECT_FALSE(answerShows());
    EXPECT_EQ(value("hintText.visible"), "true");
    // An answer given while the hint still shows puts the hint away.
    drop(6, "dor1.dor.m5");
    ASSERT_TRUE(answerShows());
    EXPECT_EQ(value("hintText.visible"), "false");
    EXPECT_EQ(value("hintPlate.visible"), "false");
}

TEST_F(Answers, AnAnswerStaysInTheViewItWasGivenIn) {
    give(6);
    drop(6, "dor1.dor.m5");
    ASSERT_TRUE(answerShows());
    click("Right_btn");
    EXPECT_FALSE(answerShows());
}

TEST_F(Answers, ALockAtItsCodeThatStillWaitsSaysSoAndAWrongCodeSaysNothing) {
    // The kitchen drawer waits for the painting's clue (hint1).
    const LockRow& drawer = *escape::scenes::lockBySymbol("CutterLock");
    setCode(drawer);
    EXPECT_EQ(answer(), std::string(escape::inventory::kLockStillHeld));
    EXPECT_FALSE(myVar().num6453);
    // A line this long stays past the short lines' two seconds, long enough to be read.
    h->wait(escape::shell::AnswerLine::kShowMs + 100);
    EXPECT_TRUE(answerShows());
    h->wait(escape::shell::AnswerLine::showMsFor(escape::inventory::kLockStillHeld) - escape::shell::AnswerLine::kShowMs);
    EXPECT_FALSE(answerShows());
    const std::string box = escape::scenes::zonePath(drawer.view, drawer.zone) + ".box";
    click(box + ".d1");  // off the code
    EXPECT_FALSE(answerShows()) << "a wrong code stays silent";
    // Round again to the code once the clue was seen: it opens without a word, as it
    // takes nothing from the bag.
    myVar().hint1 = true;
    click(box + ".d1", h->stage().find(box + ".d1")->totalFrames() - 1);
    idle();
    EXPECT_TRUE(myVar().num6453);
    EXPECT_FALSE(answerShows());
    // Heard, though: a player who cannot see it swing open is told.
    std::string error;
    EXPECT_TRUE(h->expectSaid("The lock opens.", error)) << error;
}

TEST_F(Answers, ALockThatTakesItemsFromTheBagNamesThem) {
    struct Case {
        const char* lock;
        std::vector<escape::state::FlagRef> flags;  // its preconditions
        std::vector<int> bag;
        const char* line;
    };
    const Case cases[] = {
        {"BoxLock", {escape::F::cut_hit}, {55}, "Used up: the board."},
        {"PlateLock", {escape::F::redball_hit, escape::F::yellowball_hit, escape::F::blueball_hit}, {23, 24, 25},
         "Used up: the red ball, the yellow ball and the blue ball."},
        {"RoundSymbolLock", {escape::F::hint2}, {45}, "Used up: the code card."},
        // Its clue went earlier: nothing to name, nothing said.
        {"KnifeLock", {escape::F::combus_hit}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        h->ads().answerLine().hide();
        for (escape::state::FlagRef f : c.flags) myVar().mark(f);
        for (int item : c.bag) give(item);
        setCode(*escape::scenes::lockBySymbol(c.lock));
        EXPECT_EQ(answer(), c.line);
        for (int item : c.bag) EXPECT_EQ(copiesInBar(item), 0) << "item " << item;
        idle();
        leave(escape::scenes::zonePath(escape::scenes::lockBySymbol(c.lock)->view, escape::scenes::lockBySymbol(c.lock)->zone));
    }
}

TEST_F(Answers, AnItemHandedOverForTheLastTimeIsNamedAsItLeavesTheBag) {
    give(31);
    give(40);
    myVar().knife1_hit = myVar().knife2_hit = true;
    click("pannals.content.md40");
    drop(31, "panel.box.hit");
    EXPECT_EQ(copiesInBar(31), 0);
    EXPECT_EQ(answer(), "Used up: the knife.");
}

TEST_F(Answers, AToolADropSpendsOutOfSightIsNamedAndAnItemThePictureKeepsIsNot) {
    struct Case {
        const char* view;
        const char* zone;
        int item;
        const char* line;  // "": nothing said
    };
    const Case cases[] = {
        {"f3", "dor4.dor.m3", 18, "Used up: the cutter."},  // the wardrobe's wire is cut
        {"f4", "dor5.dor.m1", 8, "Used up: the net."},      // the barrel is fished
        {"f3", "dor4.dor.m2", 12, ""},                      // the plate stays on the easel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        h->ads().answerLine().hide();
        give(c.item);
        open(c.view, c.zone);
        drop(c.item, std::string(c.zone) + ".box.hit");
        EXPECT_EQ(copiesInBar(c.item), 0) << "the drop took item " << c.item;
        EXPECT_EQ(answer(), c.line);
        idle();
        leave(c.zone);
    }
    EXPECT_EQ(outcomes, std::vector<DropOutcome>(std::size(cases), DropOutcome::Used));
    // Only a drop that takes its item for good may say it is used up.
    for (int number : escape::inventory::rulesSpendingOutOfSight()) {
        const auto& rules = escape::inventory::dropRules();
        const auto rule = std::find_if(rules.begin(), rules.end(), [&](const auto& r) { return r.number == number; });
        ASSERT_NE(rule, rules.end()) << "no drop rule " << number;
        EXPECT_EQ(rule->kind, escape::inventory::DropKind::Consume) << "rule " << number << " hands its item back";
    }
}

TEST_F(Answers, EachArrowNamesTheRoomItLeadsToAndOneThatLeadsNowhereIsDimmed) {
    struct Case {
        const char* view;
        const char* right;  // "": leads nowhere from here
        const char* left;
        const char* up;
    };
    const Case cases[] = {
        {"main", "Living room", "", ""},        {"f1", "Kitchen", "Entrance hall", "Study"},
        {"f2", "Study", "Living room", ""},     {"f3", "Workshop", "Kitchen", "Workshop"},
        {"f4", "Attic", "Study", ""},           {"f5", "", "Workshop", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        h->stage().root()->gotoAndStop(c.view);
        const std::pair<const char*, const char*> arrows[] = {{"Right_btn", c.right}, {"Left_btn", c.left}, {"Up_btn", c.up}};
        for (const auto& [arrow, room] : arrows) {
            const std::string a(arrow);
            const bool leads = *room != '\0';
            EXPECT_EQ(value(a + ".label.visible"), leads ? "true" : "false") << a;
            if (leads) {
                EXPECT_EQ(value(a + ".label.text"), room) << a;
            }
            EXPECT_EQ(h->stage().find(a)->alpha(), leads ? 1.0f : escape::shell::kDimmedArrowAlpha) << a;
        }
    }
    // An item's view covers the arrows' names; they come back as it closes.
    h->stage().root()->gotoAndStop("f1");
    give(55);
    click("pannals.content.md55");
    EXPECT_EQ(value("Right_btn.label.visible"), "false");
    click("panel.btn");
    EXPECT_EQ(value("Right_btn.label.visible"), "true");
    EXPECT_EQ(value("Left_btn.label.visible"), "true");
    // A dimmed arrow still shows where the view set it, and a press on it still does nothing.
    h->stage().root()->gotoAndStop("main");
    EXPECT_EQ(value("Left_btn.visible"), "true");
    click("Left_btn");
    EXPECT_EQ(value("root.label"), "main");
}

TEST_F(Answers, AnItemArrivingOutOfTheBarsWindowLightsTheArrowThatLeadsToItUntilThePlayerScrollsThere) {
    auto marked = [&](const char* arrow) { return h->stage().find(std::string("pannals.") + arrow + ".newsMark") != nullptr; };
    // Seven items: the first lies on the second page, below the window.
    for (int id : {48, 1, 2, 3, 4, 5, 6}) give(id);
    EXPECT_FALSE(marked("Up_Arr")) << "each arrived in view, at the head of the column";
    EXPECT_FALSE(marked("Down_Arr"));
    // The nail stack grows while its icon is out of view below.
    myVar().NailCount = 1;
    h->ads().startCountedAnimation(48);
    idle();
    EXPECT_TRUE(marked("Up_Arr"));
    EXPECT_FALSE(marked("Down_Arr"));
    click("pannals.Up_Arr");
    idle();
    EXPECT_FALSE(marked("Up_Arr")) << "the player scrolled to it";
    // A take lands at the head of the column, now above the window; the bar stays put.
    give(7);
    EXPECT_EQ(value("pannals.content.y"), "-347");
    EXPECT_TRUE(marked("Down_Arr"));
    click("pannals.Down_Arr");
    idle();
    EXPECT_FALSE(marked("Down_Arr"));
    // News that leaves the bar before it is seen puts the mark out too.
    click("pannals.Up_Arr");
    idle();
    give(8);
    ASSERT_TRUE(marked("Down_Arr"));
    h->ads().inventory().bar().remove(8, 1500, 1500);
    EXPECT_FALSE(marked("Down_Arr"));
}

TEST_F(Answers, ABagArrowBeyondWhichNoItemLiesIsDimmedAndStillScrollsItsPage) {
    // Up_Arr at the foot of the column brings up what lies below, Down_Arr what lies above.
    auto dimmed = [&](const char* arrow) {
        const escape::platform::Clip* a = h->stage().find(std::string("pannals.") + arrow);
        EXPECT_EQ(value(std::string("pannals.") + arrow + ".visible"), "true") << arrow;
        return a && a->alpha() == escape::platform::kDimmedControlAlpha;
    };
    EXPECT_TRUE(dimmed("Up_Arr")) << "an empty bag";
    EXPECT_TRUE(dimmed("Down_Arr"));
    // Seven items: six fill the window, the first taken lies below it.
    for (int id : {1, 2, 3, 4, 5, 6, 7}) give(id);
    EXPECT_FALSE(dimmed("Up_Arr"));
    EXPECT_TRUE(dimmed("Down_Arr"));
    click("pannals.Up_Arr");
    idle();
    EXPECT_TRUE(dimmed("Up_Arr")) << "the last item is in view";
    EXPECT_FALSE(dimmed("Down_Arr"));
    // Dimmed, it still moves on a page, onto an empty one, and says so still.
    click("pannals.Up_Arr");
    idle();
    EXPECT_EQ(value("pannals.content.y"), "-694");
    EXPECT_TRUE(dimmed("Up_Arr"));
    click("pannals.Down_Arr");
    idle();
    // An item used up closes the column up: the last one comes into the window.
    click("pannals.Down_Arr");
    idle();
    EXPECT_FALSE(dimmed("Up_Arr"));
    h->ads().inventory().bar().remove(7, 1500, 1500);
    EXPECT_TRUE(dimmed("Up_Arr"));
    EXPECT_TRUE(dimmed("Down_Arr"));
}

TEST_F(Answers, TheAnswerStandsClearOfTheBarTheClockTheArrowsAndWhatItAnswers) {
    give(6);
    drop(6, "dor1.dor.m5");
    ASSERT_TRUE(answerShows());
    auto bounds = [&](const std::string& path) {
        escape::platform::Clip* c = h->stage().find(path);
        EXPECT_NE(c, nullptr) << path;
        return c ? c->globalBounds() : escape::platform::Rect{};
    };
    const escape::platform::Rect plate = bounds("answerPlate");
    auto expectClear = [&](const std::string& path) {
        const escape::platform::Rect both = plate.intersected(bounds(path));
        EXPECT_TRUE(both.w < 1 || both.h < 1) << "the answer covers " << path;
    };
    for (const char* path : {"pannals", "timer_txt", "Right_btn", "Left_btn", "Up_btn", "hintBtn", "walk_btn"})
        expectClear(path);
    // A close-up and an item's view with their captions.
    open("main", "dor1.dor.m5");
    expectClear("dor1.dor.m5.box");
    expectClear("dor1.Down_btn");
    give(55);
    click("pannals.content.md55");
    expectClear("panel.box");
}

TEST_F(Answers, TheBallsPlacedOnTheMarbleRunAreDrawnFromTheirFlags) {
    myVar().click2 = true;
    myVar().redball_hit = true;
    myVar().yellowball_hit = true;
    goTo("f1");
    const std::pair<const char*, const char*> balls[] = {{"red", "true"}, {"blue", "false"}, {"yellow", "true"}};
    for (const auto& [ball, shown] : balls) EXPECT_EQ(value(std::string("dor2.dor.m4.balls.") + ball + ".visible"), shown) << ball;
    open("f1", "dor2.dor.m4");
    idle();
    for (const auto& [ball, shown] : balls)
        EXPECT_EQ(value(std::string("dor2.dor.m4.box.holes.balls.") + ball + ".visible"), shown) << ball;
    EXPECT_EQ(value("dor2.dor.m4.box.holes.caption.text"), "In place: red, yellow. Empty: blue.");
}

TEST_F(Answers, TheEndScreenCountsTheLocksOpened) {
    myVar().num3579 = true;
    myVar().nmz = true;
    myVar().num2496 = true;
    h->stage().root()->gotoAndStop("finalpages");
    EXPECT_EQ(value("locksOpened.text"), "Locks opened: 3 of 16");
}

}  // namespace
