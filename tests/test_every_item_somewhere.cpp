// Every item is in exactly one place: in the house, in the bar, or used up. The table of
// when each item is used up is checked against the whole game played through, and the
// load puts right a saved game that has an item nowhere or in two places.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "harness/game_harness.h"
#include "harness/script_runner.h"
#include "inventory/catalogue.h"
#include "inventory/item_uses.h"
#include "platform/local_store.h"
#include "shell/saved_game.h"
#include "state/my_var.h"

namespace {

namespace fs = std::filesystem;
using escape::inventory::ItemUse;
using escape::platform::LocalStore;
using escape::shell::SavedGame;
using escape::state::MyVar;
using escape::state::RunValues;

bool inBar(const std::vector<int>& bar, int id) { return std::find(bar.begin(), bar.end(), id) != bar.end(); }

// Every item the game takes has a row, but the counted stacks, whose counters say what is
// held; and every row names the item's own taken flag (the assembled tool: its count).
TEST(EveryItemSomewhere, EveryItemTakenHasItsRow) {
    std::set<int> rows;
    for (const ItemUse& use : escape::inventory::itemUses()) {
        EXPECT_TRUE(rows.insert(use.item).second) << "item " << use.item << " has two rows";
        const auto* item = escape::inventory::item(use.item);
        ASSERT_NE(item, nullptr) << use.item;
        const std::string taken = use.item == escape::inventory::kCombinedItem ? "obj56Num" : std::string(item->name) + "_taken";
        EXPECT_EQ(use.taken.name(), taken) << "item " << use.item;
        EXPECT_TRUE(use.usedWhen[0]) << "item " << use.item << " is never used up";
    }
    for (const auto& item : escape::inventory::catalogue()) {
        if (item.name.empty()) continue;
        EXPECT_EQ(rows.count(item.id) == 1, !item.counted) << "item " << item.id << " " << item.name;
    }
    EXPECT_EQ(rows.size() + 4, 56u);
}

// Played from a new game to the end: an item leaves the bar only once its row says it is
// used up, and once play has settled no item that is used up is still in the bar.
TEST(EveryItemSomewhere, TheUseTableAgreesWithTheWholeGame) {
    std::ifstream in(fs::path(ESCAPE_TEST_DIR) / "scripts" / "walkthrough.txt");
    ASSERT_TRUE(in);
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = (fs::temp_directory_path() / ("every-item-" + std::to_string(std::random_device{}()) + ".db")).string();
    std::set<int> seenLeaving;
    {
        escape::harness::GameHarness h(config);
        std::string error;
        ASSERT_TRUE(h.boot(error)) << error;
        std::vector<int> bar;
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            const auto ran = escape::harness::runScript(h, line, "walkthrough.txt");
            ASSERT_TRUE(ran.ok) << ran.message;
            const std::vector<int>& now = h.ads().values().array;
            for (const int id : bar) {
                if (inBar(now, id)) continue;
                seenLeaving.insert(id);
                const ItemUse* use = escape::inventory::itemUse(id);
                EXPECT_TRUE(!use || use->used(h.record())) << "item " << id << " left the bar at line " << lineNo;
            }
            if (line == "idle") {
                for (const int id : now) {
                    const ItemUse* use = escape::inventory::itemUse(id);
                    EXPECT_FALSE(use && use->used(h.record())) << "item " << id << " is used up yet in the bar at line " << lineNo;
                }
            }
            bar = now;
        }
    }
    for (const ItemUse& use : escape::inventory::itemUses()) {
        // The assembled tool is made only when its battery is still in the house.
        if (use.item == escape::inventory::kCombinedItem) continue;
        EXPECT_EQ(seenLeaving.count(use.item), 1u) << "the walkthrough never used item " << use.item;
    }
    std::error_code ignored;
    fs::remove(config.storePath, ignored);
    fs::remove(config.storePath + "-wal", ignored);
    fs::remove(config.storePath + ".lock", ignored);
}

// Each item in each of the three broken places a saved game can leave it, loaded.
TEST(EveryItemSomewhere, TheLoadPutsEachItemInItsOnePlace) {
    enum class Broken {
        TakenButNowhere,     // taken, not used, not in the bar (an order list lost)
        UsedButInTheBar,     // used up, yet in the bar
        UsedButNotTaken,     // used up, its taken flag cleared: it would lie in the house again
    };
    for (const ItemUse& use : escape::inventory::itemUses()) {
        if (use.onlyIfHeld) continue;  // no place of these is broken: below
        for (const Broken broken : {Broken::TakenButNowhere, Broken::UsedButInTheBar, Broken::UsedButNotTaken}) {
            SCOPED_TRACE("item " + std::to_string(use.item) + ", case " + std::to_string(static_cast<int>(broken)));
            MyVar world;
            RunValues run;
            run.array = {9};  // a stack, which no repair touches
            if (broken == Broken::TakenButNowhere) {
                MyVar::field(use.taken).set(world, 1);
            } else {
                for (const auto f : use.usedWhen) {
                    if (f) MyVar::field(f).set(world, 1);
                }
                MyVar::field(use.taken).set(world, broken == Broken::UsedButInTheBar ? 1 : 0);
                if (broken == Broken::UsedButInTheBar) run.array.insert(run.array.begin(), use.item);
            }
            // An item whose taken flag is another item's use (the tape's roll, the box's
            // sheet ...) is set up alone: those others are not what this row is about.
            LocalStore store;
            SavedGame::writeAll(store, world, run);
            MyVar loaded;
            RunValues back;
            std::vector<std::string> log;
            SavedGame::readAll(store, loaded, back, [&](std::string_view line) { log.emplace_back(line); });
            EXPECT_TRUE(loaded.isSet(use.taken)) << "in the house again";
            const bool used = use.used(loaded);
            EXPECT_EQ(used, broken != Broken::TakenButNowhere);
            EXPECT_EQ(inBar(back.array, use.item), !used) << ::testing::PrintToString(back.array);
            EXPECT_TRUE(inBar(back.array, 9));
            EXPECT_FALSE(log.empty()) << "a repair must be logged";
        }
    }
}

// The toy chest opened before the food and the cup were found: they still lie in the house,
// or are in the bar once found, and a load keeps them where they are.
TEST(EveryItemSomewhere, TheLoadLeavesWhereTheyAreTheItemsALockTakesOnlyIfHeld) {
    struct Case {
        const char* what;
        bool taken;
        bool inBar;
    };
    const Case cases[] = {
        {"still in the house", false, false},
        {"found after the chest opened, in the bar", true, true},
    };
    int checked = 0;
    for (const ItemUse& use : escape::inventory::itemUses()) {
        if (!use.onlyIfHeld) continue;
        ++checked;
        for (const Case& c : cases) {
            SCOPED_TRACE("item " + std::to_string(use.item) + ", " + c.what);
            MyVar world;
            RunValues run;
            for (const auto f : use.usedWhen) {
                if (f) MyVar::field(f).set(world, 1);
            }
            MyVar::field(use.taken).set(world, c.taken ? 1 : 0);
            if (c.inBar) run.array = {use.item};
            LocalStore store;
            SavedGame::writeAll(store, world, run);
            MyVar loaded;
            RunValues back;
            SavedGame::readAll(store, loaded, back, {});
            EXPECT_EQ(loaded.isSet(use.taken), c.taken);
            EXPECT_EQ(inBar(back.array, use.item), c.inBar) << ::testing::PrintToString(back.array);
        }
    }
    EXPECT_EQ(checked, 2) << "the food and the cup";
}

}  // namespace
