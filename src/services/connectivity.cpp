#include "services/connectivity.h"

#include "platform/clip.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/stage.h"
#include "state/my_var.h"

namespace escape::services {

using platform::Clip;
using state::MyVar;

namespace {
constexpr std::string_view kNotice = "popUp";
constexpr std::string_view kNoticeSymbol = "OfflineNotice";
constexpr const char* kOkKey = "okBtnFun";
}  // namespace

Connectivity::Connectivity(platform::Stage& stage, state::MyVar& world, platform::DebugLog& log,
                           platform::NetworkInfo* network, ConnectivityHooks hooks)
    : stage_(stage), world_(world), log_(log), network_(network), hooks_(std::move(hooks)) {}

Connectivity::~Connectivity() {
    // The network outlives this game (a restart makes a new one): leave it no way back in.
    // The poll timer needs nothing: it belongs to the root, which goes with this gate.
    if (network_) network_->setChangeListener({});
}

Clip* Connectivity::notice() const {
    Clip* root = stage_.root();
    return root ? root->child(kNotice) : nullptr;
}

bool Connectivity::armed() const {
    return (hooks_.runUnderway && hooks_.runUnderway()) || world_.monopen;
}

void Connectivity::startUp() {
    hideNotice();
    if (std::optional<std::vector<platform::NetworkInterface>> list = readInterfaces()) {
        for (const platform::NetworkInterface& i : *list) {
            log_.write("network interface " + i.name + (i.active ? " active" : " inactive"));
        }
    } else {
        log_.write("network: this platform gives no interface information; the game counts as online");
    }
    isConnectionOn();
    if (!network_) return;
    network_->setChangeListener([this] { onNetwork_ChangeHandler(); });
    stage_.timers().clear(pollTimer_);
    pollTimer_ = 0;
    if (int every = network_->pollIntervalMs(); every > 0) {
        Clip* root = stage_.root();
        pollTimer_ = stage_.timers().setInterval(every, [this] { network_->poll(); },
                                                 root ? root->ref() : platform::ClipRef{});
    }
}

std::optional<std::vector<platform::NetworkInterface>> Connectivity::readInterfaces() const {
    if (!network_) return std::nullopt;
    return network_->interfaces();
}

void Connectivity::isConnectionOn() {
    if (std::optional<std::vector<platform::NetworkInterface>> list = readInterfaces()) {
        for (const platform::NetworkInterface& i : *list) {
            if (i.active) {
                log_.write("Came " + i.name);
                hasWifi_ = true;
                break;
            }
            hasWifi_ = false;
        }
    } else {
        // A missing platform service is skipped: where nothing tells of the network, the
        // gate would otherwise close for good and cover every new game.
        hasWifi_ = true;
    }
    if (hasWifi_) {
        hideNotice();
        if (armed() && world_.monVal) {
            world_.monVal = false;
            if (hooks_.playStarted && hooks_.playStarted() && hooks_.bannerNew) hooks_.bannerNew();
        }
        return;
    }
    if (!armed()) return;
    world_.monVal = true;
    // Every check that finds the device offline starts its own delay; each that ends while
    // the gate is still closed shows the same notice.
    Clip* root = stage_.root();
    stage_.timers().setTimeout(kNoticeDelayMs, [this] { noticeDue(); }, root ? root->ref() : platform::ClipRef{});
}

void Connectivity::noticeDue() {
    if (!world_.monVal) return;
    stage_.holdSound(platform::SoundHold::Offline, true);
    Clip* popUp = notice();
    if (!popUp) return;
    stage_.sound(platform::Sound::Offline);
    // Above whatever was made since the art placed it: the drag token, the ad break.
    popUp->setVisible(true);
    if (Clip* root = popUp->parent()) keepOfflineNoticeOnTop(*root);
    if (Clip* ok = popUp->child("okBtn")) {
        ok->setButtonMode(true);
        ok->addListener(platform::PointerEvent::Click, kOkKey, [this] { okBtnFun(); });
    }
}

void Connectivity::hideNotice() {
    if (Clip* popUp = notice()) popUp->setVisible(false);
    // The music the notice stopped comes back with the connection.
    stage_.holdSound(platform::SoundHold::Offline, false);
}

void Connectivity::okBtnFun() {
    log_.write("offline notice: the player ends the game");
    if (hooks_.endApplication) hooks_.endApplication();
}

void keepOfflineNoticeOnTop(Clip& root) {
    Clip* popUp = root.child(kNotice);
    if (popUp && popUp->visible()) root.bringToFront(*popUp);
}

std::vector<platform::SymbolExpectation> connectivityArtExpectations() {
    return {
        {"Root", 10, {}, {std::string(kNotice)}},
        {std::string(kNoticeSymbol), 1, {}, {"okBtn"}},
    };
}

}  // namespace escape::services
