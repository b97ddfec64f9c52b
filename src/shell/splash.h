// The splash on frame 1: holds its first frame for five seconds, plays its animation and
// leads to the title on its last frame.
#pragma once

#include "platform/clip.h"
#include "platform/timers.h"

namespace escape::shell {

class Splash : public platform::Behaviour {
public:
    static constexpr int kHoldMs = 5000;
    static constexpr int kLastFrame = 274;
    static constexpr int kInterstitialFrame = 256;

    void onFrame(int frame) override;

private:
    platform::TimerHandle hold_ = 0;
};

}  // namespace escape::shell
