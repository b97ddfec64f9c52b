#include "shell/store_writer.h"

#include <algorithm>

#include "platform/local_store.h"
#include "platform/stage.h"

namespace escape::shell {

StoreWriter::StoreWriter(platform::Stage& stage, platform::LocalStore& store)
    : stage_(stage), store_(store), notice_(stage) {}

// The retry tick belongs to the root and goes with it: nothing to clear here.
StoreWriter::~StoreWriter() = default;

bool StoreWriter::flush() { return settle(store_.flush()); }

bool StoreWriter::clear() { return settle(store_.clear()); }

void StoreWriter::flushBeforeExit() {
    if (retryPending()) settle(store_.flush(kExitWaitMs));
}

bool StoreWriter::settle(bool written) {
    if (written) {
        stopRetrying();
        return true;
    }
    if (!store_.lastFlushBusy()) {
        stopRetrying();
        notice_.show(store_.lastFlushError());
        return false;
    }
    ++busyTries_;
    if (busyTries_ >= kBusyTriesBeforeNotice) notice_.show(store_.lastFlushError());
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
