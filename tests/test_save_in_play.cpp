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
#include <thread>

#include "new_game_fixture.h"
#include "shell/store_writer.h"

namespace {

using escape::state::MyVar;
namespace F = escape::state::F;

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
        h->background();
        h->quit();
        std::string error;
        ASSERT_TRUE(h->restart(error)) << error;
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
    h->ads().subtakeInv(7);
    idle();
    EXPECT_EQ(copiesInBar(7), 1);
    EXPECT_EQ(logLinesWith(*h, "item 7 is already in the bar"), 1u);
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
    reboot();
    h->wait(5000);
    idle();
    click("loadbtn");
    h->wait(200);
    idle();
    EXPECT_EQ(value("MyVar.bottle_taken"), "true");
    EXPECT_EQ(value("dor1.dor.bottle.visible"), "false");
    EXPECT_EQ(value("Ads.array"), "[7]");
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
    reboot();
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
    EXPECT_LE(tries, 4u);
    EXPECT_NE(value("saveNotice.visible"), "true") << "a short wait is not worth a word";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    h->wait(3000);
    EXPECT_FALSE(writer.retryPending());
    sqlite3_close(other);
    EXPECT_EQ(value("store.array"), "[7]");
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
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    h->quit();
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

TEST_F(SaveInPlay, AStoreBusyForLongIsReportedOnce) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    click("dor1.dor.bottle");
    idle();
    h->wait(12000);
    EXPECT_EQ(value("saveNotice.visible"), "true");
    EXPECT_NE(value("saveNotice.msg_txt.text").find("locked"), std::string::npos);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(SaveInPlay, ASecondGameOnTheSameStoreRefusesToStart) {
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = storePath();
    escape::harness::GameHarness second(config);
    std::string error;
    EXPECT_FALSE(second.boot(error));
    EXPECT_NE(error.find(storePath()), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;

    // The program says so and stops as at any other start-up refusal.
    const std::string script = storePath() + ".txt";
    { std::ofstream(script) << "idle\n"; }
    const std::string cmd = std::string(ESCAPE_GAME_EXE) + " --headless --script " + script + " --store " +
                            storePath() + " 2>&1";
    std::string output;
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) output += buffer;
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << output;
    EXPECT_NE(output.find(storePath()), std::string::npos) << output;
    std::filesystem::remove(script);

    // Once the first has ended, the store is free.
    h.reset();
    escape::harness::GameHarness third(config);
    EXPECT_TRUE(third.boot(error)) << error;
}

}  // namespace
