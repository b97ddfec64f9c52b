/*
 * Plays the game by program: it turns clip paths into pointer positions, passes on pointer, key,
 * network and app events, and reads values back as text for comparison. boot creates the game and
 * must succeed before the calls that act on it. Pointer actions share one path: scroll the
 * inventory bar if the target is in it, find a point on the clip, then send the events there. Game
 * time moves when wait, idle or the scrolling advances it.
 */
#include "harness/game_harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "harness/aim.h"
#include "inventory/catalogue.h"
#include "platform/local_store.h"
#include "state/my_var.h"

namespace escape::harness {

using platform::Clip;

// True when nothing is under way that the player would have to wait for. Of the timers only
// one-shot ones count, because waiting for a repeating one would never end. Without a controller
// the answer is false.
bool waitsForPlayer(shell::Game& game) {
    platform::Stage& s = game.stage();
    shell::Ads* ads = game.controller();
    // An item held by a tap or a key keeps the root from taking input until it is put down,
    // which is the player's move: the game waits for it.
    const bool free = ads && (!ads->inputLocked() || ads->inventory().drops().held());
    return free && !s.tweens().running() && !s.timers().oneShotPending() && !s.anyClipPlaying();
}

// network_ reads config_ rather than the parameter, which has been moved from by then; config_
// must therefore stay declared before network_.
GameHarness::GameHarness(shell::GameConfig config)
    : config_(std::move(config)), network_(config_.networkUp) {}

GameHarness::~GameHarness() = default;

bool GameHarness::boot(std::string& error) {
    game_ = shell::Game::create(config_, log_, device_, &network_, error);
    if (!game_) return false;
    // Runs between creation and start, so the hook can replace a part of the game before the first
    // frame.
    if (bootHook_) bootHook_(*game_);
    game_->start();
    // Made after start, so that what start writes to the record belongs to the baseline and is not
    // dumped as a change.
    dev_ = std::make_unique<DevTools>(*game_);
    return true;
}

void GameHarness::print(const std::string& line) {
    if (output_) {
        output_(line);
    } else {
        std::printf("%s\n", line.c_str());
    }
}

// Widened before the multiplication: as an int, the product would overflow above 2147483 ms, about
// 35 minutes.
void GameHarness::wait(int ms) { game_->advance(std::int64_t{ms} * 1000); }

bool GameHarness::idle(std::string& error) {
    platform::Stage& s = stage();
    // Step a frame at a time so a clip that reached a stop is seen at once.
    constexpr int kStepUs = 1000000 / platform::Stage::kFrameRate;
    // The test comes before the step, so a game already at rest uses up no time. The limit counts
    // game time, not real time.
    for (std::int64_t spent = 0; spent <= std::int64_t{kIdleLimitMs} * 1000; spent += kStepUs) {
        if (waitsForPlayer(*game_)) return true;
        game_->advance(kStepUs);
    }
    std::ostringstream why;
    why << "idle: still busy after " << kIdleLimitMs / 1000 << " s of game time (input locked "
        << (ads().inputLocked() ? "yes" : "no") << ", tweens " << (s.tweens().running() ? "yes" : "no")
        << ", one-shot timers " << (s.timers().oneShotPending() ? "yes" : "no") << ", clips playing "
        << (s.anyClipPlaying() ? "yes" : "no") << ")";
    error = why.str();
    return false;
}

bool GameHarness::scrollIntoView(const std::string& path, std::string& error) {
    static constexpr std::string_view kBarContent = "pannals.content.";
    if (path.compare(0, kBarContent.size(), kBarContent) != 0) return true;
    // An item's icon stays in the display tree when the item is not held (parked off the
    // bar), so scrolling would hunt for it in vain: name the real cause instead.
    std::string_view child = std::string_view(path).substr(kBarContent.size());
    // Only the first part after the prefix names the icon: for pannals.content.md12.a it is md12.
    // A result of 0 means no item icon, and the bag is not consulted.
    if (int item = inventory::iconId(child.substr(0, child.find('.')))) {
        const std::vector<int>& bag = ads().values().array;
        if (std::find(bag.begin(), bag.end(), item) == bag.end()) {
            error = "item " + std::to_string(item) + " is not in the bag";
            return false;
        }
    }
    constexpr int kMostPages = 12;
    for (int page = 0; page < kMostPages; ++page) {
        Clip* icon = game_->stage().find(path);
        Clip* content = game_->stage().find("pannals.content");
        // A missing clip or mask also returns true: there is nothing to scroll by, and pointAt
        // reports a missing target itself.
        if (!icon || !content || !content->mask() || icon->insideMasks()) return true;
        // The mask is measured in the coordinates of content's parent; that transform makes it
        // comparable with the icon's global bounds.
        platform::Rect window = content->parent()->globalTransform().apply(*content->mask());
        // With a window from 100 to 400, an icon from 380 to 440 ends below it and needs Up_Arr;
        // one from 20 to 80 needs Down_Arr.
        platform::Rect b = icon->globalBounds();
        // `Up_Arr` brings up what lies below the window, `Down_Arr` what lies above it.
        const char* arrow = b.y + b.h > window.y + window.h ? "pannals.Up_Arr" : "pannals.Down_Arr";
        Clip* a = game_->stage().find(arrow);
        if (!a || !a->onScreen()) break;
        platform::Rect ab = a->globalBounds();
        float x = ab.x + ab.w / 2, y = ab.y + ab.h / 2;
        // A full click at the arrow's centre. The wait after it ends with the slide, or after 90
        // steps, about 3 s of game time.
        game_->pointerMove(x, y);
        game_->pointerDown(x, y);
        game_->pointerUp(x, y);
        // Let the page slide finish, as a person waits for it.
        for (int step = 0; step < 90 && stage().tweens().running(); ++step) game_->advance(1000000 / 30);
    }
    error = path + " stays outside the inventory bar's window after scrolling";
    return false;
}

// Scrolling must come first, since it moves the icons and a point found earlier would be stale.
// The tests then run from missing to hidden to nothing drawn, so the error names the first cause.
bool GameHarness::pointAt(const std::string& path, platform::Point& at, std::string& error) {
    if (!scrollIntoView(path, error)) return false;
    Clip* c = game_->stage().find(path);
    if (!c) {
        error = "no clip at " + path;
        return false;
    }
    if (!c->onScreen()) {
        error = path + " is not on screen (hidden or outside the display tree)";
        return false;
    }
    if (!aimAt(game_->stage(), *c, at)) {
        error = path + " has nothing drawn to point at";
        return false;
    }
    return true;
}

// Leaves the button down, so that move and release can follow as a drag, as they do in drag.
bool GameHarness::press(const std::string& path, std::string& error) {
    platform::Point p;
    if (!pointAt(path, p, error)) return false;
    game_->pointerMove(p.x, p.y);
    game_->pointerDown(p.x, p.y);
    return true;
}

bool GameHarness::release(const std::string& path, std::string& error) {
    platform::Point p;
    if (!pointAt(path, p, error)) return false;
    game_->pointerMove(p.x, p.y);
    game_->pointerUp(p.x, p.y);
    return true;
}

// The point is looked up again for each click, because the click before may have moved or hidden
// the clip. A count of 0 does nothing and succeeds.
bool GameHarness::click(const std::string& path, int times, std::string& error) {
    for (int i = 0; i < times; ++i) {
        platform::Point p;
        if (!pointAt(path, p, error)) return false;
        game_->pointerMove(p.x, p.y);
        game_->pointerDown(p.x, p.y);
        game_->pointerUp(p.x, p.y);
    }
    return true;
}

bool GameHarness::move(const std::string& path, std::string& error) {
    platform::Point p;
    if (!pointAt(path, p, error)) return false;
    game_->pointerMove(p.x, p.y);
    return true;
}

bool GameHarness::drag(int item, const std::string& path, std::string& error) {
    std::string icon = "pannals.content.md" + std::to_string(item);
    if (!game_->stage().find(icon)) {
        error = "drag: no inventory icon " + icon + " (the inventory bar is not part of this build yet)";
        return false;
    }
    if (!press(icon, error)) return false;
    if (!move(path, error)) return false;
    return release(path, error);
}

namespace {
// Whole values lose their decimals, so 12.0000001 gives 12; others get the stream's six
// significant digits, so 123.45678 gives 123.457.
std::string numberText(double v) {
    if (std::abs(v - std::round(v)) < 1e-6) return std::to_string(static_cast<long long>(std::llround(v)));
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string storeText(const platform::StoreValue& v) {
    switch (platform::kindOf(v)) {
        case platform::StoreKind::None: return "none";
        case platform::StoreKind::Flag: return std::get<bool>(v) ? "true" : "false";
        case platform::StoreKind::Number: return numberText(std::get<double>(v));
        case platform::StoreKind::Text: return std::get<std::string>(v);
        case platform::StoreKind::List: {
            std::string s = "[";
            const auto& l = std::get<std::vector<int>>(v);
            for (std::size_t i = 0; i < l.size(); ++i) s += (i ? "," : "") + std::to_string(l[i]);
            return s + "]";
        }
        case platform::StoreKind::Clip: return platform::describe(v);
    }
    return "";
}
}  // namespace

std::optional<std::string> GameHarness::value(const std::string& name, std::string& error) const {
    return inspectValue(*game_, name, error);
}

// Absence is an answer, not an error: a missing stored value or clip gives "absent", which a
// script can expect. An unknown field or property gives no value and sets error.
std::optional<std::string> inspectValue(shell::Game& game, const std::string& name, std::string& error) {
    // The first dot splits off the source and the rest may hold more dots: store.a.b asks the
    // store for a.b. Clip paths are split at the last dot instead, further down.
    auto dot = name.find('.');
    std::string head = name.substr(0, dot);
    std::string rest = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (head == "MyVar") {
        const auto* f = state::MyVar::find(rest);
        if (!f) {
            error = "MyVar has no field \"" + rest + "\"";
            return std::nullopt;
        }
        if (f->type == state::MyVar::FieldType::Flag) return std::string(f->get(game.record()) ? "true" : "false");
        return std::to_string(f->get(game.record()));
    }
    // Must precede the general Ads branch, which would ask the controller instead of the keyboard.
    if (name == "Ads.focus") return game.keyboard().focusPath();
    if (head == "Ads") {
        auto v = game.controller()->inspect(rest);
        if (!v) error = "Ads has no value \"" + rest + "\"";
        return v;
    }
    if (head == "store") {
        const auto* v = game.store().find(rest);
        if (!v) return std::string("absent");
        return storeText(*v);
    }
    // PATH.property
    auto last = name.rfind('.');
    if (last == std::string::npos) {
        error = "expect needs NAME.property, not \"" + name + "\"";
        return std::nullopt;
    }
    std::string path = name.substr(0, last);
    std::string prop = name.substr(last + 1);
    Clip* c = game.stage().find(path);
    if (!c) return std::string("absent");
    if (prop == "frame") return std::to_string(c->currentFrame());
    if (prop == "label") {
        std::string l = c->currentLabel();
        return l.empty() ? std::string("none") : l;
    }
    if (prop == "visible") return std::string(c->visible() ? "true" : "false");
    if (prop == "x") return numberText(c->x());
    if (prop == "y") return numberText(c->y());
    if (prop == "alpha") return numberText(c->alpha());
    if (prop == "text") return c->text();
    if (prop == "id") {
        if (auto id = game.controller()->carriedId(*c)) return std::to_string(*id);
        error = path + " carries no id (the drag token called and the bar icons do)";
        return std::nullopt;
    }
    error = "unknown property \"" + prop + "\" (frame, label, visible, x, y, alpha, text, id)";
    return std::nullopt;
}

// Compares as text, then as numbers less than 0.01 apart, then as text without spaces. So 12
// matches 12.004 but not 12.02, and [1, 2] matches [1,2].
bool valuesMatch(const std::string& expected, const std::string& found) {
    if (expected == found) return true;
    char* e1 = nullptr;
    char* e2 = nullptr;
    double a = std::strtod(expected.c_str(), &e1);
    double b = std::strtod(found.c_str(), &e2);
    // Both texts must be read to their end, so "3 s" is not taken for 3. Empty text is excluded
    // because strtod would give 0 for it, and "" would then equal "0".
    if (!expected.empty() && !found.empty() && *e1 == '\0' && *e2 == '\0') return std::abs(a - b) < 0.01;
    // Lists may be written with spaces.
    auto squeeze = [](std::string s) {
        std::erase(s, ' ');
        return s;
    };
    return squeeze(expected) == squeeze(found);
}

void GameHarness::background() { game_->lifecycle(platform::Lifecycle::Deactivated); }

void GameHarness::foreground() {
    game_->lifecycle(platform::Lifecycle::Activated);
    game_->lifecycle(platform::Lifecycle::Resumed);
}

bool GameHarness::offline(std::string& error) {
    (void)error;
    network_.setUp(false);
    game_->stage().flushDiscarded();
    return true;
}

bool GameHarness::online(std::string& error) {
    (void)error;
    network_.setUp(true);
    game_->stage().flushDiscarded();
    return true;
}

// Down and up arrive with no game time between them; to hold a key, put a wait between keyDown and
// keyUp.
void GameHarness::key(const std::string& name) {
    keyDown(name);
    keyUp(name);
}

void GameHarness::keyDown(const std::string& name) { game_->key(name); }

void GameHarness::keyUp(const std::string& name) { game_->keyUp(name); }

void GameHarness::quit() { game_->quit(); }

bool GameHarness::restart(std::string& error) {
    // dev_ refers to the game, so it goes first. The old game is gone before boot creates the
    // next, while log_, device_ and network_ are kept and handed on.
    dev_.reset();
    game_.reset();
    log_.write("---- restart ----");
    return boot(error);
}

bool GameHarness::service(const std::string& event, std::string& error) {
    bool ok = game_->adServices().simulate(event, error);
    // Clips a service removed (a closed ad) go now, as after any other event.
    game_->stage().flushDiscarded();
    return ok;
}

bool GameHarness::expectSaid(const std::string& text, std::string& error) {
    std::string heard;
    if (game_->narration().takeSaid(text, heard)) return true;
    error = "expected a spoken line containing \"" + text + "\", " + (heard.empty() ? "none was spoken" : "heard " + heard);
    return false;
}

// Sounds beyond the named ones do no harm; the call fails when a named one is missing or is no
// sound event.
bool GameHarness::expectSound(const std::vector<std::string>& names, std::string& error) {
    const std::uint32_t heard = game_->sound().takeHeard();
    std::string missing;
    for (const std::string& name : names) {
        const platform::SoundRow* row = platform::soundByName(name);
        if (!row) {
            error = "expect-sound: \"" + name + "\" is no sound event (" + soundNames(~0u) + ")";
            return false;
        }
        // Each sound event has the bit of its id: ids 0 and 3 heard together give 9.
        if ((heard & (1u << static_cast<unsigned>(row->id))) == 0) missing += (missing.empty() ? "" : ", ") + name;
    }
    if (missing.empty()) return true;
    const std::string found = soundNames(heard);
    error = "expected the sound " + missing + " since the previous expect-sound, heard " +
            (found.empty() ? std::string("nothing") : found);
    return false;
}

// Lists the sounds in table order, not in the order heard, and each one once. Ids must stay below
// 32, the width of the set.
std::string soundNames(std::uint32_t heard) {
    std::string out;
    for (const platform::SoundRow& r : platform::soundTable()) {
        if ((heard & (1u << static_cast<unsigned>(r.id))) == 0) continue;
        if (!out.empty()) out += ", ";
        out += r.name;
    }
    return out;
}

bool GameHarness::screenshot(const std::string& path, std::string& error) {
    if (!screenshot_) {
        error = "screenshot: this runner cannot render";
        return false;
    }
    platform::DrawList list;
    game_->collect(list);
    return screenshot_(list, path, error);
}

}  // namespace escape::harness
