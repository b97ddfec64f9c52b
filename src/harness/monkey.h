// A random player over the harness: pointer presses, moves and releases on whatever is
// on screen, drags out of the bar, trips to the background, the network coming and going,
// quits and restarts with Continue, ad-service events and waits, all drawn from one seed.
// After every event it checks what must hold in any game, whatever the player did:
//   - the bar holds only ids 1..60, each at most once;
//   - the pointer is never hidden while input is free;
//   - input is never locked for long with the pointer up and nothing animating;
//   - the clock never goes back during play, and never counts while paused, in the
//     background or behind the closed connectivity gate;
//   - after a quit, a restart and Continue, the record, the bar and the clock are what
//     the quit saved.
// The first thing found broken stops it. The script language names clips, not points,
// so the pointer aims at the centre of a named clip on screen; every event is written as
// a line of that language, and a run that breaks replays line for line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/game_harness.h"

namespace escape::harness {

// splitmix64: a tiny generator of our own, so a seed gives the same run on every
// platform and standard library.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // A whole number in [0, n); 0 when n < 1.
    int below(int n);
    // A whole number in [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }

private:
    std::uint64_t state_;
};

struct BrokenInvariant {
    std::string what;        // the invariant and what was found instead
    std::string expectLine;  // a runner line that holds once the fault is mended; may be empty
};

// What must hold after any event: the bar holds only ids 1..60, each at most once, and
// the pointer is never hidden while input is free. Nothing when all holds.
std::optional<BrokenInvariant> checkSteadyInvariants(GameHarness& harness);

struct MonkeyResult {
    std::uint64_t seed = 0;
    int events = 0;                      // events played, a breaking one included
    std::int64_t gameMs = 0;             // game time played
    int drags = 0;                       // presses on a bar icon
    int restarts = 0;
    int continuesChecked = 0;            // quit, restart, Continue, state compared
    std::optional<BrokenInvariant> broken;
    std::string trace;                   // the run as a runner script
    std::string summary() const;         // one line
};

class Monkey {
public:
    // Input locked this long with the pointer up and nothing animating is a stuck game.
    static constexpr int kMostQuietLockMs = 5000;

    // `harness` is booted on a store that holds no saved game yet (the replay of the
    // trace starts from an empty store too).
    Monkey(GameHarness& harness, std::uint64_t seed);

    MonkeyResult run(int events);

private:
    struct Target {
        std::string path;
        bool reacts = false;  // the clip itself listens for the pointer
    };
    // What a quit saved: the record's saved fields and the run values Continue restores.
    struct SavedState {
        std::vector<std::pair<std::string_view, int>> fields;
        std::vector<int> array;
        int timerunss = 0;
        int score = 0;
    };

    void playOne();
    void playFree();
    void playPointerHeld();
    void playInBackground();

    // Each step plays one runner line through the harness, records it and checks.
    // Waits `ms`, or less once `until` holds; a frame at a time, checking as it goes.
    void wait(int ms, const std::function<bool()>& until = {});
    void pointer(std::string_view command, const std::string& path);
    void fastDoubleClick();
    void pressBarIcon();
    void background();
    void foreground();
    void toggleNetwork();
    void service();
    void quitAndRestart();
    void continueAfterEnd();
    void restartOnly();
    void continueAndCompare(const SavedState& saved);
    static bool finishedOnContinue(std::string_view field, int saved, int now);
    bool restart();

    void record(const std::string& line);
    void check();
    void fail(std::string what, std::string expectLine = {});
    bool stopped() const { return result_.broken.has_value(); }

    void collectTargets();
    const Target* pick(bool reactingOnly);
    const Target* pickDropArea();
    std::vector<int> iconsInView() const;
    SavedState snapshot() const;

    bool inView() const;
    // The clock must stand still: paused, in the background or offline.
    bool clockHeld() const;
    std::string clockHeldWhy() const;

    GameHarness& h_;
    SplitMix64 rng_;
    MonkeyResult result_;
    std::vector<Target> targets_;
    bool inBackground_ = false;
    bool pointerDown_ = false;
    bool dragFromBar_ = false;  // the held press began on a bar icon
    bool networkUp_ = true;
    int quietLockMs_ = 0;       // input locked with the pointer up and nothing animating
    int lastTimerunss_ = 0;     // the clock at the last check
    bool wasInView_ = false;    // the root showed a view at the last check
};

}  // namespace escape::harness
