#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

class LocalStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("escape-store-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "tavrenkeep.db").string();
    }
    void TearDown() override {
        escape::state::MyVar::reset_fun();
        escape::state::MyVar::lastFrame = 0;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<LocalStore> openStore() {
        auto store = std::make_unique<LocalStore>(
            [this](std::string_view line) { log_.emplace_back(line); });
        EXPECT_TRUE(store->open(path_));
        return store;
    }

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
        auto store = openStore();
        for (const auto& [key, value] : cases) store->set(key, value);
        EXPECT_TRUE(store->flush());
    }
    auto reopened = openStore();
    EXPECT_EQ(reopened->size(), cases.size());
    for (const auto& [key, value] : cases) {
        const auto got = reopened->get(key);
        ASSERT_TRUE(got.has_value()) << "lost key '" << key << "'";
        EXPECT_EQ(*got, value) << "key '" << key << "': got " << escape::platform::describe(*got)
                               << ", wrote " << escape::platform::describe(value);
    }
    EXPECT_TRUE(log_.empty());

    // Typed reads see the stored kind.
    EXPECT_EQ(reopened->getFlag("flagTrue"), true);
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
        store->remove("b");
        store->set("a", std::string("changed"));
        ASSERT_TRUE(store->flush());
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
        escape::state::MyVar::lastFrame = 6;
        escape::shell::SavedGame::writeAll(*store, run);
        store->set("padding", std::string(40000, 'x'));
        ASSERT_TRUE(store->flush());
    }
    const std::string wholeDatabase = readFile(path_);
    ASSERT_GT(wholeDatabase.size(), 8192u);

    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xff);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"random bytes", noise},
        {"plain text", "this is not a saved game\n"},
        {"first page cut in half", wholeDatabase.substr(0, 2048)},
        {"cut to half its length", wholeDatabase.substr(0, wholeDatabase.size() / 2)},
        {"header only", wholeDatabase.substr(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        fs::remove(path_ + ".corrupt");
        writeFile(path_, c.bytes);
        {
            auto store = openStore();
            EXPECT_TRUE(store->hasStorage());
            EXPECT_EQ(store->size(), 0u);
            EXPECT_FALSE(escape::shell::SavedGame::continueOffered(*store));
            EXPECT_TRUE(logMentions("is not a readable store")) << "log: " << ::testing::PrintToString(log_);
            EXPECT_EQ(readFile(path_ + ".corrupt"), c.bytes) << "bad file not kept aside";

            store->set("lastFrame", 7.0);
            store->set("array", std::vector<int>{9});
            EXPECT_TRUE(store->flush());
        }
        log_.clear();
        auto reopened = openStore();
        EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
        EXPECT_EQ(escape::shell::SavedGame::savedLastFrame(*reopened), 7);
        EXPECT_EQ(reopened->getList("array"), std::vector<int>{9});
    }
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
    const char* rows =
        "INSERT INTO store VALUES('flagAsText', 'flag', 'yes');"
        "INSERT INTO store VALUES('flagTwo', 'flag', 2);"
        "INSERT INTO store VALUES('unknownKind', 'colour', 'red');"
        "INSERT INTO store VALUES('badList', 'list', '1,x,3');"
        "INSERT INTO store VALUES('numberAsText', 'number', 'five');"
        "INSERT INTO store VALUES('textForReal', 'text', 'five');";
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto store = openStore();
    EXPECT_EQ(store->size(), 2u);
    EXPECT_EQ(store->getNumber("good"), 4.0);
    EXPECT_EQ(store->getText("textForReal"), "five");
    for (const char* key : {"flagAsText", "flagTwo", "unknownKind", "badList", "numberAsText"}) {
        EXPECT_FALSE(store->has(key)) << key;
        EXPECT_TRUE(logMentions(std::string("skipped key '") + key + "'")) << key;
    }
}

TEST_F(LocalStoreTest, WithoutADatabaseTheStoreWorksInMemory) {
    LocalStore store([this](std::string_view line) { log_.emplace_back(line); });
    EXPECT_FALSE(store.open((dir_ / "no such folder" / "tavrenkeep.db").string()));
    EXPECT_FALSE(store.hasStorage());
    EXPECT_TRUE(logMentions("cannot open"));
    store.set("lastFrame", 5.0);
    EXPECT_EQ(store.getNumber("lastFrame"), 5.0);
    EXPECT_FALSE(store.flush());
    store.clear();
    EXPECT_EQ(store.size(), 0u);
}

}  // namespace
