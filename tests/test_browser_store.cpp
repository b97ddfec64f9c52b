// The browser's store: the working set as one text in the page's storage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/browser_store.h"
#include "platform/local_store.h"

namespace {

using escape::platform::BrowserStoreBackend;
using escape::platform::LocalStore;
using escape::platform::MemoryTextSlots;
using escape::platform::StoreSideTable;
using escape::platform::StoredClip;
using escape::platform::StoreValue;
using escape::platform::TextSlots;

// The slot the save lives under. Other slot names are built from it: a side value sits under this
// name plus ".side." and its key, and a rejected save is copied to this name plus ".damaged".
constexpr const char* kName = "house-escape.save";

// Page storage that can be told to refuse writes, as a full localStorage does.
class FlakySlots final : public TextSlots {
public:
    std::optional<std::string> read(const std::string& name) const override { return memory.read(name); }
    bool write(const std::string& name, const std::string& text, std::string& error) override {
        // Counted before the refusal, so a refused write is an attempt too. Text planted through
        // memory directly is not counted.
        ++writes;
        // A refusal leaves memory untouched, so whatever the slot held before can still be read.
        if (full) {
            error = "QuotaExceededError";
            return false;
        }
        return memory.write(name, text, error);
    }
    void remove(const std::string& name) override { memory.remove(name); }

    MemoryTextSlots memory;
    bool full = false;
    int writes = 0;
};

class BrowserStoreTest : public ::testing::Test {
protected:
    // Each call builds a new store over the same slots_, which stands for a page reload: a value
    // the second store knows can only have come through the slots. The sink captures the fixture,
    // so a store must not outlive the test body.
    std::unique_ptr<LocalStore> openStore() {
        auto sink = [this](std::string_view line) { log_.emplace_back(line); };
        auto store = std::make_unique<LocalStore>(std::make_unique<BrowserStoreBackend>(slots_, sink));
        EXPECT_TRUE(store->open(kName));
        return store;
    }
    // Looks for part of a line, so a test pins the telling phrase and not the whole wording.
    bool logMentions(std::string_view text) const {
        for (const auto& line : log_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    FlakySlots slots_;
    std::vector<std::string> log_;
};

TEST_F(BrowserStoreTest, EveryKindSurvivesAReloadInOneWrite) {
    // Chosen for what a text format tends to lose: 0.1 has no exact binary form, 4294967295 does
    // not fit a signed 32-bit int, the quotes and braces need escaping, an empty list must not
    // come back as none, and the last key is empty.
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"none", StoreValue{}},          {"flag", true},
        {"fraction", 2.5},               {"tenth", 0.1},
        {"big", 4294967295.0},           {"text", std::string("\"quoted\", {braces}")},
        {"emptyList", std::vector<int>{}}, {"list", std::vector<int>{60, 3, -7, 0}},
        {"clip", StoredClip{"called"}},  {"", std::string("empty key")},
    };
    {
        // The block ends the first store's life before the second one opens.
        auto store = openStore();
        for (const auto& [key, value] : cases) store->set(key, value);
        EXPECT_TRUE(store->flush());
    }
    // Ten set calls and one flush make one write, and closing the store adds none.
    EXPECT_EQ(slots_.writes, 1);
    auto reopened = openStore();
    // The loop below finds lost keys; the size finds extra ones.
    EXPECT_EQ(reopened->size(), cases.size());
    for (const auto& [key, value] : cases) {
        const auto got = reopened->get(key);
        ASSERT_TRUE(got.has_value()) << "lost key '" << key << "'";
        EXPECT_EQ(*got, value) << "key '" << key << "': got " << escape::platform::describe(*got);
    }
    EXPECT_TRUE(log_.empty());
}

TEST_F(BrowserStoreTest, ClearRemovesTheStoredValueButNotTheSideValues) {
    auto store = openStore();
    StoreSideTable side(*store);
    EXPECT_TRUE(side.write("launches", 3));
    store->set("score", 10.0);
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(slots_.read(kName));
    EXPECT_TRUE(store->clear());
    // The slot goes with clear itself, with no flush in between.
    EXPECT_FALSE(slots_.read(kName));
    EXPECT_EQ(side.read("launches"), 3);
    // A new store counts no keys, although the side value is still in the slots.
    EXPECT_EQ(openStore()->size(), 0u);
}

TEST_F(BrowserStoreTest, AFailedWriteKeepsTheOldSaveAndSaysWhy) {
    auto store = openStore();
    store->set("score", 1.0);
    ASSERT_TRUE(store->flush());
    // From here the slot holds score 1 while the store has been given score 2. The refused flush
    // must leave the 1, which the store opened at the end reads back.
    slots_.full = true;
    store->set("score", 2.0);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->lastFlushError(), "QuotaExceededError");
    EXPECT_TRUE(logMentions("the previous saved game stays"));
    slots_.full = false;
    EXPECT_EQ(openStore()->getNumber("score"), 1.0);
}

TEST_F(BrowserStoreTest, AStoredTextThatIsNotOursIsKeptAsideAndTreatedAsMissing) {
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"not JSON", "{\"format\": \"house-es", "is not JSON"},
        {"another program's JSON", R"({"theme":"dark"})", "not a saved game of this game"},
        {"a JSON number", "42", "not a saved game of this game"},
        {"another version", R"({"format":"house-escape store","version":9,"values":{}})", "another version"},
        {"values not a table", R"({"format":"house-escape store","version":1,"values":[1]})", "no values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one log, and two of them expect the same phrase, so an older line could
        // pass for this row's.
        log_.clear();
        std::string ignored;
        slots_.memory.write(kName, c.text, ignored);
        auto store = openStore();
        EXPECT_EQ(store->size(), 0u);
        EXPECT_TRUE(logMentions(c.logged));
        // The copy is the exact text, and each row's copy replaces the one before it.
        EXPECT_EQ(slots_.read(std::string(kName) + ".damaged"), c.text);
        // Saving goes on over it.
        store->set("score", 5.0);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(openStore()->getNumber("score"), 5.0);
    }
}

TEST_F(BrowserStoreTest, ValuesThatDoNotMatchTheirKindAreSkippedAndTheRestKept) {
    std::string ignored;
    slots_.memory.write(kName, R"({"format":"house-escape store","version":1,"values":{
        "score": ["number", 12], "flag": ["flag", 1], "kind": ["colour", "red"], "short": ["number"],
        "text": ["text", null], "list": ["list", "3, x,7,"], "lastFrame": ["number", "main"]}})",
                        ignored);
    auto store = openStore();
    EXPECT_EQ(store->getNumber("score"), 12.0);
    // The text "3, x,7," gives 3 and 7: the x is dropped by itself without costing the whole list,
    // and the comma at the end adds no entry.
    EXPECT_EQ(store->getList("list"), (std::vector<int>{3, 7}));
    for (const char* key : {"flag", "kind", "short", "text", "lastFrame"}) {
        EXPECT_FALSE(store->has(key)) << key;
        EXPECT_TRUE(logMentions(std::string("skipped key '") + key + "'")) << key;
    }
    EXPECT_TRUE(logMentions("dropped the list entry 'x'"));
}

TEST_F(BrowserStoreTest, ASideValueThatIsNotAWholeNumberReadsAsNeverWritten) {
    auto store = openStore();
    std::string ignored;
    slots_.memory.write(std::string(kName) + ".side.launches", "3 launches", ignored);
    StoreSideTable side(*store, [this](std::string_view line) { log_.emplace_back(line); });
    // The text starts with a digit, yet the answer is no value and not 3: the whole text has to be
    // a number.
    EXPECT_EQ(side.read("launches"), std::nullopt);
    EXPECT_TRUE(logMentions("not a whole number"));
    EXPECT_EQ(side.read("never"), std::nullopt);
}

}  // namespace
