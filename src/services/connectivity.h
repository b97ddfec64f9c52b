// The connectivity gate: once a run is under way the game wants the device online. When a
// check finds no active interface the gate closes (the record's `monVal`: the clock, the ad
// countdown and the video ads stand still) and, 2000 ms later, the offline notice covers
// the screen; an active interface opens it again. Before a run is under way the check
// runs but never closes the gate.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/art.h"
#include "platform/network.h"
#include "platform/timers.h"
#include "state/my_var.h"

namespace escape::platform {
class Clip;
class DebugLog;
class Stage;
}  // namespace escape::platform

namespace escape::services {

// What the gate asks of the controller around it.
struct ConnectivityHooks {
    std::function<bool()> runUnderway;   // `once`: the first view's set-up of a run has run
    std::function<bool()> playStarted;   // `gametimeStart`
    std::function<void()> bannerNew;     // asks for the banner again; may be empty
    std::function<void()> endApplication;  // the application's own exit path (saves the run)
};

class Connectivity {
public:
    static constexpr int kNoticeDelayMs = 2000;

    // `network` may be null: a platform without interface information, where the check
    // is skipped and the game counts as online.
    Connectivity(platform::Stage& stage, state::MyVar& world, platform::DebugLog& log,
                 platform::NetworkInfo* network, ConnectivityHooks hooks);
    ~Connectivity();
    Connectivity(const Connectivity&) = delete;
    Connectivity& operator=(const Connectivity&) = delete;

    // The start-up frame's network step: hides the notice, logs every interface, runs the
    // check once and listens for network changes from then on.
    void startUp();
    // The check: reads the interfaces and opens or closes the gate.
    void isConnectionOn();
    void onNetwork_ChangeHandler() { isConnectionOn(); }
    // The offline notice's button: ends the application at once.
    void okBtnFun();

    void hideNotice();
    // The gate is armed: a run is under way or a new game was started.
    bool armed() const;
    bool hasWifi() const { return hasWifi_; }

private:
    platform::Clip* notice() const;
    // The interfaces, or nothing where the platform gives no information on them.
    std::optional<std::vector<platform::NetworkInterface>> readInterfaces() const;
    void noticeDue();

    platform::Stage& stage_;
    state::MyVar& world_;
    platform::DebugLog& log_;
    platform::NetworkInfo* network_;  // not owned; outlives the gate
    ConnectivityHooks hooks_;
    // The last check that saw an interface found one active (or the platform tells of none).
    bool hasWifi_ = false;
    platform::TimerHandle pollTimer_ = 0;  // asks the network to look for changes
};

// While the offline notice shows, nothing goes above it: whoever puts a clip of its own on
// the root (the house ads) calls this after adding it.
void keepOfflineNoticeOnTop(platform::Clip& root);

// The notice and its button, checked in the art at start.
std::vector<platform::SymbolExpectation> connectivityArtExpectations();

}  // namespace escape::services
