#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/local_store.h"
#include "state/my_var.h"

namespace {

using escape::state::MyVar;
using FieldType = MyVar::FieldType;
namespace F = escape::state::F;

// Leaves the record as at program start for whoever runs next.
class MyVarTest : public ::testing::Test {
protected:
    escape::state::MyVar& myVar() { return record; }
    escape::state::MyVar record;
};

// The sizes are compared first because the subtraction is unsigned and would wrap around for a
// tail longer than s.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

TEST_F(MyVarTest, TableHoldsEveryFieldOnceWithItsFamily) {
    const auto fields = MyVar::fields();
    std::set<std::string_view> names;
    int saved = 0, taken = 0, used = 0, hints = 0, clicks = 0;
    std::vector<std::string_view> unsaved, kept;
    for (const auto& f : fields) {
        EXPECT_TRUE(names.insert(f.name).second) << "declared twice: " << f.name;
        EXPECT_EQ((f.flag != nullptr), (f.type == FieldType::Flag)) << f.name;
        EXPECT_EQ((f.number != nullptr), (f.type == FieldType::Number)) << f.name;
        if (f.saved) ++saved; else unsaved.push_back(f.name);
        if (f.keptByReset) kept.push_back(f.name);
        if (endsWith(f.name, "_taken")) ++taken;
        if (endsWith(f.name, "_hit")) ++used;
        // The match is case-sensitive, so Hint_clicked is not among the 11 hints.
        if (f.name.starts_with("hint")) ++hints;
        if (f.name.starts_with("click")) ++clicks;
    }
    // 165 keys of the record's part of the saved game, plus lastFrame, which the saved
    // game writes among the controller's keys.
    EXPECT_EQ(saved, 166);
    // Comparing vectors checks the order of the rows too. These 6 and the 166 saved ones make up
    // the 172.
    EXPECT_EQ(unsaved, (std::vector<std::string_view>{"monVal", "monopen", "Hint_clicked",
                                                       "yes_Clicked", "no_Clicked",
                                                       "screenDismiss"}));
    EXPECT_EQ(kept, std::vector<std::string_view>{"lastFrame"});
    EXPECT_EQ(taken, 51);
    EXPECT_EQ(used, 50);
    EXPECT_EQ(hints, 11);
    EXPECT_EQ(clicks, 14);
    EXPECT_EQ(fields.size(), 172u);
    EXPECT_EQ(fields.front().name, "lastFrame");
    EXPECT_EQ(fields.back().name, "click14");
}

TEST_F(MyVarTest, FindReachesTheFieldsOfARecord) {
    struct Case {
        std::string_view name;
        FieldType type;
        int initial;
    };
    const Case cases[] = {
        {"sissor_taken", FieldType::Flag, 0}, {"bobble1_hit", FieldType::Flag, 0},
        {"Hint_clicked", FieldType::Flag, 0}, {"cframe", FieldType::Number, 1},
        {"obj56Num", FieldType::Number, 0},   {"num2496", FieldType::Flag, 0},
        {"click14", FieldType::Flag, 0},      {"lastFrame", FieldType::Number, 0},
    };
    for (const Case& c : cases) {
        const MyVar::Field* f = MyVar::find(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->name, c.name);
        EXPECT_EQ(f->type, c.type) << c.name;
        EXPECT_EQ(f->initial, c.initial) << c.name;
    }
    for (std::string_view unknown : {"", "so", "Sissor_taken", "scissor_taken", "hint12",
                                     "click0", "lastframe"}) {
        EXPECT_EQ(MyVar::find(unknown), nullptr) << unknown;
    }

    // The rows point at the members themselves.
    MyVar::find("sissor_taken")->set(myVar(), 1);
    EXPECT_TRUE(myVar().sissor_taken);
    myVar().TopCount = 3;
    EXPECT_EQ(MyVar::find("TopCount")->get(myVar()), 3);
    MyVar::find("hint4")->set(myVar(), 7);
    EXPECT_TRUE(myVar().hint4);
    EXPECT_EQ(MyVar::find("hint4")->get(myVar()), 1);
}

TEST_F(MyVarTest, ResetRestoresEveryFieldButLastFrameAndTheStore) {
    for (const auto& f : MyVar::fields()) {
        f.set(myVar(), f.type == FieldType::Flag ? 1 - f.initial : f.initial + 7);
    }
    escape::platform::LocalStore store;
    myVar().so = &store;

    myVar().reset_fun();

    for (const auto& f : MyVar::fields()) {
        if (f.name == "lastFrame") continue;
        EXPECT_EQ(f.get(myVar()), f.initial) << f.name << " not reset";
    }
    EXPECT_EQ(myVar().lastFrame, 7);
    EXPECT_EQ(myVar().cframe, 1);
    EXPECT_FALSE(myVar().monVal);
    EXPECT_FALSE(myVar().screenDismiss);
    EXPECT_EQ(myVar().so, &store);
}

TEST(MyVarRecords, EachGameKeepsItsOwnWorld) {
    // Two records (a game and the next one started in the same process) share nothing.
    MyVar first;
    MyVar second;
    first.mark(F::bottle_taken);
    first.at(F::RoundCount) = 2;
    EXPECT_FALSE(second.isSet(F::bottle_taken));
    EXPECT_EQ(second.RoundCount, 0);
    second.reset_fun();
    EXPECT_TRUE(first.bottle_taken);
    EXPECT_EQ(first.RoundCount, 2);
}

TEST_F(MyVarTest, EveryHandleIsTheFieldOfItsName) {
    // The handle a script's name is looked up to and the one the code spells agree, for
    // every field, and each reaches the member it stands for.
    for (const auto& f : MyVar::fields()) {
        escape::state::FieldRef ref = MyVar::handle(f.name);
        ASSERT_TRUE(ref.valid()) << f.name;
        EXPECT_EQ(ref.name(), f.name);
        EXPECT_EQ(&MyVar::field(ref), &f) << f.name;
    }
    EXPECT_FALSE(MyVar::handle("Sissor_taken").valid());
    EXPECT_EQ(F::sissor_taken, MyVar::handle("sissor_taken"));
    EXPECT_EQ(&myVar().at(F::sissor_taken), &myVar().sissor_taken);
    EXPECT_EQ(&myVar().at(F::RoundCount), &myVar().RoundCount);
    EXPECT_EQ(F::click14.name(), "click14");

    myVar().mark(F::click13);
    myVar().mark(F::nail2);
    EXPECT_TRUE(myVar().click13);
    EXPECT_EQ(myVar().nail2, 1);
    EXPECT_TRUE(myVar().isSet(F::click13));
    EXPECT_FALSE(myVar().isSet(F::click12));
    // No field: never set, and marking it changes nothing.
    escape::state::FieldRef none;
    EXPECT_FALSE(myVar().isSet(none));
    myVar().mark(none);
    for (const auto& f : MyVar::fields()) {
        if (f.name != "click13" && f.name != "nail2") {
            EXPECT_EQ(f.get(myVar()), f.initial) << f.name;
        }
    }
}

// The scenes, the inventory and the guide name the record's fields through their
// handles, so that a misspelt flag fails to compile: no string literal in those folders
// may be a field's name. The art's own instance names that happen to equal a field's
// name are listed with the file that uses them.
TEST(FieldNamesInCode, NoStringInTheGameTablesNamesAField) {
    const std::set<std::pair<std::string, std::string>> artNames = {
        {"src/scenes/scene_registry.cpp", "click5"},  // the notice board's tabs, named by the art
        {"src/scenes/scene_registry.cpp", "click6"},  // after the marks they set
    };
    const std::filesystem::path root = ESCAPE_SOURCE_DIR;
    const std::regex literal(R"lit("((?:[^"\\\n]|\\.)*)")lit");
    int files = 0;
    for (const char* folder : {"src/guide", "src/scenes", "src/inventory"}) {
        ASSERT_TRUE(std::filesystem::is_directory(root / folder)) << folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            ++files;
            while (std::getline(in, line)) {
                ++number;
                if (line.find("#include") != std::string::npos) continue;
                for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
                    const std::string text = (*it)[1];
                    if (MyVar::find(text) == nullptr || artNames.count({rel, text})) continue;
                    ADD_FAILURE() << rel << ":" << number << " names the field \"" << text
                                  << "\" by a string; use F::" << text;
                }
            }
        }
    }
    EXPECT_GT(files, 20);
}

}  // namespace
