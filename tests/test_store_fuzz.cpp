// Real saved games, from a stretch of play, damaged in the ways disks and people damage
// files: cut short, bytes and bits flipped, values of the wrong kind or out of range,
// keys missing. Seeded and bounded. For every damaged copy: no crash, and when every
// row can still be read the saved game continues with all of them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "new_game_fixture.h"
#include "platform/local_store.h"
#include "state/run_values.h"
#include "shell/saved_game.h"
#include "state/my_var.h"

namespace {

namespace fs = std::filesystem;
using escape::platform::LocalStore;
using escape::state::RunValues;
using escape::shell::SavedGame;
using escape::state::MyVar;

constexpr unsigned kSeed = 20261224;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The rows of a store file as SQLite itself gives them, read straight from the table
// without touching the file; nothing when the reading stops before the end.
using RawRows = std::map<std::string, std::string>;  // key -> kind, type and value
std::optional<RawRows> readRawRows(const std::string& path) {
    sqlite3* db = nullptr;
    const std::string uri = "file:" + path + "?immutable=1";
    std::optional<RawRows> rows;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM store NOT INDEXED", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            RawRows found;
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
                auto text = [stmt](int column) {
                    const unsigned char* t = sqlite3_column_text(stmt, column);
                    return t ? std::string(reinterpret_cast<const char*>(t),
                                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                             : std::string("<null>");
                };
                found[text(0)] = text(1) + "|" + std::to_string(sqlite3_column_type(stmt, 2)) + "|" + text(2);
            }
            if (rc == SQLITE_DONE) rows = std::move(found);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// What a load puts into the game: every saved field, by name, as text.
using LoadedState = std::map<std::string, std::string>;
LoadedState loadState(const LocalStore& store, std::vector<std::string>& log) {
    MyVar record;
    RunValues run;
    SavedGame::readAll(store, record, run, [&log](std::string_view line) { log.emplace_back(line); });
    LoadedState state;
    for (const auto& f : MyVar::fields()) {
        if (f.saved) state[std::string(f.name)] = std::to_string(f.get(record));
    }
    auto list = [](const std::vector<int>& l) {
        std::string s;
        for (int v : l) s += std::to_string(v) + ",";
        return s;
    };
    state["timeCnt"] = std::to_string(run.timeCnt);
    state["timerunss"] = std::to_string(run.timerunss);
    state["score"] = std::to_string(run.score);
    state["min"] = run.min;
    state["sec"] = run.sec;
    state["gid"] = std::to_string(run.gid);
    state["cleartimer"] = std::to_string(run.cleartimer);
    state["ans"] = std::to_string(run.ans);
    state["anothermov"] = run.anothermov;
    state["array"] = list(run.array);
    state["arr"] = list(run.arr) + "/" + list(run.dummyarry);
    return state;
}

bool mentions(const std::vector<std::string>& log, const std::string& text) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class StoreFuzz : public escape_test::NewGameFixture {
protected:
    void SetUp() override {
        NewGameFixture::SetUp();
        if (HasFatalFailure()) return;
        playAStretch();
        if (HasFatalFailure()) return;
        h.reset();  // closing the store folds its log into the file
        pristine_ = readBytes(storePath());
        auto rows = readRawRows(storePath());
        ASSERT_TRUE(rows.has_value());
        pristineRows_ = *rows;
        ASSERT_EQ(pristineRows_.size(), 189u);
        LocalStore store;
        ASSERT_TRUE(store.open(storePath()));
        std::vector<std::string> log;
        pristineState_ = loadState(store, log);
        ASSERT_TRUE(log.empty()) << ::testing::PrintToString(log);
        ASSERT_EQ(SavedGame::savedLastFrame(store), 5);
    }
    void TearDown() override {
        NewGameFixture::TearDown();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(storePath()).parent_path(), ec)) {
            const std::string name = entry.path().string();
            if (name.rfind(storePath() + ".", 0) == 0 || name.rfind(storePath() + "-", 0) == 0) fs::remove(name, ec);
        }
    }

    // Two views, four items, a close-up opened and some counted seconds, then the
    // background saves it all.
    void playAStretch() {
        click("dor1.dor.bottle");
        idle();
        click("dor1.dor.paper");
        idle();
        h->wait(4000);
        click("Right_btn");
        click("dor2.dor.opener");
        idle();
        click("dor2.dor.cell");
        idle();
        h->background();
        ASSERT_EQ(value("store.lastFrame"), "5");
        h->quit();
    }

    // Puts `bytes` where the store lives, with no log or journal beside it.
    void placeFile(const std::string& bytes) {
        std::error_code ec;
        for (const char* side : {"-wal", "-shm", "-journal"}) fs::remove(storePath() + side, ec);
        writeBytes(storePath(), bytes);
    }

    // Opens the damaged file as the game does and checks what the file still gives.
    void checkDamagedFile(const std::string& what) {
        SCOPED_TRACE(what);
        const std::string copy = storePath() + ".probe";
        writeBytes(copy, readBytes(storePath()));
        const std::optional<RawRows> raw = readRawRows(copy);
        fs::remove(copy);

        std::vector<std::string> log;
        LocalStore store([&log](std::string_view line) { log.emplace_back(line); });
        store.open(storePath());
        const LoadedState loaded = loadState(store, log);
        if (!raw) return;  // nothing more can be asked of a file whose rows do not all read
        ++readable_;
        for (const auto& [key, row] : *raw) {
            ASSERT_TRUE(store.has(key) || mentions(log, "skipped key '" + key + "'"))
                << "readable row '" << key << "' was lost: " << ::testing::PrintToString(log);
        }
        if (*raw == pristineRows_) {
            ++whole_;
            EXPECT_TRUE(SavedGame::continueOffered(store)) << ::testing::PrintToString(log);
            EXPECT_EQ(loaded, pristineState_) << ::testing::PrintToString(log);
        }
    }

    // Changes one row of a sound copy with `sql` and checks that only that key's field
    // fell back, and that Continue is still offered.
    void checkDamagedRow(const std::string& key, const std::string& sql) {
        SCOPED_TRACE(key + ": " + sql);
        placeFile(pristine_);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
            // This copy is thrown away after the check: no need to wait for the disk.
            const std::string quick = "PRAGMA synchronous=OFF; " + sql;
            ASSERT_EQ(sqlite3_exec(db, quick.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            sqlite3_close(db);
        }
        std::vector<std::string> log;
        LocalStore store([&log](std::string_view line) { log.emplace_back(line); });
        ASSERT_TRUE(store.open(storePath()));
        const LoadedState loaded = loadState(store, log);
        for (const auto& [name, value] : pristineState_) {
            if (name == key || (key == "arr" && name == "arr")) continue;
            EXPECT_EQ(loaded.at(name), value) << "field " << name << " changed with damage to " << key;
        }
        EXPECT_TRUE(SavedGame::continueOffered(store)) << ::testing::PrintToString(log);
    }

    std::string pristine_;
    RawRows pristineRows_;
    LoadedState pristineState_;
    int readable_ = 0;  // damaged files whose rows all read
    int whole_ = 0;     // ... and all as they were
};

TEST_F(StoreFuzz, DamagedFilesNeverCrashAndReadableSavesContinue) {
    std::mt19937 random(kSeed);
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const std::size_t size = pristine_.size();
    ASSERT_GT(size, 4096u);

    // Cut short: at page edges, inside the header, at random.
    std::vector<std::size_t> cuts = {0, 1, 16, 99, 100, 512, 4096, size / 2, size - 4096, size - 1};
    for (int i = 0; i < 10; ++i) cuts.push_back(below(size));
    for (std::size_t cut : cuts) {
        placeFile(pristine_.substr(0, cut));
        checkDamagedFile("cut to " + std::to_string(cut) + " bytes");
        if (HasFatalFailure()) return;
    }
    // One byte set to something else: in the header, then anywhere.
    for (int i = 0; i < 100; ++i) {
        std::string bytes = pristine_;
        const std::size_t at = i < 40 ? below(100) : below(size);
        const char was = bytes[at];
        do {
            bytes[at] = static_cast<char>(below(256));
        } while (bytes[at] == was);
        placeFile(bytes);
        checkDamagedFile("byte " + std::to_string(at) + " changed");
        if (HasFatalFailure()) return;
    }
    // One bit flipped, anywhere.
    for (int i = 0; i < 100; ++i) {
        std::string bytes = pristine_;
        const std::size_t bit = below(size * 8);
        bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
        placeFile(bytes);
        checkDamagedFile("bit " + std::to_string(bit) + " flipped");
        if (HasFatalFailure()) return;
    }
    RecordProperty("readable", readable_);
    RecordProperty("whole", whole_);
    std::printf("[          ] 230 damaged files: rows all readable in %d, unchanged in %d\n", readable_, whole_);
    EXPECT_GT(whole_, 0) << "no damage left the rows intact: the test checks nothing";
}

TEST_F(StoreFuzz, ABadRowFallsBackAloneAndTheRunContinues) {
    std::mt19937 random(kSeed);
    std::vector<std::string> keys;
    for (const auto& [key, row] : pristineRows_) keys.push_back(key);
    const char* bad[] = {
        "'text'", "2.5", "NULL", "x'00ff'", "-1", "1e9", "2147483647", "-2147483648", "3", "''",
    };
    // Every key once with a random bad value, then some keys with every bad value.
    std::vector<std::pair<std::string, std::string>> damage;
    for (const std::string& key : keys) damage.emplace_back(key, bad[random() % std::size(bad)]);
    for (const char* key : {"array", "lastFrame", "score", "timerunss", "RoundCount", "bottle_taken", "min"}) {
        for (const char* value : bad) damage.emplace_back(key, value);
    }
    for (const auto& [key, value] : damage) {
        // The value alone, or its kind too.
        const std::string set = random() % 2 ? "value = " + value : "kind = 'number', value = " + value;
        checkDamagedRow(key, "UPDATE store SET " + set + " WHERE key = '" + key + "'");
        if (HasFatalFailure()) return;
    }
    // Missing keys, each alone; a lost lastFrame too continues, in the first view.
    for (const std::string& key : keys) {
        checkDamagedRow(key, "DELETE FROM store WHERE key = '" + key + "'");
        if (HasFatalFailure()) return;
    }
}

TEST_F(StoreFuzz, TheGameStartsOnEveryDamagedCopyAndContinuesTheReadableOnes) {
    std::mt19937 random(kSeed + 1);
    const std::size_t size = pristine_.size();
    for (int i = 0; i < 8; ++i) {
        std::string bytes = pristine_;
        if (i % 2 == 0) {
            bytes.resize(std::uniform_int_distribution<std::size_t>(0, size)(random));
        } else {
            const std::size_t bit = std::uniform_int_distribution<std::size_t>(0, size * 8 - 1)(random);
            bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
        }
        SCOPED_TRACE("copy " + std::to_string(i));
        placeFile(bytes);
        ASSERT_NO_FATAL_FAILURE(reboot());
        if (HasFatalFailure()) return;
        h->wait(5000);
        idle();
        ASSERT_EQ(value("root.label"), "playpage");
        if (value("loadbtn.visible") == "true") {
            click("loadbtn");
            h->wait(200);
            idle();
            const std::string label = value("root.label");
            EXPECT_TRUE(label == "main" || label.size() == 2) << label;
        }
        h->background();
        h->quit();
        h.reset();
    }
}

}  // namespace
