// The three outside services of one run, as the front end chose them (--ads house|none),
// and the runner's way of making them report an event (`service EVENT`).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_services.h"

namespace escape::platform {
class Stage;
class DebugLog;
}  // namespace escape::platform

namespace escape::services {

class KeptValues;
struct Settings;

enum class AdsMode {
    House,     // the built-in house ads, drawn by the game itself
    None,      // every service reports that it is not supported
    Scripted,  // nothing happens by itself: tests make the services report events
};

class AdServiceSet {
public:
    // The events `service EVENT` knows, in the runner's words.
    static const std::vector<std::string_view>& eventNames();

    AdServiceSet(std::unique_ptr<platform::BannerAdService> banner, std::unique_ptr<platform::VideoAdService> video,
                 std::unique_ptr<platform::RatingPromptService> rating,
                 std::function<bool(std::string_view, std::string&)> simulate);
    ~AdServiceSet();

    platform::BannerAdService& banner() { return *banner_; }
    platform::VideoAdService& video() { return *video_; }
    platform::RatingPromptService& rating() { return *rating_; }

    // Makes the services report `event` now; false with the reason for an unknown event.
    bool simulate(std::string_view event, std::string& error);

private:
    std::unique_ptr<platform::BannerAdService> banner_;
    std::unique_ptr<platform::VideoAdService> video_;
    std::unique_ptr<platform::RatingPromptService> rating_;
    std::function<bool(std::string_view, std::string&)> simulate_;
};

// The services for `mode`. The house services draw on `stage`, leave through `opener`
// and keep what they remember across starts in `kept`, which outlives the set.
std::unique_ptr<AdServiceSet> makeAdServices(AdsMode mode, platform::Stage& stage, platform::AddressOpener& opener,
                                             const Settings& settings, KeptValues& kept);

// Opens addresses through the front end (when it has one), and keeps a line in the debug
// log and a list of every address opened, so a headless run can check where it went.
class LoggedAddressOpener : public platform::AddressOpener {
public:
    LoggedAddressOpener(platform::DebugLog& log, platform::AddressOpener* frontEnd) : log_(log), frontEnd_(frontEnd) {}
    void openAddress(const std::string& address, const std::string& target) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    platform::DebugLog& log_;
    platform::AddressOpener* frontEnd_;  // null in a headless run: nothing leaves the program
    std::vector<std::string> opened_;
};

}  // namespace escape::services
