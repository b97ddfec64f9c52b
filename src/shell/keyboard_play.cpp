#include "shell/keyboard_play.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <tuple>

#include "inventory/drop_rules.h"
#include "inventory/inventory.h"
#include "platform/stage.h"
#include "platform/text_catalogue.h"
#include "platform/touch_targets.h"
#include "shell/ads.h"
#include "shell/descriptions.h"
#include "state/house_views.h"

namespace escape::shell {

using platform::Clip;
using platform::Point;
using platform::Rect;

namespace {

constexpr Rect kStageRect{0, 0, platform::Stage::kWidth, platform::Stage::kHeight};
constexpr std::string_view kIconPrefix = "md";
// The zones of a view's content, by number (0 names none).
constexpr const char* kZoneNames[] = {"", "m1", "m2", "m3", "m4", "m5", "m6"};

// The groups Tab walks through, in order.
enum class Group { Examine, View, Arrows, Bar, Controls };

const Clip* topOf(const Clip& c) {
    const Clip* top = &c;
    while (top->parent() && top->parent()->parent()) top = top->parent();
    return top;
}

Group groupOf(const Clip& c) {
    const std::string& top = topOf(c)->name();
    if (top == "panel") return Group::Examine;
    if (top.starts_with("dor")) return Group::View;
    if (top == "Right_btn" || top == "Left_btn" || top == "Up_btn") return Group::Arrows;
    if (top == "pannals") return Group::Bar;
    return Group::Controls;
}

// The item an icon of the bar stands for, or 0 for any other clip.
int iconItem(const Clip& c) {
    const std::string& name = c.name();
    const Clip* parent = c.parent();
    if (!parent || parent->name() != "content" || !name.starts_with(kIconPrefix)) return 0;
    int id = 0;
    const char* first = name.data() + kIconPrefix.size();
    const auto [end, ec] = std::from_chars(first, name.data() + name.size(), id);
    return ec == std::errc{} && end == name.data() + name.size() ? id : 0;
}

// Where a press reaches `clip`: across its bounds, else on one of its shapes.
bool reachPoint(const platform::Stage& stage, const Clip& clip, bool rootUnlocked, Point& at) {
    return platform::pressPoint(stage, clip, rootUnlocked, at) || platform::shapePressPoint(stage, clip, rootUnlocked, at);
}

void collect(const platform::Stage& stage, Clip& clip, bool rootUnlocked, std::vector<Clip*>& out) {
    if (!clip.visible()) return;
    Point at;
    if (clip.hasAnyListener() && clip.globalBounds().intersects(kStageRect) &&
        reachPoint(stage, clip, rootUnlocked, at)) {
        out.push_back(&clip);
    }
    for (const auto& kid : clip.children()) collect(stage, *kid, rootUnlocked, out);
}

void addOnce(Clip* c, std::vector<Clip*>& out) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

const inventory::DragAndDrop* dropsOf(Ads* ads) { return ads ? &ads->inventory().drops() : nullptr; }

bool holding(Ads* ads) {
    const inventory::DragAndDrop* d = dropsOf(ads);
    return d && d->held();
}

}  // namespace

std::string keyboardKeyName(std::string_view name) {
    std::string k(name);
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (k == "return" || k == "kp_enter") return "enter";
    if (k == "escape") return "back";
    return k;
}

bool KeyboardPlay::key(std::string_view name, Ads* ads) {
    const bool handled = handleKey(keyboardKeyName(name), ads);
    if (handled) {
        narrateScreen(ads);
        pressed();
    }
    return handled;
}

void KeyboardPlay::pressed() { lookAgainAtUs_ = stage_.nowUs() + kLookAgainUs; }

void KeyboardPlay::narrateScreen(Ads* ads) {
    const Clip* root = stage_.root();
    if (!root) return;
    const Clip* shown = nullptr;
    if (const Clip* panel = stage_.find("panel"); panel && panel->currentFrame() != 1 && panel->onScreen()) {
        shown = panel->child("box");
    } else if (const state::HouseView* view = state::viewByLabel(root->currentLabel())) {
        const Clip* content = stage_.find(std::string(view->wrapper) + ".dor");
        const int open = ads ? ads->record().TopCount : 0;
        const Clip* zone = content && open > 0 ? content->child("m" + std::to_string(open)) : nullptr;
        shown = zone && zone->currentFrame() != 1 ? zone : content;
    } else {
        shown = root;  // the title, the instructions, the end screen
    }
    // A new screen is read whole; on the same screen only what came into sight (a dial's
    // new picture, a caption, a code that shows).
    const Screen screen = screenNow(ads);
    const bool sameScreen = screen == toldScreen_;
    toldScreen_ = screen;
    const platform::Texts& texts = stage_.texts();
    std::vector<std::string> parts, english;
    if (shown) screenParts(*shown, texts, parts);
    // The same walk in English, part for part, for the scripts' checks.
    if (shown && !texts.isEnglish()) screenParts(*shown, platform::Texts::english(), english);
    const bool aligned = english.size() == parts.size();
    std::vector<std::string> fresh, freshEnglish;
    std::vector<std::string> before = told_;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (auto at = std::find(before.begin(), before.end(), parts[i]); sameScreen && at != before.end()) {
            before.erase(at);
            continue;
        }
        fresh.push_back(parts[i]);
        if (aligned) freshEnglish.push_back(english[i]);
    }
    told_ = std::move(parts);
    if (texts.isEnglish() || !aligned) {
        stage_.say(joinParts(fresh));
    } else {
        stage_.say(joinParts(freshEnglish), joinParts(fresh));
    }
}

bool KeyboardPlay::handleKey(const std::string& k, Ads* ads) {
    if (k == "tab") return moveFocus(1, ads), true;
    if (k == "shift+tab") return moveFocus(-1, ads), true;
    if (k == "enter" || k == "space") return pressFocused(ads), true;
    // Turning and leaving bring a new screen, even one seen before: Tab starts it afresh.
    bool turned = false;
    bool backToOpener = false;
    if (k == "back") {
        noteOpening(ads);
        backToOpener = opener_.get() && sameOpening(screenNow(ads), opened_);
        turned = leave(ads);
    } else if (k == "left" || k == "right" || k == "up" || k == "down") {
        turned = turn(k);
    } else {
        return false;
    }
    if (turned) {
        // Back from a close-up or an item's view, the focus is where the player left it.
        focus_ = backToOpener ? opener_ : platform::ClipRef{};
        keepFocus_ = backToOpener;
        opener_ = {};
        pressPending_ = false;
        placeKept_ = false;
        ringHidden_ = false;
    }
    return turned;
}

bool KeyboardPlay::turn(std::string_view arrow) {
    if (arrow == "left") return pressNamed("Left_btn");
    if (arrow == "right") return pressNamed("Right_btn");
    if (arrow == "up") return pressNamed("Up_btn");
    const Clip* root = stage_.root();
    const state::HouseView* view = root ? state::viewByLabel(root->currentLabel()) : nullptr;
    return view && pressNamed(std::string(view->wrapper) + ".Down_btn");
}

const Clip* KeyboardPlay::focused() const {
    const Clip* c = focus_.get();
    return c && c->onScreen() ? c : nullptr;
}

std::string KeyboardPlay::focusPath() const {
    const Clip* c = focused();
    return c ? c->path() : "none";
}

void KeyboardPlay::reachable(Ads* ads, std::vector<Clip*>& out) const {
    out.clear();
    Clip* root = stage_.root();
    if (!root) return;
    // What reacts once the input lock is over: Tab moves on while a page of the bar slides
    // or a close-up opens, and while an item is held (the root ignores input until it is
    // put down) it offers what the item can be put down on, with the drop areas shown.
    collect(stage_, *root, true, out);
    // An arrow that leads nowhere from here is dimmed and takes the player nowhere: Tab
    // passes it by, as the room's line leaves it out.
    std::erase_if(out, [](const Clip* c) { return groupOf(*c) == Group::Arrows && topOf(*c)->alpha() < 1.0f; });
    // An item's view is read as a screen of its own: the room and the arrows around it
    // wait until it is closed (the arrow keys still turn, Escape closes it).
    if (std::any_of(out.begin(), out.end(), [](const Clip* c) { return groupOf(*c) == Group::Examine; })) {
        std::erase_if(out, [](const Clip* c) { return groupOf(*c) == Group::View || groupOf(*c) == Group::Arrows; });
    }
    if (holding(ads)) {
        // A drop area is drawn as nothing (often hidden): it counts while its place is
        // shown in the state any drop there needs, the close-up open or the examine view
        // on the rule's frame.
        for (const inventory::DropRule& rule : inventory::dropRules()) {
            Clip* place = stage_.find(inventory::placePath(rule));
            if (!place || !place->onScreen()) continue;
            if (place->currentFrame() != (rule.view.empty() ? rule.panelFrame : 2)) continue;
            Clip* hit = place->find(rule.hit);
            if (hit && hit->globalBounds().intersects(kStageRect)) addOnce(hit, out);
        }
    } else if (ads && std::any_of(out.begin(), out.end(), [](const Clip* c) { return groupOf(*c) == Group::Bar; })) {
        // The bar takes presses: its icons scrolled out of the window are reached too, and
        // the bar scrolls to the one that gets the focus.
        const inventory::InventoryBar& bar = ads->inventory().bar();
        if (Clip* content = bar.content()) {
            for (const auto& kid : content->children()) {
                const int id = iconItem(*kid);
                if (id != 0 && kid->visible() && kid->hasAnyListener() && !kid->insideMasks() && bar.contains(id)) {
                    addOnce(kid.get(), out);
                }
            }
        }
    }
    sortForReading(out);
}

void KeyboardPlay::sortForReading(std::vector<Clip*>& out) {
    // A clip's bounds walk everything it draws: each is taken once, not per comparison.
    struct Placed {
        Clip* clip;
        Rect bounds;
        Group group;
        int end;  // the bar's head arrow -1, its foot arrow 1, else 0
    };
    std::vector<Placed> placed;
    placed.reserve(out.size());
    for (Clip* c : out) {
        const Rect b = c->globalBounds();
        const Group group = groupOf(*c);
        int end = 0;
        if (group == Group::Bar && iconItem(*c) == 0) end = b.y < platform::Stage::kHeight / 2 ? -1 : 1;
        placed.push_back({c, b, group, end});
    }
    // Sorts a group's controls from the top down; the bar's column reads from its head
    // arrow through every icon, those scrolled out of the window included, to its foot arrow.
    const auto topDownKey = [](const Placed& p) {
        return std::tuple{static_cast<int>(p.group), p.end, p.bounds.y, p.bounds.x};
    };
    std::stable_sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) { return topDownKey(a) < topDownKey(b); });
    // A line takes, from the top down, every control that stands beside it: its middle
    // within the line's height, or the line's middle within its own. The furniture of a
    // room, tall and short, reads as one sweep from left to right, while the rows of a
    // lock's dials stay rows. The bar's column is read as it stands.
    for (std::size_t first = 0; first < placed.size();) {
        const Group group = placed[first].group;
        const Rect head = placed[first].bounds;
        float top = head.y, bottom = head.y + head.h;
        std::size_t end = first + 1;
        while (end < placed.size() && group != Group::Bar && placed[end].group == group) {
            const Rect b = placed[end].bounds;
            const float middle = b.y + b.h / 2, lineMiddle = (top + bottom) / 2;
            const bool beside = middle <= bottom || (b.y <= lineMiddle && lineMiddle <= b.y + b.h);
            if (!beside) break;
            bottom = std::max(bottom, b.y + b.h);
            ++end;
        }
        std::stable_sort(placed.begin() + static_cast<long>(first), placed.begin() + static_cast<long>(end),
                         [](const Placed& a, const Placed& b) { return a.bounds.x < b.bounds.x; });
        first = end;
    }
    for (std::size_t i = 0; i < placed.size(); ++i) out[i] = placed[i].clip;
}

KeyboardPlay::Screen KeyboardPlay::screenNow(Ads* ads) const {
    Screen s;
    const Clip* root = stage_.root();
    if (!root) return s;
    s.root = root->currentFrame();
    const Clip* panel = root->child("panel");
    s.panel = panel && panel->onScreen() ? panel->currentFrame() : 0;
    s.zone = ads ? ads->record().TopCount : 0;
    if (const state::HouseView* view = state::viewByLabel(root->currentLabel()); view && s.zone > 0) {
        const Clip* wrapper = root->child(view->wrapper);
        const Clip* content = wrapper ? wrapper->child("dor") : nullptr;
        const Clip* zone = content ? content->child(kZoneNames[std::min<std::size_t>(static_cast<std::size_t>(s.zone), 6)]) : nullptr;
        s.zoneFrame = zone ? zone->currentFrame() : 0;
    }
    return s;
}

void KeyboardPlay::tellHeld(Ads& ads) {
    // Nothing on screen says what a key does with an item in hand: the answer line does,
    // the first moment it matters.
    const std::string_view line = ads.inventory().drops().heldHasView() ? kHeldWithView : kHeldPlain;
    ads.answer(line, stage_.texts().tr(line));
}

void KeyboardPlay::noteOpening(Ads* ads) {
    if (!pressPending_) return;
    const Screen now = screenNow(ads);
    if (now == pressedOn_) return;
    pressPending_ = false;
    if (sameOpening(now, pressedOn_)) return;
    // The press opened a close-up or an item's view: the ring waits for the next Tab there
    // rather than framing the whole new screen, and Escape comes back to this control.
    opener_ = pressed_;
    opened_ = now;
    ringHidden_ = true;
}

void KeyboardPlay::watch(Ads* ads) {
    noteOpening(ads);
    // Some pieces move frame by frame after their press (a drawer sliding out): a look a
    // moment after the last press says what they brought into sight. Animations that hold
    // the input are read when it is given back (Game::start's unlock hook).
    const bool lookAgain = lookAgainAtUs_ != 0 && stage_.nowUs() >= lookAgainAtUs_;
    if (lookAgain) lookAgainAtUs_ = 0;
    if (lookAgain) {
        narrateScreen(ads);
        return;
    }
    if (screenNow(ads) != toldScreen_) narrateScreen(ads);
}

void KeyboardPlay::moveFocus(int step, Ads* ads) {
    if (const Screen screen = screenNow(ads); screen != screen_) {
        screen_ = screen;
        if (!keepFocus_) focus_ = {};
        placeKept_ = false;
    }
    keepFocus_ = false;
    ringHidden_ = false;
    reachable(ads, order_);
    if (order_.empty()) {
        focus_ = {};
        placeKept_ = false;
        return;
    }
    const auto n = static_cast<long>(order_.size());
    // Just held, the item goes somewhere in the view: Tab starts at the view's first place.
    const auto at = fromTop_ ? order_.end() : std::find(order_.begin(), order_.end(), focus_.get());
    if (fromTop_) placeKept_ = false;
    fromTop_ = false;
    const Clip* before = focused();
    long next = 0;
    if (at != order_.end()) {
        next = ((at - order_.begin()) + step + n) % n;
    } else if (placeKept_) {
        // What stood after the lost focus now stands in its place.
        const long place = std::min(static_cast<long>(focusAt_), n);
        next = step > 0 ? place % n : (place - 1 + n) % n;
    } else {
        next = step > 0 ? 0 : n - 1;
    }
    Clip* c = order_[static_cast<std::size_t>(next)];
    focus_ = c->ref();
    focusAt_ = static_cast<std::size_t>(next);
    placeKept_ = true;
    const platform::Texts& texts = stage_.texts();
    // Coming into a box of its own on top of the screen (an offer, a prompt, a banner), the
    // ring first reads what the box says, so "Yes" comes with its question.
    const Clip* box = topOf(*c);
    if (groupOf(*c) == Group::Controls && box != c && (!before || topOf(*before) != box)) {
        const std::string english = describeShown(*box, platform::Texts::english());
        stage_.say(english, texts.isEnglish() ? std::string() : describeShown(*box, texts));
    }
    stage_.say(focusName(*c, platform::Texts::english()), texts.isEnglish() ? std::string() : focusName(*c, texts),
               platform::LineKind::Focus);
    if (const int id = iconItem(*c); id != 0 && ads && !holding(ads)) ads->inventory().bar().scrollToShow(id);
}

void KeyboardPlay::pressFocused(Ads* ads) {
    const Clip* c = focused();
    if (!c) {
        stage_.log().write("keyboard: nothing has the focus to press (Tab moves it)");
        return;
    }
    // The bar moved on since its icon got the focus: the press brings it back into view
    // first, as a player would scroll to it before pressing it.
    if (const int id = iconItem(*c); id != 0 && ads && !ads->inventory().bar().inView(id) && !holding(ads)) {
        ads->inventory().bar().scrollToShow(id);
        return;
    }
    const Screen before = screenNow(ads);
    const bool wasHolding = holding(ads);
    const platform::ClipRef pressed = focus_;
    const std::uint64_t said = stage_.linesSaid();
    const std::string name = focusName(*c, platform::Texts::english());
    Point at;
    if (reachPoint(stage_, *c, false, at) || reachPoint(stage_, *c, true, at)) {
        pressAt(at, true);
    } else {
        // A drop area takes no press of its own: the held item is put down over its middle.
        const Rect b = c->globalBounds();
        pressAt({b.x + b.w / 2, b.y + b.h / 2}, true);
    }
    if (!wasHolding && holding(ads)) {
        tellHeld(*ads);
        fromTop_ = true;
    }
    pressed_ = pressed;
    pressedOn_ = before;
    pressPending_ = true;
    noteOpening(ads);
    if (!pressPending_) return;
    // A button that shows its new state in its own words (the sound, a setting, the
    // language) is heard saying them, unless its press said something itself; what the
    // view or a close-up shows anew (a dial's picture) the screen's reading says.
    if (const Clip* still = focused(); still && groupOf(*still) == Group::Controls && stage_.linesSaid() == said) {
        const std::string now = focusName(*still, platform::Texts::english());
        const platform::Texts& texts = stage_.texts();
        if (now != name) stage_.say(now, texts.isEnglish() ? std::string() : focusName(*still, texts));
    }
}

bool KeyboardPlay::leave(Ads* ads) {
    if (const inventory::DragAndDrop* d = dropsOf(ads); d && d->heldIcon()) {
        // A tap on the held icon puts the item back; as a pointer's tap, so it never opens
        // the item's view as a key press on it would.
        const Rect b = d->heldIcon()->globalBounds();
        pressAt({b.x + b.w / 2, b.y + b.h / 2}, false);
        return true;
    }
    const Clip* panel = stage_.find("panel");
    if (panel && panel->currentFrame() != 1 && pressNamed("panel.btn")) return true;
    return turn("down");
}

bool KeyboardPlay::pressNamed(std::string_view path) {
    const Clip* c = stage_.find(path);
    Point at;
    if (!c || !c->onScreen() || !reachPoint(stage_, *c, false, at)) return false;
    pressAt(at, true);
    return true;
}

void KeyboardPlay::pressAt(Point at, bool asKey) {
    stage_.setKeyPress(asKey);
    stage_.pointerMove(at.x, at.y);
    stage_.pointerDown(at.x, at.y);
    stage_.pointerUp(at.x, at.y);
    stage_.setKeyPress(false);
}

void KeyboardPlay::appendRing(platform::DrawList& out) const {
    const Clip* c = focused();
    if (!c || ringHidden_) return;
    // A dark ring inside a light one reads on every background the house has.
    constexpr struct {
        float margin, width;
        platform::Color colour;
    } kRings[] = {{4, 4, {20, 20, 20, 255}}, {7, 3, {80, 220, 255, 255}}};
    const Rect b = c->globalBounds();
    for (const auto& ring : kRings) {
        platform::DrawCommand cmd;
        cmd.kind = platform::ShapeKind::RoundRect;
        // Kept whole on the screen, so a control at its edge shows all of its ring.
        const float half = ring.width / 2;
        const float x0 = std::max(b.x - ring.margin, half), y0 = std::max(b.y - ring.margin, half);
        const float x1 = std::min(b.x + b.w + ring.margin, platform::Stage::kWidth - half);
        const float y1 = std::min(b.y + b.h + ring.margin, platform::Stage::kHeight - half);
        cmd.box = {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
        cmd.radius = 6;
        cmd.hasStroke = true;
        cmd.stroke = ring.colour;
        cmd.strokeWidth = ring.width;
        out.commands.push_back(cmd);
    }
}

}  // namespace escape::shell
