// One running game: the art library, the stage with the controller on its root, the
// saved-game store and the log, behind the port the front ends drive.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ad_services.h"
#include "platform/art.h"
#include "platform/frontend_port.h"
#include "platform/local_store.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/sound.h"
#include "platform/stage.h"
#include "platform/store_lock.h"
#include "shell/ads.h"
#include "shell/access_settings.h"
#include "shell/keyboard_play.h"
#include "shell/narration.h"
#include "services/ad_service_set.h"
#include "services/kept_values.h"
#include "services/settings.h"
#include "shell/device.h"
#include "shell/language.h"
#include "shell/sound_director.h"
#include "state/my_var.h"

namespace escape::shell {

struct GameConfig {
    std::string assets;     // art library folder
    std::string storePath;  // saved-game database file
    bool adsEnabled = true;   // false: --ads none, every service reports it is not supported
    bool scriptedAds = false;  // tests: services that report only what the test tells them
    bool networkUp = true;
    bool touch = false;  // --touch: tap-then-tap, larger touch targets, the hot-zone reveal
    // The window: saves are flushed off the game's thread. A headless run flushes at once,
    // so that what a script or test reads of the store's file is written by then.
    bool backgroundSaves = false;
    // The front end's way of opening a browser or marketplace address; null in a
    // headless run, where addresses are only logged.
    platform::AddressOpener* opener = nullptr;
    // --lang CODE (or &lang= in the page): the language asked for; empty: the one the
    // player chose on the title last time, else the system's.
    std::string language;
    // The system's languages in order of preference (LANG and the like, the browser's
    // list); empty: English unless chosen.
    std::vector<std::string> systemLanguages;
    // What plays the game's sound (SDL_mixer in the window, Web Audio in the page); null:
    // nothing is played, and the game's sound director still notes what it started.
    platform::SoundOutput* sound = nullptr;
    // What reads the spoken lines out (the system's speech service); null: they are only
    // kept. `speak`: read them out unless the player turned that off (the page);
    // `speakAsked`: read them out whatever was kept (--speak).
    platform::SpeechOutput* speech = nullptr;
    bool speak = false;
    bool speakAsked = false;
    // Less motion unless the player chose otherwise (the page's prefers-reduced-motion).
    bool lessMotion = false;
    // Less motion for this run whatever was kept, and the choice left as it was (--reduced-motion).
    bool lessMotionAsked = false;
    // The text size in percent for this run whatever was kept, the choice left as it was
    // (--text-size); 0: as kept.
    int textSizeAsked = 0;
    // An art library already loaded and checked by an earlier game of this process; null:
    // load it from `assets`. The dead-end check restarts the game often and shares one.
    std::shared_ptr<const platform::ArtLibrary> art;
};

class Game : public platform::GamePort {
public:
    // Takes the store's lock and loads and checks the art library; `error` names what is
    // wrong when it fails (another running copy holds the store, or the art is broken).
    // `network` (not owned, may be null) must outlive the game.
    static std::unique_ptr<Game> create(const GameConfig& config, platform::DebugLog& log, Device& device,
                                        platform::NetworkInfo* network, std::string& error);
    ~Game() override;

    // Program start: opens the store and runs the root's frame 1.
    void start();

    void pointerMove(float x, float y) override { stage_->pointerMove(x, y); }
    void pointerDown(float x, float y) override { stage_->pointerDown(x, y); }
    void pointerUp(float x, float y) override {
        stage_->pointerUp(x, y);
        keyboard_->narrateScreen(controller());
        keyboard_->pressed();
    }
    void lifecycle(platform::Lifecycle event) override;
    void key(const std::string& name) override;
    void keyUp(const std::string& name) override;
    void touchSeen() override { stage_->setTouchMode(true); }
    void quit() override;
    void advance(std::int64_t us) override {
        stage_->advanceUs(us);
        keyboard_->watch(controller());
    }
    std::uint64_t framesRun() const override { return stage_->framesRun(); }
    std::int64_t usUntilNextFrame() const override {
        return std::max<std::int64_t>(stage_->nextFrameUs() - stage_->nowUs(), 0);
    }
    void collect(platform::DrawList& out) const override;
    bool handCursor() const override { return stage_->handCursor(); }
    bool pointerVisible() const override { return stage_->pointerVisible(); }
    bool finished() const override { return finished_; }

    platform::Stage& stage() { return *stage_; }
    platform::LocalStore& store() { return store_; }
    // The world record of this game: every flag and counter of the house.
    state::MyVar& record() { return record_; }
    const state::MyVar& record() const { return record_; }
    Ads* controller() const;
    const GameConfig& config() const { return config_; }
    std::shared_ptr<const platform::ArtLibrary> art() const { return library_; }
    services::AdServiceSet& adServices() { return *adServices_; }
    const services::Settings& settings() const { return settings_; }
    Languages& languages() { return *languages_; }
    SoundDirector& sound() { return sound_; }
    Narration& narration() { return narration_; }
    AccessSettings& access() { return *access_; }
    KeyboardPlay& keyboard() { return *keyboard_; }
    const KeyboardPlay& keyboard() const { return *keyboard_; }
    // Every address the game opened, in order.
    const std::vector<std::string>& openedAddresses() const { return opener_.opened(); }

private:
    Game(const GameConfig& config, platform::DebugLog& log);
    void registerBehaviours();
    void holdStoreFile();

    GameConfig config_;
    platform::DebugLog& log_;
    std::shared_ptr<const platform::ArtLibrary> library_;
    state::MyVar record_;
    platform::StoreLock storeLock_;  // held from creation to the end: one game per store
    platform::LocalStore store_;
    services::Settings settings_;
    services::LoggedAddressOpener opener_;
    // What the outside services keep across starts, beside the saved game in its file.
    services::StoreKeptValues keptValues_;
    platform::SilentSoundOutput silence_;  // the output when the front end gives none
    SoundDirector sound_;  // before the stage: its clips tell it what to play
    Narration narration_;  // before the stage too: its clips say what happens
    // Outlives the stage: the controller on the root detaches its handlers when it goes.
    std::unique_ptr<services::AdServiceSet> adServices_;
    std::unique_ptr<platform::Stage> stage_;
    std::unique_ptr<GameContext> context_;
    std::unique_ptr<KeyboardPlay> keyboard_;
    std::unique_ptr<AccessSettings> access_;
    std::unique_ptr<Languages> languages_;
    bool finished_ = false;
    mutable std::vector<const platform::Clip*> revealed_;  // reused by every frame the reveal is held
};

}  // namespace escape::shell
