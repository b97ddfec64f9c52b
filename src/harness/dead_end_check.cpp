#include "harness/dead_end_check.h"

#include <filesystem>
#include <random>

#include "guide/planner.h"
#include "harness/autoplayer.h"
#include "scenes/lock_table.h"
#include "state/my_var.h"

namespace escape::harness {

namespace {

constexpr int kMostMoves = 40;

// What the random player does next, by weight out of 100.
enum class Move { Step, HalfStep, WrongDrop, WrongCode, Leave, LeaveMidDrag, LeaveMidAnimation };
struct MoveWeight {
    Move move;
    int weight;
};
constexpr MoveWeight kMoves[] = {
    {Move::Step, 54}, {Move::HalfStep, 8},     {Move::WrongDrop, 10},        {Move::WrongCode, 8},
    {Move::Leave, 7}, {Move::LeaveMidDrag, 7}, {Move::LeaveMidAnimation, 6},
};

// The ways a player leaves the game and comes back.
enum class Leave { BackgroundForeground, BackgroundRestart, QuitRestart, Restart };

class RandomPlayer {
  public:
    RandomPlayer(GameHarness& h, Autoplayer& p, std::uint64_t seed) : h_(h), p_(p), rng_(seed) {}

    void play() {
        int moves = static_cast<int>(below(kMostMoves + 1));
        for (int i = 0; i < moves; ++i) {
            std::string error;
            if (!p_.settle(error) || p_.label() == "finalpages") return;
            switch (pickMove()) {
                case Move::Step:
                    randomStep(-1);
                    break;
                case Move::HalfStep:
                    randomStep(0);
                    break;
                case Move::WrongDrop:
                    wrongDrop();
                    break;
                case Move::WrongCode:
                    wrongCode();
                    break;
                case Move::Leave:
                    leave();
                    break;
                case Move::LeaveMidDrag:
                    leaveMidDrag();
                    break;
                case Move::LeaveMidAnimation:
                    leaveMidAnimation();
                    break;
            }
        }
    }

  private:
    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }

    Move pickMove() {
        int r = static_cast<int>(below(100));
        for (const MoveWeight& m : kMoves) {
            if (r < m.weight) return m.move;
            r -= m.weight;
        }
        return Move::Step;
    }

    const guide::Step* randomDoable() {
        auto doable = guide::planner().doable(guide::worldBitsOf(h_.record()));
        // The door would end the game before the state is made.
        std::erase(doable, &guide::finalStep());
        if (doable.empty()) return nullptr;
        return doable[below(doable.size())];
    }

    // `cut` 0: a random part of the step only; -1: the whole step.
    void randomStep(int cut) {
        const guide::Step* s = randomDoable();
        if (!s) return;
        int upTo = cut < 0 ? -1 : static_cast<int>(below(s->actions.size() + 1));
        std::string error;
        if (!p_.playStep(*s, error, upTo)) p_.note("# the random player could not: " + error);
    }

    std::vector<int> barItems() {
        std::vector<int> items;
        for (int id = 1; id <= 56; ++id) {
            if (p_.inBar(id)) items.push_back(id);
        }
        return items;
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
        auto items = barItems();
        if (items.empty()) return;
        std::string error;
        if (!p_.drag(items[below(items.size())], someTarget(), error)) p_.note("# " + error);
        p_.idle(error);
    }

    void wrongCode() {
        std::vector<const guide::Step*> locks;
        guide::WorldBits world = guide::worldBitsOf(h_.record());
        for (const guide::Step& s : guide::steps()) {
            if (!s.lock.empty() && !guide::isDone(s, world)) locks.push_back(&s);
        }
        if (locks.empty()) return;
        const guide::Step& lock = *locks[below(locks.size())];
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
    }

    void leave() {
        std::string error;
        switch (static_cast<Leave>(below(4))) {
            case Leave::BackgroundForeground:
                p_.note("background");
                h_.background();
                p_.wait(static_cast<int>(below(3000)));
                p_.note("foreground");
                h_.foreground();
                break;
            case Leave::BackgroundRestart:
                p_.note("background");
                h_.background();
                p_.note("restart");
                h_.restart(error);
                break;
            case Leave::QuitRestart:
                p_.note("quit");
                h_.quit();
                p_.note("restart");
                h_.restart(error);
                break;
            case Leave::Restart:
                p_.note("restart");
                h_.restart(error);
                break;
        }
    }

    // A piece in the hand, a stack's piece included, when the game is left.
    void leaveMidDrag() {
        auto items = barItems();
        if (items.empty()) return;
        std::string icon = "pannals.content.md" + std::to_string(items[below(items.size())]);
        std::string error;
        p_.note("press " + icon);
        if (!h_.press(icon, error)) return;
        std::string target = someTarget();
        p_.note("move " + target);
        h_.move(target, error);
        leave();
    }

    // The game is left while a step's last gesture still animates.
    void leaveMidAnimation() {
        const guide::Step* s = randomDoable();
        if (!s || s->actions.empty()) return;
        std::string error;
        if (!p_.playStep(*s, error, static_cast<int>(s->actions.size()) - 1)) return;
        const guide::Action& last = s->actions.back();
        std::string base = !s->examine.empty() ? "panel."
                           : s->zone > 0
                               ? wrapperOf(s->view) + ".dor.m" + std::to_string(s->zone) + "."
                               : wrapperOf(s->view) + ".dor.";
        if (last.kind == guide::ActionKind::Click) {
            p_.note("click " + base + std::string(last.path));
            h_.click(base + std::string(last.path), 1, error);
        } else if (last.kind == guide::ActionKind::Drop) {
            p_.note("drag " + std::to_string(last.item) + " " + base + std::string(last.path));
            h_.drag(last.item, base + std::string(last.path), error);
        }
        p_.wait(static_cast<int>(below(400)));
        leave();
    }

    GameHarness& h_;
    Autoplayer& p_;
    std::mt19937_64 rng_;
};

}  // namespace

DeadEndCheck::DeadEndCheck(std::string assets, std::string storePath)
    : assets_(std::move(assets)), storePath_(std::move(storePath)) {}

DeadEndCheck::~DeadEndCheck() {
    harness_.reset();
    std::error_code ignored;
    std::filesystem::remove(storePath_, ignored);
    std::filesystem::remove(storePath_ + ".lock", ignored);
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
    RandomPlayer(*harness_, player, seed).play();
    player.note("# the autoplayer finishes from here");
    AutoplayResult result = player.finish();
    found.script += "expect root.label finalpages\n";
    found.finished = result.finished;
    found.failure = result.failure;
    if (!found.finished) harness_.reset();  // the next state starts from a new program
    return found;
}

DeadEndReport DeadEndCheck::run(std::uint64_t firstSeed, int count) {
    DeadEndReport report;
    for (int i = 0; i < count; ++i) {
        ++report.tried;
        StateRun r = tryState(firstSeed + static_cast<std::uint64_t>(i));
        if (!r.finished) report.deadEnds.push_back(std::move(r));
    }
    return report;
}

}  // namespace escape::harness
