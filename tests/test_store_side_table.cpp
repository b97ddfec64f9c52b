// The side table: a few whole numbers kept in the store's file, apart from the saved game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/local_store.h"

namespace {

namespace fs = std::filesystem;
using escape::platform::LocalStore;
using escape::platform::StoreSideTable;

// Each test gets a store file in a directory of its own, and the stores and side tables it opens
// log into the one log_, so a test can check the complaints along with the values. Leaving a block
// closes a store, and opening path_ again stands for the next start of the game.
class SideTable : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir_ = fs::temp_directory_path() / ("escape-side-" + std::to_string(::getpid()) + "-" + info->name());
        // A directory left by an earlier run with the same id would bring old rows along, and the
        // checks on a new file would fail.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "tavrenkeep.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code passed in, a failed removal does not throw out of the teardown.
        fs::remove_all(dir_, ec);
    }
    std::unique_ptr<LocalStore> openStore() {
        auto store = std::make_unique<LocalStore>(sink());
        // An ASSERT needs a function that returns void, so a failed open is only recorded here and
        // the caller still gets the store.
        EXPECT_TRUE(store->open(path_));
        return store;
    }
    escape::platform::LogSink sink() {
        // The sink holds this, so a store must not outlive the fixture; the line is copied because
        // a view may end with the call.
        return [this](std::string_view line) { log_.emplace_back(line); };
    }
    bool logMentions(std::string_view text) const {
        for (const auto& line : log_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Writes a row by hand, as a damaged or hand-edited file would hold it.
    void writeRaw(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // SQLite leaves error null on success, and freeing null does nothing.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> log_;
};

TEST_F(SideTable, ValuesLastAcrossStartsAndTheSavedGameNeverSeesThem) {
    {
        auto store = openStore();
        // Declared after the store it refers to, the side table is destroyed before it.
        StoreSideTable side(*store, sink());
        EXPECT_FALSE(side.read("launches").has_value()) << "a new file has none";
        EXPECT_TRUE(log_.empty()) << "and that is nothing to complain of";
        EXPECT_TRUE(side.write("launches", 2));
        EXPECT_TRUE(side.write("launches", 3)) << "a second write replaces the first";
        EXPECT_TRUE(side.write("answer", -1));
        store->set("timerunss", 42.0);
        ASSERT_TRUE(store->flush());
        // Only timerunss counts: the two side values are already written and must not raise the
        // size.
        EXPECT_EQ(store->size(), 1u);
        EXPECT_EQ(side.read("launches"), 3);
    }
    auto store = openStore();
    StoreSideTable side(*store, sink());
    EXPECT_EQ(store->size(), 1u) << "the side values are no keys of the saved game";
    EXPECT_EQ(side.read("launches"), 3);
    EXPECT_EQ(side.read("answer"), -1);
    // Play and play again clear the saved game, and a save replaces it whole.
    store->clear();
    store->set("lastFrame", 4.0);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(side.read("launches"), 3);
    // The message is built only on failure, when the log has a first line; front() on an empty log
    // would be undefined.
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(SideTable, WhatCannotBeReadOrWrittenIsLoggedAndLeftOut) {
    {
        auto store = openStore();
        StoreSideTable side(*store, sink());
        // The raw insert below needs the side_values table to exist, and this good row shows that
        // one bad neighbour does not spoil the rest.
        ASSERT_TRUE(side.write("launches", 1));
    }
    writeRaw("INSERT INTO side_values(key, value) VALUES('answer', 'rated')");
    auto store = openStore();
    StoreSideTable side(*store, sink());
    EXPECT_FALSE(side.read("answer").has_value());
    EXPECT_TRUE(logMentions("cannot read 'answer' beside the saved game: not a whole number"));
    EXPECT_EQ(side.read("launches"), 1) << "the other values are still read";

    // A store that found no storage keeps nothing beside it either.
    LocalStore none(sink());
    // This store is never opened, so it has no file behind it.
    StoreSideTable nowhere(none, sink());
    EXPECT_FALSE(nowhere.read("launches").has_value());
    EXPECT_FALSE(nowhere.write("launches", 1));
    EXPECT_TRUE(logMentions("'launches' not kept, there is no storage"));
}

}  // namespace
