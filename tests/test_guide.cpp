// The step table, the planner over it, the hints and the page it makes, and the
// autoplayer that plays the plan through the harness.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <fstream>
#include <set>
#include <sstream>

#include "guide/hints.h"
#include "guide/planner.h"
#include "guide/walkthrough_page.h"
#include "harness/autoplayer.h"
#include "harness/script_runner.h"
#include "inventory/catalogue.h"
#include "new_game_fixture.h"
#include "scenes/lock_table.h"
#include "state/house_views.h"
#include "state/my_var.h"

namespace {

using escape::guide::planner;
using escape::guide::Step;
using escape::guide::steps;
using escape::guide::WorldBits;
using escape::platform::Clip;
using escape::state::MyVar;
namespace F = escape::state::F;

// Builds a world in which just the named fields are set, by marking them in a fresh record and
// converting it, so a test gets the same bits as a game in that state would give.
WorldBits worldWith(std::initializer_list<escape::state::FieldRef> names) {
    MyVar record;
    for (escape::state::FieldRef n : names) record.mark(n);
    return escape::guide::worldBitsOf(record);
}

// A field set by one step alone is what lets planner().producer() answer a field with a single
// step. The ids must be unique too, as stepById() looks steps up by them.
TEST(StepTable, EachFieldHasOneMaker) {
    std::set<std::string_view> made;
    std::set<std::string_view> ids;
    for (const Step& s : steps()) {
        EXPECT_TRUE(ids.insert(s.id).second) << "two steps are called " << s.id;
        EXPECT_FALSE(escape::guide::roomName(s.view).empty())
            << s.id << " is in no room: " << s.view;
        EXPECT_FALSE(s.sets.empty()) << s.id << " sets nothing, so it could never be done";
        for (auto n : s.needs) EXPECT_TRUE(n.valid()) << s.id << " needs no field";
        for (auto n : s.sets) {
            ASSERT_TRUE(n.valid()) << s.id << " sets no field";
            EXPECT_TRUE(made.insert(n.name()).second) << n.name() << " is set by two steps, the second " << s.id;
        }
        // Steps with zone 0 are not tied to a close-up, so a zone name is asked for positive zones
        // alone.
        if (s.zone > 0) {
            EXPECT_FALSE(escape::guide::zoneName(s.view, s.zone).empty()) << s.id;
        }
        for (int item : s.examine)
            EXPECT_FALSE(escape::guide::itemName(item).empty()) << s.id << " item " << item;
    }
}

// Compares the step table with the lock table, which state the same facts separately: view, zone,
// flag and preconditions. Counting the matches catches a lock with no step as well as one with
// two.
TEST(StepTable, OpensEveryLockOnceWithItsPreconditionsAndClue) {
    for (const escape::scenes::LockRow& lock : escape::scenes::lockTable()) {
        int opened = 0;
        for (const Step& s : steps()) {
            if (s.lock != lock.symbol) continue;
            ++opened;
            EXPECT_EQ(s.view, lock.view) << s.id;
            // The step holds a number and the lock a clip name, so zone 2 has to match "m2".
            EXPECT_EQ("m" + std::to_string(s.zone), lock.zone) << s.id;
            // Compared as a whole list: a step that opens a lock may set the solved flag and
            // nothing besides.
            EXPECT_EQ(s.sets, std::vector<escape::state::FieldRef>{lock.solvedFlag}) << s.id;
            EXPECT_FALSE(s.clue.empty()) << s.id << " tells no clue";
            // The step may need more than the lock asks for, but not less, or a plan could set the
            // dials while the lock still waits.
            for (auto pre : lock.preconditions) {
                EXPECT_NE(std::find(s.needs.begin(), s.needs.end(), pre), s.needs.end())
                    << s.id << " does not need the lock's precondition " << pre.name();
            }
            EXPECT_FALSE(escape::guide::codeText(s).empty()) << s.id;
        }
        EXPECT_EQ(opened, 1) << lock.symbol;
    }
}

TEST(StepTable, CoversTheWholeHouseOfTheHumanWalkthrough) {
    // Every flag the human-made walkthrough expects to become true is set by a step.
    std::ifstream in(std::string(ESCAPE_TEST_DIR) + "/scripts/walkthrough.txt");
    ASSERT_TRUE(in) << "tests/scripts/walkthrough.txt";
    std::set<std::string_view> made;
    for (const Step& s : steps())
        for (auto n : s.sets) made.insert(n.name());
    std::string lineText;
    int checked = 0;
    while (std::getline(in, lineText)) {
        std::istringstream words(lineText);
        std::string cmd, name, value;
        words >> cmd >> name >> value;
        // Keeps the lines that expect a record field to be set: "expect MyVar.click2 true" passes,
        // while a value of false or 0, another command or another object is skipped.
        if (cmd != "expect" || name.rfind("MyVar.", 0) != 0 || value == "false" || value == "0")
            continue;
        std::string field = name.substr(6);
        // Counters go up and down during play and are not flags that a step sets once.
        if (field == "TopCount" || field.find("Count") != std::string::npos) continue;
        ++checked;
        EXPECT_TRUE(made.count(field))
            << field << " becomes set in the walkthrough, but no step sets it";
    }
    // Guards against a script whose lines no longer parse as above, which would otherwise pass
    // with nothing checked.
    EXPECT_GT(checked, 100);
}

// Plays the plan on the bits alone, with no game running, and plans again after each step from the
// view where that step was done.
TEST(Planner, PlansFromANewGameToTheDoorAndShrinksStepByStep) {
    WorldBits world = worldWith({});
    auto plan = planner().plan(world, "main");
    ASSERT_TRUE(plan.ok()) << plan.impossible;
    ASSERT_FALSE(plan.steps.empty());
    EXPECT_EQ(plan.steps.back(), &escape::guide::finalStep());
    std::size_t length = plan.steps.size();
    // Taking the plan's steps one at a time leaves a plan one step shorter each time.
    while (!plan.steps.empty()) {
        const Step* first = plan.steps.front();
        EXPECT_TRUE(escape::guide::isDoable(*first, world)) << first->id;
        for (auto n : first->sets)
            world.set(n.index());
        plan = planner().plan(world, first->view);
        ASSERT_TRUE(plan.ok()) << plan.impossible;
        // length is lowered before the comparison, so a first plan of n steps must be followed by
        // one of n - 1, then n - 2, down to an empty plan once the final step's fields are set.
        EXPECT_EQ(plan.steps.size(), --length) << "after " << first->id;
    }
}

TEST(Planner, TheWholeHouseIsEveryStepOnceWithTheDoorLast) {
    // With everyStep() as the goal the planner may leave nothing out, so equal sizes mean the
    // whole table is covered.
    auto plan = planner().plan(worldWith({}), "main", planner().everyStep());
    ASSERT_TRUE(plan.ok()) << plan.impossible;
    EXPECT_EQ(plan.steps.size(), steps().size());
    EXPECT_EQ(plan.steps.back(), &escape::guide::finalStep());
    // The shortest way out leaves optional corners: the bottle only feeds the plant pot.
    auto shortest = planner().plan(worldWith({}), "main");
    for (const Step* s : shortest.steps) EXPECT_NE(s->id, "take_bottle");
}

TEST(Planner, DoableStepsAreThoseWhoseNeedsHold) {
    // With click3 set, steps that wait for it become doable, steps it completes drop out, and
    // steps that need something further stay out.
    auto doable = planner().doable(worldWith({F::click3}));
    auto has = [&](std::string_view id) {
        return std::any_of(doable.begin(), doable.end(),
                           [&](const Step* s) { return s->id == id; });
    };
    EXPECT_TRUE(has("take_tablet"));
    EXPECT_TRUE(has("take_bottle"));
    EXPECT_FALSE(has("open_oven")) << "done already";
    EXPECT_FALSE(has("open_fridge")) << "needs the card read";
}

// The language of a parameterised test: English, or a catalogue that ships with the art.
escape::platform::Texts textsOf(const std::string& code) {
    // English is the language the texts are written in, so it needs no catalogue and an empty
    // Texts will do.
    if (code == "en") return {};
    std::string error;
    auto catalogue = escape::platform::readCatalogue(ESCAPE_ASSET_DIR, code, error);
    EXPECT_TRUE(catalogue) << error;
    return escape::platform::Texts(code, catalogue);
}

// Counts characters and not bytes: in UTF-8 the bytes after the first of a character have the form
// 10xxxxxx and are skipped. An accented letter stored as C3 A9 counts once, for C3. A plain size()
// would call translated lines too long.
std::size_t letters(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

class HintsIn : public ::testing::TestWithParam<std::string> {};

// Runs the checks on each step in one language. English is held to exact phrases; the other
// languages are held to the translated names, since their word order and articles differ.
TEST_P(HintsIn, EveryStepHasThreeTiersThatNameItsPlaceAndFitTheBox) {
    const escape::platform::Texts texts = textsOf(GetParam());
    for (const Step& s : steps()) {
        auto tiers = escape::guide::tiersFor(s, texts);
        std::string room(texts.tr(escape::guide::roomName(s.view)));
        // A step done on a carried item must say "bag" in English. Other languages word this
        // freely, so for such steps they are not checked here.
        if (s.examine.empty() || texts.isEnglish()) {
            EXPECT_NE(tiers[0].find(s.examine.empty() ? room : "bag"), std::string::npos) << s.id << ": " << tiers[0];
        }
        // The first tier names the one thing to look at, as the screen names it.
        std::string thing = !s.examine.empty()
                                ? std::string(texts.tr(escape::guide::itemName(s.examine.front())))
                            : s.zone > 0 ? std::string(texts.tr(escape::guide::zoneName(s.view, s.zone)))
                                         : "";
        // The words on both sides of the name pin down the English sentence, so a name that merely
        // turns up elsewhere in the tier does not count.
        if (!thing.empty() && texts.isEnglish()) {
            EXPECT_NE(tiers[0].find("the " + thing + " in"), std::string::npos)
                << s.id << ": " << tiers[0];
        } else if (!thing.empty()) {
            // The name may open the sentence in another language, so its capitalised form is
            // accepted too.
            EXPECT_TRUE(tiers[0].find(thing) != std::string::npos ||
                        tiers[0].find(escape::guide::capitalised(thing)) != std::string::npos)
                << s.id << ": " << tiers[0];
        } else {
            // A step with neither a zone nor an item to examine gives no single name to look for,
            // so naming the label of any item in the catalogue is enough.
            bool namesALabel = false;
            for (const auto& item : escape::inventory::catalogue()) {
                if (item.label.empty()) continue;
                std::string label(texts.tr(item.label));
                namesALabel |= texts.isEnglish()
                                   ? tiers[0].find("the " + label + " in the") != std::string::npos
                                   : tiers[0].find(label) != std::string::npos;
            }
            EXPECT_TRUE(namesALabel) << s.id << " names no item: " << tiers[0];
        }
        // Only lock steps have an object here; for the others it stays empty and the checks of the
        // second tier's object and the third tier's code are skipped.
        std::string object =
            !s.lock.empty() ? std::string(texts.tr(escape::guide::zoneName(s.view, s.zone))) : "";
        if (!object.empty()) {
            EXPECT_TRUE(tiers[1].find(object) != std::string::npos ||
                        tiers[1].find(escape::guide::capitalised(object)) != std::string::npos)
                << s.id << ": " << tiers[1];
            EXPECT_NE(tiers[2].find(escape::guide::codeText(s, texts)), std::string::npos)
                << s.id << ": " << tiers[2];
        }
        for (const auto& t : tiers) {
            ASSERT_FALSE(t.empty()) << s.id;
            // Folded the way the hint box shows it, so both limits are measured on the lines a
            // player sees: characters per line and lines per hint.
            std::string folded = escape::guide::foldLines(t);
            std::istringstream lines(folded);
            std::string l;
            int count = 0;
            while (std::getline(lines, l)) {
                ++count;
                EXPECT_LE(letters(l), escape::guide::kHintLineChars) << s.id << ": " << l;
            }
            EXPECT_LE(count, escape::guide::kHintLines) << s.id << ": " << folded;
        }
    }
    // Read after the loop, because the list fills up as texts are looked up; asked any earlier it
    // would miss the later steps.
    std::string missing;
    for (const std::string& m : texts.missing()) missing += "\n  " + m;
    EXPECT_TRUE(texts.missing().empty()) << "hints without a translation in " << GetParam() << ":" << missing;
}

// The languages come from the asset folder, so a new catalogue is tested without a change here.
// The code doubles as the test's name, where GoogleTest accepts letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, HintsIn, ::testing::ValuesIn(escape::platform::languagesIn(ESCAPE_ASSET_DIR)),
                         [](const ::testing::TestParamInfo<std::string>& language) { return language.param; });

TEST(Hints, ALockSetToItsCodeThatWaitsLeadsToWhatItWaitsFor) {
    // The sideboard shows house, heart, tree, but the marble run has not had its balls.
    WorldBits world = worldWith({F::click2, F::hint5, F::hint6, F::hint7, F::symboldone, F::red_taken,
                                 F::blue_taken, F::yellow_taken});
    // The second argument is the lock that already shows its code. The hint then goes to the step
    // the lock waits for and not to the lock itself.
    auto hint = escape::guide::hintFor(world, escape::guide::stepById("open_sideboard"));
    ASSERT_NE(hint.step, nullptr);
    EXPECT_EQ(hint.step->id, "roll_balls");
    EXPECT_EQ(hint.tiers[0], "The marble run in the Living room is missing something");
    EXPECT_EQ(hint.tiers[1],
              "The marble run wants the red, yellow and blue balls from the toy chest");
    EXPECT_EQ(hint.tiers[2], "Drop the red, yellow and blue balls on the marble run");
}

// In these two cases the missing precondition is a clue that has been taken but not yet looked at,
// so the hint leads to the reading step and its first tier says that the code is right.
TEST(Hints, ALockWaitingForACodeReadInTheBagSaysToLookAtThatItem) {
    struct Case {
        const char* lock;
        std::initializer_list<escape::state::FieldRef> world;
        const char* leadsTo;
        const char* first;
    };
    const Case cases[] = {
        {"open_fridge", {F::click3, F::clue4_taken}, "read_card",
         "The code is right, but the fridge waits until you look at the code card from the oven in your bag."},
        {"open_keypad_cupboard", {F::handwash_hit, F::hand_taken}, "read_hand",
         "The code is right, but the wall cupboard waits until you look at the hand from the plant pot in your bag."},
    };
    for (const Case& c : cases) {
        auto hint = escape::guide::hintFor(worldWith(c.world), escape::guide::stepById(c.lock));
        ASSERT_NE(hint.step, nullptr) << c.lock;
        EXPECT_EQ(hint.step->id, c.leadsTo) << c.lock;
        EXPECT_EQ(hint.tiers[0], c.first) << c.lock;
    }
}

TEST(Hints, AskedFromAnotherRoomTheHintNamesTheRoomOfItsStep) {
    // Along the whole plan, a hint asked in a room where nothing is left to do sends the
    // player to the room of the step it gives, not to the room the player stands in.
    WorldBits world = worldWith({});
    int elsewhere = 0;
    // The bound stops the test if the plan should fail to shrink; the normal way out is the break
    // on an empty plan.
    for (int guard = 0; guard < 400; ++guard) {
        auto plan = planner().plan(world, "main");
        ASSERT_TRUE(plan.ok()) << plan.impossible;
        if (plan.steps.empty()) break;
        for (const escape::state::HouseView& v : escape::state::kHouseViews) {
            // hintFor is not told the room, so the hint is the same for each view; the view just
            // decides which room name must be absent from the text.
            auto hint = escape::guide::hintFor(world);
            ASSERT_NE(hint.step, nullptr) << v.label;
            const Step& s = *hint.step;
            if (s.view == v.label || !s.examine.empty()) continue;  // in this room, or in the bag
            ++elsewhere;
            const std::string stepRoom(escape::guide::roomName(s.view));
            const std::string here(escape::guide::roomName(v.label));
            // The first tier says where to look; a clue may well stand in the player's room.
            EXPECT_NE(hint.tiers[0].find(stepRoom), std::string::npos)
                << "asked in the " << here << ", the hint for " << s.id << ": " << hint.tiers[0];
            EXPECT_EQ(hint.tiers[0].find(here), std::string::npos)
                << "asked in the " << here << ", the hint for " << s.id << ": " << hint.tiers[0];
        }
        // Moves on by the plan's first step, so the walk follows the planner whatever the hint
        // said.
        for (auto n : plan.steps.front()->sets) world.set(n.index());
    }
    // Views that match the step and steps done in the bag are skipped above; without this count a
    // walk that skipped nearly everything would pass.
    EXPECT_GT(elsewhere, 20) << "the walk met too few hints for another room to tell";
}

class WalkthroughPageIn : public ::testing::TestWithParam<std::string> {};

TEST_P(WalkthroughPageIn, TheShippedPageIsWhatTheTableMakes) {
    const escape::platform::Texts texts = textsOf(GetParam());
    const std::string file = escape::guide::walkthroughFileName(GetParam());
    // Opened in binary mode so that the comparison is byte for byte, with no line endings
    // translated.
    std::ifstream in(std::string(ESCAPE_SOURCE_DIR) + "/docs/" + file, std::ios::binary);
    ASSERT_TRUE(in) << "docs/" << file;
    std::stringstream shipped;
    shipped << in.rdbuf();
    // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not two whole pages.
    EXPECT_TRUE(shipped.str() == escape::guide::walkthroughPage(texts))
        << "docs/" << file << " is not what the step table makes: build and run make_walkthrough";
    EXPECT_NE(shipped.str().find("<html lang=\"" + GetParam() + "\">"), std::string::npos);
    for (const Step& s : steps()) {
        if (!s.lock.empty()) {
            EXPECT_NE(shipped.str().find(escape::guide::codeText(s, texts)), std::string::npos) << s.id;
        }
    }
    std::string missing;
    for (const std::string& m : texts.missing()) missing += "\n  " + m;
    EXPECT_TRUE(texts.missing().empty()) << "page texts without a translation in " << GetParam() << ":" << missing;
}

INSTANTIATE_TEST_SUITE_P(Languages, WalkthroughPageIn,
                         ::testing::ValuesIn(escape::platform::languagesIn(ESCAPE_ASSET_DIR)),
                         [](const ::testing::TestParamInfo<std::string>& language) { return language.param; });

class HintButtonInPlay : public escape_test::NewGameFixture {};

// The tier belongs to the state of the game: repeated presses climb to the third and stay there,
// and taking the paper sends the next press back to a first tier.
TEST_F(HintButtonInPlay, EachPressShowsTheNextTierAndANewStateStartsAgain) {
    click("hintBtn");
    EXPECT_EQ(value("hintText.visible"), "true");
    EXPECT_EQ(value("hintText.text"), "Look for the paper in the Entrance hall");
    click("hintBtn");
    EXPECT_EQ(value("hintText.text"), "A sheet of paper lies on the floor");
    click("hintBtn");
    EXPECT_EQ(value("hintText.text"), "Take the paper from the floor of the Entrance hall");
    click("hintBtn");
    EXPECT_EQ(value("hintText.text"), "Take the paper from the floor of the Entrance hall")
        << "the last tier stays";
    EXPECT_EQ(value("timer_txt.text"), "00:00");
    click("dor1.dor.paper");
    idle();
    click("hintBtn");
    EXPECT_EQ(value("hintText.text").rfind("Look ", 0), 0u) << value("hintText.text");
    // Waits just past the time a hint stays up, counted from the last press, since a wait of
    // exactly that length would test the edge.
    h->wait(escape::guide::HintButton::kShowMs + 100);
    EXPECT_EQ(value("hintText.visible"), "false");
}

TEST_F(HintButtonInPlay, ASideboardSetToItsCodeBeforeTheMarbleRunLeadsToTheBalls) {
    // Marks the clues directly in the record, so the sideboard lacks nothing but the marble run.
    for (auto f : {F::click2, F::hint5, F::hint6, F::hint7, F::symboldone}) myVar().mark(f);
    goTo("f1");
    click("dor2.dor.m2");
    idle();
    click("dor2.dor.m2.box.cc");
    // A dial starts at 1 and each click moves it on by one, so 9, 1 and 4 clicks set the code 10,
    // 2, 5.
    click("dor2.dor.m2.box.d1", 9);
    click("dor2.dor.m2.box.d2", 1);
    click("dor2.dor.m2.box.d3", 4);
    idle();
    // The code is right, yet the lock must stay shut. If it opened here, the hints below would be
    // about something else.
    ASSERT_EQ(value("MyVar.nmz"), "false");
    click("hintBtn");
    EXPECT_EQ(value("hintText.text"), "The marble run in the Living room is missing something");
    click("hintBtn");
    click("hintBtn");
    // The balls are still in the open toy chest: the hint says to take them, not to drop
    // balls the player does not have.
    EXPECT_EQ(value("hintText.text"), "Take the red, yellow and blue balls from the toy chest");
    // One dial off the code: the ordinary hint, from its first tier.
    click("dor2.dor.m2.box.d3");
    click("hintBtn");
    EXPECT_EQ(value("hintText.text").rfind("Look ", 0), 0u) << value("hintText.text");
}

// The step whose exact (third) tier is `text` as the hint box shows it, or null.
const Step* stepOfLastTier(const std::string& text) {
    // Finds the step behind a hint by its text alone, so the tests see what a player sees. The
    // tiers are folded first because the box shows line breaks. The first match wins, so this
    // relies on third tiers that differ from step to step.
    for (const Step& s : steps()) {
        if (escape::guide::foldLines(escape::guide::tiersFor(s)[2]) == text) return &s;
    }
    return nullptr;
}

// What a step's first tier points at: its close-up's object, or the item it is done on.
std::string thingOf(const Step& s) {
    // An item to examine comes before the zone, in the same order as the first tier chooses what
    // to name.
    if (!s.examine.empty()) return std::string(escape::guide::itemName(s.examine.front()));
    return std::string(escape::guide::zoneName(s.view, s.zone));
}

// Every lock that waits for something, set to its code in a new game, as a player who
// read the code on the page (or guessed it) sets it.
class EarlySetLock : public escape_test::NewGameFixture,
                     public ::testing::WithParamInterface<std::string_view> {};

// Sets the dials too early, reads the three tiers off the screen, checks that they ask for nothing
// the player lacks, and then does what the last one says.
TEST_P(EarlySetLock, EveryTierNamesWhatItWaitsForOrSomethingThePlayerCanDo) {
    const escape::scenes::LockRow* lock = escape::scenes::lockBySymbol(GetParam());
    ASSERT_NE(lock, nullptr);
    const Step* open = nullptr;
    for (const Step& s : steps())
        if (s.lock == lock->symbol) open = &s;
    ASSERT_NE(open, nullptr);
    // The first precondition stands for the lock: the step that sets it is the one the hint has to
    // explain.
    const Step* awaited = planner().producer(static_cast<int>(lock->preconditions.front().index()));
    ASSERT_NE(awaited, nullptr);

    goTo(std::string(open->view));
    // For the view f1 and the zone m2 this gives "dor2.dor.m2", the path of the close-up on the
    // stage.
    std::string zone = escape::harness::wrapperOf(open->view) + ".dor." + std::string(lock->zone);
    click(zone);
    idle();
    click(zone + ".box.cc");
    // Dials start at 1, so a target of 5 takes 4 clicks.
    for (int d = 0; d < lock->dialCount(); ++d)
        click(zone + ".box.d" + std::to_string(d + 1), lock->targets[static_cast<std::size_t>(d)] - 1);
    idle();
    ASSERT_FALSE(myVar().isSet(lock->solvedFlag)) << "the lock opened before its precondition";

    std::array<std::string, escape::guide::kHintTiers> shown;
    for (auto& tier : shown) {
        click("hintBtn");
        tier = value("hintText.text");
        // The lines are counted by their breaks, so a text with one break has two lines.
        EXPECT_LE(std::count(tier.begin(), tier.end(), '\n') + 1, escape::guide::kHintLines) << tier;
    }
    std::string waited = thingOf(*awaited);
    // The text is folded into lines to fit its plate; a name may be broken over two.
    auto asRead = [](std::string tier) {
        // A name folded as "toy", break, "chest" has to be found again as "toy chest".
        std::replace(tier.begin(), tier.end(), '\n', ' ');
        return tier;
    };
    EXPECT_TRUE(asRead(shown[0]).find(waited) != std::string::npos ||
                asRead(shown[1]).find(waited) != std::string::npos)
        << "the first two tiers do not say the lock waits for the " << waited << ":\n  " << shown[0]
        << "\n  " << shown[1];

    // No tier sends the player to an item they do not hold: the bar's label of every item
    // not in the bar must not stand in a tier as something in the bag, to look at or to
    // drop. It may be named as what a lock waits for or where it is found ("the cone from
    // the trunk"), and as what to take.
    escape::harness::Autoplayer holder(*h);
    for (const escape::inventory::ItemInfo& item : escape::inventory::catalogue()) {
        if (item.label.empty() || holder.inBar(item.id)) continue;
        const std::string label = "\\b" + std::string(item.label) + "\\b";
        // Matches wording that treats the item as held: "drop the cone" or "hand from the plant
        // pot in your bag", but not "the cone from the trunk". The class [^.:;] keeps the match
        // inside one clause, so a label is not tied to a bag mentioned in the next sentence. The
        // word boundaries keep it from matching inside a longer word.
        const std::regex asHeld("\\b(look at|drop|use) the " + label + "|" + label + "[^.:;]* in your bag\\b",
                                std::regex::icase);
        for (const std::string& tier : shown) {
            EXPECT_FALSE(std::regex_search(asRead(tier), asHeld))
                << "a tier sends the player to the " << item.label << " (item " << item.id
                << "), not in the bar: " << asRead(tier);
        }
    }

    const Step* hinted = stepOfLastTier(shown[2]);
    ASSERT_NE(hinted, nullptr) << "the last tier is no step's: " << shown[2];
    EXPECT_TRUE(escape::guide::isDoable(*hinted, escape::guide::worldBitsOf(myVar())))
        << hinted->id << " is not doable yet";
    escape::harness::Autoplayer player(*h);
    // A step that examines one item needs it in the bar. With several listed, one of them may be
    // absent, so the check lets those pass.
    for (int item : hinted->examine)
        EXPECT_TRUE(player.inBar(item) || hinted->examine.size() > 1) << hinted->id << " is done on item " << item;
    for (const escape::guide::Action& a : hinted->actions) {
        // A drop whose skipIf flag is set has been done before, and its item may be gone from the
        // bar.
        if (a.kind == escape::guide::ActionKind::Drop && !myVar().isSet(a.skipIf)) {
            EXPECT_TRUE(player.inBar(a.item)) << hinted->id << " drops item " << a.item << ", not in the bar";
        }
    }
    std::string error;
    // Playing the step in the real game is the last proof: the step table calling it doable is not
    // enough if the stage does not let it happen.
    ASSERT_TRUE(player.playStep(*hinted, error)) << error;
    EXPECT_TRUE(escape::guide::isDone(*hinted, escape::guide::worldBitsOf(myVar())))
        << "playing " << hinted->id << " as the hint says leaves it undone";
}

std::vector<std::string_view> locksThatWait() {
    std::vector<std::string_view> out;
    // The names are views into the lock table's rows, which have to live as long as the tests that
    // take them as parameters.
    for (const escape::scenes::LockRow& lock : escape::scenes::lockTable())
        if (!lock.preconditions.empty()) out.push_back(lock.symbol);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Locks, EarlySetLock, ::testing::ValuesIn(locksThatWait()),
                         [](const ::testing::TestParamInfo<std::string_view>& lock) {
                             // The lock's symbol becomes part of the test's name, so it has to be
                             // unique and made of letters, digits and underscores.
                             return std::string(lock.param);
                         });

TEST(EarlySetLocks, AreTheFifteenLocksWithAPrecondition) {
    // The tests above are generated from the table, so a lock that lost its preconditions would
    // silently drop out of them. The fixed number makes that show.
    EXPECT_EQ(locksThatWait().size(), 15u);
}

TEST_F(HintButtonInPlay, StandsClearOfTheControlsInEveryView) {
    h->wait(3000);
    const char* const others[] = {"Right_btn", "Left_btn",  "Up_btn", "pause_btn", "walk_btn",
                                  "rateBtn",   "timer_txt", "txt1",   "pannals",   "houseBanner"};
    // Clips the bounds to the stage, so parts parked or running off the screen do not count as
    // overlapping. A clip that is not found fails the test but gives an empty rectangle, so the
    // remaining controls are still compared.
    auto box = [&](const std::string& path) {
        Clip* c = h->stage().find(path);
        EXPECT_NE(c, nullptr) << path;
        const escape::platform::Rect stage{0, 0, escape::platform::Stage::kWidth,
                                           escape::platform::Stage::kHeight};
        return c ? c->globalBounds().intersected(stage) : escape::platform::Rect{};
    };
    for (const char* room : {"main", "f1", "f2", "f3", "f4", "f5"}) {
        SCOPED_TRACE(room);
        goTo(room);
        auto button = box("hintBtn");
        EXPECT_GT(button.w, 40);
        std::vector<std::string> paths(std::begin(others), std::end(others));
        // The room's own picture is checked as well, since its wrapper differs from room to room.
        paths.push_back(escape::harness::wrapperOf(room));
        for (const auto& other : paths) {
            auto both = button.intersected(box(other));
            // Less than one pixel of overlap in either direction counts as touching edges, not as
            // covering.
            EXPECT_TRUE(both.w < 1 || both.h < 1) << "hintBtn overlaps " << other;
        }
    }
}

// The items of the page's section that starts with the heading `title`.
std::vector<std::string> pageSection(const std::string& page, const std::string& title) {
    std::vector<std::string> items;
    // A title that is not on the page leaves at as npos, and the loop below then does not start,
    // so the result is empty.
    std::size_t at = page.find("<h2>" + title + "</h2>");
    std::size_t end = page.find("<h2>", at + 1);
    // The section ends at the next heading. In the last section end is npos, and the loop stops
    // when no further item is found, as npos is not less than npos.
    while (at != std::string::npos && (at = page.find("<li>", at)) < end) {
        std::size_t close = page.find("</li>", at);
        // The 4 is the length of the opening tag, so the text starts right behind it and stops
        // before the closing tag.
        items.push_back(page.substr(at + 4, close - at - 4));
        at = close;
    }
    return items;
}

// Whether a line of the page tells `step`: a lock by its object and code, any other step
// by its exact words.
bool tells(const std::string& line, const Step& step) {
    // The page words a lock differently from its third tier, so a lock is recognised by its object
    // and its code together.
    if (!step.lock.empty())
        return line.find("the " + std::string(escape::guide::zoneName(step.view, step.zone)) +
                         " and set") != std::string::npos &&
               line.find(escape::guide::codeText(step)) != std::string::npos;
    return line.find(escape::guide::tiersFor(step)[2]) != std::string::npos;
}

// Plays to the end with the hint button as the one guide, and checks at each turn that the hint is
// the next line of the page. Hints and page must therefore agree in content and in order.
TEST_F(HintButtonInPlay, HintsFollowedToTheDoorTellThePagesWayOutInItsOrder) {
    std::vector<std::string> wayOut =
        pageSection(escape::guide::walkthroughPage(), "The way out");
    ASSERT_FALSE(wayOut.empty());
    escape::harness::Autoplayer player(*h);
    std::size_t pressed = 0;
    while (value("root.label") != "finalpages") {
        // Without this bound a hint too many would read past the end of wayOut, or the loop would
        // go on for as long as the door stayed shut.
        ASSERT_LT(pressed, wayOut.size()) << "the hints lead on past the page's way out";
        std::string barY = value("pannals.content.y");
        std::array<std::string, escape::guide::kHintTiers> shown;
        for (auto& tier : shown) {
            click("hintBtn");
            tier = value("hintText.text");
        }
        EXPECT_EQ(value("pannals.content.y"), barY) << "a hint scrolls nothing";
        const Step* hinted = stepOfLastTier(shown[2]);
        ASSERT_NE(hinted, nullptr) << shown[2];
        SCOPED_TRACE(std::string(hinted->id));
        auto tiers = escape::guide::tiersFor(*hinted);
        for (std::size_t t = 0; t < tiers.size(); ++t)
            EXPECT_EQ(shown[t], escape::guide::foldLines(tiers[t]));
        EXPECT_TRUE(tells(wayOut[pressed], *hinted))
            << "hint " << pressed + 1 << " is " << hinted->id << ", the page says: " << wayOut[pressed];
        ++pressed;
        std::string error;
        ASSERT_TRUE(player.playStep(*hinted, error)) << error;
        ASSERT_TRUE(escape::guide::isDone(*hinted, escape::guide::worldBitsOf(myVar())));
    }
    EXPECT_EQ(pressed, wayOut.size()) << "the hints reached the door before the page's way out";
    EXPECT_GT(pressed, 10u);
}

TEST(WalkthroughPage, TellsTheRestOfTheHouseOnceAfterTheWayOut) {
    std::string page = escape::guide::walkthroughPage();
    std::vector<std::string> told = pageSection(page, "The way out");
    std::vector<std::string> rest = pageSection(page, "The rest of the house");
    // Both sections are put together before counting, so a step told once in each of them is found
    // out as well as one left out.
    told.insert(told.end(), rest.begin(), rest.end());
    ASSERT_EQ(told.size(), steps().size()) << "every step is told once";
    for (const Step& s : steps()) {
        EXPECT_EQ(std::count_if(told.begin(), told.end(), [&](const std::string& l) { return tells(l, s); }), 1)
            << s.id;
    }
    // The one lock that opens before its code is found says so.
    EXPECT_NE(page.find("except the wall safe in the Living room, which opens as soon as you pull the lever"),
              std::string::npos);
}

TEST(Hints, FromEveryStateOfARandomOrderOfTheWholeHouseTheHintIsDoable) {
    // The fixed seed gives the same 20 orders on each run, so a failure can be repeated.
    std::mt19937 rng(18);
    for (int order = 0; order < 20; ++order) {
        WorldBits world = worldWith({});
        for (;;) {
            auto hint = escape::guide::hintFor(world);
            auto doable = planner().doable(world);
            // The final step is held back while anything else can be done, or a random pick could
            // end the walk early with much of the house untried.
            if (doable.size() > 1) std::erase(doable, &escape::guide::finalStep());  // it ends the game
            // Checked before the hint, because with nothing left to do there may be no step to
            // hint at.
            if (doable.empty()) break;
            ASSERT_NE(hint.step, nullptr);
            EXPECT_TRUE(escape::guide::isDoable(*hint.step, world)) << hint.step->id;
            // Takes any doable step and not the hinted one, which brings the world into states
            // that a player following the hints would not reach.
            const Step* next = doable[rng() % doable.size()];
            for (auto n : next->sets) world.set(n.index());
        }
    }
}

class AutoplayerRun : public escape_test::NewGameFixture {};

TEST_F(AutoplayerRun, FromANewGameItReachesTheEndScreen) {
    escape::harness::Autoplayer player(*h);
    // Planned before playing, since finish() changes the record the plan is made from.
    auto plan = planner().plan(escape::guide::worldBitsOf(myVar()), "main");
    auto result = player.finish();
    EXPECT_TRUE(result.finished) << result.failure;
    EXPECT_EQ(value("root.label"), "finalpages");
    EXPECT_EQ(result.stepsPlayed, static_cast<int>(plan.steps.size()));
}

TEST_F(AutoplayerRun, AStateItCannotFinishIsNamedByTheStepThatBecameImpossible) {
    // The record says the laptop and the print were taken, but neither is in the bar.
    for (escape::state::FieldRef f : {F::hint9, F::symboldone1, F::laptop_taken, F::paper_hit, F::fingerpaper_taken})
        myVar().mark(f);
    escape::harness::Autoplayer player(*h);
    auto result = player.finish();
    EXPECT_FALSE(result.finished);
    // The planner trusts the record and plans on; the failure shows when the scan needs the items
    // themselves, and the message has to name that step.
    EXPECT_NE(result.failure.find("scan_print"), std::string::npos) << result.failure;
}

TEST_F(AutoplayerRun, ItPlaysEveryStepOfTheHouse) {
    escape::harness::Autoplayer player(*h);
    auto result = player.finish(planner().everyStep());
    EXPECT_TRUE(result.finished) << result.failure;
    // The number played equals the size of the table, so each step was carried out and none was
    // skipped as done already.
    EXPECT_EQ(result.stepsPlayed, static_cast<int>(steps().size()));
    for (const Step& s : steps())
        EXPECT_TRUE(escape::guide::isDone(s, escape::guide::worldBitsOf(myVar()))) << s.id;
}

}  // namespace
