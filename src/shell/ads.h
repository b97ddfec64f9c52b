// The game controller: the root timeline's behaviour. It runs the script of each of the
// ten screens, moves between the views, holds the input lock, the pause, the clock and
// the saved game, and exposes the operations the clips call by name.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "inventory/inventory.h"
#include "platform/ad_services.h"
#include "platform/clip.h"
#include "platform/timers.h"
#include "services/ad_schedule.h"
#include "services/connectivity.h"
#include "services/rating.h"
#include "services/service_context.h"
#include "services/walkthrough_offer.h"
#include "shell/answer_line.h"
#include "shell/navigation.h"
#include "shell/store_writer.h"
#include "state/controller.h"
#include "state/my_var.h"
#include "state/run_values.h"

namespace escape::platform {
class Stage;
class LocalStore;
class DebugLog;
class NetworkInfo;
}  // namespace escape::platform

namespace escape::services {
class AdServiceSet;
struct Settings;
}  // namespace escape::services

namespace escape::shell {

using state::RunValues;

class Device;

// What the controller works with, owned by the game.
struct GameContext {
    platform::Stage& stage;
    state::MyVar& record;  // the world record, owned by the game
    platform::LocalStore& store;
    platform::DebugLog& log;
    Device& device;
    platform::NetworkInfo* network;       // null: the platform gives no interface information
    std::function<void()> endApplication;  // the player ends the application (saves the run first)
    services::AdServiceSet& adServices;
    const services::Settings& settings;
    platform::AddressOpener& opener;
    bool backgroundSaves = false;  // flushes run off the game's thread (the window)
};

// Root frames and their labels.
enum RootFrame : int {
    kSplashFrame = 1,
    kTitleFrame = 2,
    kInstructionsFrame = 3,
    kFirstViewFrame = state::kFirstViewFrame,  // "main"
    kLastViewFrame = state::kLastViewFrame,    // "f5"
    kEndFrame = 10,
};

// The controller the clips reach through the root of the display tree (state/controller.h).
class Ads : public platform::Behaviour, public state::Controller {
public:
    explicit Ads(GameContext& context);
    ~Ads() override;

    void onFrame(int frame) override;

    // ---- screen flow
    void playNow1();     // Play on the title
    void nxtpage();      // Next on the instructions
    void loadbtn_fun();  // Continue on the title
    void allremovedfuns() override;
    void playNow();      // play again on the end screen
    void resetvaribl();

    // ---- lifecycle; the game forwards these once start-up has attached them
    void handleActivate();
    void handleDeactivate();
    void onResume();
    void handleKeys(const std::string& key);
    // The player ends the application: the run is saved first, as when it goes away.
    void handleExit();
    bool lifecycleAttached() const { return lifecycleAttached_; }

    // ---- navigation and input lock
    void Right_btnFun() { moveByArrow(Arrow::Right); }
    void Left_btnFun() { moveByArrow(Arrow::Left); }
    void Up_btnFun() { moveByArrow(Arrow::Up); }
    void DisabledFunc() override;
    void EnabledFunc() override;
    bool inputLocked() const;
    void pauseGame();
    void coomonfunscalls();

    // ---- the connectivity gate
    services::Connectivity& connectivity() { return *connectivity_; }
    void isConnectionOn() { connectivity_->isConnectionOn(); }

    // ---- the inventory
    inventory::Inventory& inventory() { return *inventory_; }
    // Puts the item at the front of the bar and saves the whole run at once, so storage
    // never holds an order list without the taken flags that go with it.
    void subtakeInv(int id) override;
    // Runs one of the consume operations the clips call ("boxfun", "RoundTakeFun", ...).
    void consume(state::Consume operation) override { inventory_->consume(operation); }
    bool inBar(int id) const override { return inventory_->bar().contains(id); }
    void stackText(int item) override { inventory_->stackText(item); }
    void startCountedAnimation(int item) override { inventory_->startCountedAnimation(item); }

    // ---- services: ads and the ad break, the walkthrough offer, rating and links
    services::AdSchedule& adSchedule() { return *adSchedule_; }
    services::WalkthroughOffer& offer() { return *offer_; }
    services::Rating& rating() { return *rating_; }
    void playVideo() { offer_->playVideo(); }

    // ---- clock and saved game
    void gametimer();
    void saveFun() override;
    state::MyVar& record() override { return ctx_.record; }
    // Runs each time input comes back after a lock (an animation, a slide, a drop is
    // over): what the screen shows then has settled.
    void setOnUnlocked(std::function<void()> fn) { onUnlocked_ = std::move(fn); }
    void loadFun();
    // Saves the whole run when the player has done something since the last save (taken,
    // used, opened, solved, found a clue or a piece): run after every event, so that an
    // end without warning (a kill, a crash, a lost display) loses nothing done.
    void saveIfProgressed();

    // ---- answers: the one place where a line for the player is shown (answerText)
    using state::Controller::answer;
    void answer(std::string_view english, std::string_view shown) override { answerLine_.show(english, shown); }
    AnswerLine& answerLine() { return answerLine_; }

    RunValues& values() { return v_; }
    const RunValues& values() const { return v_; }
    platform::TimerHandle gid() const { return gid_; }
    // A controller field as scripts read it.
    struct Field {
        std::string_view name;
        std::string (*read)(const Ads&);
    };
    // Every controller field the game's tables name, each once; clips read as their paths.
    static std::span<const Field> fields();
    // A field by name, formatted as scripts write it ("true", "12", "[3,7]", "called"), or
    // nothing for a name the controller does not have.
    std::optional<std::string> inspect(std::string_view field) const;
    // The dynamic `id` a clip carries: the item the drag token shows (0 before the first
    // press on an icon), or a bar icon's item; nothing for any other clip.
    std::optional<int> carriedId(const platform::Clip& c) const;

    GameContext& context() { return ctx_; }
    const StoreWriter& storeWriter() const { return storeWriter_; }

private:
    void startUp();
    void titleScreen();
    void instructionsScreen();
    void viewFrame(int frame);
    void endScreen();
    void setArrowsFor(std::string_view label);
    void moveByArrow(Arrow arrow);
    // Puts `top` directly above its sibling `below` in drawing order if it is beneath it.
    static void raiseAbove(platform::Clip& top, platform::Clip& below);
    void detachControls();
    platform::Clip* control(std::string_view name) const;
    // Wires a press or click handler and the hand cursor; wiring twice changes nothing.
    void wire(platform::Clip* c, platform::PointerEvent type, const char* key, platform::Listener fn);
    void unwire(platform::Clip* c, platform::PointerEvent type, const char* key);
    void startClock();

    GameContext& ctx_;
    // The stage outlives the controller on its root, the context may not.
    platform::Stage& stage_;
    RunValues v_;
    std::unique_ptr<inventory::Inventory> inventory_;
    std::unique_ptr<services::Connectivity> connectivity_;
    services::ServiceContext services_;
    std::unique_ptr<services::AdSchedule> adSchedule_;
    std::unique_ptr<services::WalkthroughOffer> offer_;  // uses adSchedule_
    std::unique_ptr<services::Rating> rating_;
    StoreWriter storeWriter_;  // every flush of the saved game goes through it
    AnswerLine answerLine_;
    std::function<void()> onUnlocked_;
    platform::TimerHandle gid_ = 0;       // the clock's repeating timer
    platform::TimerHandle loadTimer_ = 0;  // Continue's 200 ms delay
    bool lifecycleAttached_ = false;
    bool repairTold_ = false;
    bool versionStamped_ = false;  // the store says which version of the saved game it holds  // the player has heard what the store's open repaired
    // The progress the last save or load holds, and the reading it is compared with.
    std::vector<int> savedProgress_;
    std::vector<int> progressNow_;
};

}  // namespace escape::shell
