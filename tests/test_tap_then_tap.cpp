// Tap-then-tap with --touch: a tap on a bar icon that would start a drag picks the item
// up; the next tap puts it down where it lands, through the drop rules, or back in the bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "harness/script_runner.h"
#include "new_game_fixture.h"

namespace {

using escape::state::MyVar;
namespace fs = std::filesystem;

// Runs the new-game fixture with touch play on, so a click on a bar icon can leave the item held
// until the next click.
class TapThenTap : public escape_test::NewGameFixture {
protected:
    bool playsByTouch() const override { return true; }
    bool held() { return h->ads().inventory().drops().held(); }
    // The mark's value reads "absent" when there is no mark, not "false". Comparing with "true"
    // covers both a hidden mark and a missing one.
    bool markShown() { return value("pannals.content.heldMark.visible") == "true"; }
};

TEST_F(TapThenTap, ATapPicksTheItemUpAndATapOnThePlacePutsItDownThroughItsRule) {
    give(13);
    open("main", "dor1.dor.m2");
    click("pannals.content.md13");
    EXPECT_TRUE(held());
    EXPECT_TRUE(markShown());
    EXPECT_EQ(value("pannals.content.md13.visible"), "true") << "the held icon stays in its slot, marked";
    EXPECT_FALSE(myVar().cloves1_hit) << "picking up uses nothing";
    click("dor1.dor.m2.box.hit");
    EXPECT_FALSE(held());
    EXPECT_EQ(value("pannals.content.heldMark.visible"), "absent");
    EXPECT_TRUE(myVar().cloves1_hit);
    EXPECT_EQ(copiesInBar(13), 0);
    idle();
    EXPECT_FALSE(h->ads().inputLocked());
}

// Tries the held icon itself, a neighbouring item and both scroll arrows. Each round starts by
// picking item 13 up again, so it also shows that the round before left the bar in working order.
TEST_F(TapThenTap, ATapOnTheBarOrTheHeldIconPutsTheItemBack) {
    const char* places[] = {"pannals.content.md13", "pannals.content.md14", "pannals.Down_Arr", "pannals.Up_Arr"};
    give(14);
    give(13);
    open("main", "dor1.dor.m2");
    for (const char* place : places) {
        click("pannals.content.md13");
        ASSERT_TRUE(held()) << place;
        click(place);
        EXPECT_FALSE(held()) << place;
        idle();
        EXPECT_FALSE(myVar().cloves1_hit) << place << ": put back, not used";
        EXPECT_EQ(copiesInBar(13), 1) << place;
        EXPECT_EQ(value("pannals.content.md13.visible"), "true") << place;
        EXPECT_EQ(value("pannals.content.heldMark.visible"), "absent") << place;
        EXPECT_EQ(value("pannals.content.y"), "0") << place << ": the arrows do not scroll under a held item";
        EXPECT_FALSE(h->ads().inventory().drag().coomonboo) << place;
        EXPECT_FALSE(h->ads().inputLocked()) << place;
    }
    // And the bar works as before after them.
    drop(14, "dor1.dor.m2.box.hit");
    // Item 14 is then dropped by an ordinary drag and must still reach its own rule, which shows
    // that the put-backs left no held item or drag state behind.
    EXPECT_TRUE(myVar().cloves2_hit);
}

TEST_F(TapThenTap, ATapWhereNoRuleHoldsSendsTheItemHomeByTheFallback) {
    give(7);
    click("pannals.content.md7");
    ASSERT_TRUE(held());
    click("dor1.dor.m3");  // the dresser takes no item in the view
    EXPECT_FALSE(held());
    idle();
    EXPECT_EQ(copiesInBar(7), 1);
    EXPECT_FALSE(myVar().handwash_hit);
    // Frame 1 is where the zone stands when not clicked; any other value would mean the tap was
    // handled twice, as a put-down and as a click.
    EXPECT_EQ(value("dor1.dor.m3.frame"), "1") << "the put-down tap is not also a click on the zone";
}

TEST_F(TapThenTap, ATapThatOpensAnExamineViewPicksNothingUp) {
    give(32);
    click("pannals.content.md32");
    EXPECT_FALSE(held());
    EXPECT_EQ(value("panel.frame"), "10");
    EXPECT_FALSE(h->ads().inputLocked());
}

// Follows the stack through five taps from a count of 2. The first opens the panel, the second
// lifts a piece (1), the third puts it back (2), the fourth lifts it again (1), and the fifth fits
// it, so the count stays at 1.
TEST_F(TapThenTap, TheStickOpensTheAssemblyFromAClosedPanelAndIsCarriedFromItsView) {
    myVar().StickCount = 2;
    give(21);
    click("pannals.content.md21");
    ASSERT_EQ(value("panel.frame"), "13");
    EXPECT_FALSE(held());
    click("pannals.content.md21");
    ASSERT_TRUE(held()) << "from the open assembly view the stick's press drags, so its tap carries it";
    EXPECT_EQ(myVar().StickCount, 1);
    click("pannals.content.md21");
    idle();
    EXPECT_EQ(myVar().StickCount, 2) << "putting the piece back returns it to its stack";
    click("pannals.content.md21");
    click("panel.box.hit");
    idle();
    EXPECT_TRUE(myVar().wood1_hit);
    EXPECT_EQ(myVar().StickCount, 1);
}

TEST_F(TapThenTap, ADragStillWorksAsBefore) {
    give(13);
    open("main", "dor1.dor.m2");
    drop(13, "dor1.dor.m2.box.hit");
    EXPECT_TRUE(myVar().cloves1_hit);
    EXPECT_FALSE(held());
}

// The same fixture without the touch override, as the counterpart to the tests above.
class MousePlay : public escape_test::NewGameFixture {};

// Press and release fall on the same icon, so the drag ends over the bar as soon as it starts:
// nothing stays held, no mark appears, and the one copy is back once things are idle.
TEST_F(MousePlay, AClickOnAnIconStillDropsItOnTheBarAtOnce) {
    give(7);
    click("pannals.content.md7");
    EXPECT_FALSE(h->ads().inventory().drops().held());
    EXPECT_EQ(value("pannals.content.heldMark.visible"), "absent");
    idle();
    EXPECT_EQ(copiesInBar(7), 1);
    EXPECT_FALSE(h->ads().inputLocked());
}

// ---- the whole walkthrough by touch

std::string readWalkthrough() {
    std::ifstream in(fs::path(ESCAPE_TEST_DIR) / "scripts" / "walkthrough.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every `drag ITEM PATH` played as two taps: the icon, then the place.
std::string dragsAsTaps(const std::string& script, int& rewritten) {
    // The groups are the indent, the item number, the path and whatever follows it. "  drag 13
    // dor1.dor.m2.box.hit" becomes "  click pannals.content.md13" and then "  click
    // dor1.dor.m2.box.hit", with any trailing text kept on the second line.
    static const std::regex drag(R"(^(\s*)drag (\d+) (\S+)(.*)$)");
    std::istringstream in(script);
    std::string out, line;
    // Set to 0 here so the count covers this script alone, whatever the caller passed in.
    rewritten = 0;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, drag)) {
            out += m[1].str() + "click pannals.content.md" + m[2].str() + "\n";
            out += m[1].str() + "click " + m[3].str() + m[4].str() + "\n";
            ++rewritten;
        } else {
            out += line + "\n";
        }
    }
    return out;
}

class TouchWalkthrough : public escape_test::NewGameFixture {
protected:
    // Leaves starting the game to the script that is played, not to the fixture.
    bool startsNewGame() const override { return false; }
    bool playsByTouch() const override { return true; }
    void play(const std::string& script, const std::string& name) {
        escape::harness::ScriptResult r = escape::harness::runScript(*h, script, name);
        EXPECT_TRUE(r.ok) << r.message;
    }
};

TEST_F(TouchWalkthrough, TheWalkthroughHoldsWithTouchOn) { play(readWalkthrough(), "walkthrough.txt"); }

TEST_F(TouchWalkthrough, TheWalkthroughHoldsWithEveryDragPlayedAsTwoTaps) {
    int rewritten = 0;
    const std::string script = dragsAsTaps(readWalkthrough(), rewritten);
    // Guards against an empty proof: if the pattern stopped matching the script, the drags would
    // stay as they were and the test could pass without playing a single one as taps.
    ASSERT_GT(rewritten, 40) << "the walkthrough's drags were not found";
    play(script, "walkthrough-by-taps.txt");
}

}  // namespace
