/*
 * Checks that a game written by SavedGame into a LocalStore comes back the same, and that damaged,
 * partial or newer saves are handled in a fixed way. The tests fill one shared world record and a
 * RunValues, call writeAll, and read back with readAll, either from a store that was never opened
 * and so lives in memory, or by flushing to a file and opening it again. Complaints from store and
 * loader arrive as text lines in the fixture's log, which many tests count exactly, so it is
 * cleared just before the step under test. The last test forks a child that saves without pause,
 * kills it at random moments and compares what is on disk with a regenerated copy.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "inventory/catalogue.h"
#include "inventory/item_uses.h"
#include "platform/local_store.h"
#include "state/run_values.h"
#include "shell/saved_game.h"
#include "shell/saved_words.h"
#include "state/my_var.h"

namespace {

namespace fs = std::filesystem;
using escape::platform::kindOf;
using escape::platform::LocalStore;
using escape::platform::StoreKind;
using escape::platform::StoredClip;
using escape::platform::StoreValue;
using escape::state::RunValues;
using escape::shell::SavedGame;
using escape::state::MyVar;

// The world record these tests save and load, as the game's own would be.
MyVar& myVar() {
    // One instance for the whole process, so whatever a test puts in it stays until someone resets
    // it. The fixture does that before and after each test. A forked child works on its own copy.
    static MyVar record;
    return record;
}

// What play can put in a record number.
std::pair<int, int> playRange(std::string_view name) {
    // The order of these checks matters: "TopCount" also ends with "Count", so it has to be
    // matched first or it would be drawn from 0 to 3 instead of 0 to 6. A number not named here is
    // drawn as 0 or 1.
    if (name == "lastFrame") return {4, 9};
    if (name == "TopCount") return {0, 6};
    if (name.ends_with("Count")) return {0, 3};
    if (name == "cframe") return {-3, 3};
    return {0, 1};
}

// A random state that play could reach: the record's saved fields and the run values.
void randomState(std::mt19937& random, RunValues& run) {
    // Both ends are included. All draws come from the caller's generator, so within one build the
    // same seed gives the same state again; writeGeneration depends on that.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (const auto& f : MyVar::fields()) {
        // Fields that are not saved keep their value, so a test that cares about them must set
        // them itself.
        if (!f.saved) continue;
        if (f.type == MyVar::FieldType::Flag) {
            f.set(myVar(), pick(0, 1));
        } else {
            const auto [lo, hi] = playRange(f.name);
            f.set(myVar(), pick(lo, hi));
        }
    }
    run.timeCnt = pick(0, 600);
    run.timerunss = pick(0, 200000);
    // Score, minutes and seconds are derived from the one drawn number of seconds, so they agree
    // with each other. With 65 seconds the score is 455, min becomes "01" and sec "05". Long runs
    // are not cut: 200000 seconds give a min of "3333".
    run.score = 7 * run.timerunss;
    run.min = std::to_string(run.timerunss / 60);
    run.sec = std::to_string(run.timerunss % 60);
    if (run.min.size() < 2) run.min = "0" + run.min;
    if (run.sec.size() < 2) run.sec = "0" + run.sec;
    run.gid = static_cast<unsigned>(random());
    run.cleartimer = static_cast<unsigned>(random());
    run.ans = pick(0, 60);
    run.dummymovieclip = pick(0, 1) ? "called" : "";
    run.anothermov = pick(0, 1) ? "md" + std::to_string(pick(1, 60)) : "";
    // The list is zero to three copies of one number, so the empty list is covered too.
    run.arr.assign(static_cast<std::size_t>(pick(0, 3)), pick(-5, 5));
    run.dummyarry.assign(static_cast<std::size_t>(pick(0, 3)), pick(-5, 5));
    // Where each item is follows from the flags, as in play: an item used up is taken and
    // gone, one taken and not used is in the bar, any other may be; the counted stacks and
    // the ids never taken are in the bar or not at random.
    std::vector<int> ids(60);
    // Shuffling the ids 1 to 60 gives the bar a random order in which no id can appear twice.
    std::iota(ids.begin(), ids.end(), 1);
    std::shuffle(ids.begin(), ids.end(), random);
    run.array.clear();
    // used() looks at the record, so a taken flag set here may change the answer for an item
    // already passed. The passes repeat until one changes nothing. This ends because each change
    // turns an unset flag on and none is turned off.
    for (bool changed = true; changed;) {
        changed = false;
        for (const escape::inventory::ItemUse& use : escape::inventory::itemUses()) {
            if (use.used(myVar()) && !myVar().isSet(use.taken)) {
                MyVar::field(use.taken).set(myVar(), 1);
                changed = true;
            }
        }
    }
    for (int id : ids) {
        const escape::inventory::ItemUse* use = escape::inventory::itemUse(id);
        // An id without an entry in the use table has no flags to follow, so a coin toss decides,
        // and only those ids consume a random draw.
        const bool inBar = use ? !use->used(myVar()) && myVar().isSet(use->taken) : pick(0, 1) == 1;
        if (inBar) run.array.push_back(id);
    }
}

// Values stand in the order of MyVar::fields(), saved or not, so two snapshots can be compared
// index by index with the field list.
std::vector<int> recordSnapshot() {
    std::vector<int> values;
    for (const auto& f : MyVar::fields()) values.push_back(f.get(myVar()));
    return values;
}

// Gives each test a clean record, an empty directory of its own with a store path in it, and a log
// that collects what the store and the loader report.
class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep test runs going on at the same time out of each
        // other's files. A directory left by an earlier process with the same id is removed before
        // use.
        dir_ = fs::temp_directory_path() /
               ("escape-saved-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "tavrenkeep.db").string();
        resetRecord();
    }
    void TearDown() override {
        resetRecord();
        // The overload with an error code does not throw on a file system error, so a directory
        // that cannot be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static void resetRecord() {
        myVar().reset_fun();
        // lastFrame is zeroed on its own, so the starting state does not depend on what
        // reset_fun() does with it.
        myVar().lastFrame = 0;
    }

    std::function<void(std::string_view)> sink() {
        // The text is copied, because the view need not outlive the call. The function holds a
        // pointer to the fixture, so a store given it must be gone before the fixture is.
        return [this](std::string_view line) { log_.emplace_back(line); };
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> log_;
};

TEST_F(SavedGameTest, KeysComeInTheirSavingOrder) {
    const auto order = SavedGame::savedKeyOrder();
    // An ASSERT, because the iterator offsets and the indexes up to 188 below are only valid with
    // this length. The first 24 keys are the controller's, the other 165 the record's.
    ASSERT_EQ(order.size(), 189u);
    const std::vector<std::string_view> controller(order.begin(), order.begin() + 24);
    EXPECT_EQ(controller, (std::vector<std::string_view>{
                              "timeCnt", "lastFrame", "bgSndObj", "gid", "cleartimer",
                              "backArray", "sizingMc", "dummymovieclip", "min", "sec", "ksk",
                              "objectTaken", "timerunss", "subSoundObj", "score", "anothermov",
                              "ans", "pFrame", "gesec", "puzzlearry", "arr", "sub", "mm",
                              "array"}));
    EXPECT_EQ(std::set<std::string_view>(order.begin(), order.end()).size(), 189u)
        << "a key is listed twice";

    // Every saved field of the record is there; lastFrame among the controller's keys.
    std::set<std::string_view> recordPart(order.begin() + 24, order.end());
    // Works in both directions: a saved field absent from the order fails, and so does an unsaved
    // one that got into it.
    for (const auto& f : MyVar::fields()) {
        if (f.name == "lastFrame") continue;
        EXPECT_EQ(recordPart.count(f.name), f.saved ? 1u : 0u) << f.name;
    }

    // The groups of the record's keys start and end where they should.
    const std::pair<std::size_t, std::string_view> marks[] = {
        {24, "TopCount"},    {26, "cframe"},        {27, "round1"},       {28, "round3"},
        {29, "round4"},      {30, "round2"},        {41, "nail4"},        {42, "RoundCount"},
        {46, "obj56Num"},    {47, "paper_taken"},   {97, "board_taken"},  {98, "cloves1_hit"},
        {147, "finalkey1_hit"}, {148, "colordone"}, {163, "movedone"},    {164, "hint1"},
        {174, "hint11"},     {175, "click1"},       {188, "click14"},
    };
    // Neighbouring marks fix the length of a group as well as its place: 47 to 97 leaves room for
    // 51 taken flags, 164 to 174 for the 11 hints, and 175 to 188 for the 14 clicks. A key added
    // or removed in the middle shifts the marks after it.
    for (const auto& [index, name] : marks) EXPECT_EQ(order[index], name) << "at " << index;

    // From the taken flags on, the keys follow the record's declaration order.
    std::vector<std::string_view> declared;
    bool from = false;
    for (const auto& f : MyVar::fields()) {
        // Once paper_taken is met, from stays true, so the list holds that field and everything
        // declared after it. It must equal the last 142 keys of the saving order, which ties the
        // declaration order of these fields to the order of saving.
        from = from || f.name == "paper_taken";
        if (from) declared.push_back(f.name);
    }
    EXPECT_EQ(std::vector<std::string_view>(order.begin() + 47, order.end()), declared);
}

// The saved game's version stands in the side table: never one of its 189 keys, kept by
// Play's clear, and read back by a load, which tells of a save from a newer game.
TEST_F(SavedGameTest, TheVersionStandsBesideTheSavedGame) {
    RunValues run;
    run.array = {5};
    myVar().box_taken = true;
    myVar().lastFrame = 5;
    {
        // The inner block ends the life of this store before the next one opens the same path, so
        // the second half reads what reached the file and not what was in memory.
        LocalStore store(sink());
        ASSERT_TRUE(store.open(path_));
        SavedGame::writeAll(store, myVar(), run);
        ASSERT_TRUE(store.flush());
        // A save without a stamp counts as version 1, not as an error. The count of 189 after
        // stamping shows that the stamp did not become a row among the keys.
        EXPECT_EQ(SavedGame::savedVersion(store), 1) << "a save from before the stamp";
        ASSERT_TRUE(SavedGame::stampVersion(store));
        EXPECT_EQ(SavedGame::savedVersion(store), SavedGame::kVersion);
        EXPECT_EQ(store.size(), 189u);
    }
    {
        LocalStore store(sink());
        ASSERT_TRUE(store.open(path_));
        EXPECT_EQ(store.size(), 189u);
        EXPECT_FALSE(store.has(SavedGame::kVersionKey));
        EXPECT_EQ(SavedGame::savedVersion(store), SavedGame::kVersion);
        // A newer game's save: what this game knows of it is read, and the log says so.
        ASSERT_TRUE(escape::platform::StoreSideTable(store).write(SavedGame::kVersionKey, SavedGame::kVersion + 1));
        // The record still holds box_taken from the save above. Without this reset the check after
        // the load would pass even if nothing had been read.
        resetRecord();
        log_.clear();
        RunValues loaded;
        SavedGame::readAll(store, myVar(), loaded, sink());
        EXPECT_TRUE(myVar().box_taken);
        ASSERT_EQ(log_.size(), 1u) << ::testing::PrintToString(log_);
        EXPECT_NE(log_[0].find("written by a newer game"), std::string::npos) << log_[0];
        store.clear();
        EXPECT_EQ(SavedGame::savedVersion(store), SavedGame::kVersion + 1) << "the clear of the saved game kept it";
    }
}

TEST_F(SavedGameTest, FullSaveWritesEveryKeyWithItsKind) {
    RunValues run;
    run.dummymovieclip = "called";
    run.anothermov = "md12";
    run.arr = {1, 2};
    // The key "arr" is written twice, the second time from dummyarry. The two lists differ here so
    // that the check below can tell which of them stayed: 8, not 1 and 2.
    run.dummyarry = {8};
    run.array = {12, 3};
    myVar().lastFrame = 6;
    myVar().TopCount = 2;
    myVar().hint4 = true;
    LocalStore store;
    SavedGame::writeAll(store, myVar(), run);

    EXPECT_EQ(store.size(), 189u);
    for (std::string_view key : SavedGame::savedKeyOrder()) {
        ASSERT_TRUE(store.has(key)) << key;
        // Keys that are not fields of the record give null here; several of those are checked by
        // name below.
        if (const auto* f = MyVar::find(key)) {
            const StoreKind want =
                f->type == MyVar::FieldType::Flag ? StoreKind::Flag : StoreKind::Number;
            EXPECT_EQ(kindOf(*store.find(key)), want) << key;
        }
    }
    for (const char* key : {"bgSndObj", "sizingMc", "subSoundObj", "pFrame"}) {
        EXPECT_EQ(kindOf(*store.find(key)), StoreKind::None) << key;
    }
    EXPECT_EQ(store.get("dummymovieclip"), StoreValue{StoredClip{"called"}});
    EXPECT_EQ(store.get("anothermov"), StoreValue{StoredClip{"md12"}});
    EXPECT_EQ(store.getList("arr"), std::vector<int>{8}) << "the second write of arr stays";
    EXPECT_EQ(store.getList("backArray"), std::vector<int>{});
    EXPECT_EQ(store.getList("array"), (std::vector<int>{12, 3}));
    EXPECT_EQ(store.getNumber("lastFrame"), 6.0);
    EXPECT_EQ(store.getNumber("TopCount"), 2.0);
    EXPECT_EQ(store.getFlag("hint4"), true);
    EXPECT_EQ(store.getText("min"), "0");

    // An empty clip name is stored as an empty value, not as a clip with an empty name. Saving
    // into the same store also shows that a later save replaces the clips left by an earlier one.
    run.dummymovieclip.clear();
    run.anothermov.clear();
    SavedGame::writeAll(store, myVar(), run);
    EXPECT_EQ(kindOf(*store.find("dummymovieclip")), StoreKind::None);
    EXPECT_EQ(kindOf(*store.find("anothermov")), StoreKind::None);
}

TEST_F(SavedGameTest, RandomStatesSurviveSaveAndReopen) {
    // The fixed seed makes a failure repeatable; the trace names the iteration it happened in.
    std::mt19937 random(20240611);
    for (int iteration = 0; iteration < 50; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        RunValues saved;
        randomState(random, saved);
        // Taken before the record is scribbled over, since the record is the only place these
        // values exist in memory.
        const std::vector<int> record = recordSnapshot();
        {
            LocalStore store(sink());
            ASSERT_TRUE(store.open(path_));
            // From the second iteration on, opening the file brings back the previous save.
            // Clearing it makes sure that every key found later was written in this round.
            store.clear();
            SavedGame::writeAll(store, myVar(), saved);
            ASSERT_TRUE(store.flush());
        }

        // Scribble over the record so that nothing passes by staying put; the service
        // flags are not part of the saved game and must come through untouched.
        RunValues scratch;
        randomState(random, scratch);
        for (const auto& f : MyVar::fields()) {
            // Alternating 0 and 1 catches a load that sets an unsaved field as well as one that
            // clears it.
            if (!f.saved) f.set(myVar(), iteration % 2);
        }

        LocalStore store(sink());
        ASSERT_TRUE(store.open(path_));
        RunValues loaded;
        // Set on purpose to the value that must not survive: readAll has to put the run back to
        // its start, not just fill in the keys it finds.
        loaded.once = true;
        SavedGame::readAll(store, myVar(), loaded, sink());

        const std::vector<int> now = recordSnapshot();
        const auto fields = MyVar::fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int want = fields[i].saved ? record[i] : iteration % 2;
            EXPECT_EQ(now[i], want) << fields[i].name;
        }
        EXPECT_EQ(loaded.timeCnt, saved.timeCnt);
        EXPECT_EQ(loaded.timerunss, saved.timerunss);
        EXPECT_EQ(loaded.score, saved.score);
        EXPECT_EQ(loaded.min, saved.min);
        EXPECT_EQ(loaded.sec, saved.sec);
        EXPECT_EQ(loaded.gid, saved.gid);
        EXPECT_EQ(loaded.cleartimer, saved.cleartimer);
        EXPECT_EQ(loaded.ans, saved.ans);
        EXPECT_EQ(loaded.anothermov, saved.anothermov);
        EXPECT_EQ(loaded.array, saved.array);
        // Both lists are compared with the saved dummyarry, because the single key "arr" holds
        // that one after a full save and fills both on loading.
        EXPECT_EQ(loaded.arr, saved.dummyarry);
        EXPECT_EQ(loaded.dummyarry, saved.dummyarry);
        EXPECT_FALSE(loaded.once) << "once is never saved";
        EXPECT_TRUE(loaded.dummymovieclip.empty()) << "the drag token is made afresh";
        EXPECT_TRUE(SavedGame::continueOffered(store));
        EXPECT_EQ(SavedGame::savedLastFrame(store), myVar().lastFrame);
    }
    // Checked once for all fifty rounds: a state that play can reach must load without a single
    // complaint from the store or from readAll.
    EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
}

// A store its backend rebuilt after damage, holding what could still be read.
class RebuiltBackend final : public escape::platform::StoreBackend {
public:
    // The rows given here are what the store will find on opening; the path it is opened with
    // plays no part.
    explicit RebuiltBackend(escape::platform::StoreValues rows) : rows_(std::move(rows)) {}
    bool open(const std::string&, escape::platform::StoreValues& values) override {
        values = rows_;
        return true;
    }
    bool hasStorage() const override { return true; }
    // Reports success but keeps nothing, so a test cannot read back through this backend what it
    // wrote.
    bool write(const escape::platform::StoreValues&, int) override { return true; }
    const std::string& lastWriteError() const override { return noError_; }
    bool lastWriteBusy() const override { return false; }
    std::optional<std::int64_t> readSide(std::string_view) const override { return std::nullopt; }
    bool writeSide(std::string_view, std::int64_t) override { return true; }
    // The repair tells only how many rows remain. Which keys were lost has to be worked out from
    // their absence in the store.
    escape::platform::StoreRepair lastRepair() const override {
        return {escape::platform::StoreRepair::Outcome::RebuiltInPart, rows_.size()};
    }

private:
    escape::platform::StoreValues rows_;
    // A member and not a temporary, because lastWriteError() returns a reference.
    std::string noError_;
};

// The repair message names what could not be read as the player knows it, never by the
// saved game's own keys: every key has its words, or holds nothing the player made.
TEST_F(SavedGameTest, TheRepairMessageSaysInThePlayersWordsWhatCouldNotBeRead) {
    // Covers the whole key order, so a newly saved key without words fails here before a player
    // could meet its raw name in a message.
    for (std::string_view key : SavedGame::savedKeyOrder()) {
        EXPECT_TRUE(escape::shell::savedKeyWords(key).has_value()) << "no words for the saved key " << key;
    }
    LocalStore full;
    SavedGame::writeAll(full, myVar(), RunValues{});
    struct Case {
        std::vector<const char*> lost;
        const char* told;  // the message's second line
    };
    // The message speaks of things and not of keys: min and sec together are one play clock, and
    // the seven keys of the third case come out as two named things and 4 more, six in all. The
    // order of the lost list does not matter either: array stands before score, yet the score is
    // told first.
    const Case cases[] = {
        {{"min", "sec"}, "the play clock could not be read."},
        {{"array", "score"}, "the score and the items in your bag could not be read."},
        {{"cutter_taken", "num6453", "TopCount", "click2", "knife1_hit", "hint3", "hint4"},
         "where you were, the items you found and 4 more could not be read."},
        // A timer's handle and a placeholder sound hold nothing of the run.
        {{"gid", "bgSndObj"}, "nothing was lost."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        escape::platform::StoreValues rows = full.values();
        // Requiring exactly one erased row guards the table itself: a misspelt key would otherwise
        // lose nothing and test nothing.
        for (const char* key : c.lost) ASSERT_EQ(rows.erase(key), 1u) << key;
        LocalStore store(std::make_unique<RebuiltBackend>(rows));
        ASSERT_TRUE(store.open(path_));
        EXPECT_EQ(SavedGame::repairMessage(store),
                  std::string("Your saved game was damaged and has been repaired;\n") + c.told);
    }
}

TEST_F(SavedGameTest, MissingKeysLeaveInitialValues) {
    // What a take flush leaves when the game ends without going to the background.
    LocalStore store;
    store.set("array", std::vector<int>{7, 19});
    store.set("lastFrame", 5.0);

    RunValues run;
    std::mt19937 random(3);
    randomState(random, run);
    // Two values are set by hand so that the check for a reset does not rest on what the seed
    // happened to draw.
    run.timeCnt = 17;
    run.min = "12";
    SavedGame::readAll(store, myVar(), run, sink());

    const RunValues initial;
    EXPECT_EQ(run.array, (std::vector<int>{7, 19}));
    EXPECT_EQ(myVar().lastFrame, 5);
    EXPECT_EQ(run.timeCnt, initial.timeCnt);
    EXPECT_EQ(run.min, initial.min);
    EXPECT_EQ(run.score, initial.score);
    // The two items in the bar are taken, or they would lie in the house again.
    EXPECT_TRUE(myVar().bottle_taken);
    EXPECT_TRUE(myVar().paper1_taken);
    for (const auto& f : MyVar::fields()) {
        // These three are left out because lastFrame is in the store and the two taken flags
        // follow from items 7 and 19 in the bar.
        if (f.saved && f.name != "lastFrame" && f.name != "bottle_taken" && f.name != "paper1_taken") {
            EXPECT_EQ(f.get(myVar()), f.initial) << f.name;
        }
    }
    // One line for each of the two items counted as taken. The many missing keys log nothing,
    // since a partial save is a normal thing to find.
    EXPECT_EQ(log_.size(), 2u) << ::testing::PrintToString(log_);
    EXPECT_TRUE(SavedGame::continueOffered(store));
}

TEST_F(SavedGameTest, ImpossibleValuesAreLoggedAndIgnored) {
    struct Case {
        const char* key;
        StoreValue value;
        std::function<bool(const RunValues&)> atInitial;
    };
    const RunValues init;
    // Builds a check that looks the field up when it is called, after the load. The result of
    // find() is used unchecked, so the name must be that of a real field.
    auto field = [](const char* name) {
        return [name](const RunValues&) {
            const auto* f = MyVar::find(name);
            return f->get(myVar()) == f->initial;
        };
    };
    // Many values sit just outside what is accepted: TopCount 7 where play reaches 6, timeCnt 601
    // after 600, ans 61 after 60. Others have the wrong kind, such as a flag for StickCount or a
    // number for sec. The empty value of click14 is logged, while a key that is missing altogether
    // is passed over in silence.
    const std::vector<Case> cases = {
        {"array", true, [&](const RunValues& r) { return r.array == init.array; }},
        {"TopCount", 7.0, field("TopCount")},
        {"RoundCount", -1.0, field("RoundCount")},
        {"round2", 2.0, field("round2")},
        {"HitClip", 1.0, field("HitClip")},
        // (A taken flag would be put right from its use flag; a hint mark has nothing to follow.)
        {"hint3", std::string("true"), field("hint3")},
        {"click14", StoreValue{}, field("click14")},
        {"StickCount", true, field("StickCount")},
        {"timeCnt", 601.0, [&](const RunValues& r) { return r.timeCnt == init.timeCnt; }},
        {"score", -7.0, [&](const RunValues& r) { return r.score == init.score; }},
        {"timerunss", 1e12, [&](const RunValues& r) { return r.timerunss == init.timerunss; }},
        // At the limit of an int the next counted second would overflow.
        {"timerunss", 2147483647.0, [&](const RunValues& r) { return r.timerunss == init.timerunss; }},
        {"score", 2147483647.0, [&](const RunValues& r) { return r.score == init.score; }},
        {"timerunss", 10000001.0, [&](const RunValues& r) { return r.timerunss == init.timerunss; }},
        {"cframe", 2147483647.0, field("cframe")},
        {"min", std::string("1a"), [&](const RunValues& r) { return r.min == init.min; }},
        {"sec", 5.0, [&](const RunValues& r) { return r.sec == init.sec; }},
        {"ans", 61.0, [&](const RunValues& r) { return r.ans == init.ans; }},
        {"anothermov", 3.0, [&](const RunValues& r) { return r.anothermov == init.anothermov; }},
        {"arr", std::string("x"), [&](const RunValues& r) { return r.arr == init.arr; }},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + escape::platform::describe(c.value));
        // A good saved game with every field away from its initial value, then one bad key.
        RunValues saved;
        randomState(random, saved);
        // Each saved field is moved off its initial value, so a field found at its initial value
        // after the load can only have been refused. The random draw alone could have landed on it
        // by chance.
        for (const auto& f : MyVar::fields()) {
            if (f.saved) f.set(myVar(), f.initial == 0 ? 1 : 0);
        }
        // The loop above left 0 or 1 here, which is no view to continue in and would add a second
        // complaint to the log.
        myVar().lastFrame = 6;
        // These values agree as in play: 10 seconds give a score of 70 and a clock of "00" and
        // "10". Only the key replaced below is then at odds with the rest.
        saved.timeCnt = 100;
        saved.score = 70;
        saved.timerunss = 10;
        saved.min = "00";
        saved.sec = "10";
        saved.ans = 4;
        saved.anothermov = "md4";
        saved.arr = {1};
        saved.dummyarry = {1};
        saved.array = {9, 10};  // stacks: with every flag set, every other item is used up
        LocalStore store;
        SavedGame::writeAll(store, myVar(), saved);
        store.set(c.key, c.value);

        log_.clear();
        RunValues loaded;
        SavedGame::readAll(store, myVar(), loaded, sink());
        EXPECT_TRUE(c.atInitial(loaded)) << "the bad value reached the game";
        // Exactly one line means the bad key was reported and none of the good ones was.
        ASSERT_EQ(log_.size(), 1u) << ::testing::PrintToString(log_);
        EXPECT_NE(log_[0].find(std::string("'") + c.key + "'"), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find("expected"), std::string::npos) << log_[0];
        // The other keys still came through.
        EXPECT_TRUE(myVar().board_taken);
        if (std::string_view(c.key) != "array") {
            EXPECT_EQ(loaded.array, (std::vector<int>{9, 10}));
        }
    }
}

TEST_F(SavedGameTest, ContinueNeedsAViewToReturnTo) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, StoreValue>> keys;
        int lastFrame;
    };
    // Only whole numbers from 4 to 9 count as a view. The fraction 5.5 is not rounded and the text
    // "5" is not converted; both give 0, the answer for having nothing to return to.
    const Case cases[] = {
        {"empty store", {}, 0},
        {"first view", {{"lastFrame", 4.0}}, 4},
        {"last view", {{"lastFrame", 9.0}, {"array", std::vector<int>{2}}}, 9},
        {"title frame", {{"lastFrame", 2.0}}, 0},
        {"end screen", {{"lastFrame", 10.0}}, 0},
        {"never entered a view", {{"lastFrame", 0.0}, {"array", std::vector<int>{2}}}, 0},
        {"no lastFrame", {{"array", std::vector<int>{2}}}, 0},
        {"lastFrame as text", {{"lastFrame", std::string("5")}}, 0},
        {"fractional", {{"lastFrame", 5.5}}, 0},
    };
    for (const Case& c : cases) {
        LocalStore store;
        for (const auto& [key, value] : c.keys) store.set(key, value);
        EXPECT_EQ(SavedGame::savedLastFrame(store), c.lastFrame) << c.what;
        EXPECT_EQ(SavedGame::continueOffered(store), c.lastFrame != 0) << c.what;
    }
}

TEST_F(SavedGameTest, OrderListKeepsEveryGoodIdInItsOrder) {
    // One bad entry must not empty the bar: the items would be nowhere and the run lost.
    struct Case {
        const char* what;
        StoreValue stored;
        std::vector<int> bar;
        std::vector<std::string> dropped;  // entries the log names
    };
    // For a repeated id the first place wins: 7, 12, 7, 5 becomes 7, 12, 5 with one dropped entry.
    // A text is split at its commas, and the comma at the end makes no extra entry. A value that
    // is no list at all leaves the bar empty without naming any entry.
    const Case cases[] = {
        {"all good", std::vector<int>{3, 21, 32}, {3, 21, 32}, {}},
        {"id 0 and 61", std::vector<int>{0, 3, 61, 21}, {3, 21}, {"0", "61"}},
        {"a repeated id", std::vector<int>{7, 12, 7, 5}, {7, 12, 5}, {"7"}},
        {"only bad ids", std::vector<int>{-4, 99}, {}, {"-4", "99"}},
        {"stored as a text", std::string("3, 21, 32,"), {3, 21, 32}, {}},
        {"a text with a word in it", std::string("3,bottle,32"), {3, 32}, {"bottle"}},
        {"stored as a number: no list", 7.0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalStore store;
        store.set("array", c.stored);
        store.set("lastFrame", 5.0);
        log_.clear();
        RunValues run;
        SavedGame::readAll(store, myVar(), run, sink());
        EXPECT_EQ(run.array, c.bar);
        std::size_t droppedLines = 0;
        for (const std::string& line : log_) {
            // Other lines are allowed here, such as the one for an item in the bar whose taken
            // flag is missing, so only those about dropped entries are counted.
            if (line.find("dropped the entry") == std::string::npos) continue;
            EXPECT_NE(line.find("'array'"), std::string::npos) << line;
            ++droppedLines;
        }
        EXPECT_EQ(droppedLines, c.dropped.size()) << ::testing::PrintToString(log_);
        for (const std::string& entry : c.dropped) {
            const bool named = std::any_of(log_.begin(), log_.end(), [&](const std::string& line) {
                // The blank and bracket after the number keep an entry from matching a longer one:
                // looking for 6 must not find 61.
                return line.find("entry " + entry + " (") != std::string::npos;
            });
            EXPECT_TRUE(named) << "no log line names entry " << entry << ": " << ::testing::PrintToString(log_);
        }
    }
}

TEST_F(SavedGameTest, AnItemInTheBarCountsAsTaken) {
    // `bottle_taken` stored as 2 is skipped by the store and reads as missing.
    struct Case {
        const char* what;
        std::optional<StoreValue> takenFlag;
    };
    const Case cases[] = {
        {"flag missing", std::nullopt},
        {"flag false", false},
        {"flag of the wrong kind", 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the flag set by the previous case would still be in the record and could
        // make the next one pass.
        resetRecord();
        LocalStore store;
        // Only 7, the bottle, has a taken flag to put right; 9 and 56 must stay in the bar without
        // one.
        store.set("array", std::vector<int>{7, 9, 56});
        store.set("lastFrame", 4.0);
        if (c.takenFlag) store.set("bottle_taken", *c.takenFlag);
        log_.clear();
        RunValues run;
        SavedGame::readAll(store, myVar(), run, sink());
        EXPECT_TRUE(myVar().bottle_taken);
        EXPECT_EQ(run.array, (std::vector<int>{7, 9, 56})) << "the stacks and the tool have no taken flag";
        const bool logged = std::any_of(log_.begin(), log_.end(), [](const std::string& line) {
            return line.find("'bottle_taken'") != std::string::npos && line.find("counting it as taken") != std::string::npos;
        });
        EXPECT_TRUE(logged) << ::testing::PrintToString(log_);
    }
}

TEST_F(SavedGameTest, DamagedLastFrameOfASoundSaveContinuesInTheFirstView) {
    auto fullSave = [](LocalStore& store) {
        std::mt19937 random(5);
        RunValues run;
        randomState(random, run);
        myVar().lastFrame = 7;
        SavedGame::writeAll(store, myVar(), run);
    };
    struct Case {
        const char* what;
        bool fullSave;
        std::optional<StoreValue> lastFrame;             // nothing: the key is missing
        std::vector<std::pair<std::string, StoreValue>> alsoDamaged;
        int continuesIn;                                  // 0: no Continue
    };
    // A bad or missing lastFrame is forgiven only when all the rest of a full save is sound, and
    // play then goes on in view 4. One more damaged or missing key, or a save that holds only what
    // a take writes, gives 0 and no Continue.
    const Case cases[] = {
        {"sound save", true, 7.0, {}, 7},
        {"lastFrame 3", true, 3.0, {}, 4},
        {"lastFrame 12", true, 12.0, {}, 4},
        {"lastFrame 0", true, 0.0, {}, 4},
        {"lastFrame 4.5", true, 4.5, {}, 4},
        {"lastFrame as a text", true, std::string("6"), {}, 4},
        {"lastFrame lost (its row did not read)", true, std::nullopt, {}, 4},
        {"lastFrame missing in a take's save", false, std::nullopt, {{"array", std::vector<int>{7}}}, 0},
        {"and a bad score", true, 3.0, {{"score", -7.0}}, 0},
        {"and a bad order list", true, 3.0, {{"array", std::vector<int>{0}}}, 0},
        {"and a key missing", true, 3.0, {{"hint4", StoreValue{}}}, 0},
        {"a take's save only", false, 3.0, {{"array", std::vector<int>{7}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetRecord();
        LocalStore store;
        if (c.fullSave) fullSave(store);
        // Removed in every case and set again only when the case has a value, so an empty optional
        // really means a missing key, even after a full save.
        store.remove("lastFrame");
        if (c.lastFrame) store.set("lastFrame", *c.lastFrame);
        for (const auto& [key, value] : c.alsoDamaged) {
            // This case is about a key that is absent, so the empty value in the table only fills
            // the slot and is not stored.
            if (key == "hint4") {
                store.remove(key);
            } else {
                store.set(key, value);
            }
        }
        EXPECT_EQ(SavedGame::savedLastFrame(store), c.continuesIn);
        EXPECT_EQ(SavedGame::continueOffered(store), c.continuesIn != 0);
        RunValues run;
        SavedGame::readAll(store, myVar(), run, sink());
        // Without a view to continue in, the load is still run but the record's lastFrame is not
        // checked.
        if (c.continuesIn != 0) {
            EXPECT_EQ(myVar().lastFrame, c.continuesIn);
        }
    }
}

// --- crash safety -----------------------------------------------------------------------

// Generation g of a full saved game: every key's value follows from g, and `timerunss`
// holds g itself so a reader can tell which generation it sees.
void writeGeneration(LocalStore& store, int g) {
    // Seeding with g lets another process rebuild the same values from the number alone. Saved
    // fields are all drawn anew, so nothing of the generation before remains in them.
    std::mt19937 random(static_cast<unsigned>(g));
    RunValues run;
    randomState(random, run);
    // Set after the draw, so score, min and sec still belong to the drawn seconds. That does no
    // harm here, as they need only be the same each time for the same g.
    run.timerunss = g;
    SavedGame::writeAll(store, myVar(), run);
}

// Child: save generation after generation until killed.
[[noreturn]] void saveForever(const std::string& path) {
    LocalStore store;
    // The exit codes 3, 4 and 5 tell the parent which step failed. _exit leaves at once, without
    // running the exit handlers and static destructors copied from the parent's test program.
    if (!store.open(path)) ::_exit(3);
    const auto g = store.getNumber("timerunss");
    if (!g) ::_exit(4);
    // Goes on from the generation found in the file, so the numbers keep growing from one child to
    // the next. The upper bound only keeps the loop finite; a child that reached it would exit
    // with 0, which the parent also counts as a failure.
    for (int next = static_cast<int>(*g) + 1; next < *g + 1000000; ++next) {
        writeGeneration(store, next);
        if (!store.flush()) ::_exit(5);
    }
    ::_exit(0);
}

TEST_F(SavedGameTest, KilledWhileSavingLeavesOneWholeGeneration) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork(), which a browser build has not; one localStorage write is whole by itself";
#endif
    {
        // A first whole generation must be there before any child starts, or the child would find
        // no timerunss and leave with code 4. The block closes the store, so no open one is
        // carried across fork().
        LocalStore store;
        ASSERT_TRUE(store.open(path_));
        writeGeneration(store, 1);
        ASSERT_TRUE(store.flush());
    }
    constexpr int kKills = 300;
    std::mt19937 random(99);
    // Up to 12 milliseconds, so that the kills are spread over different moments of the child's
    // work, some perhaps before its first save.
    std::uniform_int_distribution<long> delayMicros(0, 12000);
    int lastGeneration = 1;
    int advanced = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) saveForever(path_);

        const long micros = delayMicros(random);
        // At most 12000 times 1000, or 12 million nanoseconds, well under the full second from
        // which nanosleep would refuse the value.
        timespec pause{0, micros * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that nobody is still writing when the file is
        // opened below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by the signal is the expected case. One that exited by itself had failed
        // to open, read or flush, and its code is shown.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child gave up with code "
                                         << WEXITSTATUS(status);

        log_.clear();
        LocalStore store(sink());
        ASSERT_TRUE(store.open(path_));
        // An interrupted save must not show up as damage: opening the store afterwards has to be
        // silent.
        ASSERT_TRUE(log_.empty()) << "after kill " << kill << ": " << ::testing::PrintToString(log_);
        const auto g = store.getNumber("timerunss");
        ASSERT_TRUE(g.has_value()) << "after kill " << kill;
        const int generation = static_cast<int>(*g);
        // Equal is fine, as the child may have been killed before finishing a save. Less would
        // mean that a generation already read from the file has gone again.
        ASSERT_GE(generation, lastGeneration) << "a finished save was lost, kill " << kill;
        if (generation > lastGeneration) ++advanced;
        lastGeneration = generation;

        // A store in memory, filled from the number just read, stands for what that generation
        // must look like. Comparing all 189 keys with it exposes a file that mixes two
        // generations, even if timerunss itself looks right.
        LocalStore expected;
        writeGeneration(expected, generation);
        ASSERT_EQ(store.size(), expected.size()) << "after kill " << kill;
        for (std::string_view key : SavedGame::savedKeyOrder()) {
            ASSERT_EQ(store.get(key), expected.get(key))
                << "key " << key << " is not from generation " << generation << ", kill " << kill;
        }
    }
    // If each kill came before the first finished save, the loop would compare generation 1 with
    // itself 300 times and prove nothing, so at least one step forward is required.
    EXPECT_GT(advanced, 0) << "no save ever finished before a kill";
    RecordProperty("generations", lastGeneration);
    RecordProperty("killsAfterProgress", advanced);
    std::printf("[          ] %d kills, %d generations written, %d kills after progress\n",
                kKills, lastGeneration, advanced);
}

}  // namespace
