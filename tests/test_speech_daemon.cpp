// The window's voice against a real speech-dispatcher of the test's own: the lines the
// game says reach it, in order, in the game's language, and the priorities keep what
// happened whole while a stale focus name gives way. Skipped where speech-dispatcher is
// not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/speech_service.h"
#include "child_process.h"
#include "harness/game_harness.h"
#include "speech_daemon_fixture.h"

namespace escape_test {
namespace {

using escape::app::SpeechService;
using escape::platform::LineKind;

struct Said {
    std::string text;
    std::string language;
    LineKind kind;
    // Said once the line before it is being read, as a player's next key comes a moment
    // later, not in the same instant.
    bool whileThePreviousIsRead = false;
};

std::string listed(const std::vector<HeardLine>& heard) {
    std::string out;
    for (const HeardLine& h : heard) {
        out += "\n  " + h.language + " \"" + h.text + "\"" + (h.whole ? "" : " (cut off)");
    }
    return out.empty() ? " nothing" : out;
}

std::vector<std::string> wholeTexts(const std::vector<HeardLine>& heard) {
    std::vector<std::string> texts;
    for (const HeardLine& h : heard) {
        if (h.whole) texts.push_back(h.text);
    }
    return texts;
}

bool heardWhole(const std::vector<HeardLine>& heard, const std::string& text) {
    return std::any_of(heard.begin(), heard.end(),
                       [&](const HeardLine& h) { return h.whole && h.text == text; });
}

// A line heard whole that begins with `start`: a room's line, "Eingangshalle: Gemälde, ...".
bool heardWholeStarting(const std::vector<HeardLine>& heard, const std::string& start) {
    return std::any_of(heard.begin(), heard.end(),
                       [&](const HeardLine& h) { return h.whole && h.text.starts_with(start); });
}

class SpeechDaemonTest : public ::testing::Test {
  protected:
    // How long the daemon's voice takes over a line: long enough for lines said at once
    // to overlap, so that the priorities decide which are cut.
    virtual double secondsPerLine() const { return 0.3; }

    void SetUp() override {
        if (const std::string why = SpeechDaemon::missing(); !why.empty()) {
            // CI installs the service: there a missing one is a broken machine, not a skip.
            const char* need = std::getenv("ESCAPE_NEED_SPEECH_SERVICE");
            if (need && std::string_view(need) == "1")
                FAIL() << why << ", and ESCAPE_NEED_SPEECH_SERVICE=1";
            GTEST_SKIP() << why;
        }
        daemon = std::make_unique<SpeechDaemon>(secondsPerLine());
        std::string why;
        ASSERT_TRUE(daemon->start(why)) << why;
        speech = std::make_unique<SpeechService>(
            [this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        speech.reset();
        daemon.reset();
    }

    void say(const std::vector<Said>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].whileThePreviousIsRead && i > 0) {
                const std::string& previous = lines[i - 1].text;
                const auto heard = daemon->heardWhen([&](const std::vector<HeardLine>& h) {
                    return std::any_of(h.begin(), h.end(),
                                       [&](const HeardLine& l) { return l.text == previous; });
                });
                ASSERT_FALSE(heardWhole(heard, previous))
                    << "the daemon read \"" << previous
                    << "\" to its end before the next line could come";
            }
            speech->speak(lines[i].text, lines[i].language, lines[i].kind);
        }
    }

    std::unique_ptr<SpeechDaemon> daemon;
    std::unique_ptr<SpeechService> speech;
    std::vector<std::string> log;
};

class QuickSpeechDaemonTest : public SpeechDaemonTest {
    double secondsPerLine() const override { return 0.02; }
};

TEST_F(QuickSpeechDaemonTest, LinesArriveInOrderEachInTheLanguageItWasSaidIn) {
    const std::vector<Said> lines = {
        {"Entrance hall", "en", LineKind::Happened},
        {"Taken: green bottle", "en", LineKind::Happened},
        {"Eingangshalle", "de", LineKind::Happened},
        {"Genommen: grüne Flasche", "de", LineKind::Happened},
        {"L'entrée", "fr", LineKind::Happened},
        {"Recibidor", "es", LineKind::Happened},
    };
    say(lines);
    const auto heard =
        daemon->heardWhen([&](const auto& h) { return heardWhole(h, lines.back().text); });
    ASSERT_EQ(heard.size(), lines.size()) << "heard:" << listed(heard);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(heard[i].text, lines[i].text) << "line " << i << "; heard:" << listed(heard);
        EXPECT_EQ(heard[i].language, lines[i].language) << lines[i].text;
        EXPECT_TRUE(heard[i].whole) << lines[i].text;
    }
    EXPECT_TRUE(speech->connected());
}

TEST_F(SpeechDaemonTest, WhatHappenedIsHeardWholeAndAStaleFocusNameGivesWay) {
    struct Case {
        const char* what;
        std::vector<Said> said;
        std::vector<std::string> heardWhole;  // in order; every other line is cut or never begun
    };
    const Case cases[] = {
        {"a take, then Tab pressed three times at once",
         {{"Taken: green bottle", "en", LineKind::Happened},
          {"painting", "en", LineKind::Focus},
          {"wall cabinet", "en", LineKind::Focus},
          {"dresser", "en", LineKind::Focus}},
         {"Taken: green bottle", "dresser"}},
        {"a focus name, then a close-up opens and an answer comes",
         {{"locked case", "en", LineKind::Focus},
          {"A locked box, Click the lock", "en", LineKind::Happened, true},
          {"It's locked.", "en", LineKind::Happened}},
         {"A locked box, Click the lock", "It's locked."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        daemon->forget();
        say(c.said);
        const auto heard =
            daemon->heardWhen([&](const auto& h) { return heardWhole(h, c.heardWhole.back()); });
        EXPECT_EQ(wholeTexts(heard), c.heardWhole) << "heard:" << listed(heard);
    }
}

TEST_F(QuickSpeechDaemonTest, AServiceThatDiesIsToldOnceAndTheGamePlaysOnInSilence) {
    say({{"Entrance hall", "en", LineKind::Happened}});
    ASSERT_TRUE(
        heardWhole(daemon->heardWhen([](const auto& h) { return heardWhole(h, "Entrance hall"); }),
                   "Entrance hall"));
    daemon->kill();
    // Writing to the dead service's socket must not end this process with SIGPIPE.
    for (int i = 0; i < 500 && speech->state() != SpeechService::State::Silent; ++i) {
        say({{"painting", "en", LineKind::Focus}});
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(speech->state(), SpeechService::State::Silent) << "a dead service went unnoticed";
    say({{"Taken: green bottle", "en", LineKind::Happened}, {"dresser", "en", LineKind::Focus}});
    speech.reset();
    const auto told = std::count_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("stopped answering") != std::string::npos;
    });
    EXPECT_EQ(told, 1) << "once, not once per line after it";
    EXPECT_EQ(log.size(), 2u) << "connected, then gone";
}

// The usual machine without speech: the client library is there, no service answers at
// the address (and none may be started there).
TEST(SpeechWithoutService, NoServiceAtTheAddressIsToldOnceAndNothingIsSaid) {
    if (const std::string why = SpeechDaemon::missing(); !why.empty()) GTEST_SKIP() << why;
    SpeechDaemon unstarted(0.0);  // never started: its scratch folder holds no socket
    unstarted.pointClientsAt(unstarted.folder() + "/no-socket");
    std::vector<std::string> log;
    {
        SpeechService speech([&](std::string_view line) { log.emplace_back(line); });
        speech.speak("Entrance hall", "en", LineKind::Happened);
        for (int i = 0; i < 500 && speech.state() != SpeechService::State::Silent; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(speech.state(), SpeechService::State::Silent);
        speech.speak("Taken: green bottle", "en", LineKind::Happened);
    }
    ASSERT_EQ(log.size(), 1u) << "one line for the whole run";
    EXPECT_NE(log[0].find("does not answer"), std::string::npos) << log[0];
}

// The whole game in German through the real service: the room, the focus names and the
// take the keyboard walk says, as a player with --speak --lang de hears them.
TEST_F(QuickSpeechDaemonTest, TheGameSaysItsLinesInItsLanguage) {
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = (std::filesystem::path(daemon->folder()) / "store.db").string();
    config.language = "de";
    config.speech = speech.get();
    config.speakAsked = true;
    escape::harness::GameHarness game(config);
    std::string error;
    ASSERT_TRUE(game.boot(error)) << error;
    game.wait(5000);
    ASSERT_TRUE(game.idle(error)) << error;
    ASSERT_TRUE(game.click("play_btn", 1, error)) << error;
    ASSERT_TRUE(game.click("next_btns", 1, error)) << error;
    ASSERT_TRUE(game.idle(error)) << error;
    for (int tab = 0; tab < 80 && game.value("Ads.focus", error) != "dor1.dor.bottle"; ++tab)
        game.key("Tab");
    ASSERT_EQ(game.value("Ads.focus", error), "dor1.dor.bottle")
        << "Tab never reached the bottle on the floor";
    game.key("Return");
    ASSERT_TRUE(game.idle(error)) << error;
    const auto heard =
        daemon->heardWhen([](const auto& h) { return heardWhole(h, "Genommen: grüne Flasche"); });
    EXPECT_TRUE(heardWholeStarting(heard, "Eingangshalle: ")) << "heard:" << listed(heard);
    EXPECT_TRUE(heardWhole(heard, "Genommen: grüne Flasche")) << "heard:" << listed(heard);
    for (const HeardLine& h : heard) EXPECT_EQ(h.language, "de") << h.text;
}

// The program itself in a window on an Xvfb display of the test's own, played by key
// presses as a player would (xdotool), with --speak --lang de. It waits out the splash in
// real time (some fourteen seconds, asleep most of it).
TEST_F(QuickSpeechDaemonTest, TheWindowReadsOutWhatTheKeysDoInGerman) {
    using namespace escape::child_process;
    const auto xvfb = onPath("Xvfb"), xdotool = onPath("xdotool");
    if (!xvfb || !xdotool) GTEST_SKIP() << "needs Xvfb and xdotool (Debian: xvfb, xdotool)";
    VirtualDisplay display(*xvfb);
    ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
    const std::string store = (std::filesystem::path(daemon->folder()) / "window.db").string();
    Child window({ESCAPE_GAME_EXE, "--speak", "--lang", "de", "--ads", "none", "--size", "800x480",
                  "--store", store},
                 {"DISPLAY=" + display.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(window.running()) << ESCAPE_GAME_EXE << " did not start";
    // With no window manager the keys go to the window under the pointer.
    ASSERT_TRUE(runOnDisplay(*xdotool, display.display(),
                             {"search", "--sync", "--name", "House Escape", "mousemove", "--window",
                              "%1", "400", "240"}))
        << "no window named House Escape";
    auto press = [&](const std::string& key) {
        ASSERT_TRUE(runOnDisplay(*xdotool, display.display(), {"key", key}))
            << "xdotool key " << key;
    };
    // The number of lines heard whole so far, and whether the last of them is `text`.
    auto lastHeard = [&](const std::string& text) {
        const auto whole = wholeTexts(daemon->heard());
        return !whole.empty() && whole.back() == text;
    };
    // Tab until the ring lands on `text` (the splash takes no keys; the title's ring goes
    // round its buttons), then press it.
    auto tabToAndPress = [&](const std::string& text) {
        for (int tab = 0; tab < 60 && !lastHeard(text); ++tab) {
            press("Tab");
            const std::size_t before = wholeTexts(daemon->heard()).size();
            // Half a second is far more than a line takes to arrive; on the splash none comes.
            daemon->heardWhen(
                [&](const std::vector<HeardLine>& h) { return wholeTexts(h).size() > before; },
                std::chrono::milliseconds(500));
        }
        ASSERT_TRUE(lastHeard(text))
            << "Tab never reached \"" << text << "\"; heard:" << listed(daemon->heard());
        press("Return");
    };
    tabToAndPress("Spielen");
    tabToAndPress("Weiter");
    const auto heard =
        daemon->heardWhen([](const auto& h) { return heardWholeStarting(h, "Eingangshalle: "); });
    EXPECT_TRUE(heardWholeStarting(heard, "Eingangshalle: ")) << "heard:" << listed(heard);
    for (const HeardLine& h : heard) EXPECT_EQ(h.language, "de") << h.text;
    EXPECT_TRUE(window.running()) << "the window ended while speaking";
#ifndef ESCAPE_SANITIZED  // there the X libraries' own leaks would set the exit status
    EXPECT_EQ(window.end(), 0) << "the window did not end cleanly when asked to";
#endif
}

}  // namespace
}  // namespace escape_test
