/*
 * Drives the game through the harness towards the end screen, choosing the next step anew from the
 * world record each time. `finish` loops over `settle`, the planner and `playStep`. `playStep`
 * closes what is in the way, walks to the step's view or opens its item, and builds the path
 * prefix its actions are appended to. Gestures go through `click` and `drag`, which become Tab and
 * Enter when `byKeys_` is set, and each is logged before it is made. No game state is cached
 * between steps, and a failure travels up as false with its reason in `error`.
 */
#include "harness/autoplayer.h"

#include <cstdlib>
#include <deque>
#include <vector>
#include <map>

#include "scenes/lock_table.h"
#include "scenes/view_tables.h"
#include "shell/navigation.h"
#include "state/house_views.h"
#include "state/my_var.h"

namespace escape::harness {

namespace {

// Each restart, dismissed screen or splash wait costs `settle` one round, so this bounds them all
// together.
constexpr int kSettleRounds = 12;
constexpr int kSplashWaitMs = 1000;
// A step that changes nothing this many times in a row is a step that cannot be done.
constexpr int kStrikes = 2;
// Backstop for runs the strike count does not end, such as two steps that alternate without
// changing anything.
constexpr int kMostSteps = 400;

struct ArrowButton {
    shell::Arrow arrow;
    const char* path;
};
constexpr ArrowButton kArrowButtons[] = {{shell::Arrow::Right, "Right_btn"},
                                         {shell::Arrow::Left, "Left_btn"},
                                         {shell::Arrow::Up, "Up_btn"}};

// The arrow to click first on a shortest way from `from` to `to`, or null.
const char* firstArrowTowards(std::string_view from, std::string_view to) {
    // Breadth first over the rooms. A room one arrow away stores the button pressed, and farther
    // rooms inherit it: on a way Right, Right, Up all three rooms store Right_btn. `from` itself
    // stores null, so asking for the room already stood in looks like no way; `goToRoom` tests for
    // that first.
    std::map<std::string_view, const char*> firstArrow{{from, nullptr}};
    std::deque<std::string_view> queue{from};
    while (!queue.empty()) {
        std::string_view at = queue.front();
        queue.pop_front();
        if (at == to) return firstArrow[at];
        const state::HouseView* v = state::viewByLabel(at);
        for (const ArrowButton& b : kArrowButtons) {
            // A view that does not show its Up arrow offers no button to click, so the way must go
            // round it.
            if (b.arrow == shell::Arrow::Up && v && v->showUp == false) continue;
            std::string_view next = shell::arrowTarget(at, b.arrow);
            if (next.empty() || firstArrow.count(next)) continue;
            firstArrow[next] = firstArrow[at] ? firstArrow[at] : b.path;
            queue.push_back(next);
        }
    }
    return nullptr;
}

}  // namespace

// `settle` relies on the empty result to tell a room from the title, splash and other screens.
std::string wrapperOf(std::string_view room) {
    const state::HouseView* v = state::viewByLabel(room);
    return v ? std::string(v->wrapper) : std::string();
}

Autoplayer::Autoplayer(GameHarness& harness, CommandLog log) : h_(harness), log_(std::move(log)) {}

// The harness's error is dropped and a missing value reads as empty, so a comparison with "true"
// or a frame number simply fails.
std::string Autoplayer::value(const std::string& name) const {
    std::string error;
    return h_.value(name, error).value_or("");
}

std::string Autoplayer::label() const {
    return value("root.label");
}

// Searches the list as text, so a match counts only between brackets or commas. For item 2 in
// "[12,2]" the first hit follows a 1 and is rejected; the second stands between a comma and the
// bracket and is accepted.
bool Autoplayer::inBar(int item) const {
    std::string list = value("Ads.array");
    std::string id = std::to_string(item);
    std::size_t pos = 0;
    while ((pos = list.find(id, pos)) != std::string::npos) {
        bool startOk = pos == 0 || list[pos - 1] == '[' || list[pos - 1] == ',';
        std::size_t end = pos + id.size();
        bool endOk = end < list.size() && (list[end] == ']' || list[end] == ',');
        if (startOk && endOk) return true;
        pos = end;
    }
    return false;
}

bool Autoplayer::onScreen(const std::string& path) const {
    platform::Clip* c = h_.stage().find(path);
    return c && c->onScreen();
}

void Autoplayer::key(const std::string& name) {
    note("key " + name);
    h_.key(name);
}

bool Autoplayer::focusOn(const std::string& path, std::string& error) {
    std::vector<platform::Clip*> order;
    h_.game().keyboard().reachable(h_.game().controller(), order);
    // One round and one more: from wherever the focus stands it comes round to every clip.
    for (std::size_t tab = 0; tab <= order.size() + 1; ++tab) {
        // Tested before Tab is pressed, so a focus already in place costs no key.
        if (value("Ads.focus") == path) {
            // A bar icon out of view: Enter brings it into view. It slides in with the
            // column; a person waits for it.
            constexpr std::string_view kIcon = "pannals.content.md";
            if (path.starts_with(kIcon) && !h_.ads().inventory().bar().inView(std::atoi(path.c_str() + kIcon.size()))) {
                key("Return");
            }
            // Waits in slices of 33 ms, at most 90 of them or just under three seconds, and goes
            // on even if something still moves.
            for (int step = 0; step < 90 && h_.stage().tweens().running(); ++step) h_.wait(1000 / 30);
            return true;
        }
        key("Tab");
    }
    error = "Tab never reaches " + path + " (it reaches";
    for (const platform::Clip* c : order) error += " " + c->path();
    error += ")";
    return false;
}

bool Autoplayer::click(const std::string& path, std::string& error, int times) {
    if (byKeys_) {
        for (int t = 0; t < times; ++t) {
            // The focus is sought again before every repeat, since the Enter before it may have
            // moved it.
            if (!focusOn(path, error)) return false;
            key("Return");
            // The first Enter on an icon holds the item; the second opens its view.
            if (path.starts_with("pannals.content.md")) key("Return");
        }
        return true;
    }
    note("click " + path + (times > 1 ? " " + std::to_string(times) : ""));
    return h_.click(path, times, error);
}

bool Autoplayer::drag(int item, const std::string& path, std::string& error) {
    if (byKeys_) {
        // The item is picked up with a single Enter; a second one on the icon would open its view
        // instead of holding it.
        if (!focusOn("pannals.content.md" + std::to_string(item), error)) return false;
        key("Return");
        if (!focusOn(path, error)) return false;
        key("Return");
        return true;
    }
    note("drag " + std::to_string(item) + " " + path);
    return h_.drag(item, path, error);
}

bool Autoplayer::idle(std::string& error) {
    note("idle");
    return h_.idle(error);
}

void Autoplayer::wait(int ms) {
    note("wait " + std::to_string(ms));
    h_.wait(ms);
}

bool Autoplayer::settle(std::string& error) {
    for (int round = 0; round < kSettleRounds; ++round) {
        // Must come first: a finished game has to be started again before its values can tell
        // which screen it is on.
        if (h_.game().finished()) {
            note("restart");
            if (!h_.restart(error)) return false;
            continue;
        }
        // A piece still in the hand (a drag the player left) is let go where nothing takes it.
        if (value("Ads.coomonboo") == "true" && value("Ads.inputLocked") == "true" &&
            onScreen("timer_txt") && value("Ads.abcdefgh") == "false") {
            note("release timer_txt");
            if (!h_.release("timer_txt", error)) return false;
        }
        if (!idle(error)) return false;
        if (value("houseRating.visible") == "true") {
            if (!click("houseRating.later", error)) return false;
            continue;
        }
        std::string at = label();
        // The end screen counts as settled too, so callers that need a room must look at the label
        // afterwards.
        if (at == "finalpages") return true;
        if (at == "playpage") {
            if (!click(value("loadbtn.visible") == "true" ? "loadbtn" : "play_btn", error))
                return false;
            continue;
        }
        if (at == "instrcutionpage") {
            if (!click("next_btns", error)) return false;
            continue;
        }
        // The pause lies over a room without changing the label, so it is looked for only once the
        // label names a view.
        if (!wrapperOf(at).empty()) {
            if (value("pauseBg.visible") == "true") {
                if (!click("pauseBg.btn", error)) return false;
                continue;
            }
            return true;
        }
        // No known screen: the splash, or one passing by, is given another second.
        wait(kSplashWaitMs);
    }
    error = "settle: the game did not come back to play (root on \"" + label() + "\")";
    return false;
}

bool Autoplayer::closePanel(std::string& error) {
    // Frame 1 is the closed panel, which has no button to press.
    if (value("panel.frame") == "1") return true;
    return click("panel.btn", error) && idle(error);
}

bool Autoplayer::closeCloseUp(std::string& error) {
    // `TopCount` is the number of the open close-up, 0 for none. The button belongs to the room
    // stood in, hence the wrapper of the current label.
    if (h_.record().TopCount == 0) return true;
    return click(wrapperOf(label()) + ".Down_btn", error) && idle(error);
}

bool Autoplayer::goToRoom(const std::string& room, std::string& error) {
    // The way is worked out again from the label after every arrow, so a click that led elsewhere
    // is corrected. The label is tested at the top of a round, so the room must be reached within
    // seven clicks.
    for (int hop = 0; hop < 8; ++hop) {
        std::string at = label();
        if (at == room) return true;
        const char* arrow = firstArrowTowards(at, room);
        if (!arrow) break;
        if (!click(arrow, error) || !idle(error)) return false;
    }
    error = "no way by the arrows from " + label() + " to " + room;
    return false;
}

bool Autoplayer::setDials(const guide::Step& step, const std::string& base, std::string& error,
                          bool settle) {
    const scenes::LockRow* lock = scenes::lockBySymbol(step.lock);
    if (!lock) {
        error = "step " + std::string(step.id) + " names no lock of the lock table (" +
                std::string(step.lock) + ")";
        return false;
    }
    std::string box = base + "box";
    // The dials are on their own frame of the box; on any other frame `cc` is clicked first to
    // bring them up.
    if (value(box + ".frame") != std::to_string(scenes::kDialFrame)) {
        if (!click(box + ".cc", error)) return false;
    }
    for (int d = 0; d < lock->dialCount(); ++d) {
        std::string dial = box + ".d" + std::to_string(d + 1);
        platform::Clip* c = h_.stage().find(dial);
        if (!c) {
            error = "no dial " + dial;
            return false;
        }
        int n = c->totalFrames();
        // Clicks only turn a dial forwards, so a target behind the current frame is reached by
        // wrapping. With 10 frames, from 7 to 2: -5 % 10 is -5, plus 10 gives 5 clicks, through 8,
        // 9, 10, 1 to 2. A dial already right gives 0, and one left half turned needs no reset.
        int clicks = ((lock->targets[static_cast<std::size_t>(d)] - c->currentFrame()) % n + n) % n;
        if (clicks > 0 && !click(dial, error, clicks)) return false;
    }
    return !settle || idle(error);
}

bool Autoplayer::playStep(const guide::Step& step, std::string& error, int upToAction,
                          bool settleLast) {
    if (!settle(error)) return false;
    // Nothing is left to play on the end screen; `finish` notices it in its next round.
    if (label() == "finalpages") return true;
    std::string base;
    if (!step.examine.empty()) {
        // Opened afresh, the view restores its stage from the flags; closing it may also
        // make the half-built tool.
        if (!closePanel(error)) return false;
        int item = 0;
        // The first listed item that is in the bar wins, so the order of `examine` matters. 0
        // stands for none found.
        for (int candidate : step.examine) {
            if (inBar(candidate)) {
                item = candidate;
                break;
            }
        }
        if (item == 0) {
            error = "step " + std::string(step.id) + ": none of its items is in the bar";
            return false;
        }
        if (!click("pannals.content.md" + std::to_string(item), error) || !idle(error))
            return false;
        base = "panel.";
    } else {
        std::string wrapper = wrapperOf(step.view);
        if (!closePanel(error)) return false;
        // A close-up stays open only if it is the very one the step wants. Any other is closed
        // before walking; for a step with zone 0 that means every close-up.
        if (h_.record().TopCount != 0 &&
            (label() != step.view || h_.record().TopCount != step.zone)) {
            if (!closeCloseUp(error)) return false;
        }
        if (!goToRoom(std::string(step.view), error)) return false;
        // Paths grow from here: in view "f2" with wrapper "dor3", zone 4 gives "dor3.dor.m4." and
        // an action's own path follows.
        base = wrapper + ".dor.";
        if (step.zone > 0) {
            std::string zone = base + "m" + std::to_string(step.zone);
            if (h_.record().TopCount != step.zone && (!click(zone, error) || !idle(error)))
                return false;
            base = zone + ".";
        }
    }
    int done = 0;
    for (const guide::Action& a : step.actions) {
        // Counts places in the action list, skipped ones included, so `upToAction` can be an index
        // into `step.actions`. With 0 the place is opened and nothing is touched.
        if (upToAction >= 0 && done >= upToAction) break;
        ++done;
        // The flag shows this gesture has already had its effect, as after a step left half done.
        if (h_.record().isSet(a.skipIf)) continue;
        const bool settle = settleLast || done < static_cast<int>(step.actions.size());
        bool ok = true;
        switch (a.kind) {
            case guide::ActionKind::Click:
                // Made only while the box stands on that frame; otherwise the loop moves on to the
                // next action without waiting for idle.
                if (a.atFrame > 0 && value(base + "box.frame") != std::to_string(a.atFrame))
                    continue;
                ok = click(base + std::string(a.path), error);
                break;
            case guide::ActionKind::Drop:
                ok = drag(a.item, base + std::string(a.path), error);
                break;
            case guide::ActionKind::Dials:
                ok = setDials(step, base, error, settle);
                break;
            case guide::ActionKind::Wait:
                wait(a.ms);
                break;
        }
        // A gesture's answer must end before the next one starts; only the last may be left
        // running, when `settleLast` is false.
        if (!ok || (settle && !idle(error))) {
            error = "step " + std::string(step.id) + ": " + error;
            return false;
        }
    }
    return true;
}

AutoplayResult Autoplayer::finish(std::span<const guide::Step* const> goal) {
    AutoplayResult result;
    const guide::Planner& planner = guide::planner();
    const guide::Step* last = nullptr;
    int strikes = 0;
    for (int round = 0; round < kMostSteps; ++round) {
        std::string error;
        if (!settle(error)) {
            result.failure = error;
            return result;
        }
        if (label() == "finalpages") {
            result.finished = true;
            return result;
        }
        guide::WorldBits before = guide::worldBitsOf(h_.record());
        // Only the first step of the plan is played, then a new one is made, so whatever a step
        // really changed is taken into account.
        guide::Plan plan = planner.plan(before, label(), goal);
        if (!plan.ok()) {
            result.failure = "no plan: " + plan.impossible;
            return result;
        }
        if (plan.steps.empty()) {
            result.failure = "every step is done but the end screen did not come";
            return result;
        }
        const guide::Step& step = *plan.steps.front();
        if (!playStep(step, error)) {
            result.failure = error;
            result.stuckAt = &step;
            return result;
        }
        ++result.stepsPlayed;
        guide::WorldBits after = guide::worldBitsOf(h_.record());
        // Steps are compared by address. The same step without effect twice running gives 1, then
        // 2, and stops the run; a different step without effect starts again at 1, and any change
        // in the record resets to 0.
        strikes = (after == before && &step == last) ? strikes + 1 : (after == before ? 1 : 0);
        last = &step;
        if (strikes >= kStrikes) {
            result.stuckAt = &step;
            result.failure =
                "step " + std::string(step.id) + " became impossible: playing it changes nothing";
            return result;
        }
    }
    result.failure = "gave up after " + std::to_string(kMostSteps) + " steps";
    return result;
}

}  // namespace escape::harness
