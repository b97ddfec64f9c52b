// Asking for a rating and leaving the game: the rate buttons open the game's ratings page
// at once, the rating-prompt service may prompt by itself, and the more-games panel and
// the two link clips open the maker's other games, developer page and privacy policy.
#pragma once

#include <array>
#include <string>

#include "platform/ad_services.h"
#include "platform/clip.h"
#include "services/service_context.h"

namespace escape::services {

class Rating {
public:
    explicit Rating(ServiceContext& context);
    ~Rating();
    Rating(const Rating&) = delete;
    Rating& operator=(const Rating&) = delete;

    void setupRatePrompt();
    // Every invocation of the application: the service hears of the launch.
    void onInvoke();
    // Wires the root's `rateBtn` (press); wiring twice changes nothing.
    void wireRateButton();
    void rateButtonFun() { showRatingsPageNow(); }
    void showRatingsPageNow();
    void openMoreGame(int k);  // tile k (1 to 4) of the more-games panel
    void openDeveloperPage();
    void openPrivacyPolicy();

    void onDidRate() { log("User did rate!"); }
    void onDeclinedToRate() { log("user declined to rate."); }
    void onWillNeverRate() { log("user will never rate!"); }
    void onRateNotDisplayed() { log("Prompt could not be shown (internet connection?)"); }
    void onRateDisplayed() { log("Prompt is showing"); }

    // What the prompt is created with.
    static platform::RatingPromptConfig promptConfig(const std::string& appId);

private:
    void log(std::string_view line) const { adLog(ctx_.log, line); }
    ServiceContext& ctx_;
    bool promptMade_ = false;  // the service was set up and hears launches
};

// The more-games panel (symbol "MoreGamesPanel"): four tiles `b1` .. `b4`, `yes`, `no`
// and its own `rateBtn`, each with a press animation.
class MoreGamesPanel : public platform::Behaviour {
public:
    static constexpr float kPressShrink = 0.3f;  // scale taken off at the press
    static constexpr int kSettleMs = 200;        // back to the normal scale, back-out

    explicit MoreGamesPanel(Rating& rating) : rating_(rating) {}
    void onFrame(int frame) override;

    struct ButtonState {
        std::string name;
        float scaleX = 1, scaleY = 1, x = 0, y = 0;  // the normal placement, remembered at first show
        bool hitted = false, used = false, clicked = false;
        int k = 0;  // tile number 1 to 4; 0 for the other buttons
    };
    const std::array<ButtonState, 7>& buttons() const { return buttons_; }

private:
    void pressAnimation(platform::Clip& button, const ButtonState& state);
    Rating& rating_;
    std::array<ButtonState, 7> buttons_;
    bool shown_ = false;
};

// The developer-page link ("DeveloperLink") and the privacy-policy link ("PrivacyLink").
class OutboundLink : public platform::Behaviour {
public:
    enum class Target { DeveloperPage, PrivacyPolicy };
    OutboundLink(Target target, Rating& rating) : target_(target), rating_(rating) {}
    void onFrame(int frame) override;

private:
    Target target_;
    Rating& rating_;
};

}  // namespace escape::services
