#include "shell/store_writer.h"

#include <algorithm>
#include <optional>

#include "platform/local_store.h"
#include "platform/stage.h"

namespace escape::shell {

StoreWriter::StoreWriter(platform::Stage& stage, platform::LocalStore& store)
    : stage_(stage), store_(store), notice_(stage) {}

// The retry tick belongs to the root and goes with it: nothing to clear here.
StoreWriter::~StoreWriter() = default;

bool StoreWriter::flush() {
    if (!background_) return settleNow(store_.flush());
    store_.flushInBackground();
    if (pollTimer_ == 0) {
        // Like the retry: nothing the game waits for, so a repeating tick.
        platform::Clip* root = stage_.root();
        pollTimer_ = stage_.timers().setInterval(kFrameMs, [this] { onPollTick(); },
                                                 root ? root->ref() : platform::ClipRef{});
    }
    return true;
}

void StoreWriter::onPollTick() {
    // Only this thread asks for flushes: once none is pending, its outcome is there to take.
    if (store_.backgroundFlushPending()) return;
    const std::optional<platform::FlushResult> result = store_.takeFlushResult();
    stage_.timers().clear(pollTimer_);
    pollTimer_ = 0;
    if (result) settle(result->written, result->busy, result->error);
}

bool StoreWriter::clear() { return settleNow(store_.clear()); }

void StoreWriter::flushBeforeExit() {
    store_.waitForBackgroundFlush();
    if (pollTimer_ != 0) onPollTick();
    if (retryPending()) settleNow(store_.flush(kExitWaitMs));
}

bool StoreWriter::settleNow(bool written) { return settle(written, store_.lastFlushBusy(), store_.lastFlushError()); }

bool StoreWriter::settle(bool written, bool busy, const std::string& error) {
    if (written) {
        stopRetrying();
        return true;
    }
    if (!busy) {
        stopRetrying();
        notice_.show(error);
        return false;
    }
    ++busyTries_;
    if (busyTries_ >= kBusyTriesBeforeNotice) notice_.show(error);
    if (retryTimer_ == 0) {
        framesBetweenTries_ = 1;
        // A repeating frame tick rather than one-shot timers: a wait for a busy store is
        // nothing the game itself is waiting for.
        platform::Clip* root = stage_.root();
        retryTimer_ = stage_.timers().setInterval(kFrameMs, [this] { onFrameTick(); },
                                                  root ? root->ref() : platform::ClipRef{});
    } else {
        framesBetweenTries_ = std::min(framesBetweenTries_ * 2, kMostFramesBetweenTries);
    }
    framesUntilTry_ = framesBetweenTries_;
    return false;
}

void StoreWriter::onFrameTick() {
    // A try still under way off the game's thread: its outcome sets the next wait.
    if (pollTimer_ != 0) return;
    if (--framesUntilTry_ > 0) return;
    flush();
}

void StoreWriter::stopRetrying() {
    busyTries_ = 0;
    if (retryTimer_ == 0) return;
    stage_.timers().clear(retryTimer_);
    retryTimer_ = 0;
}

}  // namespace escape::shell
