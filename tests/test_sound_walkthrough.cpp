// The whole game played from the walkthrough script, listening: every action is heard where
// a player expects it (an arrow turns, a close-up opens, a dial clicks, a lock springs, an
// item lands in the bag, a drop is used or placed, the last door, the end), no such sound
// comes where nothing of the kind happened, and with a few moments the walkthrough has no
// need of (the pause, a hint, the offer, the offline notice, a refused drop, an ad break)
// every sound event of the table is heard at least once. An answer line is heard whenever
// it shows.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "harness/game_harness.h"
#include "harness/script_runner.h"
#include "new_game_fixture.h"
#include "platform/sound.h"
#include "scenes/lock_table.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace escape_test {
namespace {

using escape::platform::Sound;
using escape::platform::soundRow;
using escape::platform::soundTable;

std::uint32_t bit(Sound s) { return 1u << static_cast<unsigned>(s); }

// What the game shows that tells which sounds an action ought to make.
struct Snapshot {
    std::size_t barItems = 0;
    int locksOpen = 0;
    int panelFrame = 1;
    std::string label;
    int answers = 0;  // answer lines shown so far
    int pieces = 0;   // pieces held in the four counted stacks
};

// One action of the script (a click or a drag) and everything heard until the next one.
struct Action {
    int line = 0;
    std::string text;
    Snapshot before, after;
    std::uint32_t heard = 0;
};

// Where each sound belongs: a test of the action, and whether the sound may come anywhere
// else (a press on a button of any screen may; a dial only on a dial).
struct Placing {
    Sound sound;
    bool (*belongs)(const Action&);
    bool onlyThere;
};

bool matches(const std::string& text, const char* pattern) { return std::regex_match(text, std::regex(pattern)); }

const Placing kPlacings[] = {
    {Sound::Press, [](const Action& a) { return matches(a.text, R"(click (play_btn|next_btns|again_btn|loadbtn))"); }, false},
    {Sound::Arrow, [](const Action& a) { return matches(a.text, R"(click (Right|Left|Up)_btn)"); }, true},
    {Sound::ZoneOpen, [](const Action& a) { return matches(a.text, R"(click dor\d\.dor\.m\d)"); }, true},
    {Sound::ZoneClose, [](const Action& a) { return matches(a.text, R"(click dor\d\.Down_btn)"); }, true},
    {Sound::Dial, [](const Action& a) { return matches(a.text, R"(click .*\.box\.d\d( \d+)?)"); }, true},
    {Sound::LockOpen, [](const Action& a) { return a.after.locksOpen > a.before.locksOpen; }, true},
    {Sound::Take, [](const Action& a) { return a.after.barItems > a.before.barItems; }, false},
    {Sound::CountedPickup,
     [](const Action& a) { return a.after.pieces > a.before.pieces && a.after.barItems <= a.before.barItems; }, true},
    {Sound::ExamineOpen, [](const Action& a) { return a.before.panelFrame == 1 && a.after.panelFrame != 1; }, true},
    {Sound::Answer, [](const Action& a) { return a.after.answers > a.before.answers; }, true},
    {Sound::ExamineClose, [](const Action& a) { return matches(a.text, "click panel.btn"); }, true},
    {Sound::Door, [](const Action& a) { return a.after.label == "finalpages" && a.before.label != "finalpages"; }, true},
    {Sound::End, [](const Action& a) { return a.after.label == "finalpages" && a.before.label != "finalpages"; }, true},
};

// A drag is used up or handed over, never silent; neither comes without a drag.
bool isDrag(const Action& a) { return a.text.rfind("drag ", 0) == 0; }

class SoundAlongTheWalkthrough : public NewGameFixture {
protected:
    bool startsNewGame() const override { return false; }

    Snapshot snapshot() {
        Snapshot s;
        s.barItems = h->ads().values().array.size();
        for (const auto& lock : escape::scenes::lockTable()) s.locksOpen += myVar().isSet(lock.solvedFlag);
        const escape::platform::Clip* panel = h->stage().find("panel");
        s.panelFrame = panel ? panel->currentFrame() : 1;
        const escape::platform::Clip* root = h->stage().root();
        s.label = root ? root->currentLabel() : "";
        for (const std::string& line : h->log().lines()) s.answers += line.rfind("answer: ", 0) == 0;
        namespace F = escape::F;
        for (auto counter : {F::RoundCount, F::SymbolCount, F::StickCount, F::NailCount}) s.pieces += myVar().at(counter);
        return s;
    }
};

TEST_F(SoundAlongTheWalkthrough, EveryActionIsHeardInItsPlaceAndEverySoundOfTheTableComes) {
    std::string text, error;
    const std::string path = std::string(ESCAPE_TEST_DIR) + "/scripts/walkthrough.txt";
    ASSERT_TRUE(escape::harness::readScriptFile(path, text, error)) << error;

    std::vector<Action> actions;
    std::uint32_t everHeard = 0;
    Snapshot last = snapshot();
    const auto result = escape::harness::runScript(*h, text, path, [&](int lineNo, const std::string& line) {
        const std::uint32_t heard = h->game().sound().takeHeard();
        everHeard |= heard;
        const bool action = line.rfind("click ", 0) == 0 || line.rfind("drag ", 0) == 0;
        if (action) actions.push_back({lineNo, line, last, {}, 0});
        if (!actions.empty()) actions.back().heard |= heard;
        last = snapshot();
        if (!actions.empty()) actions.back().after = last;
    });
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_GT(actions.size(), 300u);

    for (const Action& a : actions) {
        SCOPED_TRACE("walkthrough.txt:" + std::to_string(a.line) + ": " + a.text);
        for (const Placing& p : kPlacings) {
            const bool belongs = p.belongs(a), heard = (a.heard & bit(p.sound)) != 0;
            if (belongs) {
                EXPECT_TRUE(heard) << soundRow(p.sound).name << " not heard";
            } else if (p.onlyThere) {
                EXPECT_FALSE(heard) << soundRow(p.sound).name << " heard out of place";
            }
        }
        const bool dropHeard = (a.heard & (bit(Sound::DropUsed) | bit(Sound::DropPlaced))) != 0;
        EXPECT_EQ(dropHeard, isDrag(a)) << "a drag is used or placed";
    }

    // The moments the walkthrough does not need, played in the new run it ends in.
    struct Moment {
        Sound sound;
        const char* script;
        bool countdownEnds = false;  // the ad countdown is at its last second first
    };
    const Moment moments[] = {
        {Sound::Pause, "click pause_btn\nclick pause_btn"},
        {Sound::Hint, "click hintBtn"},
        {Sound::Offer, "click walk_btn\nclick watch_vid.vidNo_Btn"},
        {Sound::Offline, "offline\nwait 2000\nexpect popUp.visible true\nonline"},
        {Sound::DropRefused, "click dor1.dor.paper\nidle\ndrag 1 dor1.dor.m2\nidle"},
        {Sound::AdBreak, "wait 1100\nexpect nMc.label adv", true},
    };
    ASSERT_EQ(value("root.label"), "main");
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.script);
        if (m.countdownEnds) h->ads().values().timeCnt = 1;
        h->game().sound().takeHeard();
        const auto played = escape::harness::runScript(*h, m.script, soundRow(m.sound).name.data());
        ASSERT_TRUE(played.ok) << played.message;
        const std::uint32_t heard = h->game().sound().takeHeard();
        EXPECT_TRUE(heard & bit(m.sound)) << soundRow(m.sound).name << " not heard";
        everHeard |= heard;
    }

    for (const auto& row : soundTable()) {
        EXPECT_TRUE(everHeard & bit(row.id)) << row.name << " was never heard";
    }
}

}  // namespace
}  // namespace escape_test
