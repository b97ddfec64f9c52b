/*
 * Plays the game at random through GameHarness and writes what it does as script lines, so that a
 * run can be replayed. run() draws events until it has enough or a rule breaks; playOne() chooses
 * the kind of event by whether the application is away, a press is held, or neither. A step acts
 * first, then records its line, then checks the invariants, so a failure follows the line that led
 * to it. Chance comes from one seeded generator, which ties the run to its seed. Ending a game
 * whose run was under way leads through a restart to a comparison of the values before and after
 * Continue.
 */
#include "harness/monkey.h"

#include <algorithm>
#include <array>

#include "platform/stage.h"
#include "state/my_var.h"

namespace escape::harness {

using platform::Clip;
using state::MyVar;

namespace {

constexpr int kChunkMs = 33;  // waits are played a frame at a time, in whole milliseconds
constexpr int kMostSplashMs = 30000;   // program start to a title that takes clicks: the splash, its interstitial
constexpr int kMostContinueMs = 1000;  // Continue's click to the view it leads to
// The closing dot matters: it lets the prefix match the bar's icons but not the clip
// "pannals.content" itself. Icon paths are built from it as "md" and the item's id, for example
// "pannals.content.md7".
constexpr std::string_view kBarContent = "pannals.content.";
// The harness must accept each of these names, since service() reports a refused event as a broken
// run.
constexpr std::array<const char*, 5> kServiceEvents = {"video-filled", "video-not-filled", "video-closed",
                                                       "interstitial-failed", "interstitial-dismissed"};

// Gives "[3,17]" without spaces, or "[]" for an empty list. The text goes into messages and also
// into an `expect Ads.array` line, so its form is part of the recorded script.
std::string listText(const std::vector<int>& list) {
    std::string s = "[";
    for (std::size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + std::to_string(list[i]);
    return s + "]";
}

bool endsWith(std::string_view s, std::string_view tail) {
    // The size is compared first: for a text shorter than the tail the unsigned subtraction would
    // wrap and substr would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The runner can point at the clip: the same tests as the harness makes before it
// presses, so a recorded line never fails on replay. Bar icons count only while they lie
// inside the bar's window (the harness would scroll the bar first).
bool aimable(const platform::Stage& stage, const Clip& c, std::string_view path) {
    if (!c.onScreen()) return false;
    platform::Rect b = c.globalBounds();
    if (b.empty()) return false;
    // The centre of the bounds decides, not whether some part shows. A clip at x = -30 with width
    // 40 still shows 10 units, but its centre is at -10, so it is no target.
    const float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    // The right and bottom edges lie outside: a centre exactly at kWidth or kHeight is refused.
    if (cx < 0 || cy < 0 || cx >= platform::Stage::kWidth || cy >= platform::Stage::kHeight) return false;
    if (path.substr(0, kBarContent.size()) == kBarContent) {
        const Clip* content = stage.find("pannals.content");
        // Without a mask on the bar's content there is no window to fall out of, so the icon then
        // counts like any other clip.
        if (content && content->mask() && !c.insideMasks()) return false;
    }
    return true;
}

}  // namespace

// ---- the generator

std::uint64_t SplitMix64::next() {
    // The state is a plain counter with an odd step, so it passes through all 64-bit values before
    // it repeats, and unsigned overflow is meant to wrap. Only the copy in z is mixed; feeding z
    // back into the state would change the sequence of every seed.
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Answers 0 to n - 1. For n below 1 it answers 0 without drawing a number, so such a call leaves
// the rest of the sequence as it was.
int SplitMix64::below(int n) {
    if (n < 1) return 0;
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

// ---- invariants

std::optional<BrokenInvariant> checkSteadyInvariants(GameHarness& harness) {
    // Holds at any moment between steps, whatever screen is up, which is why wait() can ask for it
    // after each chunk. Without a controller there is nothing to examine and no rule counts as
    // broken.
    shell::Ads* ads = harness.game().controller();
    if (!ads) return std::nullopt;
    const std::vector<int>& bar = ads->values().array;
    std::array<bool, 61> seen{};
    for (int id : bar) {
        // This range test must stay ahead of the lookup in `seen`, which has 61 entries so that
        // ids 1 to 60 index it directly; entry 0 is unused.
        if (id < 1 || id > 60) {
            return BrokenInvariant{"the bar holds id " + std::to_string(id) + ", only 1..60 exist: " + listText(bar),
                                   {}};
        }
        if (seen[static_cast<std::size_t>(id)]) {
            return BrokenInvariant{"the bar holds item " + std::to_string(id) + " twice: " + listText(bar), {}};
        }
        seen[static_cast<std::size_t>(id)] = true;
    }
    // A hidden pointer is allowed only together with locked input; otherwise the player could act
    // without seeing where.
    if (!harness.stage().pointerVisible() && !ads->inputLocked()) {
        return BrokenInvariant{"the pointer is hidden while input is free", {}};
    }
    return std::nullopt;
}

// Game time is cut to whole seconds, so 1999 ms reads as 1 s. The count of presses on bar icons
// includes both clicks of a fast double click.
std::string MonkeyResult::summary() const {
    std::string s = "monkey seed " + std::to_string(seed) + ": " + std::to_string(events) + " events, " +
                    std::to_string(gameMs / 1000) + " s of game time, " + std::to_string(drags) +
                    " presses on bar icons, " + std::to_string(restarts) + " restarts, " +
                    std::to_string(continuesChecked) + " Continues compared: ";
    return s + (broken ? "broken: " + broken->what : "every invariant held");
}

// ---- the run

Monkey::Monkey(GameHarness& harness, std::uint64_t seed) : h_(harness), rng_(seed) { result_.seed = seed; }

MonkeyResult Monkey::run(int events) {
    const shell::GameConfig& config = h_.game().config();
    networkUp_ = config.networkUp;
    std::string options;
    // Options that differ from the defaults go into the replay command, because the trace alone
    // does not tell how the program was started.
    if (!config.adsEnabled) options += " --ads none";
    if (!networkUp_) options += " --network down";
    record("# The random player's run with seed " + std::to_string(result_.seed) + ", as a script.");
    record("# Replay it from an empty store: house-escape --headless --script THIS_FILE --store NEW.db" +
           options);
    // No earlier clock reading exists yet, so the check below must not compare with one. That
    // check also catches a game that is already broken before the first event, which is then
    // reported with 0 events.
    wasInView_ = false;
    check();
    while (result_.events < events && !stopped()) {
        // Counts draws, not script lines: one event may record several lines, as a restart with
        // Continue does, or none when there is nothing to point at.
        ++result_.events;
        playOne();
        // The game ended itself (the offline notice's OK): the player starts it again.
        if (!stopped() && h_.game().finished()) continueAfterEnd();
    }
    return result_;
}

void Monkey::playOne() {
    // Being away is asked first because background() leaves pointerDown_ set: a press held when
    // the application went away is taken up again by playPointerHeld() after foreground().
    if (inBackground_) {
        playInBackground();
    } else if (pointerDown_) {
        playPointerHeld();
    } else {
        playFree();
    }
}

void Monkey::playFree() {
    struct Choice {
        int weight;
        // A plain function pointer, which a lambda without captures converts to. That lets the
        // table be constexpr, and it is why the monkey comes in as a parameter.
        void (*play)(Monkey&);
    };
    static constexpr Choice kChoices[] = {
        {24, [](Monkey& m) { m.wait(m.rng_.between(0, 150)); }},
        {16, [](Monkey& m) { m.wait(m.rng_.between(150, 1500)); }},
        {3, [](Monkey& m) { m.wait(m.rng_.between(1500, 6000)); }},
        {44, [](Monkey& m) {
             if (const Target* t = m.pick(true)) m.pointer("click", t->path);
         }},
        {14, [](Monkey& m) {
             if (const Target* t = m.pick(false)) m.pointer("click", t->path);
         }},
        {8, [](Monkey& m) {
             // Leaves the pointer down, so the next event is drawn by playPointerHeld().
             if (const Target* t = m.pick(false)) m.pointer("press", t->path);
         }},
        {36, [](Monkey& m) { m.pressBarIcon(); }},
        {8, [](Monkey& m) { m.fastDoubleClick(); }},
        {5, [](Monkey& m) { m.background(); }},
        {4, [](Monkey& m) { m.toggleNetwork(); }},
        {5, [](Monkey& m) { m.service(); }},
        {1, [](Monkey& m) {
             // The key has no step method of its own, so recording and checking are done here, in
             // the same order as in the other steps.
             m.h_.key("back");
             m.record("key back");
             m.check();
         }},
        // Each restart loads the art library afresh, the dearest event of all.
        {1, [](Monkey& m) {
             // Three times in four the game is quit, which can lead to the Continue comparison;
             // otherwise it is started again without a quit and nothing is compared.
             if (m.rng_.percent(75)) {
                 m.quitAndRestart();
             } else {
                 m.restartOnly();
             }
         }},
    };
    int total = 0;
    for (const Choice& c : kChoices) total += c.weight;
    // The weights add up to 169, so r is 0 to 168 and each entry takes as many values as its
    // weight. With r = 42 the first two entries take off 24 and 16, leaving 2, which is below 3:
    // the long wait is played. Adding or reordering entries changes what an old seed plays.
    int r = rng_.below(total);
    for (const Choice& c : kChoices) {
        if (r < c.weight) {
            c.play(*this);
            return;
        }
        r -= c.weight;
    }
}

// A press is held: the pointer moves, lets go, or the player waits with it held.
void Monkey::playPointerHeld() {
    const int r = rng_.below(100);
    // Of 100 values, 0 to 34 move, 35 to 79 release, 80 to 96 wait and 97 to 99 go to the
    // background.
    if (r >= 80) {
        if (r < 97) {
            wait(rng_.between(0, 400));
        } else {
            background();
        }
        return;
    }
    // An icon picked up from the bar is aimed at a drop area 60 times in 100, as aimless moves
    // would seldom land on one. For other presses no percentage is drawn.
    const Target* t = dragFromBar_ && rng_.percent(60) ? pickDropArea() : pick(false);
    if (!t) {
        wait(kChunkMs);
        return;
    }
    pointer(r < 35 ? "move" : "release", t->path);
}

// Away from the game nothing is pressed; time passes, the network changes, the player
// comes back or ends the application from the task list.
void Monkey::playInBackground() {
    const int r = rng_.below(100);
    // The shares are 55 wait, 30 come back, 8 change the network, 6 send a service event and 1
    // quits and restarts.
    if (r < 55) {
        wait(rng_.between(0, 2500));
    } else if (r < 85) {
        foreground();
    } else if (r < 93) {
        toggleNetwork();
    } else if (r < 99) {
        service();
    } else {
        quitAndRestart();
    }
}

// ---- the steps

void Monkey::wait(int ms, const std::function<bool()>& until) {
    platform::Stage& stage = h_.stage();
    std::optional<BrokenInvariant> broken;
    int done = 0;
    // `until` is asked before each chunk, so a condition that already holds plays nothing and
    // records "wait 0". A broken rule ends the wait at the chunk that showed it.
    while (done < ms && !broken && !(until && until())) {
        const int step = std::min(kChunkMs, ms - done);
        // Whether the clock is held is read on both sides of the chunk. If a pause begins or ends
        // within it, a counted second may be right, so only a chunk held at both ends is judged.
        const bool heldBefore = clockHeld();
        const int before = h_.ads().values().timerunss;
        h_.wait(step);
        done += step;
        result_.gameMs += step;
        const int after = h_.ads().values().timerunss;
        if (after < before) {
            broken = BrokenInvariant{"the clock went back from " + std::to_string(before) + " to " +
                                         std::to_string(after) + " s while time passed",
                                     "expect Ads.timerunss " + std::to_string(before)};
        } else if (after > before && heldBefore && clockHeld()) {
            broken = BrokenInvariant{"the clock counted a second while it must stand still (" + clockHeldWhy() + ")",
                                     "expect Ads.timerunss " + std::to_string(before)};
        }
        const bool quiet = h_.ads().inputLocked() && !pointerDown_ && !stage.tweens().running() &&
                           !stage.anyClipPlaying();
        // The count runs on across separate waits and falls to 0 as soon as input is free, the
        // pointer is down, a tween runs or a clip plays. Only an unbroken quiet lock can therefore
        // reach the limit.
        quietLockMs_ = quiet ? quietLockMs_ + step : 0;
        if (!broken && quietLockMs_ > kMostQuietLockMs) {
            broken = BrokenInvariant{"input has been locked for " + std::to_string(quietLockMs_) +
                                         " ms with the pointer up and nothing animating (pointer " +
                                         (stage.pointerVisible() ? "shown" : "hidden") + ")",
                                     "expect Ads.inputLocked false"};
        }
        // Asked only when the chunk has shown nothing else, so the first finding is the one
        // reported.
        if (!broken) broken = checkSteadyInvariants(h_);
    }
    // Records the time really played, not the time asked for: a wait of 1000 ms broken in its
    // second chunk becomes "wait 66", and a replay stops at the same moment.
    record("wait " + std::to_string(done));
    if (broken) {
        fail(broken->what, broken->expectLine);
        return;
    }
    check();
}

// The pointer flags follow the command even when the harness refuses it, and the line is recorded
// before the failure, so the trace ends with the very command that was refused. Any command other
// than press, release and move is played as a click.
void Monkey::pointer(std::string_view command, const std::string& path) {
    std::string error;
    bool ok = false;
    if (command == "press") {
        ok = h_.press(path, error);
        pointerDown_ = true;
    } else if (command == "release") {
        ok = h_.release(path, error);
        pointerDown_ = false;
        dragFromBar_ = false;
    } else if (command == "move") {
        ok = h_.move(path, error);
    } else {
        ok = h_.click(path, 1, error);
        pointerDown_ = false;
        dragFromBar_ = false;
    }
    const std::string line = std::string(command) + " " + path;
    record(line);
    if (!ok) {
        fail("the runner refused \"" + line + "\": " + error);
        return;
    }
    check();
}

// Lists the items of the bar's array whose clip exists and can be pointed at now. Ids with no
// clip, or scrolled out of the window, are left out.
std::vector<int> Monkey::iconsInView() const {
    std::vector<int> ids;
    for (int id : h_.ads().values().array) {
        const std::string path = std::string(kBarContent) + "md" + std::to_string(id);
        if (const Clip* icon = h_.stage().find(path); icon && aimable(h_.stage(), *icon, path)) ids.push_back(id);
    }
    return ids;
}

void Monkey::pressBarIcon() {
    const std::vector<int> ids = iconsInView();
    if (ids.empty()) {
        // Nothing to drag yet: look for something to take.
        if (const Target* t = pick(true)) pointer("click", t->path);
        return;
    }
    const int id = ids[static_cast<std::size_t>(rng_.below(static_cast<int>(ids.size())))];
    ++result_.drags;
    pointer("press", std::string(kBarContent) + "md" + std::to_string(id));
    // Set after the press, to make playPointerHeld() favour drop areas; the release or the next
    // click clears it.
    dragFromBar_ = true;
}

// Two clicks on one icon a moment apart: the second lands inside the first drop's guard.
void Monkey::fastDoubleClick() {
    const std::vector<int> ids = iconsInView();
    if (ids.empty()) {
        wait(rng_.between(0, 150));
        return;
    }
    const int id = ids[static_cast<std::size_t>(rng_.below(static_cast<int>(ids.size())))];
    const std::string path = std::string(kBarContent) + "md" + std::to_string(id);
    ++result_.drags;
    pointer("click", path);
    if (stopped()) return;
    wait(rng_.between(5, 120));
    if (stopped()) return;
    // The clip is looked up again because the first click and the wait may have removed or moved
    // the icon. If it can no longer be aimed at, the event ends with a single click.
    const Clip* icon = h_.stage().find(path);
    if (!icon || !aimable(h_.stage(), *icon, path)) return;
    ++result_.drags;
    pointer("click", path);
}

void Monkey::background() {
    h_.background();
    record("background");
    inBackground_ = true;
    check();
}

void Monkey::foreground() {
    h_.foreground();
    record("foreground");
    inBackground_ = false;
    check();
}

void Monkey::toggleNetwork() {
    std::string error;
    const bool ok = networkUp_ ? h_.offline(error) : h_.online(error);
    // The line must name the change just made, so networkUp_ is turned over only after recording.
    // The change counts as made even when the harness refuses it.
    record(networkUp_ ? "offline" : "online");
    networkUp_ = !networkUp_;
    if (!ok) {
        fail("the runner refused a network change: " + error);
        return;
    }
    check();
}

void Monkey::service() {
    const char* event = kServiceEvents[static_cast<std::size_t>(rng_.below(static_cast<int>(kServiceEvents.size())))];
    std::string error;
    const bool ok = h_.service(event, error);
    record(std::string("service ") + event);
    if (!ok) {
        fail("the runner refused a service event: " + error);
        return;
    }
    check();
}

void Monkey::quitAndRestart() {
    h_.quit();
    record("quit");
    continueAfterEnd();
}

// Ending the application saved the run if one was under way; after a restart Continue
// must bring back exactly that.
void Monkey::continueAfterEnd() {
    std::optional<SavedState> saved;
    // The snapshot must come before restart(): it reads the live record and run values, and a new
    // boot makes the record anew.
    if (h_.ads().values().once) saved = snapshot();
    if (!restart()) return;
    if (saved) continueAndCompare(*saved);
}

// The program ends without a word (killed) and starts again.
void Monkey::restartOnly() { restart(); }

bool Monkey::restart() {
    std::string error;
    const bool ok = h_.restart(error);
    record("restart");
    ++result_.restarts;
    // The new program knows nothing of a held press or of being in the background, so the monkey's
    // own picture is reset with it. Clearing wasInView_ keeps the clock of the new game from being
    // compared with the old one's. networkUp_ is kept as it was.
    inBackground_ = false;
    pointerDown_ = false;
    dragFromBar_ = false;
    quietLockMs_ = 0;
    wasInView_ = false;
    if (!ok) {
        fail("the game did not start again: " + error);
        return false;
    }
    check();
    // False also when the check has just failed, so that continueAfterEnd() does not go on to
    // Continue in a broken run.
    return !stopped();
}

// Through the splash to the title, Continue, and into the house: the record and the run
// values must be what the quit saved.
void Monkey::continueAndCompare(const SavedState& saved) {
    auto offered = [this] {
        const Clip* root = h_.stage().root();
        const Clip* load = h_.stage().find("loadbtn");
        if (!root || root->currentLabel() != "playpage" || !load || !aimable(h_.stage(), *load, "loadbtn")) {
            return false;
        }
        // Not under an interstitial: the click must reach the button.
        const platform::Rect b = load->globalBounds();
        // The topmost clip hit may be a part of the button, so the walk goes up through the
        // parents until it meets the button. Ending at the root without it means something else
        // would take the click.
        for (const Clip* c = h_.stage().hitTarget(b.x + b.w / 2, b.y + b.h / 2); c; c = c->parent()) {
            if (c == load) return true;
        }
        return false;
    };
    // From the third launch on the house rating service may ask over the title: a player
    // answers it before reaching Continue.
    auto offeredOrAsked = [this, &offered] {
        const Clip* rating = h_.stage().find("houseRating");
        return offered() || (rating && aimable(h_.stage(), *rating, "houseRating"));
    };
    wait(kMostSplashMs, offeredOrAsked);
    if (stopped()) return;
    const Clip* later = h_.stage().find("houseRating.later");
    if (later && aimable(h_.stage(), *later, "houseRating.later")) {
        pointer("click", "houseRating.later");
        if (stopped()) return;
        // The earlier wait may have ended at the rating question, so the title needs another
        // chance to become reachable once that is answered.
        wait(kMostSplashMs, offered);
        if (stopped()) return;
    }
    if (!offered()) {
        fail("the title offers no Continue after a quit that saved the run", "expect loadbtn.visible true");
        return;
    }
    pointer("click", "loadbtn");
    if (stopped()) return;
    // The wait ends at the first chunk that shows a view, so hardly any game time passes before
    // the clock is compared with the saved one.
    wait(kMostContinueMs, [this] { return inView(); });
    if (stopped()) return;
    if (!inView()) {
        fail("Continue did not lead back into the house (root on \"" + h_.stage().root()->currentLabel() + "\")");
        return;
    }
    const SavedState now = snapshot();
    for (std::size_t i = 0; i < saved.fields.size(); ++i) {
        // Both snapshots walk MyVar::fields() in the same order, so index i names the same field
        // in each.
        const auto& [name, value] = saved.fields[i];
        if (now.fields[i].second != value && !finishedOnContinue(name, value, now.fields[i].second)) {
            const std::string v = std::to_string(value);
            fail("after quit and Continue MyVar." + std::string(name) + " is " + std::to_string(now.fields[i].second) +
                     ", the quit saved " + v,
                 "expect MyVar." + std::string(name) + " " + v);
            return;
        }
    }
    if (now.array != saved.array) {
        fail("after quit and Continue the bar holds " + listText(now.array) + ", the quit saved " +
                 listText(saved.array),
             "expect Ads.array " + listText(saved.array));
        return;
    }
    if (now.timerunss != saved.timerunss || now.score != saved.score) {
        fail("after quit and Continue the clock shows " + std::to_string(now.timerunss) + " s and score " +
                 std::to_string(now.score) + ", the quit saved " + std::to_string(saved.timerunss) + " s and " +
                 std::to_string(saved.score),
             "expect Ads.timerunss " + std::to_string(saved.timerunss));
        return;
    }
    ++result_.continuesChecked;
}

// A quit during a clue's animation saves the click mark that started it but not yet the
// hint mark its last frame sets; on Continue the clue clip sees the click and goes
// straight to its rest frame, which sets the hint. Nothing else may differ.
bool Monkey::finishedOnContinue(std::string_view field, int saved, int now) {
    // Only a change from 0 to 1 in a field whose name starts with "hint" is let through; a hint
    // saved as 1 that comes back as 0 is still a broken run.
    return field.substr(0, 4) == "hint" && saved == 0 && now == 1;
}

// ---- recording and checking

void Monkey::record(const std::string& line) {
    result_.trace += line;
    result_.trace += '\n';
}

void Monkey::fail(std::string what, std::string expectLine) {
    // The reason is written as a comment line and the expectation, if there is one, as a command,
    // so a replay tests the same value. Both are recorded before the strings are moved into the
    // result.
    record("# broken: " + what);
    if (!expectLine.empty()) record(expectLine);
    result_.broken = BrokenInvariant{std::move(what), std::move(expectLine)};
}

void Monkey::check() {
    if (std::optional<BrokenInvariant> b = checkSteadyInvariants(h_)) {
        fail(b->what, b->expectLine);
        return;
    }
    // During play only a new run or a Continue sets the clock back, never a press in a view.
    const int t = h_.ads().values().timerunss;
    const bool view = inView();
    // Two checks in a row must both be in a view for the clocks to be compared. If the last view
    // showed 95 s and a check on the title lies between, a new run at 0 s is accepted.
    if (view && wasInView_ && t < lastTimerunss_) {
        fail("the clock went back from " + std::to_string(lastTimerunss_) + " to " + std::to_string(t) +
                 " s during play",
             "expect Ads.timerunss " + std::to_string(lastTimerunss_));
        return;
    }
    lastTimerunss_ = t;
    wasInView_ = view;
}

bool Monkey::inView() const {
    const Clip* root = h_.stage().root();
    // Both frame limits belong to the house, and without a root there is no view.
    return root && root->currentFrame() >= shell::kFirstViewFrame && root->currentFrame() <= shell::kLastViewFrame;
}

bool Monkey::clockHeld() const { return !clockHeldWhy().empty(); }

// Empty means the clock may run; clockHeld() rests on that. Several reasons are joined, as in
// "paused, offline".
std::string Monkey::clockHeldWhy() const {
    const state::RunValues& v = h_.ads().values();
    std::string why;
    auto add = [&why](const char* reason) { why += why.empty() ? reason : std::string(", ") + reason; };
    if (v.gametimePause) add("paused");
    if (v.timedeactive || inBackground_) add("in the background");
    if (h_.record().monVal) add("offline");
    return why;
}

// ---- what to point at

void Monkey::collectTargets() {
    // Clearing the list makes the pointers handed out by pick() and pickDropArea() invalid, so a
    // target must be used before the next pick.
    targets_.clear();
    const Clip* root = h_.stage().root();
    if (!root) return;
    struct Walk {
        Monkey& m;
        void operator()(const Clip& parent, const std::string& prefix) {
            for (const auto& child : parent.children()) {
                const Clip& c = *child;
                // Unnamed clips cannot be named in a script; a path finds only the first of a name.
                if (c.name().empty() || !c.visible() || parent.child(c.name()) != &c) continue;
                std::string path = prefix.empty() ? c.name() : prefix + "." + c.name();
                // A clip that cannot be aimed at is no target, but its children are still visited,
                // as they may lie elsewhere. A clip skipped above takes its whole subtree with it.
                if (aimable(m.h_.stage(), c, path)) m.targets_.push_back({path, c.hasAnyListener()});
                (*this)(c, path);
            }
        }
    };
    Walk{*this}(*root, "");
}

const Monkey::Target* Monkey::pick(bool reactingOnly) {
    collectTargets();
    const auto reacting = std::count_if(targets_.begin(), targets_.end(), [](const Target& t) { return t.reacts; });
    if (reactingOnly && reacting > 0) {
        int n = rng_.below(static_cast<int>(reacting));
        for (const Target& t : targets_) {
            // The countdown moves only on targets that react, because `t.reacts` is tested first:
            // n = 2 passes over two of them and returns the third.
            if (t.reacts && n-- == 0) return &t;
        }
    }
    // Also reached when a reacting target was asked for and none exists; the choice then falls on
    // any target. Null means nothing on the screen can be aimed at, and callers must test for it.
    if (targets_.empty()) return nullptr;
    return &targets_[static_cast<std::size_t>(rng_.below(static_cast<int>(targets_.size())))];
}

const Monkey::Target* Monkey::pickDropArea() {
    collectTargets();
    std::vector<const Target*> areas;
    for (const Target& t : targets_) {
        // The pointers stay good because targets_ does not change until the choice is made. Drop
        // areas are known only by the ".hit" ending of their path.
        if (endsWith(t.path, ".hit")) areas.push_back(&t);
    }
    if (areas.empty()) return pick(false);
    return areas[static_cast<std::size_t>(rng_.below(static_cast<int>(areas.size())))];
}

Monkey::SavedState Monkey::snapshot() const {
    SavedState s;
    for (const MyVar::Field& f : MyVar::fields()) {
        // Fields that are not saved are left out, since Continue is not expected to bring them
        // back. The bar's array is kept in order, so a mere change of order after Continue counts
        // as a difference.
        if (f.saved) s.fields.emplace_back(f.name, f.get(h_.record()));
    }
    s.array = h_.ads().values().array;
    s.timerunss = h_.ads().values().timerunss;
    s.score = h_.ads().values().score;
    return s;
}

}  // namespace escape::harness
