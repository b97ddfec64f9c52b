#include "harness/dead_end_check.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "guide/planner.h"
#include "harness/autoplayer.h"
#include "harness/dead_end_cause.h"
#include "inventory/catalogue.h"
#include "inventory/counted.h"
#include "scenes/lock_table.h"
#include "state/my_var.h"

namespace escape::harness {

namespace {

constexpr int kMostOffRoute = 16;    // moves off the route in one state, at most
constexpr int kMostInterrupted = 3;  // steps whose last gesture is cut short by leaving
constexpr int kMostWaitInGestureMs = 700;  // a lock's wait and opening, a take's flight
// Consecutive seeds take every depth of the house, shuffled by a prime that no number of
// depths is a multiple of.
constexpr std::uint64_t kDepthShuffle = 7919;

// What the random player does off the route, by weight.
enum class OffRoute { HalfStep, WrongDrop, WrongCode, Leave, LeaveMidDrag };
struct OffRouteWeight {
    OffRoute move;
    int weight;
};
constexpr OffRouteWeight kOffRoute[] = {
    {OffRoute::HalfStep, 15}, {OffRoute::WrongDrop, 35},    {OffRoute::WrongCode, 20},
    {OffRoute::Leave, 12},    {OffRoute::LeaveMidDrag, 18},
};

// The ways a player leaves the game and comes back.
enum class Leave { BackgroundForeground, BackgroundRestart, QuitRestart, Restart };

int stepsNotDone(const state::MyVar& record) {
    guide::WorldBits world = guide::worldBitsOf(record);
    return static_cast<int>(std::count_if(guide::steps().begin(), guide::steps().end(),
                                          [&](const guide::Step& s) { return !guide::isDone(s, world); }));
}

// The place of the last gesture of `step` still to make, or -1 when showing its place is
// all it takes (a clue seen, an item looked at).
int lastGestureLeft(const guide::Step& step, const state::MyVar& record) {
    for (int i = static_cast<int>(step.actions.size()) - 1; i >= 0; --i) {
        const guide::Action& a = step.actions[static_cast<std::size_t>(i)];
        if (a.kind != guide::ActionKind::Wait && !record.isSet(a.skipIf)) return i;
    }
    return -1;
}

class RandomPlayer {
  public:
    RandomPlayer(GameHarness& h, Autoplayer& p, std::uint64_t seed, int stepsToTake,
                 PlantedFault* fault)
        : h_(h), p_(p), rng_(seed), stepsToTake_(stepsToTake), fault_(fault) {}

    void play() {
        // Where the moves off the route fall: before step i, or after the last one.
        std::vector<int> offRouteAt(below(kMostOffRoute + 1));
        for (int& at : offRouteAt) at = static_cast<int>(below(stepsToTake_ + 1));
        std::sort(offRouteAt.begin(), offRouteAt.end());
        std::vector<bool> interrupted(static_cast<std::size_t>(stepsToTake_), false);
        for (std::uint64_t k = below(kMostInterrupted + 1); k > 0 && stepsToTake_ > 0; --k)
            interrupted[below(stepsToTake_)] = true;

        // A game killed before it saved loses what was done since: the state takes
        // steps again until it stands as deep in the house as its seed says.
        const int aimLeft = static_cast<int>(guide::steps().size()) - stepsToTake_;
        auto nextOffRoute = offRouteAt.begin();
        for (int i = 0; i <= stepsToTake_; ++i) {
            for (; nextOffRoute != offRouteAt.end() && *nextOffRoute == i; ++nextOffRoute) {
                if (!inPlay()) return;
                offRoute();
            }
            if (i == stepsToTake_ || !inPlay()) break;
            const guide::Step* s = nextOfOrder();
            if (!s) return;
            if (interrupted[static_cast<std::size_t>(i)] && s != &guide::finalStep()) {
                interruptedStep(*s);
            } else {
                wholeStep(*s);
            }
        }
        for (int extra = 0; extra < stepsToTake_ && inPlay() && stepsNotDone(h_.record()) > aimLeft; ++extra) {
            const guide::Step* s = nextOfOrder();
            if (!s) return;
            wholeStep(*s);
        }
    }

  private:
    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }
    std::uint64_t below(int n) { return below(static_cast<std::uint64_t>(std::max(n, 0))); }

    bool inPlay() {
        std::string error;
        return p_.settle(error) && p_.label() != "finalpages";
    }

    // The next step of a random valid order of the whole house: any step doable now,
    // the front door only once nothing else is.
    const guide::Step* nextOfOrder() {
        auto doable = guide::planner().doable(guide::worldBitsOf(h_.record()));
        if (doable.size() > 1) std::erase(doable, &guide::finalStep());
        if (doable.empty()) return nullptr;
        return doable[below(static_cast<int>(doable.size()))];
    }

    void offRoute() {
        int r = static_cast<int>(below(100));
        OffRoute move = OffRoute::WrongDrop;
        for (const OffRouteWeight& m : kOffRoute) {
            if (r < m.weight) {
                move = m.move;
                break;
            }
            r -= m.weight;
        }
        switch (move) {
            case OffRoute::HalfStep:
                halfStep();
                break;
            case OffRoute::WrongDrop:
                wrongDrop();
                break;
            case OffRoute::WrongCode:
                wrongCode();
                break;
            case OffRoute::Leave:
                leave();
                break;
            case OffRoute::LeaveMidDrag:
                leaveMidDrag();
                break;
        }
    }

    void wholeStep(const guide::Step& s) {
        std::string error;
        if (!p_.playStep(s, error)) p_.note("# the random player could not: " + error);
    }

    // A doable step started and left before its last gesture.
    void halfStep() {
        auto doable = guide::planner().doable(guide::worldBitsOf(h_.record()));
        std::erase_if(doable, [&](const guide::Step* s) { return lastGestureLeft(*s, h_.record()) < 0; });
        if (doable.empty()) return;
        const guide::Step& s = *doable[below(static_cast<int>(doable.size()))];
        std::string error;
        if (!p_.playStep(s, error, static_cast<int>(below(lastGestureLeft(s, h_.record()) + 1))))
            p_.note("# the random player could not: " + error);
    }

    // A step played whole, but the game is left while its last gesture still answers: a
    // lock opening, a take flying to the bar, a drop's animation.
    void interruptedStep(const guide::Step& s) {
        std::string error;
        if (!p_.playStep(s, error, -1, s.actions.empty())) {
            p_.note("# the random player could not: " + error);
            return;
        }
        if (s.actions.empty()) return;
        p_.wait(static_cast<int>(below(kMostWaitInGestureMs)));
        leave();
    }

    // The items in the bar that a press picks up: the others open their examine view.
    std::vector<int> draggable() const {
        std::vector<int> items = h_.ads().values().array;
        int panelFrame = std::atoi(p_.value("panel.frame").c_str());
        std::erase_if(items, [&](int item) { return inventory::examineFrameFor(item, panelFrame) != 0; });
        return items;
    }

    // Where the player stands: the item whose examine view is open, else the open zone.
    bool usedHere(const guide::Step& s) const {
        std::string panelFrame = p_.value("panel.frame");
        if (panelFrame != "1") {
            return std::any_of(s.examine.begin(), s.examine.end(), [&](int item) {
                const inventory::ItemInfo* info = inventory::item(item);
                return info && std::to_string(info->examineFrame) == panelFrame;
            });
        }
        return s.examine.empty() && s.view == p_.label() && s.zone == h_.record().TopCount;
    }

    // A drop of `item` here would be a step's (so not wrong at all).
    bool rightHere(int item) const {
        guide::WorldBits world = guide::worldBitsOf(h_.record());
        for (const guide::Step& s : guide::steps()) {
            if (guide::isDone(s, world) || !usedHere(s)) continue;
            for (const guide::Action& a : s.actions) {
                if (a.kind == guide::ActionKind::Drop && a.item == item &&
                    !h_.record().isSet(a.skipIf))
                    return true;
            }
        }
        return false;
    }

    // A drop target where one is on screen: the open close-up or examine view, else a zone.
    std::string someTarget() {
        std::string wrapper = wrapperOf(p_.label());
        if (p_.value("panel.frame") != "1" && h_.stage().find("panel.box.hit"))
            return "panel.box.hit";
        if (h_.record().TopCount > 0) {
            std::string hit =
                wrapper + ".dor.m" + std::to_string(h_.record().TopCount) + ".box.hit";
            if (h_.stage().find(hit)) return hit;
            return wrapper + ".dor.m" + std::to_string(h_.record().TopCount);
        }
        return wrapper + ".dor.m" + std::to_string(1 + below(5));
    }

    void wrongDrop() {
        auto items = draggable();
        std::erase_if(items, [&](int item) { return rightHere(item); });
        if (items.empty()) return;
        int item = items[below(static_cast<int>(items.size()))];
        std::string error;
        if (!p_.drag(item, someTarget(), error)) p_.note("# " + error);
        p_.idle(error);
        if (fault_) fault_->wrongDrop(h_, item);
    }

    // Dials turned a few clicks each (never a whole code: no lock opens within three
    // clicks of every dial), then the close-up left.
    void wrongCode() {
        std::vector<const guide::Step*> locks;
        guide::WorldBits world = guide::worldBitsOf(h_.record());
        for (const guide::Step& s : guide::steps()) {
            if (!s.lock.empty() && !guide::isDone(s, world)) locks.push_back(&s);
        }
        if (locks.empty()) return;
        const guide::Step& lock = *locks[below(static_cast<int>(locks.size()))];
        std::string error;
        if (!p_.playStep(lock, error, 0)) return;
        std::string box = wrapperOf(lock.view) + ".dor.m" + std::to_string(lock.zone) + ".box";
        if (p_.value(box + ".frame") != std::to_string(scenes::kDialFrame) &&
            !p_.click(box + ".cc", error))
            return;
        const scenes::LockRow* row = scenes::lockBySymbol(lock.lock);
        for (int d = 0; row && d < row->dialCount(); ++d) {
            int clicks = static_cast<int>(below(4));
            std::string dial = box + ".d" + std::to_string(d + 1);
            if (clicks > 0 && h_.stage().find(dial) && !p_.click(dial, error, clicks)) return;
        }
        p_.idle(error);
        if (h_.record().TopCount != 0 && p_.click(wrapperOf(p_.label()) + ".Down_btn", error))
            p_.idle(error);
        if (fault_) fault_->wrongCode(h_, lock.lock);
    }

    void leave() {
        std::string error;
        Leave how = static_cast<Leave>(below(4));
        if (how == Leave::QuitRestart) {
            p_.note("quit");
            h_.quit();
        } else if (how != Leave::Restart) {
            p_.note("background");
            h_.background();
        }
        if (fault_) fault_->left(h_);
        if (how == Leave::BackgroundForeground) {
            p_.wait(static_cast<int>(below(3000)));
            p_.note("foreground");
            h_.foreground();
        } else {
            p_.note("restart");
            h_.restart(error);
        }
    }

    // A piece in the hand, often one of a stack, when the game is left.
    void leaveMidDrag() {
        auto items = draggable();
        std::vector<int> counted;
        std::copy_if(items.begin(), items.end(), std::back_inserter(counted),
                     [](int item) { return inventory::stackFor(item) != nullptr; });
        if (!counted.empty() && below(2) == 0) items = counted;
        if (items.empty()) return;
        std::string icon =
            "pannals.content.md" + std::to_string(items[below(static_cast<int>(items.size()))]);
        std::string error;
        p_.note("press " + icon);
        if (!h_.press(icon, error)) return;
        std::string target = someTarget();
        p_.note("move " + target);
        h_.move(target, error);
        leave();
    }

    GameHarness& h_;
    Autoplayer& p_;
    std::mt19937_64 rng_;
    int stepsToTake_;
    PlantedFault* fault_;
};

}  // namespace

DeadEndCheck::DeadEndCheck(std::string assets, std::string storePath)
    : assets_(std::move(assets)), storePath_(std::move(storePath)) {}

// The game goes before its files, so that it cannot still be using them. The error_code overload
// keeps a failed removal from throwing out of the destructor.
DeadEndCheck::~DeadEndCheck() {
    harness_.reset();
    std::error_code ignored;
    std::filesystem::remove(storePath_, ignored);
    std::filesystem::remove(storePath_ + ".lock", ignored);
}

int DeadEndCheck::stepsTakenFor(std::uint64_t seed) {
    const std::uint64_t depths = guide::steps().size() + 1;
    return static_cast<int>(seed % depths * kDepthShuffle % depths);
}

bool DeadEndCheck::freshGame(std::string& error) {
    // From the end screen Play again clears the saved game: the title of a new program.
    if (harness_ && harness_->booted() && !harness_->game().finished()) {
        std::string e;
        if (harness_->value("root.label", e) == "finalpages" &&
            harness_->click("again_btn", 1, e) && harness_->idle(e))
            return true;
    }
    harness_.reset();
    std::error_code ignored;
    std::filesystem::remove(storePath_, ignored);
    shell::GameConfig config;
    config.assets = assets_;
    config.storePath = storePath_;
    config.adsEnabled = false;
    // The art is loaded once; every restart of every state shares it.
    config.art = art_;
    harness_ = std::make_unique<GameHarness>(config);
    harness_->setBootHook([this](shell::Game& game) {
        if (fault_) fault_->booted(game);
    });
    if (!harness_->boot(error)) {
        harness_.reset();
        return false;
    }
    if (!art_) {
        art_ = harness_->game().art();
        return freshGame(error);
    }
    harness_->wait(5000);
    return harness_->idle(error);
}

StateRun DeadEndCheck::tryState(std::uint64_t seed) {
    StateRun found;
    found.seed = seed;
    found.script = "# dead-end check, seed " + std::to_string(seed) +
                   "; play with --ads none\nwait 5000\nidle\n";
    std::string error;
    if (!freshGame(error)) {
        found.failure = "the game did not start: " + error;
        return found;
    }
    Autoplayer player(*harness_,
                      [&found](const std::string& line) { found.script += line + "\n"; });
    RandomPlayer(*harness_, player, seed, stepsTakenFor(seed), fault_).play();
    player.settle(error);
    found.stepsLeft = stepsNotDone(harness_->record());
    player.note("# the autoplayer finishes every step of the house from here (" +
                std::to_string(found.stepsLeft) + " left)");
    const guide::Planner& planner = guide::planner();
    AutoplayResult whole = player.finish(planner.everyStep());
    found.wayOut = whole.finished;
    found.finished = whole.finished && stepsNotDone(harness_->record()) == 0;
    if (!found.finished) {
        DeadEndCause cause = findCause(
            *harness_, whole.stuckAt,
            whole.finished ? "the front door was opened with steps of the house still to do"
                           : whole.failure);
        if (!whole.finished) {
            player.note("# the way out alone");
            found.wayOut = player.finish().finished;
        }
        found.failure = cause.text;
        if (cause.step)
            found.failure += cause.onWayOut ? " (a step of the way out)" : " (a step of the rest of the house)";
        if (!whole.failure.empty() && cause.text.find(whole.failure) == std::string::npos)
            found.failure += "; the autoplayer: " + whole.failure;
        found.failure += found.wayOut ? "; the end screen can still be reached"
                                      : "; the end screen can no longer be reached";
    }
    found.script += "expect root.label finalpages\n";
    if (!found.finished) harness_.reset();  // the next state starts from a new program
    return found;
}

DeadEndReport DeadEndCheck::run(std::uint64_t firstSeed, int count) {
    DeadEndReport report;
    report.stepsLeft.assign(guide::steps().size() + 1, 0);
    for (int i = 0; i < count; ++i) {
        ++report.tried;
        StateRun r = tryState(firstSeed + static_cast<std::uint64_t>(i));
        if (r.stepsLeft >= 0 && static_cast<std::size_t>(r.stepsLeft) < report.stepsLeft.size())
            ++report.stepsLeft[static_cast<std::size_t>(r.stepsLeft)];
        if (!r.finished) report.deadEnds.push_back(std::move(r));
    }
    return report;
}

}  // namespace escape::harness
