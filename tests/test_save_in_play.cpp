// The saved game as a player meets it when something goes wrong: a piece in the hand
// while the game goes away, a take of an item the bar already holds, a store that cannot
// be written or is held by another process, and a second copy of the game on one store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>
#include <optional>
#include <thread>
#include <vector>

#include "new_game_fixture.h"
#include "shell/saved_game.h"
#include "shell/store_writer.h"

namespace {

using escape::state::MyVar;
namespace F = escape::state::F;

// Counts substring matches over the whole log, so lines written before the step under test count
// too. A test that wants only the new ones takes the count twice and subtracts.
std::size_t logLinesWith(escape::harness::GameHarness& h, const std::string& text) {
    const auto& lines = h.log().lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

class SaveInPlay : public escape_test::NewGameFixture {
protected:
    // Leaves the game as a phone does, ends the program, starts it again and continues.
    void leaveAndContinue() {
        // Going to the background comes first because it writes the save while the game still
        // runs; quit then ends the run.
        h->background();
        h->quit();
        std::string error;
        ASSERT_TRUE(h->restart(error)) << error;
        // The title needs this time before loadbtn can be expected. If the save is not offered,
        // the assert on the button ends this helper.
        h->wait(5000);
        idle();
        ASSERT_EQ(value("loadbtn.visible"), "true");
        answerRatingIfAsked();
        click("loadbtn");
        h->wait(200);
        idle();
    }
};

TEST_F(SaveInPlay, APieceInTheHandIsSavedWithItsStack) {
    struct Case {
        int item;
        escape::state::NumberRef counter;
        const char* counterName;
        int openFirst;  // an item whose examine view must be open for the press to drag (0: none)
    };
    const Case cases[] = {
        {9, F::RoundCount, "RoundCount", 0},
        {10, F::SymbolCount, "SymbolCount", 0},
        {21, F::StickCount, "StickCount", 42},  // from a closed panel the sticks open the tool
        {48, F::NailCount, "NailCount", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counterName);
        std::string error;
        if (c.item != cases[0].item) {
            // A new game for each stack.
            ASSERT_TRUE(h->restart(error)) << error;
            startNewGame();
            idle();
        }
        myVar().at(c.counter) = 3;
        give(c.item);
        if (c.openFirst) {
            give(c.openFirst);
            tap("pannals.content.md" + std::to_string(c.openFirst));
            idle();
        }
        const std::string icon = "pannals.content.md" + std::to_string(c.item);
        press(icon);
        ASSERT_EQ(myVar().at(c.counter), 2) << "the press takes a piece into the hand";
        leaveAndContinue();
        EXPECT_EQ(value(std::string("MyVar.") + c.counterName), "3");
        EXPECT_EQ(value(icon + ".gtxt.text"), "3");
    }
}

TEST_F(SaveInPlay, APieceLetGoAfterASaveIsNotCountedTwice) {
    myVar().RoundCount = 3;
    give(9);
    press("pannals.content.md9");
    h->background();
    h->foreground();
    letGo();
    idle();
    EXPECT_EQ(myVar().RoundCount, 3) << "the piece went back to its stack";
    h->background();
    EXPECT_EQ(value("store.RoundCount"), "3");
}

TEST_F(SaveInPlay, ATakeOfAnItemInTheBarNeverPutsItThereTwice) {
    click("dor1.dor.bottle");
    idle();
    ASSERT_EQ(copiesInBar(7), 1);
    // Asks for the take directly, with item 7 already in the bar from the click. The refusal has
    // to leave one copy and one log line.
    h->ads().subtakeInv(7);
    idle();
    EXPECT_EQ(copiesInBar(7), 1);
    EXPECT_EQ(logLinesWith(*h, "item 7 is already in the bar"), 1u);
    // A refused take must release the input as a good one does, or the player could do nothing
    // more.
    EXPECT_FALSE(h->ads().inputLocked());
}

TEST_F(SaveInPlay, ADamagedTakenFlagDoesNotPutTheItemBackInTheHouse) {
    click("dor1.dor.bottle");
    idle();
    h->background();
    h->quit();
    h.reset();
    // `bottle_taken` stored as 2: the store skips it, and the bar's list still holds 7.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE store SET value = 2 WHERE key = 'bottle_taken'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_NO_FATAL_FAILURE(reboot());
    h->wait(5000);
    idle();
    click("loadbtn");
    h->wait(200);
    idle();
    EXPECT_EQ(value("MyVar.bottle_taken"), "true");
    EXPECT_EQ(value("dor1.dor.bottle.visible"), "false");
    EXPECT_EQ(value("Ads.array"), "[7]");
}

TEST_F(SaveInPlay, TheFirstSaveOfARunSaysWhichVersionTheSavedGameIs) {
    escape::platform::LocalStore& store = h->game().store();
    EXPECT_EQ(escape::platform::StoreSideTable(store).read(escape::shell::SavedGame::kVersionKey), std::nullopt);
    click("dor1.dor.bottle");
    idle();
    EXPECT_EQ(escape::platform::StoreSideTable(store).read(escape::shell::SavedGame::kVersionKey),
              escape::shell::SavedGame::kVersion);
    EXPECT_EQ(store.size(), 189u) << "the version is no key of the saved game";
}

// A saved game that lost its order list, or the taken flag of an item already used: the
// continued game has every item in its one place.
TEST_F(SaveInPlay, AContinuedGameHasEveryItemInItsOnePlace) {
    struct Case {
        const char* what;
        const char* damage;  // SQL on the store
        const char* bar;     // Ads.array after Continue
        const char* bottleTaken;
    };
    const Case cases[] = {
        {"the order list lost", "DELETE FROM store WHERE key = 'array'", "[1,7]", "true"},
        {"a used item's taken flag cleared",
         "UPDATE store SET value = 1 WHERE key = 'handwash_hit';"
         "UPDATE store SET value = 0 WHERE key = 'bottle_taken';"
         "UPDATE store SET value = '1' WHERE key = 'array'",
         "[1]", "true"},
    };
    click("dor1.dor.bottle");
    idle();
    click("dor1.dor.paper");
    idle();
    h.reset();
    const std::string saved = storePath() + ".saved";
    std::filesystem::copy_file(storePath(), saved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(saved, storePath(), std::filesystem::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.damage, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        reboot();
        h->wait(5000);
        idle();
        answerRatingIfAsked();
        click("loadbtn");
        h->wait(200);
        idle();
        EXPECT_EQ(value("Ads.array"), c.bar);
        EXPECT_EQ(value("MyVar.bottle_taken"), c.bottleTaken);
        EXPECT_EQ(value("dor1.dor.bottle.visible"), "false") << "the bottle lies in the house again";
        h.reset();
    }
    std::filesystem::remove(saved);
}

// The window's saves: flushed off the game's thread, their outcome taken up a frame later,
// a busy store tried again as at once.
class SavesInTheWindow : public escape_test::NewGameFixture {
protected:
    bool savesInBackground() const override { return true; }
    // Lets the flush under way reach the disk, then the frame that takes up its outcome.
    void settle() {
        h->game().store().waitForBackgroundFlush();
        h->wait(escape::shell::StoreWriter::kFrameMs);
    }
    std::optional<std::vector<int>> barOnDisk() {
        escape::platform::LocalStore reader;
        if (!reader.open(storePath())) return std::nullopt;
        return reader.getList("array");
    }
};

TEST_F(SavesInTheWindow, AProgressSaveIsFlushedOffTheGamesThread) {
    click("dor1.dor.bottle");
    idle();
    settle();
    EXPECT_FALSE(h->game().store().backgroundFlushPending());
    EXPECT_EQ(barOnDisk(), std::vector<int>{7});

    // Another process holds the store: the outcome, busy, is taken up and tried again.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    click("dor1.dor.paper");
    idle();
    settle();
    EXPECT_TRUE(h->ads().storeWriter().retryPending());
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    for (int frame = 0; frame < 200 && h->ads().storeWriter().retryPending(); ++frame) settle();
    EXPECT_FALSE(h->ads().storeWriter().retryPending());
    EXPECT_EQ(barOnDisk(), (std::vector<int>{1, 7}));
    EXPECT_GE(logLinesWith(*h, "flush failed to start"), 1u) << "the worker's lines reach the game's log";

    // The program ends with a save in flight: it is on the disk when the game has gone.
    click("dor1.dor.m3");
    h->wait(10);
    click("dor1.dor.m3.box.cc");
    idle();
    h->quit();
    h.reset();
    escape::platform::LocalStore reader;
    ASSERT_TRUE(reader.open(storePath()));
    EXPECT_EQ(reader.getFlag("click1"), true);
}

// A game whose store path is a folder: every save fails.
class UnwritableStore : public escape_test::NewGameFixture {
protected:
    bool startsNewGame() const override { return false; }
};

TEST_F(UnwritableStore, ThePlayerIsToldOnceAndPlayGoesOn) {
    h.reset();
    std::filesystem::remove(storePath());
    std::filesystem::create_directories(storePath());
    ASSERT_NO_FATAL_FAILURE(reboot());
    startNewGame();
    idle();
    click("dor1.dor.bottle");
    idle();
    ASSERT_EQ(value("saveNotice.visible"), "true");
    const std::string text = value("saveNotice.msg_txt.text");
    EXPECT_EQ(text.rfind("Your progress cannot be saved: ", 0), 0u) << text;
    EXPECT_GE(logLinesWith(*h, "local store: not written"), 1u);
    // The notice takes no input: the arrow under it still turns the view.
    click("Right_btn");
    EXPECT_EQ(value("root.label"), "f1");
    h->wait(escape::shell::SaveNotice::kShowMs);
    EXPECT_EQ(value("saveNotice.visible"), "false");
    h->background();
    h->foreground();
    EXPECT_EQ(value("saveNotice.visible"), "false") << "once a run is enough";
    EXPECT_TRUE(std::filesystem::is_directory(storePath())) << "the store's place is left as it was";
}

TEST_F(SaveInPlay, ABusyStoreIsTriedAgainLaterWithoutHoldingUpPlay) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so the
    // game cannot start a transaction until this one ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    click("dor1.dor.bottle");
    idle();
    const auto& writer = h->ads().storeWriter();
    EXPECT_TRUE(writer.retryPending());
    const std::size_t first = logLinesWith(*h, "flush failed to start");
    EXPECT_GE(first, 2u) << "tried again a frame later";
    // Three seconds of frames: a few tries, further and further apart, not one a frame.
    h->wait(3000);
    const std::size_t tries = logLinesWith(*h, "flush failed to start") - first;
    EXPECT_GE(tries, 1u);
    // One try a frame would give far more than four lines in three seconds, so the upper bound is
    // what proves that the tries are spaced out.
    EXPECT_LE(tries, 4u);
    EXPECT_NE(value("saveNotice.visible"), "true") << "a short wait is not worth a word";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // The gap between tries has grown by now, so the lock being free is not enough: the wait must
    // be long enough to reach the next try.
    h->wait(3000);
    EXPECT_FALSE(writer.retryPending());
    sqlite3_close(other);
    EXPECT_EQ(value("store.array"), "[7]");
    // The check above read the game's own copy of the store. Closing the game and opening the file
    // afresh shows what was really written.
    h.reset();
    escape::platform::LocalStore reopened;
    ASSERT_TRUE(reopened.open(storePath()));
    EXPECT_EQ(reopened.getList("array"), std::vector<int>{7}) << "the retry reached storage";
    EXPECT_EQ(reopened.getFlag("bottle_taken"), true);
}

TEST_F(SaveInPlay, AnExitSaveWaitsOutABriefHoldOnTheStore) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    click("dor1.dor.bottle");
    idle();
    ASSERT_TRUE(h->ads().storeWriter().retryPending());
    // The other process lets go while the game is closing.
    std::thread letGoSoon([other] {
        // The hold outlasts the start of quit on the main thread, so a closing save that gave up
        // at the first refusal would lose the bottle.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    h->quit();
    // The thread still uses the connection, so it is joined before the connection is closed.
    letGoSoon.join();
    sqlite3_close(other);
    EXPECT_FALSE(h->ads().storeWriter().retryPending());
    h.reset();
    escape::platform::LocalStore reopened;
    ASSERT_TRUE(reopened.open(storePath()));
    EXPECT_EQ(reopened.getList("array"), std::vector<int>{7});
}

class BusyOnTheTitle : public escape_test::NewGameFixture {
protected:
    bool startsNewGame() const override { return false; }
};

TEST_F(BusyOnTheTitle, PlayEmptiesABusyStoreOnceItIsFree) {
    {
        // Builds the old game through the running game's own store, since a second one could not
        // open the file. A lastFrame of 5 is a view that Continue can return to.
        escape::platform::LocalStore* store = &h->game().store();
        store->set("lastFrame", 5.0);
        store->set("array", std::vector<int>{7});
        ASSERT_TRUE(store->flush());
    }
    h->wait(5000);
    idle();
    ASSERT_EQ(value("loadbtn.visible"), "true");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Starting a new game empties the store, and that write meets the lock. It has to stay pending
    // and be repeated, just as a save is.
    click("play_btn");
    EXPECT_TRUE(h->ads().storeWriter().retryPending());
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    h->wait(1000);
    EXPECT_FALSE(h->ads().storeWriter().retryPending());
    h.reset();
    escape::platform::LocalStore reopened;
    ASSERT_TRUE(reopened.open(storePath()));
    EXPECT_EQ(reopened.size(), 0u) << "the old game would be offered again";
}

// The counterpart of the short hold above: after twelve seconds the player is told, and the text
// passes on SQLite's own word for a locked database.
TEST_F(SaveInPlay, AStoreBusyForLongIsReportedOnce) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    click("dor1.dor.bottle");
    idle();
    h->wait(12000);
    EXPECT_EQ(value("saveNotice.visible"), "true");
    EXPECT_NE(value("saveNotice.msg_txt.text").find("locked"), std::string::npos);
    // The lock is given back before the fixture takes the game down.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// A saved game damaged between two runs: the title says in one line what was repaired
// and what could not be read, and offers Continue while anything of the run is left.
TEST_F(SaveInPlay, ADamagedSaveIsRepairedAndThePlayerIsToldOnTheTitle) {
    namespace fs = std::filesystem;
    click("dor1.dor.bottle");
    idle();
    click("dor1.dor.paper");
    idle();
    h.reset();
    std::string whole;
    {
        std::ifstream in(storePath(), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 4u * 4096) << "a full save, checkpointed into the file as the game ended";
    // The page of the store's table that holds the row of `key` (the key index holds the
    // name too, but no kind beside it).
    auto pageOfRow = [&](const std::string& key) -> std::size_t {
        for (std::size_t at = whole.find(key); at != std::string::npos; at = whole.find(key, at + 1)) {
            const std::size_t page = at / 4096 * 4096;
            if (std::string_view(whole).substr(page, 4096).find("flag") != std::string_view::npos) return page;
        }
        return 0;
    };
    const std::size_t lastLeaf = pageOfRow("yellowball_hit");
    ASSERT_GT(lastLeaf, 0u);
    struct Case {
        const char* what;
        std::size_t zeroFrom;  // the bytes from here to the end of that page are zeroed
        std::size_t zeroBytes;
        const char* told;
        bool continues;
    };
    const Case cases[] = {
        // Page 2 is the root of the store's table; the rows stand on the pages below it.
        {"the table's root page zeroed", 4096, 4096, "nothing was lost", true},
        {"the page of the last rows zeroed", lastLeaf, 4096, "could not be read.", true},
        {"every page zeroed", 0, whole.size(), "nothing in it could be read", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = whole;
        std::fill_n(damaged.begin() + static_cast<long>(c.zeroFrom), c.zeroBytes, '\0');
        std::error_code ignored;
        fs::remove(storePath() + "-wal", ignored);
        { std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << damaged; }
        reboot();
        h->wait(5000);
        idle();
        answerRatingIfAsked();
        ASSERT_EQ(value("root.label"), "playpage");
        EXPECT_EQ(value("saveNotice.visible"), "true");
        const std::string text = value("saveNotice.msg_txt.text");
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_EQ(logLinesWith(*h, c.told), 1u);
        EXPECT_EQ(value("loadbtn.visible"), c.continues ? "true" : "false");
        if (c.continues) {
            click("loadbtn");
            h->wait(200);
            idle();
            EXPECT_EQ(value("root.label"), "main");
        }
        h.reset();
    }
}

// Runs the program with `args` and gives its exit status; `output` gets what it printed.
int runProgram(const std::string& args, std::string& output) {
    // No display for the window's message box, which would wait for a person to close it.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(ESCAPE_GAME_EXE) + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) output += buffer;
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveInPlay, ASecondGameOnTheSameStoreFileRefusesToStart) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::string (*name)(const std::string& store);  // how the second copy names the store
    };
    const Case cases[] = {
        {"by the same path", [](const std::string& store) { return store; }},
        {"through a symbolic link",
         [](const std::string& store) {
             fs::create_symlink(store, store + ".symlink");
             return store + ".symlink";
         }},
        {"through a hard link",
         [](const std::string& store) {
             fs::create_hard_link(store, store + ".hardlink");
             return store + ".hardlink";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = c.name(storePath());
        escape::shell::GameConfig config;
        config.assets = ESCAPE_ASSET_DIR;
        config.storePath = name;
        escape::harness::GameHarness second(config);
        std::string error;
        EXPECT_FALSE(second.boot(error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_NE(error.find("in use"), std::string::npos) << error;

        // The program says so and stops as at any other start-up refusal, headless and in
        // the window (which shows it in a message box too; here there is no display).
        const std::string script = storePath() + ".txt";
        { std::ofstream(script) << "idle\n"; }
        for (const std::string& args : {"--headless --script " + script + " --store " + name,
                                        "--store " + name}) {
            std::string output;
            EXPECT_EQ(runProgram(args, output), 2) << args << ": " << output;
            EXPECT_NE(output.find(name), std::string::npos) << output;
            EXPECT_NE(output.find("in use"), std::string::npos) << output;
        }
        fs::remove(script);
    }

    // Once the first has ended, the store is free.
    h.reset();
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = storePath() + ".hardlink";
    escape::harness::GameHarness third(config);
    std::string error;
    EXPECT_TRUE(third.boot(error)) << error;
    std::error_code ignored;
    fs::remove(storePath() + ".symlink", ignored);
    fs::remove(storePath() + ".hardlink", ignored);
    fs::remove(storePath() + ".hardlink.lock", ignored);
}

// The store file removed or replaced while the game runs: the next save writes the whole
// run to the file that the path names now, and the next start continues it.
TEST_F(SaveInPlay, TheSaveFollowsTheStoresPathWhenItsFileIsRemovedOrReplaced) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*change)(const std::string& store);
        const char* logged;
    };
    const Case cases[] = {
        {"removed", [](const std::string& store) { fs::remove(store); }, "was removed"},
        {"replaced by a file that is no store",
         [](const std::string& store) {
             std::ofstream(store + ".new") << "not a saved game";
             fs::rename(store + ".new", store);
         },
         "was replaced by another file"},
        {"replaced by another saved game",
         [](const std::string& store) {
             {
                 escape::platform::LocalStore other;
                 ASSERT_TRUE(other.open(store + ".new"));
                 other.set("array", std::vector<int>{33});
                 other.set("lastFrame", 6.0);
                 ASSERT_TRUE(other.flush());
             }
             fs::rename(store + ".new", store);
         },
         "was replaced by another file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0]) {
            // A new game on a new store.
            h.reset();
            fs::remove(storePath());
            reboot();
            startNewGame();
            idle();
        }
        click("dor1.dor.bottle");
        idle();
        c.change(storePath());
        if (HasFatalFailure()) return;
        click("dor1.dor.paper");
        idle();
        EXPECT_EQ(logLinesWith(*h, c.logged), 1u);
        {
            escape::platform::LocalStore now;
            ASSERT_TRUE(now.open(storePath()));
            EXPECT_EQ(now.getList("array"), (std::vector<int>{1, 7}));
            EXPECT_EQ(now.getFlag("bottle_taken"), true);
            EXPECT_EQ(now.getFlag("paper_taken"), true);
            EXPECT_EQ(now.size(), escape::shell::SavedGame::savedKeyOrder().size());
        }
        // Killed now, started again: the run goes on.
        h.reset();
        reboot();
        h->wait(5000);
        idle();
        answerRatingIfAsked();
        ASSERT_EQ(value("loadbtn.visible"), "true");
        click("loadbtn");
        h->wait(200);
        idle();
        EXPECT_EQ(value("Ads.array"), "[1,7]");
        EXPECT_EQ(value("root.label"), "main");
    }
}

}  // namespace
