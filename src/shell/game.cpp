/*
 * Builds one running game in two steps, then passes the front end's events on to it. create()
 * takes the store's lock, gets the art and wires stage, services and behaviours together; start()
 * opens the store, applies the kept and asked settings and starts the root. Keys go to the
 * keyboard play first and reach the controller only when it leaves them unhandled. No pointer to
 * the controller is kept: each event looks it up through the stage and copes with finding none.
 */
#include "shell/game.h"

#include "effects/effects_registry.h"
#include "guide/hints.h"
#include "inventory/inventory_art.h"
#include "inventory/panel_registry.h"
#include "scenes/lock_registry.h"
#include "scenes/scene_registry.h"
#include "scenes/view_content.h"
#include "scenes/view_tables.h"
#include "scenes/zone_reveal.h"
#include "services/connectivity.h"
#include "services/service_behaviours.h"
#include "shell/art_expectations.h"
#include "shell/save_notice.h"
#include "shell/splash.h"
#include "state/my_var.h"

namespace escape::shell {

namespace {

// The parts that attach behaviour to their own symbols.
using RegisterFn = void (*)(platform::Stage&);
// registerBehaviours() calls these in order. The sound, access and language controls are
// registered apart, since they need an object of the game besides the stage and don't fit this
// signature.
constexpr RegisterFn kBehaviours[] = {
    scenes::registerSceneBehaviours,  scenes::registerLockBehaviours,   inventory::registerPanelBehaviours,
    effects::registerEffectBehaviours, guide::registerGuideBehaviours,
};

// Held down, it outlines what still reacts in the view.
constexpr std::string_view kRevealKey = "h";
// Mutes all sound, and a second press brings back what was on.
bool isMuteKey(std::string_view name) { return name == "m" || name == "M"; }

}  // namespace

// Members are initialised in the order game.h declares them, not the order here: keptValues_ takes
// store_, and sound_ takes silence_ and keptValues_, so those must stay declared first. The
// lambdas hold `log` by reference, so it must outlive the game.
Game::Game(const GameConfig& config, platform::DebugLog& log)
    : config_(config),
      log_(log),
      store_([&log](std::string_view line) { log.write(line); }),
      settings_(services::Settings::defaults(config.assets)),
      opener_(log, config.opener),
      keptValues_(store_, [&log](std::string_view line) { log.write(line); }),
      sound_(config.sound ? *config.sound : silence_, keptValues_, log) {}

// Members go in reverse order of declaration, so the store is destroyed before the lock that
// guards it.
Game::~Game() = default;

// The lock comes first, so a second copy on the same store stops before loading any art. A failing
// return destroys the half-built game, lock included.
std::unique_ptr<Game> Game::create(const GameConfig& config, platform::DebugLog& log, Device& device,
                                   platform::NetworkInfo* network, std::string& error) {
    std::unique_ptr<Game> game(new Game(config, log));
    std::string lockMessage;
    switch (game->storeLock_.acquire(config.storePath, lockMessage)) {
        case platform::StoreLock::Result::Held: break;
        case platform::StoreLock::Result::InUse: error = lockMessage; return nullptr;
        // Failing to get a lock at all is not fatal: the game runs on without one and only the log
        // tells.
        case platform::StoreLock::Result::Unavailable: log.write("saved game: " + lockMessage); break;
    }
    // Art handed in skips the loading, the expectations and the font check alike.
    if (config.art) {
        game->library_ = config.art;
    } else {
        auto library = std::make_shared<platform::ArtLibrary>();
        platform::LoadResult loaded = platform::loadArtLibrary(config.assets, *library);
        // Each check runs only while `loaded.ok` still holds, so the error names the first thing
        // that failed.
        if (loaded.ok) loaded = platform::checkExpectations(*library, gameArtExpectations());
        if (loaded.ok) {
            if (std::string fonts = checkFonts(config.assets); !fonts.empty()) loaded = {false, std::move(fonts)};
        }
        if (!loaded.ok) {
            error = "the art library in " + config.assets + " is broken: " + loaded.error;
            return nullptr;
        }
        game->library_ = std::move(library);
    }
    // The order matters from here: the objects below take *stage_, the context also takes
    // *adServices_, and registerBehaviours() needs the context, access settings and languages.
    game->stage_ = std::make_unique<platform::Stage>(*game->library_, log);
    game->stage_->setSoundCues(&game->sound_);
    game->stage_->setSpeechCues(&game->narration_);
    game->narration_.setOutput(config.speech);
    game->access_ = std::make_unique<AccessSettings>(game->keptValues_, *game->stage_, game->narration_);
    game->keyboard_ = std::make_unique<KeyboardPlay>(*game->stage_);
    // Returning the unique_ptr moves ownership but not the Game, so this pointer stays good in the
    // quit callback.
    Game* self = game.get();
    // Scripted wins: with scriptedAds and adsEnabled both true the mode is Scripted, and None
    // needs both false.
    services::AdsMode mode = config.scriptedAds  ? services::AdsMode::Scripted
                             : config.adsEnabled ? services::AdsMode::House
                                                 : services::AdsMode::None;
    game->adServices_ = services::makeAdServices(mode, *game->stage_, game->opener_, game->settings_,
                                                  game->keptValues_);
    game->context_ = std::make_unique<GameContext>(GameContext{*game->stage_, game->record_, game->store_, log, device, network,
                                                               [self] { self->quit(); }, *game->adServices_,
                                                               game->settings_, game->opener_,
                                                               config.backgroundSaves});
    game->languages_ = std::make_unique<Languages>(config.assets, game->keptValues_, *game->stage_, log);
    game->registerBehaviours();
    return game;
}

void Game::registerBehaviours() {
    GameContext& ctx = *context_;
    stage_->registerBehaviour("Root", [&ctx](platform::Clip&) { return std::make_unique<Ads>(ctx); });
    stage_->registerBehaviour("Splash", [](platform::Clip&) { return std::make_unique<Splash>(); });
    // The lambdas refer to the table's own rows, not to copies, so the table must outlive the
    // stage.
    for (const scenes::ViewRow& row : scenes::viewTable()) {
        stage_->registerBehaviour(row.view.wrapperSymbol(),
                                  [&row](platform::Clip&) { return std::make_unique<scenes::ViewWrapper>(row); });
        stage_->registerBehaviour(row.view.contentSymbol(),
                                  [&row](platform::Clip&) { return std::make_unique<scenes::ViewContent>(row); });
    }
    for (auto part : kBehaviours) part(*stage_);
    registerSoundControls(*stage_, sound_);
    registerAccessControls(*stage_, *access_);
    Languages& languages = *languages_;
    stage_->registerBehaviour("LanguageButton",
                              [&languages](platform::Clip&) { return std::make_unique<LanguageButton>(languages); });
}

// The store opens before the sound, language and access settings load, as they read kept values
// through it. If it can't open, the game still starts.
void Game::start() {
    // The world record is this game's own, at its initial values since construction.
    if (!store_.open(config_.storePath)) log_.write("saved game: no storage at " + config_.storePath);
    holdStoreFile();
    store_.onFileReplaced([this] { holdStoreFile(); });
    record_.so = &store_;
    sound_.loadSettings();
    languages_->start(config_.language, config_.systemLanguages);
    stage_->setTouchMode(config_.touch);
    // The page speaks to its live region by default; the window only when asked.
    access_->load(config_.lessMotion, config_.speak, config_.speakAsked);
    // These two come after load(), so that what was asked for this run overrides what was kept.
    if (config_.lessMotionAsked) stage_->setLessMotion(true);
    if (config_.textSizeAsked != 0) access_->useTextSize(config_.textSizeAsked);
    stage_->start("Root");
    // What an action brings into sight is said once it has settled, for the ear.
    if (Ads* ads = controller()) ads->setOnUnlocked([this] { keyboard_->narrateScreen(controller()); });
}

void Game::holdStoreFile() {
    // The lock taken at creation holds the file that stood there then; the store may have
    // made its file since, or put a rebuilt one in its place.
    std::string message;
    // A conflict found here is only logged, unlike in create(), where it stops the game.
    if (storeLock_.held() && storeLock_.holdFile(config_.storePath, message) == platform::StoreLock::Result::InUse) {
        log_.write("saved game: " + message);
    }
}

// Null until the stage has a root that carries an Ads behaviour.
Ads* Game::controller() const {
    platform::Clip* root = stage_->root();
    return root ? root->behaviourAs<Ads>() : nullptr;
}

void Game::lifecycle(platform::Lifecycle event) {
    // A window that loses the keyboard never hears the reveal key let go.
    if (event == platform::Lifecycle::Deactivated) stage_->holdReveal(platform::Stage::RevealHolder::Key, false);
    Ads* ads = controller();
    // Events that come before the controller has attached its lifecycle handlers are dropped, not
    // queued.
    if (!ads || !ads->lifecycleAttached()) return;
    switch (event) {
        case platform::Lifecycle::Activated: ads->handleActivate(); break;
        case platform::Lifecycle::Deactivated: ads->handleDeactivate(); break;
        case platform::Lifecycle::Resumed: ads->onResume(); break;
    }
    stage_->flushDiscarded();
}

// Neither the reveal nor the mute ends the call: "h" and "m" mean nothing to the keyboard play, so
// they still go on to the controller.
void Game::key(const std::string& name) {
    if (name == kRevealKey && stage_->touchMode()) stage_->holdReveal(platform::Stage::RevealHolder::Key, true);
    if (isMuteKey(name)) {
        sound_.toggleMute();
        showSoundSettings(*stage_, sound_);
    }
    if (keyboard_->key(name, controller())) return;
    if (Ads* ads = controller(); ads && ads->lifecycleAttached()) ads->handleKeys(name);
}

void Game::keyUp(const std::string& name) {
    if (name == kRevealKey) stage_->holdReveal(platform::Stage::RevealHolder::Key, false);
}

// Reached from the front end and from the context's callback. It only sets a flag, which the front
// end reads through finished(); once set, further calls do nothing.
void Game::quit() {
    if (finished_) return;
    if (Ads* ads = controller()) ads->handleExit();
    finished_ = true;
}

// Commands are appended in order: the scene, the reveal's outlines, then the focus ring. Without a
// root the list is left empty.
void Game::collect(platform::DrawList& out) const {
    out.clear();
    platform::Clip* root = stage_->root();
    if (!root) return;
    platform::collectDrawList(*root, out);
    if (stage_->revealHeld()) {
        scenes::reactingClips(*stage_, revealed_);
        scenes::appendRevealOutlines(revealed_, out);
    }
    keyboard_->appendRing(out);
}

}  // namespace escape::shell
