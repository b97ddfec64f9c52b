// Every use of an item shows on screen. The whole game is played from the walkthrough
// script, which lets every drop rule hold once; around each drop the place it was let go
// on (the open close-up, or the examine view) is drawn offscreen before the drop and again
// once the game is quiet after it, and the two pictures must differ. A use whose item
// comes straight back to the bar shows this way or not at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/offscreen.h"
#include "harness/script_runner.h"
#include "inventory/drop_rules.h"
#include "new_game_fixture.h"
#include "platform/draw_list.h"
#include "platform/stage.h"
#include "state/house_views.h"

namespace {

using escape::platform::Clip;
using escape::platform::Color;
using escape::platform::Rect;

// Share of the place's pixels that must change: a glove in a sink, a strip of tape on
// the tool, a pin in the phone are small, so this is a few hundred pixels at least.
constexpr double kMinChangedShare = 0.002;

bool differs(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30; }

// Script commands that do something; between them the game only waits or is read.
bool isAction(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    return !word.empty() && word[0] != '#' && word != "wait" && word != "idle" && word != "expect" &&
           word != "expect-log";
}

class DropsShow : public escape_test::NewGameFixture {
protected:
    bool startsNewGame() const override { return false; }

    void run(const std::string& text) {
        if (text.empty()) return;
        auto result = escape::harness::runScript(*h, text, "walkthrough.txt");
        ASSERT_TRUE(result.ok) << result.message;
    }

    // The stage drawn without the clock and the ad countdown, which tick by themselves.
    std::vector<Color> picture(const Rect& area) {
        std::vector<Clip*> ticking;
        for (const char* name : {"timer_txt", "txt1"}) {
            if (Clip* c = h->stage().find(name); c && c->visible()) ticking.push_back(c);
        }
        for (Clip* c : ticking) c->setVisible(false);
        list.clear();
        escape::platform::collectDrawList(*h->stage().root(), list);
        for (Clip* c : ticking) c->setVisible(true);
        canvas.render(list);
        std::vector<Color> out;
        for (int y = int(area.y); y < int(area.y + area.h); ++y)
            for (int x = int(area.x); x < int(area.x + area.w); ++x) out.push_back(canvas.pixel(x, y));
        return out;
    }

    // The rule the last drag applied, read from the debug log; 0 for none.
    int ruleSince(std::size_t logLine) const {
        const auto& lines = h->log().lines();
        for (std::size_t i = logLine; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            if (l.rfind("drop: rule ", 0) == 0) return std::atoi(l.c_str() + 11);
        }
        return 0;
    }

    escape::app::OffscreenCanvas canvas;
    escape::platform::DrawList list;
};

TEST_F(DropsShow, EveryDropRuleChangesThePictureOfThePlaceItWorksOn) {
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    std::ifstream file(std::string(ESCAPE_TEST_DIR) + "/scripts/walkthrough.txt");
    ASSERT_TRUE(file) << "the walkthrough script";

    struct Drop {
        std::string line;
        std::string place;
        Rect area;
        std::vector<Color> before;
        std::size_t logLine = 0;
    };
    std::optional<Drop> pending;
    std::map<int, std::string> faults;  // rule: what is wrong
    std::set<int> seen;
    std::string quiet;  // lines run together up to the next action

    auto judge = [&](const Drop& d) {
        const int rule = ruleSince(d.logLine);
        if (rule == 0) {
            faults[0] += "\n    \"" + d.line + "\" applied no rule";
            return;
        }
        seen.insert(rule);
        const std::vector<Color> after = picture(d.area);
        std::size_t changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i) changed += differs(after[i], d.before[i]) ? 1 : 0;
        if (changed < kMinChangedShare * static_cast<double>(after.size()))
            faults[rule] = "\"" + d.line + "\": " + std::to_string(changed) + " of " + std::to_string(after.size()) +
                           " pixels of " + d.place + " changed";
        // The last use of an item may tell that it left the bag; nothing else is said.
        if (value("answerText.visible") == "true" && value("answerText.text").rfind("Used up: ", 0) != 0)
            faults[rule] += " \"" + d.line + "\": a use that worked was answered \"" + value("answerText.text") + "\"";
    };

    std::string line;
    while (std::getline(file, line)) {
        if (!isAction(line)) {
            quiet += line + "\n";
            continue;
        }
        run(quiet);
        quiet.clear();
        if (HasFatalFailure()) return;
        if (pending) {
            judge(*pending);
            pending.reset();
        }
        if (line.rfind("drag ", 0) == 0) {
            Drop d;
            d.line = line;
            // The place is the open close-up of the view, or the examine view when one is open.
            const bool panelOpen = h->ads().inventory().drag().DragClip;
            const std::string label = value("root.label");
            const escape::state::HouseView* view = escape::state::viewByLabel(label);
            ASSERT_NE(view, nullptr) << line;
            d.place = panelOpen ? std::string("panel.box")
                                : std::string(view->wrapper) + ".dor.m" + value("MyVar.TopCount");
            Clip* place = h->stage().find(d.place);
            ASSERT_NE(place, nullptr) << line << ": no " << d.place;
            d.area = place->globalBounds().intersected({0, 0, 800, 480});
            d.before = picture(d.area);
            d.logLine = h->log().lines().size();
            pending = std::move(d);
        }
        run(line + "\n");
        if (HasFatalFailure()) return;
    }
    run(quiet);
    if (pending) judge(*pending);

    std::set<int> all;
    for (const auto& rule : escape::inventory::dropRules()) all.insert(rule.number);
    EXPECT_EQ(seen, all) << "the walkthrough lets every rule hold once";
    std::string report;
    for (const auto& [rule, fault] : faults) report += "\n  rule " + std::to_string(rule) + ": " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " uses that do not show:" << report;
}

}  // namespace
