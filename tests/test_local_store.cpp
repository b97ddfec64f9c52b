/*
 * Checks a key-value store kept in a SQLite file, from plain round trips to files that are
 * damaged, locked or impossible to open. Each test gets its own folder and drives the store
 * through the fixture, closing and reopening it to see what really reached the disk. Damage is
 * made behind the store's back, by rewriting the file's bytes or by inserting rows over a second
 * SQLite connection, and the next open has to cope with it. The store's log lines gather in one
 * list, which tests clear before an open whose lines they want to judge alone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/local_store.h"
#include "state/run_values.h"
#include "shell/saved_game.h"
#include "state/my_var.h"

namespace {

namespace fs = std::filesystem;
using escape::platform::kindOf;
using escape::platform::LocalStore;
using escape::platform::StoreKind;
using escape::platform::StoredClip;
using escape::platform::StoreValue;

// The world record these tests save and load, as the game's own would be.
escape::state::MyVar& myVar() {
    // One record serves every test in the process, so values set by one test would leak into the
    // next if TearDown did not put them back.
    static escape::state::MyVar record;
    return record;
}

// Gives each test an empty folder and a database path inside it. No file exists at that path until
// a store or writeFile makes one.
class LocalStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep runs side by side apart, as in
        // escape-store-4321-ListsAreReadLeniently.
        dir_ = fs::temp_directory_path() /
               ("escape-store-" + std::to_string(::getpid()) + "-" + info->name());
        // Process ids come round again, so a folder left by a run that died could hold an old
        // database; its rows would upset the size checks.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "tavrenkeep.db").string();
    }
    void TearDown() override {
        myVar().reset_fun();
        myVar().lastFrame = 0;
        // With an error code passed in, a removal that fails is ignored instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Opens a store on the test's path. The log callback holds the fixture's address, so the store
    // must not outlive the test, and stores open together write to the same log_. Damaged files go
    // through here too: recovery is part of open, which still has to return true.
    std::unique_ptr<LocalStore> openStore() {
        auto store = std::make_unique<LocalStore>(
            [this](std::string_view line) { log_.emplace_back(line); });
        // EXPECT and not ASSERT, because an ASSERT returns without a value and will not compile in
        // a function that returns one.
        EXPECT_TRUE(store->open(path_));
        return store;
    }

    // Finds the text as a part of any line logged since log_ was last cleared.
    bool logMentions(std::string_view text) const {
        for (const auto& line : log_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> log_;
};

TEST_F(LocalStoreTest, EveryKindSurvivesCloseAndReopen) {
    // The pairs sit on the edges of each kind: a number past the signed 32-bit range, text full of
    // SQL, lists and clips that are empty, and an empty key. "none" is a stored value too, so
    // reading it back must differ from finding no key.
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"none", StoreValue{}},
        {"flagTrue", true},
        {"flagFalse", false},
        {"zero", 0.0},
        {"negative", -3.0},
        {"fraction", 2.5},
        {"big", 4294967295.0},
        {"emptyText", std::string()},
        {"text", std::string("it's; DROP TABLE store;-- \"x\"")},
        {"emptyList", std::vector<int>{}},
        {"oneItem", std::vector<int>{1}},
        {"list", std::vector<int>{60, 3, -7, 0}},
        {"clip", StoredClip{"called"}},
        {"emptyClip", StoredClip{""}},
        {"key with 'quotes', commas", 1.0},
        {"", std::string("empty key")},
    };
    {
        // The inner block destroys this store before the next one opens, so the values compared
        // below can only have come from the file.
        auto store = openStore();
        for (const auto& [key, value] : cases) store->set(key, value);
        EXPECT_TRUE(store->flush());
    }
    auto reopened = openStore();
    EXPECT_EQ(reopened->size(), cases.size());
    for (const auto& [key, value] : cases) {
        const auto got = reopened->get(key);
        // An ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(got.has_value()) << "lost key '" << key << "'";
        EXPECT_EQ(*got, value) << "key '" << key << "': got " << escape::platform::describe(*got)
                               << ", wrote " << escape::platform::describe(value);
    }
    EXPECT_TRUE(log_.empty());

    // Typed reads see the stored kind.
    EXPECT_EQ(reopened->getFlag("flagTrue"), true);
    // Typed reads do not convert: 0.0 was stored as a number, so asking for a flag gives nothing,
    // not false. In the same way the clip "called" is not handed out as text.
    EXPECT_EQ(reopened->getFlag("zero"), std::nullopt);
    EXPECT_EQ(reopened->getNumber("fraction"), 2.5);
    EXPECT_EQ(reopened->getText("clip"), std::nullopt);
    EXPECT_EQ(reopened->getList("list"), (std::vector<int>{60, 3, -7, 0}));
    EXPECT_EQ(kindOf(*reopened->get("emptyClip")), StoreKind::Clip);
}

TEST_F(LocalStoreTest, FlushReplacesWhatStorageHeld) {
    {
        auto store = openStore();
        store->set("a", 1.0);
        store->set("b", 2.0);
        store->set("c", 3.0);
        ASSERT_TRUE(store->flush());
        // The second flush has to delete b's row and turn a's from a number into text, not just
        // add rows. Of a, b and c, two remain.
        store->remove("b");
        store->set("a", std::string("changed"));
        ASSERT_TRUE(store->flush());
        // Set after the last flush and then dropped with the store: closing does not save by
        // itself.
        store->set("unflushed", true);
    }
    auto store = openStore();
    EXPECT_EQ(store->size(), 2u);
    EXPECT_EQ(store->getText("a"), "changed");
    EXPECT_FALSE(store->has("b"));
    EXPECT_EQ(store->getNumber("c"), 3.0);
    EXPECT_FALSE(store->has("unflushed"));
}

TEST_F(LocalStoreTest, ClearEmptiesStorageWithoutAFlush) {
    auto store = openStore();
    store->set("a", 1.0);
    store->set("array", std::vector<int>{4, 5});
    ASSERT_TRUE(store->flush());
    store->clear();
    EXPECT_EQ(store->size(), 0u);
    EXPECT_FALSE(store->has("a"));

    // Storage is already empty, though this store is still open.
    auto other = openStore();
    // A second store on the same path sees only what is in the file, which shows that clear
    // reached the disk without a flush.
    EXPECT_EQ(other->size(), 0u);

    // A key set after the clear is in memory only until the next flush.
    store->set("lastFrame", 5.0);
    EXPECT_EQ(openStore()->size(), 0u);
}

// Writes a file of the given bytes at the store's path.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives an empty string when the file's size cannot be had, so a missing file shows up as a failed
// comparison and not as an exception.
std::string readFile(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return {};
    std::string bytes(size, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

TEST_F(LocalStoreTest, UnreadableFileIsMovedAsideAndSavingGoesOn) {
    // A real saved game, grown past a few pages, to cut short.
    {
        auto store = openStore();
        escape::state::RunValues run;
        run.array = {3, 4, 5};
        myVar().lastFrame = 6;
        escape::shell::SavedGame::writeAll(*store, myVar(), run);
        // The padding makes the database span several pages, so that cutting it at 2048 bytes
        // really loses content. The size check below guards this.
        store->set("padding", std::string(40000, 'x'));
        ASSERT_TRUE(store->flush());
    }
    const std::string wholeDatabase = readFile(path_);
    ASSERT_GT(wholeDatabase.size(), 8192u);

    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xff);

    struct Case {
        const char* what;
        std::string bytes;
    };
    // None of these leaves a row to recover, so each must end in StartedAfresh with an empty
    // store. The last keeps just the 100 bytes of SQLite's file header, which is valid as far as
    // it goes but has no schema after it.
    const Case cases[] = {
        {"random bytes", noise},
        {"plain text", "this is not a saved game\n"},
        {"first page cut in half", wholeDatabase.substr(0, 2048)},
        {"header only", wholeDatabase.substr(0, 100)},
    };
    std::vector<std::string> keptAside;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        writeFile(path_, c.bytes);
        {
            auto store = openStore();
            EXPECT_TRUE(store->hasStorage());
            EXPECT_EQ(store->size(), 0u);
            EXPECT_FALSE(escape::shell::SavedGame::continueOffered(*store));
            EXPECT_TRUE(logMentions("is not a readable store")) << "log: " << ::testing::PrintToString(log_);
            EXPECT_EQ(store->repair().outcome, escape::platform::StoreRepair::Outcome::StartedAfresh);
            // The exact bytes are remembered, to be matched at the end against the copies the
            // store set aside.
            keptAside.push_back(c.bytes);

            store->set("lastFrame", 7.0);
            store->set("array", std::vector<int>{9});
            EXPECT_TRUE(store->flush());
        }
        log_.clear();
        auto reopened = openStore();
        // A silent second open shows that the fresh file is sound and that the damaged one is no
        // longer in its place.
        EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
        EXPECT_EQ(escape::shell::SavedGame::savedLastFrame(*reopened), 7);
        EXPECT_EQ(reopened->getList("array"), std::vector<int>{9});
    }
    // Every incident keeps its own copy, even several within one second.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        // Write-ahead logs moved along with a database are left out, so that only the database
        // copies are compared.
        if (name.starts_with("tavrenkeep.db.corrupt-") && !name.ends_with("-wal")) {
            found.push_back(readFile(entry.path().string()));
        }
    }
    // Directory order is not fixed, so both sides are sorted. Four cases must give four copies,
    // and one overwritten by a later case would leave the lists unequal.
    std::sort(found.begin(), found.end());
    std::sort(keptAside.begin(), keptAside.end());
    EXPECT_EQ(found, keptAside) << "a damaged file was lost or overwritten";
}

TEST_F(LocalStoreTest, RowsThatDoNotMatchTheirKindAreSkipped) {
    {
        auto store = openStore();
        store->set("good", 4.0);
        ASSERT_TRUE(store->flush());
    }
    // Scribble rows in behind the store's back.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // In the first five rows the value does not fit the named kind, or the kind is unknown; a flag
    // of 2 is refused as well. Only the last row is sound, so with "good" the store should hold 2
    // keys.
    const char* rows =
        "INSERT INTO store VALUES('flagAsText', 'flag', 'yes');"
        "INSERT INTO store VALUES('flagTwo', 'flag', 2);"
        "INSERT INTO store VALUES('unknownKind', 'colour', 'red');"
        "INSERT INTO store VALUES('listAsNumber', 'list', 3);"
        "INSERT INTO store VALUES('numberAsText', 'number', 'five');"
        "INSERT INTO store VALUES('textForReal', 'text', 'five');";
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto store = openStore();
    EXPECT_EQ(store->size(), 2u);
    EXPECT_EQ(store->getNumber("good"), 4.0);
    EXPECT_EQ(store->getText("textForReal"), "five");
    for (const char* key : {"flagAsText", "flagTwo", "unknownKind", "listAsNumber", "numberAsText"}) {
        EXPECT_FALSE(store->has(key)) << key;
        EXPECT_TRUE(logMentions(std::string("skipped key '") + key + "'")) << key;
    }
}

TEST_F(LocalStoreTest, ListsAreReadLeniently) {
    struct Case {
        const char* stored;
        std::vector<int> list;
        // Entries that the log must name as dropped.
        std::vector<std::string> dropped;
    };
    // Spaces around entries and a comma at the end are harmless. An entry that is not a whole int
    // is dropped alone and its neighbours stay: "2.5,4" gives {4}, with 2.5 not cut down to 2, and
    // 99999999999 goes because it is beyond an int.
    const Case cases[] = {
        {"3,21,32", {3, 21, 32}, {}},
        {"3, 21, 32", {3, 21, 32}, {}},
        {" 3 ,21 ,32 ", {3, 21, 32}, {}},
        {"3,21,32,", {3, 21, 32}, {}},
        {"", {}, {}},
        {"1,x,3", {1, 3}, {"x"}},
        {"1,,3", {1, 3}, {""}},
        {"2.5,4", {4}, {"2.5"}},
        {"99999999999,4", {4}, {"99999999999"}},
        {",", {}, {}},
    };
    sqlite3* db = nullptr;
    {
        // Flushing an empty store leaves a database with the store table in it, ready for the raw
        // inserts below.
        auto store = openStore();
        ASSERT_TRUE(store->flush());
    }
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The stored text is pasted straight into the SQL, so a case containing a single quote
        // would break the statement.
        const std::string sql = "INSERT INTO store VALUES('list" + std::to_string(i) + "', 'list', '" +
                                cases[i].stored + "')";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);

    auto store = openStore();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string key = "list" + std::to_string(i);
        EXPECT_EQ(store->getList(key), c.list) << "stored '" << c.stored << "'";
        for (const std::string& entry : c.dropped) {
            EXPECT_TRUE(logMentions("key '" + key + "': dropped the list entry '" + entry + "'"))
                << "stored '" << c.stored << "': " << ::testing::PrintToString(log_);
        }
    }
}

// The store's page size and the first page of its key index, read from the file.
struct FileLayout {
    long pageSize = 0;
    // SQLite counts pages from 1, so page p begins at byte (p - 1) * pageSize; with pages of 4096
    // bytes, page 3 begins at 8192. A 0 here means that the query found nothing.
    long indexPage = 0;
    long tablePage = 0;             // the root of the store's table
    std::vector<long> leafPages;    // the table's leaves, in key order
};
// Reads the layout through SQLite itself, so it needs an undamaged file. Callers run it before
// they damage anything, and check the numbers they are going to use.
FileLayout layoutOf(const std::string& path) {
    FileLayout layout;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    auto number = [db](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        long value = 0;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            value = static_cast<long>(sqlite3_column_int64(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return value;
    };
    layout.pageSize = number("PRAGMA page_size");
    layout.indexPage = number("SELECT rootpage FROM sqlite_master WHERE type = 'index'");
    layout.tablePage = number("SELECT rootpage FROM sqlite_master WHERE name = 'store'");
    sqlite3_stmt* stmt = nullptr;
    // dbstat exists only where SQLite was built with it. Elsewhere the prepare fails, the loop
    // ends at once and leafPages stays empty, which the size check in the test that uses it
    // reports.
    sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'store' AND pagetype = 'leaf' ORDER BY path", -1,
                       &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) layout.leafPages.push_back(static_cast<long>(sqlite3_column_int64(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return layout;
}

TEST_F(LocalStoreTest, ADamagedFileWhoseRowsAllReadIsRebuilt) {
    escape::state::RunValues run;
    run.array = {3, 4, 5};
    run.timerunss = 321;
    myVar().lastFrame = 6;
    myVar().box_taken = true;
    {
        auto store = openStore();
        escape::shell::SavedGame::writeAll(*store, myVar(), run);
        ASSERT_TRUE(store->flush());
    }
    const std::string whole = readFile(path_);
    const FileLayout layout = layoutOf(path_);
    // Page 1 holds the header and the schema, so an index lies further on. This also stops a 0
    // from giving a negative offset below.
    ASSERT_GT(layout.indexPage, 1);

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Neither kind of damage touches a table row. The index only repeats keys held in the table,
    // and byte 39 is the low byte of the header's count of free pages, which now claims five. All
    // rows can therefore be read, and the rebuild must be complete.
    const Case cases[] = {
        {"key index page zeroed",
         [&](std::string& bytes) {
             std::fill_n(bytes.begin() + (layout.indexPage - 1) * layout.pageSize, layout.pageSize, '\0');
         }},
        {"free-list count in the header", [](std::string& bytes) { bytes[39] = 5; }},
    };
    int repairs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the whole file, so damage does not add up.
        std::string damaged = whole;
        c.damage(damaged);
        writeFile(path_, damaged);
        log_.clear();
        {
            auto store = openStore();
            // 189 is the number of keys a full save writes. A change to what writeAll saves
            // changes it here and in the checks further down.
            EXPECT_TRUE(logMentions("rebuilt it from all its 189 rows")) << ::testing::PrintToString(log_);
            EXPECT_EQ(store->size(), 189u);
            EXPECT_EQ(store->getList("array"), (std::vector<int>{3, 4, 5}));
            EXPECT_EQ(store->getNumber("timerunss"), 321.0);
            EXPECT_EQ(store->getFlag("box_taken"), true);
            EXPECT_TRUE(escape::shell::SavedGame::continueOffered(*store));
            EXPECT_TRUE(store->flush());
        }
        ++repairs;
        // The rebuilt file opens cleanly, and the damaged one is kept.
        log_.clear();
        auto reopened = openStore();
        EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
        EXPECT_EQ(reopened->size(), 189u);
        int copies = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().starts_with("tavrenkeep.db.corrupt-")) ++copies;
        }
        // Copies from earlier cases stay in the folder, so the count goes from 1 to 2 as the cases
        // run.
        EXPECT_EQ(copies, repairs);
    }
}

// A file SQLite gives up on still has rows on its sound pages: the store is rebuilt from
// every one of them, and says what it could not read.
TEST_F(LocalStoreTest, ADamagedFileIsRebuiltFromEveryRowStillReadable) {
    using Outcome = escape::platform::StoreRepair::Outcome;
    escape::state::RunValues run;
    run.array = {3, 4, 5};
    run.timerunss = 321;
    myVar().lastFrame = 6;
    myVar().box_taken = true;
    myVar().click14 = true;
    // Never opened, so it lives in memory only: an undamaged copy of the same save to compare
    // recovered values with.
    LocalStore saved;
    escape::shell::SavedGame::writeAll(saved, myVar(), run);
    {
        auto store = openStore();
        escape::shell::SavedGame::writeAll(*store, myVar(), run);
        ASSERT_TRUE(store->flush());
    }
    const std::string whole = readFile(path_);
    const FileLayout layout = layoutOf(path_);
    // With two leaves or more, losing one still leaves rows to recover, and the root holds only
    // pointers to leaves and no rows.
    ASSERT_GE(layout.leafPages.size(), 2u) << "a full save spans more than one page";
    auto zeroPage = [&](std::string& bytes, long page) {
        std::fill_n(bytes.begin() + (page - 1) * layout.pageSize, layout.pageSize, '\0');
    };

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        Outcome outcome;
        bool everyKey;  // every key of the full save is still there
    };
    // Rows are lost only where a leaf is hit. Zeroing the root or filling page 1 destroys the way
    // to the leaves but not their rows, so every key must return. The cut removes the last leaf
    // and all pages after it: if that leaf were page 7, pages 1 to 6 would remain.
    const Case cases[] = {
        {"the table's first leaf zeroed", [&](std::string& b) { zeroPage(b, layout.leafPages.front()); },
         Outcome::RebuiltInPart, false},
        {"the table's last leaf scribbled",
         [&](std::string& b) {
             std::mt19937 random(3);
             const long page = layout.leafPages.back();
             // Starts at byte 8 to spare the leaf's own page header, so the page still passes for
             // a leaf while its cell pointers and cells are noise.
             for (long i = 8; i < layout.pageSize; ++i) b[static_cast<std::size_t>((page - 1) * layout.pageSize + i)] = static_cast<char>(random());
         },
         Outcome::RebuiltInPart, false},
        {"the table's root zeroed", [&](std::string& b) { zeroPage(b, layout.tablePage); }, Outcome::RebuiltInPart, true},
        {"the header and the schema scribbled",
         [&](std::string& b) { std::fill_n(b.begin(), layout.pageSize, '\x5a'); }, Outcome::RebuiltInPart, true},
        {"cut before its last leaf",
         [&](std::string& b) { b.resize(static_cast<std::size_t>((layout.leafPages.back() - 1) * layout.pageSize)); },
         Outcome::RebuiltInPart, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = whole;
        c.damage(damaged);
        writeFile(path_, damaged);
        log_.clear();
        auto store = openStore();
        EXPECT_EQ(store->repair().outcome, c.outcome) << ::testing::PrintToString(log_);
        EXPECT_GT(store->size(), 0u);
        EXPECT_TRUE(logMentions("rows that could still be read")) << ::testing::PrintToString(log_);
        std::size_t lost = 0;
        for (std::string_view key : escape::shell::SavedGame::savedKeyOrder()) {
            if (!store->has(key)) {
                ++lost;
                continue;
            }
            // A key may be missing after a repair, but one that is present must have its saved
            // value; noise must not come back as data.
            EXPECT_EQ(store->get(key), saved.get(key)) << key;
        }
        // Works both ways: a case marked as keeping every key may lose none, and the others must
        // lose at least one.
        EXPECT_EQ(lost == 0, c.everyKey) << lost << " keys lost";
        EXPECT_EQ(store->repair().rowsRead, store->size());
        const std::string told = escape::shell::SavedGame::repairMessage(*store);
        EXPECT_EQ(told.rfind("Your saved game was damaged and has been repaired", 0), 0u) << told;
        // The player is told of unreadable parts exactly when keys were lost.
        EXPECT_EQ(told.find("could not be read") != std::string::npos, !c.everyKey) << told;
        // The rebuilt file is whole.
        store.reset();
        log_.clear();
        auto reopened = openStore();
        EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
        EXPECT_EQ(reopened->repair().outcome, Outcome::None);
        // This test never calls flush, so the repaired rows must have been written while the
        // damaged file was being opened. If 40 keys were lost, 149 must be found here.
        EXPECT_EQ(reopened->size(), 189 - lost);
    }
}

TEST_F(LocalStoreTest, ABusyStoreFailsAtOnceAndTheNextFlushWritesEverything) {
    auto store = openStore();
    store->set("array", std::vector<int>{7});
    ASSERT_TRUE(store->flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the store
    // cannot write until the COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->set("array", std::vector<int>{12, 7});
    store->set("lastFrame", 5.0);
    EXPECT_FALSE(store->flush());
    // Busy is told apart from other failures, because it passes once the other connection lets go.
    EXPECT_TRUE(store->lastFlushBusy());
    EXPECT_NE(store->lastFlushError().find("locked"), std::string::npos) << store->lastFlushError();
    EXPECT_EQ(store->getList("array"), (std::vector<int>{12, 7})) << "the working set is kept";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Nothing is set between the two flushes, so the failed one must not have counted its changes
    // as saved.
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->lastFlushBusy());
    EXPECT_TRUE(store->lastFlushError().empty());
    store.reset();
    auto reopened = openStore();
    EXPECT_EQ(reopened->getList("array"), (std::vector<int>{12, 7}));
    EXPECT_EQ(reopened->getNumber("lastFrame"), 5.0);
}

TEST_F(LocalStoreTest, AStoreThatCannotBeOpenedIsLeftWhereItIs) {
    // A folder where the file should be: nothing is moved aside or deleted.
    fs::create_directories(path_);
    // The file inside shows that the folder's contents survive as well as the folder.
    writeFile(path_ + "/keep-me", "x");
    // Built by hand, since openStore expects the open to succeed.
    LocalStore store([this](std::string_view line) { log_.emplace_back(line); });
    EXPECT_FALSE(store.open(path_));
    EXPECT_FALSE(store.flush());
    // The failure is an error but not a lock, so the busy flag must stay off while the error text
    // is filled in.
    EXPECT_FALSE(store.lastFlushBusy());
    EXPECT_FALSE(store.lastFlushError().empty());
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(readFile(path_ + "/keep-me"), "x");
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("tavrenkeep.db.corrupt")) << entry.path();
    }

    // Once the folder is gone, the next flush writes the working set kept all along.
    store.set("array", std::vector<int>{7});
    fs::remove_all(path_);
    // The open failed earlier, so this flush has to try the remembered path again and create the
    // database there.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(openStore()->getList("array"), std::vector<int>{7});
}

TEST_F(LocalStoreTest, WithoutADatabaseTheStoreWorksInMemory) {
    LocalStore store([this](std::string_view line) { log_.emplace_back(line); });
    // SQLite creates a missing file but not a missing folder, so this open must fail.
    EXPECT_FALSE(store.open((dir_ / "no such folder" / "tavrenkeep.db").string()));
    EXPECT_FALSE(store.hasStorage());
    EXPECT_TRUE(logMentions("cannot open"));
    store.set("lastFrame", 5.0);
    EXPECT_EQ(store.getNumber("lastFrame"), 5.0);
    // Without storage a flush reports failure, while set, get and clear go on working on the
    // values in memory.
    EXPECT_FALSE(store.flush());
    store.clear();
    EXPECT_EQ(store.size(), 0u);
}

}  // namespace
