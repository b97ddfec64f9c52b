// The makers' tools: the commands and what each does or refuses, the dump, the runner's
// `--dev` switch, and the window's F1 overlay, which a player without --dev never meets.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "app/window.h"
#include "harness/dev_overlay.h"
#include "harness/monkey.h"
#include "harness/script_runner.h"
#include "new_game_fixture.h"

namespace escape_test {
namespace {

using escape::state::MyVar;

// Runs commands through the harness's dev tools, by the same run() that the overlay and script
// tests reach in other ways.
class DevTools : public NewGameFixture {
protected:
    bool run(const std::string& command, std::string& error) { return h->dev().run(command, error); }
    // The check returns nothing when all holds, or a description of the first broken rule. It is
    // meant for a game at rest, so call idle() before it.
    void expectHolds() {
        auto broken = escape::harness::checkSteadyInvariants(*h);
        EXPECT_FALSE(broken) << (broken ? broken->what : "");
    }
};

TEST_F(DevTools, EachCommandDoesWhatPlayWouldOrSaysWhyNot) {
    struct Case {
        const char* command;
        const char* expect;  // NAME VALUE that holds after it, or the text of the refusal
        bool applies;
    };
    // The rows build on each other: the second "give 18" is refused only because the first put
    // item 18 in the bar, and "save" stores the lastFrame 7 left by "goto f3".
    const Case cases[] = {
        {"give 18", "Ads.array [18]", true},
        {"give 18", "already in the bar", false},
        {"give 0", "from 1 to 56", false},
        {"give 57", "from 1 to 56", false},
        {"give cutter", "from 1 to 56", false},
        {"give 9", "counted stack", false},
        {"give", "give takes an item id", false},
        {"set hint1 true", "MyVar.hint1 true", true},
        {"set hint1 0", "MyVar.hint1 false", true},
        {"set RoundCount 2", "MyVar.RoundCount 2", true},
        {"set RoundCount -1", "whole number", false},
        {"set hint1 maybe", "true or false", false},
        {"set nosuch true", "no field \"nosuch\"", false},
        {"set TopCount 3", "follows the view", false},
        {"set monVal true", "follows the services", false},
        {"goto f3", "root.label f3", true},
        {"goto f3", "MyVar.lastFrame 7", true},
        {"goto attic", "main, f1, f2, f3, f4, f5", false},
        {"save", "store.lastFrame 7", true},
        {"frobnicate", "unknown command", false},
        {"", "type a command", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool applied = run(c.command, error);
        EXPECT_EQ(applied, c.applies) << c.command << ": " << error;
        if (c.applies) {
            std::string what = c.expect;
            // Splits an applied row at its first space: "Ads.array [18]" becomes the field
            // Ads.array and the expected text [18].
            const auto space = what.find(' ');
            EXPECT_EQ(value(what.substr(0, space)), what.substr(space + 1)) << c.command;
        } else {
            EXPECT_NE(error.find(c.expect), std::string::npos) << c.command << ": \"" << error << "\"";
        }
        // A gift plays an animation and leaves the game busy, so it must finish before the rules
        // are checked and the next command is tried.
        idle();
        expectHolds();
    }
    // The given item is a bar icon like any taken one: it drags and is used.
    EXPECT_EQ(value("pannals.content.md18.visible"), "true");
}

// Goes through the reasons for a refusal one by one, clearing each before the next, so that a
// message can come from one cause only.
TEST_F(DevTools, AJumpOrAGiftWaitsForTheCloseUpTheHandAndTheInputToBeFree) {
    click("dor1.dor.m1");
    h->wait(10);
    std::string error;
    EXPECT_FALSE(run("goto f2", error));
    EXPECT_NE(error.find("close-up is open"), std::string::npos) << error;
    click("dor1.Down_btn");
    h->wait(10);
    give(7);
    press("pannals.content.md7");  // the item in hand
    for (const char* command : {"goto f2", "give 18"}) {
        EXPECT_FALSE(run(command, error)) << command;
        EXPECT_NE(error.find("in hand"), std::string::npos) << error;
    }
    letGo();
    idle();
    ASSERT_TRUE(run("give 18", error)) << error;
    // There is deliberately no idle() after the gift: the refusal is due to its running animation,
    // and the same jump succeeds once idle() has let it end.
    EXPECT_FALSE(run("goto f2", error)) << "a jump in the middle of the take";
    EXPECT_NE(error.find("busy"), std::string::npos) << error;
    idle();
    EXPECT_TRUE(run("goto f2", error)) << error;
    EXPECT_EQ(value("root.label"), "f2");
}

// Keeps the fixture from starting a game, so the tests begin in the opening sequence and not in
// the first view.
class DevToolsOnTheTitle : public DevTools {
protected:
    bool startsNewGame() const override { return false; }
};

TEST_F(DevToolsOnTheTitle, CommandsThatChangePlayWaitForAGame) {
    // Lets the opening pass until the title is reached. The label is asserted next, since a
    // refusal during the opening would prove nothing about the title.
    h->wait(15000);
    idle();
    ASSERT_EQ(value("root.label"), "playpage");
    for (const char* command : {"give 18", "goto f1", "save"}) {
        std::string error;
        EXPECT_FALSE(run(command, error)) << command;
        // Only the presence of a reason is checked, not its wording.
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(value("root.label"), "playpage");
    EXPECT_EQ(value("Ads.array"), "[]");
}

TEST_F(DevTools, DumpTellsTheStateAndWhatChangedSinceTheRunBegan) {
    std::string error;
    ASSERT_TRUE(run("give 18", error)) << error;
    ASSERT_TRUE(run("set hint1 true", error)) << error;
    // Three seconds of play give the figures below: the clock reads 00:03, and the countdown,
    // which starts at 600, reads 597.
    h->wait(3000);
    const std::vector<std::string> lines = h->dev().dump();
    // Stops the test on a wrong count, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "root.label main");
    EXPECT_EQ(lines[1], "TopCount 0");
    EXPECT_EQ(lines[2], "bar [18]");
    // The space in front makes this match a whole field name and not the tail of a longer one.
    EXPECT_NE(lines[3].find(" hint1=true"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[3].find("hint2"), std::string::npos) << "an unchanged field is listed: " << lines[3];
    // rfind with position 0 matches only at the start of the line, so the rest of the text is left
    // free.
    EXPECT_EQ(lines[4].rfind("clock 00:03 (3 s counted", 0), 0u) << lines[4];
    EXPECT_EQ(lines[5].rfind("countdown 597 s to the next ad break (running)", 0), 0u) << lines[5];

    // The runner's `dump` prints the same lines.
    std::vector<std::string> printed;
    h->setOutput([&](const std::string& line) { printed.push_back(line); });
    auto result = escape::harness::runScript(*h, "dump\n", "dump.txt");
    ASSERT_TRUE(result.ok) << result.message;
    // Also guards the loop: with fewer lines printed, printed[i] would run past the end.
    ASSERT_EQ(printed.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(printed[i], "dump: " + lines[i]);
}

TEST_F(DevTools, TheRunnersMakerCommandsNeedDev) {
    for (const char* line : {"give 18", "set hint1 true", "goto f3"}) {
        auto result = escape::harness::runScript(*h, std::string(line) + "\n", "player.txt");
        EXPECT_FALSE(result.ok) << line;
        EXPECT_NE(result.message.find("player.txt:1: "), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("--dev"), std::string::npos) << result.message;
    }
    // A refused command must leave the game as it was: same view, empty bar, flag still false.
    EXPECT_EQ(value("root.label"), "main");
    EXPECT_EQ(value("Ads.array"), "[]");
    EXPECT_EQ(value("MyVar.hint1"), "false");
    h->allowDevCommands(true);
    // Four lines are applied before the fifth stops the script, so the view and the bar checked
    // below show their effect. The idle line lets the gift finish, as goto is refused while the
    // game is busy.
    auto result = escape::harness::runScript(*h, "give 18\nidle\nset hint1 true\ngoto f3\ngoto nowhere\n", "maker.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("maker.txt:5: goto takes a view label"), std::string::npos) << result.message;
    EXPECT_EQ(value("root.label"), "f3");
    EXPECT_EQ(value("Ads.array"), "[18]");
}

// ---- the overlay in the window

// What the game is told by the window.
class Listener : public escape::platform::GamePort {
public:
    void pointerMove(float, float) override {}
    // Presses are only counted; where they land does not matter to these tests.
    void pointerDown(float, float) override { ++presses; }
    void pointerUp(float, float) override {}
    void lifecycle(escape::platform::Lifecycle) override {}
    void key(const std::string& name) override { keys.push_back(name); }
    void quit() override {}
    void advance(std::int64_t) override {}
    std::uint64_t framesRun() const override { return 0; }
    std::int64_t usUntilNextFrame() const override { return 0; }
    void collect(escape::platform::DrawList&) const override {}
    bool handCursor() const override { return false; }
    bool pointerVisible() const override { return true; }
    bool finished() const override { return false; }

    // Key names in the order they arrive, as the feed translates them: Return comes as "enter" and
    // Escape as "back".
    std::vector<std::string> keys;
    int presses = 0;
};

SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// snprintf keeps the copy inside the event's fixed array and ends it with a zero; longer text
// would be cut.
SDL_Event typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    return e;
}

SDL_Event leftButtonDown() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 400;
    e.button.y = 240;
    return e;
}

// With no overlay given, typed text goes nowhere, and only the two key presses reach the game.
TEST(DevOverlay, WithoutDevF1IsAKeyOfTheGameAndNothingShows) {
    Listener game;
    escape::app::EventFeed feed(game);
    for (const SDL_Event& e : {keyDown(SDLK_F1), typed("give 18"), keyDown(SDLK_RETURN)}) feed.handle(e);
    EXPECT_EQ(game.keys, (std::vector<std::string>{"f1", "enter"}));
}

// Two receivers keep the effects apart: commands act on the fixture's game through h->dev(), while
// the Listener shows which input the overlay lets through.
TEST_F(DevTools, TheOverlayTakesKeysAndTypedCommandsWhileItShows) {
    Listener game;
    escape::harness::DevOverlay overlay(h->dev());
    std::vector<std::string> applied;
    overlay.onApplied([&](const std::string& command) { applied.push_back(command); });
    escape::app::EventFeed feed(game, &overlay);
    escape::platform::DrawList list;
    overlay.collect(list);
    EXPECT_TRUE(list.commands.empty()) << "the overlay draws while hidden";

    feed.handle(keyDown(SDLK_F1));
    ASSERT_TRUE(overlay.shown());
    // Backspace turns "give 188" into "give 18". If it did nothing, the command would be refused,
    // since item ids end at 56.
    feed.handle(typed("give 188"));
    feed.handle(keyDown(SDLK_BACKSPACE));
    feed.handle(keyDown(SDLK_RETURN));
    EXPECT_EQ(value("Ads.array"), "[18]") << overlay.message();
    feed.handle(typed("goto attic"));
    feed.handle(keyDown(SDLK_RETURN));
    EXPECT_NE(overlay.message().find("goto takes a view label"), std::string::npos) << overlay.message();
    feed.handle(leftButtonDown());
    EXPECT_EQ(game.presses, 1) << "the pointer plays on beneath the overlay";
    EXPECT_TRUE(game.keys.empty()) << "a key typed at the prompt reached the game";
    // "goto attic" was refused, so it is missing here: onApplied reports only commands that took
    // effect.
    EXPECT_EQ(applied, (std::vector<std::string>{"give 18"}));

    // The list is still empty from the collect made while hidden, so whatever it holds now was
    // drawn by the visible overlay.
    overlay.collect(list);
    ASSERT_FALSE(list.commands.empty());
    bool showsBar = false;
    // Not each draw command carries text, so the pointer is tested before it is read.
    for (const auto& c : list.commands) showsBar = showsBar || (c.text && *c.text == "bar [18]");
    EXPECT_TRUE(showsBar) << "the overlay does not show the bar";

    // "continue" hides the overlay, after which Escape must reach the game.
    feed.handle(typed("continue"));
    feed.handle(keyDown(SDLK_RETURN));
    EXPECT_FALSE(overlay.shown());
    feed.handle(keyDown(SDLK_ESCAPE));
    EXPECT_EQ(game.keys, (std::vector<std::string>{"back"})) << "keys go to the game again once it is hidden";
}

// ---- a script that starts mid-game

int runGame(const std::string& args, std::string& output) {
    // popen reads standard output only; joining the error stream to it catches messages written to
    // either.
    std::string cmd = std::string(ESCAPE_GAME_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) output += buf.data();
    const int st = pclose(p);
    // pclose returns a wait status, not the exit code itself. A program ended by a signal gives
    // -1, which cannot be taken for the expected 0 or 1.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(DevScript, StartsMidGameWithGiveSetAndGotoAndPlaysOn) {
    const std::string script = std::string(ESCAPE_TEST_DIR) + "/dev_scripts/wardrobe_mid_game.txt";
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running side by side from sharing a store.
    const fs::path store = fs::temp_directory_path() / ("house-escape-dev-script-" + std::to_string(getpid()) + ".db");
    fs::remove(store);
    std::string output;
    EXPECT_EQ(runGame("--headless --dev --script " + script + " --store " + store.string(), output), 0) << output;
    // The second run must not find the first one's saved game, so the store goes before it starts.
    fs::remove(store);
    output.clear();
    // The same script without --dev must exit with 1 and say why.
    EXPECT_EQ(runGame("--headless --script " + script + " --store " + store.string(), output), 1) << output;
    EXPECT_NE(output.find("is a maker's command: play the script with --dev"), std::string::npos) << output;
    std::error_code ignored;
    // The error_code overload does not throw, so cleaning up cannot fail the test.
    fs::remove(store, ignored);
    fs::remove(store.string() + ".lock", ignored);
}

}  // namespace
}  // namespace escape_test
