// Puts the saved game's working set into storage without ever holding up play: a store
// that another process holds for a moment is tried again a frame later, then less and
// less often; a store that cannot be written is logged and the player is told once.
// The working set stays in memory either way, so the next save writes all of it.
// In the window the flush itself runs off the game's thread (the disk's fsync alone takes
// about a millisecond); a headless run flushes at once, so that a script's store is
// written by the time its next line runs.
#pragma once

#include <string>

#include "platform/timers.h"
#include "shell/save_notice.h"

namespace escape::platform {
class LocalStore;
class Stage;
}  // namespace escape::platform

namespace escape::shell {

class StoreWriter {
public:
    static constexpr int kFrameMs = 33;
    // The retry waits 1, 2, 4 ... frames, at most this many.
    static constexpr int kMostFramesBetweenTries = 64;
    // A store still busy after this many tries in a row is reported to the player.
    static constexpr int kBusyTriesBeforeNotice = 10;

    StoreWriter(platform::Stage& stage, platform::LocalStore& store);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    static constexpr int kExitWaitMs = 2000;

    // Flushes now, or starts the flush off the game's thread when flushes run in the
    // background; true if storage holds the working set, or the flush is under way.
    bool flush();
    // Every later flush runs off the game's thread; its outcome is taken up a frame later.
    void flushInBackground(bool on) { background_ = on; }
    // Empties the store (Play, play again); a busy store is emptied by a retry.
    bool clear();
    // The program ends: a save still waiting for a busy store may wait a moment now,
    // since there is no more play to hold up.
    void flushBeforeExit();
    // A busy store is waiting for its next try.
    bool retryPending() const { return retryTimer_ != 0; }
    const SaveNotice& notice() const { return notice_; }
    // Tells the player something about the saved game in the notice's place.
    void tell(const std::string& english, const std::string& shown) { notice_.tell(english, shown); }

private:
    // Follows up a flush or clear that has run; true if it worked.
    bool settle(bool written, bool busy, const std::string& error);
    bool settleNow(bool written);
    void onFrameTick();
    // A background flush under way: its outcome, once there is one.
    void onPollTick();
    void stopRetrying();

    platform::Stage& stage_;
    platform::LocalStore& store_;
    SaveNotice notice_;
    platform::TimerHandle retryTimer_ = 0;  // one tick a frame while a retry is due
    platform::TimerHandle pollTimer_ = 0;   // one tick a frame while a background flush runs
    bool background_ = false;
    int framesUntilTry_ = 0;
    int framesBetweenTries_ = 1;
    int busyTries_ = 0;
};

}  // namespace escape::shell
