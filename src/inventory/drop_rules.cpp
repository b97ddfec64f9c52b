#include "inventory/drop_rules.h"

#include <algorithm>

#include "inventory/answers.h"
#include "inventory/catalogue.h"
#include "inventory/counted.h"
#include "inventory/inventory_bar.h"
#include "platform/stage.h"
#include "state/controller.h"
#include "state/house_views.h"
#include "state/run_values.h"
#include "state/my_var.h"

namespace escape::inventory {

using platform::Clip;
using platform::PointerEvent;
using state::MyVar;

namespace {

// One key adds, queries and removes the release listener, which lets listening() double as the
// test for a drag in progress.
constexpr const char* kReleaseKey = "hitfunscheck";

constexpr ClipState onFrame(std::string_view path, int frame) { return {path, frame, {}}; }
constexpr ClipState onLabel(std::string_view path, std::string_view label) { return {path, 0, label}; }
constexpr Action show(std::string_view path) { return {Verb::Show, {path, 0, {}}}; }
constexpr Action playFrom(std::string_view path, int frame) { return {Verb::PlayFrom, {path, frame, {}}}; }
constexpr Action playFrom(std::string_view path, std::string_view label) { return {Verb::PlayFrom, {path, 0, label}}; }
constexpr Action goTo(std::string_view path, int frame) { return {Verb::GoTo, {path, frame, {}}}; }

constexpr DropKind C = DropKind::Consume;
constexpr DropKind H = DropKind::HandOver;
constexpr DropKind N = DropKind::Counted;
constexpr bool kUnlock = true;

// A rule on a zone's close-up in a view of the house; its drop area is always box.hit.
constexpr DropRule viewRule(int number, int item, std::string_view view, int zone, ClipState state, Action action,
                            state::FlagRef flag, DropKind kind, bool unlock = false, BothTest both = {}) {
    return {number, item, view, zone, 0, {}, {state, {}}, "box.hit", action, flag, kind, unlock, both};
}

// A rule on the examine panel showing frame `panel`.
constexpr DropRule panelRule(int number, int item, int panel, ClipState state, Action action, state::FlagRef flag,
                             DropKind kind, bool unlock = false, BothTest both = {}) {
    return {number, item, {}, 0, panel, {}, {state, {}}, "box.hit", action, flag, kind, unlock, both};
}

// A counted piece fitted on the panel: it holds only while its own flag is clear.
constexpr DropRule pieceRule(int number, int item, int panel, ClipState state, Action action, state::FlagRef flag) {
    return {number, item, {}, 0, panel, flag, {state, {}}, "box.hit", action, flag, N, false, {}};
}

// One of the three bubbles of panel 4: the close-up's stage and the bubble's own.
constexpr DropRule bubbleRule(int number, int boxFrame, std::string_view bubble, int bubbleFrame,
                              std::string_view hit, state::FlagRef flag) {
    return {number, 15, {}, 0, 4, {}, {onFrame("box", boxFrame), onFrame(bubble, bubbleFrame)},
            hit, playFrom(bubble, 2), flag, H, false, {}};
}

constexpr BothTest kBothCloves{F::cloves1_hit, F::cloves2_hit, F::cloves_hit, goTo("box", 2)};
constexpr BothTest kBothCell{F::pin_hit, F::battery_hit, {}, playFrom("box", 2)};
constexpr BothTest kBothRemote{F::remote1_hit, F::tab_hit, {}, playFrom("box", "a4")};

// clang-format off
constexpr std::array<DropRule, 48> kRules = {{
    // "main" m2: the cloves in either order, then the bottle
    viewRule(1, 13, "main", 2, onFrame("box", 1), show("box.d1"), F::cloves1_hit, C, kUnlock, kBothCloves),
    viewRule(2, 14, "main", 2, onFrame("box", 1), show("box.d2"), F::cloves2_hit, C, kUnlock, kBothCloves),
    viewRule(3, 7, "main", 2, onFrame("box", 2), playFrom("box", 3), F::handwash_hit, C),
    // "f1" m4: the three balls, once the close-up rests at "a3"
    viewRule(4, 24, "f1", 4, onLabel("box", "a3"), goTo("", 3), F::redball_hit, H),
    viewRule(5, 23, "f1", 4, onLabel("box", "a3"), goTo("", 4), F::blueball_hit, H),
    viewRule(6, 25, "f1", 4, onLabel("box", "a3"), goTo("", 5), F::yellowball_hit, H),
    viewRule(7, 36, "f1", 5, onFrame("box", 1), playFrom("box", 2), F::finalkey_hit, C),
    viewRule(8, 52, "f2", 3, onFrame("box", 1), playFrom("box", 2), F::remote_hit, C),
    // "f3" m2: plate, brush, paper by close-up state
    viewRule(9, 12, "f3", 2, onFrame("box", 1), playFrom("box", 2), F::plate_hit, C, kUnlock),
    viewRule(10, 30, "f3", 2, onFrame("box", 2), playFrom("box", 3), F::brush_hit, C),
    viewRule(11, 1, "f3", 2, onLabel("box", "a3"), playFrom("box", "a4"), F::paper_hit, C),
    viewRule(12, 18, "f3", 3, onFrame("box", 1), playFrom("box", 2), F::cutter_hit, C),
    viewRule(13, 49, "f3", 3, onLabel("box", "a4"), playFrom("box", "a5"), F::key_hit, C),
    viewRule(14, 8, "f4", 1, onFrame("box", 1), playFrom("box", 2), F::net_hit, C),
    viewRule(15, 27, "f5", 2, onFrame("box", 1), playFrom("box", 2), F::handle_hit, C),
    viewRule(16, 28, "f5", 2, onLabel("box", "a3"), playFrom("box", "a4"), F::cloth1_hit, C),
    viewRule(17, 37, "f5", 3, onFrame("box", 1), playFrom("box", 2), F::cone_hit, C),
    // examine panel views
    panelRule(18, 31, 2, onFrame("box", 1), playFrom("box", 2), F::knife1_hit, H),
    bubbleRule(19, 1, "box.d1", 2, "box.d1.hit", F::bobble1_hit),
    bubbleRule(20, 2, "box.d2", 1, "box.d2.hit", F::bobble2_hit),
    bubbleRule(21, 3, "box.d3", 1, "box.d3.hit", F::bobble3_hit),
    panelRule(22, 31, 6, onFrame("box", 1), playFrom("box", 2), F::knife2_hit, H),
    panelRule(23, 31, 7, onFrame("box", 1), playFrom("box", 2), F::knife3_hit, H),
    panelRule(24, 33, 9, onFrame("box", 1), playFrom("box", 2), F::keypiece_hit, C),
    panelRule(25, 22, 10, onFrame("box", 2), playFrom("box", 3), F::fingerprint_hit, C),
    // the bowl: the bottle first, then the three nails by label
    panelRule(26, 50, 12, onFrame("box", 1), playFrom("box", 2), F::bottle1_hit, C),
    pieceRule(27, 48, 12, onLabel("box", "a3"), playFrom("box", "a4"), F::sheet1_hit),
    pieceRule(28, 48, 12, onLabel("box", "a6"), playFrom("box", "a7"), F::sheet2_hit),
    pieceRule(29, 48, 12, onLabel("box", "a9"), playFrom("box", "a10"), F::sheet3_hit),
    // the assembly view: stick, symbol, round three times over, then the tape, then the wire
    pieceRule(30, 21, 13, onFrame("box", 1), goTo("box", 2), F::wood1_hit),
    pieceRule(31, 10, 13, onFrame("box", 2), goTo("box", 3), F::silver1_hit),
    pieceRule(32, 9, 13, onFrame("box", 3), goTo("box", 4), F::blade1_hit),
    pieceRule(33, 21, 13, onFrame("box", 4), goTo("box", 5), F::wood2_hit),
    pieceRule(34, 10, 13, onFrame("box", 5), goTo("box", 6), F::silver2_hit),
    pieceRule(35, 9, 13, onFrame("box", 6), goTo("box", 7), F::blade2_hit),
    pieceRule(36, 21, 13, onFrame("box", 7), goTo("box", 8), F::wood3_hit),
    pieceRule(37, 10, 13, onFrame("box", 8), goTo("box", 9), F::silver3_hit),
    pieceRule(38, 9, 13, onFrame("box", 9), goTo("box", 10), F::blade3_hit),
    panelRule(39, 54, 13, onFrame("box", 10), playFrom("box", 11), F::tape_hit, C, kUnlock),
    panelRule(40, 4, 13, onFrame("box", 11), playFrom("box", 12), F::wire_hit, C, kUnlock),
    // the cell: charger pin and battery in either order
    panelRule(41, 46, 14, onFrame("box", 1), show("box.pin"), F::pin_hit, C, kUnlock, kBothCell),
    panelRule(42, 51, 14, onFrame("box", 1), show("box.battery"), F::battery_hit, C, kUnlock, kBothCell),
    panelRule(43, 34, 16, onFrame("box", 1), playFrom("box", 2), F::combus_hit, C),
    // the remote: battery and tab in either order
    panelRule(44, 17, 17, onLabel("box", "a3"), show("box.remote1"), F::remote1_hit, C, kUnlock, kBothRemote),
    panelRule(45, 53, 17, onLabel("box", "a3"), show("box.tab"), F::tab_hit, C, kUnlock, kBothRemote),
    panelRule(46, 6, 18, onFrame("box", 1), playFrom("box", 2), F::sissor1_hit, H),
    panelRule(47, 6, 19, onFrame("box", 1), playFrom("box", 2), F::sissor2_hit, H),
    panelRule(48, 47, 22, onFrame("box", 2), show("box.mm"), F::cut_hit, C, kUnlock),
}};
// clang-format on

Clip* below(Clip& place, std::string_view path) { return path.empty() ? &place : place.find(path); }

// Frame 0 stands for no frame number, and only then is the label compared; a state with both is
// judged by its frame alone.
bool inState(const Clip& c, const ClipState& s) {
    return s.frame != 0 ? c.currentFrame() == s.frame : c.currentLabel() == s.label;
}

}  // namespace

std::span<const DropRule> dropRules() { return kRules; }

// Rule 1 gives the wrapper of view "main" followed by ".dor.m2". holds() and runAction() both look
// the clip up by this path, so the test and the action work on the same place.
std::string placePath(const DropRule& rule) {
    if (rule.view.empty()) return "panel";
    const state::HouseView* view = state::viewByLabel(rule.view);
    if (!view) return "dor0";  // names no clip: the rule cannot hold
    return std::string(view->wrapper) + ".dor.m" + std::to_string(rule.zone);
}

DragAndDrop::DragAndDrop(platform::Stage& stage, state::RunValues& values, InventoryBar& bar,
                         state::Controller& controller, std::function<void()> onUnusedRelease,
                         std::function<void(int frame)> openView)
    : stage_(stage),
      values_(values),
      bar_(bar),
      controller_(controller),
      onUnusedRelease_(std::move(onUnusedRelease)),
      openView_(std::move(openView)) {}

void DragAndDrop::log(const std::string& line) const { stage_.log().write(line); }

void DragAndDrop::lock() const { controller_.DisabledFunc(); }

state::MyVar& DragAndDrop::world() const { return controller_.record(); }

void DragAndDrop::unlock() const { controller_.EnabledFunc(); }

// ---- the drag

void DragAndDrop::startDrag(int viewFrame) {
    // By key the first press always holds the item; its view opens on a second press of
    // the held icon, so a keyboard player can both look at an item and use it.
    keyViewFrame_ = stage_.keyPress() ? viewFrame : 0;
    viewOnClick_ = stage_.keyPress() ? 0 : viewFrame;
    Clip* icon = drag_.anothermov.get();
    if (const Stack* s = stackFor(drag_.item)) {
        if (world().at(s->counter) >= 1) {
            countDown(*s, bar_);
            drag_.pieceInHand = s->item;
            if (icon) icon->setVisible(world().at(s->counter) > 0);
        }
    } else if (icon && viewFrame == 0) {
        // An item with a view keeps its icon until it is clear the press was no click.
        icon->setVisible(false);
    }
    stage_.setPointerVisible(false);
    Clip* token = bar_.token();
    if (token) {
        token->setAlpha(1);
        // The token is only a picture under the pointer: even faded out where a drop left
        // it, it must never catch the next click meant for what lies below.
        token->setMouseEnabled(false);
        token->setMouseChildren(false);
    }
    lock();
    if (token) stage_.startDrag(*token);
    carry_ = stage_.touchMode() || stage_.keyPress() ? Carry::Pressed : Carry::None;
    stage_.addStageListener(PointerEvent::Release, kReleaseKey, [this] { releaseInDrag(); });
}

bool DragAndDrop::listening() const { return stage_.hasStageListener(PointerEvent::Release, kReleaseKey); }

void DragAndDrop::stopListening() {
    // Every drop that ends a drag comes through here: a Consume by coomonremo(), a HandOver
    // directly, a Counted or unused one by allhidefun(). inHand() turns false at this point.
    stage_.removeStageListener(PointerEvent::Release, kReleaseKey);
    endCarry();
}

// ---- the drop test

bool DragAndDrop::holds(const DropRule& rule) const {
    if (rule.item != drag_.item) return false;
    if (rule.mustBeClear && world().at(rule.mustBeClear)) return false;
    Clip* place = stage_.find(placePath(rule));
    if (!place) return false;
    if (!rule.view.empty()) {
        Clip* root = stage_.root();
        if (!root || root->currentLabel() != rule.view || place->currentFrame() != 2 || drag_.DragClip) return false;
    } else if (place->currentFrame() != rule.panelFrame) {
        return false;
    }
    for (const ClipState& s : rule.state) {
        if (!s.used()) continue;
        Clip* c = below(*place, s.path);
        if (!c || !inState(*c, s)) return false;
    }
    Clip* hit = place->find(rule.hit);
    Clip* token = bar_.token();
    return hit && token && token->hitTestObject(*hit);
}

const DropRule* DragAndDrop::matchingRule() const {
    // Table order decides, and the first rule that holds wins. Rules for the same item are kept
    // apart by place or state: the stick rules 30, 33 and 36 ask for box frames 1, 4 and 7.
    for (const DropRule& r : kRules) {
        if (holds(r)) return &r;
    }
    return nullptr;
}

bool DragAndDrop::clickedForView() {
    const int frame = viewOnClick_;
    viewOnClick_ = 0;
    const Clip* icon = drag_.anothermov.get();
    const platform::Point at = stage_.pointer();
    if (frame == 0 || !icon || !icon->globalBounds().contains(at.x, at.y)) return false;
    // No drop happened: the item is back at once and nothing waits, so the view's own
    // parts take the next press straight away.
    drag_.pieceInHand = 0;
    if (const Stack* s = stackFor(drag_.item); s && world().at(s->counter) >= 0) countUp(*s, bar_);
    stage_.setPointerVisible(true);
    stage_.stopDrag();
    stopListening();
    if (Clip* token = bar_.token()) {
        token->setX(BarLayout::kParkX);
        token->setAlpha(1);
    }
    bar_.showAllIcons();
    drag_.coomonboo = false;
    unlock();
    if (openView_) openView_(frame);
    return true;
}

void DragAndDrop::hitfunscheck() {
    if (drag_.abcdefgh) return;
    if (clickedForView()) return;
    // Either the piece is fitted now or the fallback gives it back to its stack.
    drag_.pieceInHand = 0;
    const int item = drag_.item;
    if (const DropRule* rule = matchingRule()) {
        log("drop: rule " + std::to_string(rule->number) + " holds for item " + std::to_string(item));
        apply(*rule);
        settle({rule->kind == DropKind::Consume ? DropOutcome::Used : DropOutcome::Placed, item, rule, {}});
    } else {
        // Where it was let go, before the item starts home.
        const std::string_view answer = refusalAnswer();
        fallback();
        settle({DropOutcome::Refused, item, nullptr, answer});
    }
}

void DragAndDrop::settle(const DropResult& result) {
    soundOf(result);
    if (!result.answer.empty()) {
        controller_.answer(result.answer);
    } else if (result.outcome == DropOutcome::Used && dropSpendsOutOfSight(result.rule->number)) {
        const std::span<const int> spent(&result.item, 1);
        controller_.answer(usedUpLine(spent), usedUpLine(spent, stage_.texts()));
    }
    if (dropListener_) dropListener_(result);
}

void DragAndDrop::soundOf(const DropResult& result) const {
    switch (result.outcome) {
        case DropOutcome::Used: stage_.sound(platform::Sound::DropUsed); break;
        case DropOutcome::Placed: stage_.sound(platform::Sound::DropPlaced); break;
        case DropOutcome::Refused: {
            // Let go back over the bar, the drag was only called off (unless it was let go
            // on another item, which answers); anywhere else it was refused.
            const platform::Point at = stage_.pointer();
            const Clip* column = bar_.bar();
            if (!result.answer.empty() || !column || !column->globalBounds().contains(at.x, at.y))
                stage_.sound(platform::Sound::DropRefused);
            break;
        }
    }
}

namespace {

// A part of an open close-up the player may mean: a named child on show under the pointer,
// topmost first.
const Clip* partUnder(const Clip& closeUp, platform::Point at) {
    const auto& parts = closeUp.children();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        const Clip& c = **it;
        if (!c.name().empty() && c.onScreen() && c.globalBounds().contains(at.x, at.y)) return &c;
    }
    return nullptr;
}

bool anyRuleFor(int item, std::string_view view, int zone) {
    return std::any_of(kRules.begin(), kRules.end(),
                       [&](const DropRule& r) { return r.item == item && r.view == view && r.zone == zone; });
}

}  // namespace

std::string_view DragAndDrop::refusalAnswer() const {
    const platform::Point at = stage_.pointer();
    const Clip* root = stage_.root();
    const state::HouseView* view = root ? state::viewByLabel(root->currentLabel()) : nullptr;
    const Clip* room = view ? stage_.find(std::string(view->wrapper) + ".dor") : nullptr;
    if (const std::string_view onItem = bagAnswer(at); !onItem.empty()) return onItem;
    // Over an open view or close-up the player meant it, wherever on it they let go; the
    // part under the pointer may have a reason of its own.
    if (drag_.DragClip) {
        const Clip* panel = stage_.find("panel");
        const Clip* box = panel ? panel->child("box") : nullptr;
        if (box && box->onScreen() && box->globalBounds().contains(at.x, at.y))
            return refusalLine(drag_.item, box->symbolName(), box->currentFrame());
        if (panel && panel->onScreen() && panel->globalBounds().contains(at.x, at.y)) return kNoUseHere;
        // Let go on the room around the item's view: no place of the room takes an item
        // while the view is open, so anywhere on it the drop is refused, with the reason
        // of the part under the pointer where it has one. Clicking closer first would not
        // help, so that advice is left out.
        if (!room || !room->globalBounds().contains(at.x, at.y)) return {};
        const std::string_view line = roomAnswer(*view, *room, at);
        return line.empty() || line == kLookCloserFirst ? kNoUseHere : line;
    }
    return room ? roomAnswer(*view, *room, at) : std::string_view{};
}

std::string_view DragAndDrop::bagAnswer(platform::Point at) const {
    // Let go on another item's icon in the bag: items are never put together in the bag
    // itself, but the view of the other one may take it.
    for (int id : values_.array) {
        const Clip* icon = bar_.icon(id);
        if (id == drag_.item || !icon || !bar_.inView(id) || !icon->globalBounds().contains(at.x, at.y)) continue;
        const ItemInfo* other = item(id);
        const bool itsViewTakesIt = other && other->examineFrame != 0 &&
            std::any_of(kRules.begin(), kRules.end(), [&](const DropRule& r) {
                return r.item == drag_.item && r.view.empty() && r.panelFrame == other->examineFrame;
            });
        return itsViewTakesIt ? kLookCloserFirst : kNoUseHere;
    }
    return {};
}

std::string_view DragAndDrop::roomAnswer(const state::HouseView& view, const Clip& room, platform::Point at) const {
    // An open close-up covers the rest of its view.
    for (int k = 1; k <= view.zones; ++k) {
        const Clip* zone = room.child("m" + std::to_string(k));
        if (!zone || zone->currentFrame() < 2) continue;
        if (const Clip* part = partUnder(*zone, at)) return refusalLine(drag_.item, part->symbolName(), part->currentFrame());
        return zone->globalBounds().contains(at.x, at.y) ? kNoUseHere : std::string_view{};
    }
    for (int k = 1; k <= view.zones; ++k) {
        const Clip* zone = room.child("m" + std::to_string(k));
        if (!zone || !zone->buttonMode() || !zone->onScreen() || !zone->globalBounds().contains(at.x, at.y)) continue;
        return anyRuleFor(drag_.item, view.label, k) ? kLookCloserFirst : kNoUseHere;
    }
    return {};
}

void DragAndDrop::runAction(const DropRule& rule, const Action& action) {
    if (action.verb == Verb::None) return;
    const std::string where = placePath(rule);
    Clip* place = stage_.find(where);
    // An empty path means the zone clip itself. Rule 4 sends it from frame 2 to frame 3, and while
    // it is off frame 2 holds() refuses the rules for the other two balls.
    Clip* target = place ? below(*place, action.target.path) : nullptr;
    if (!target) {
        std::string path = where;
        if (!action.target.path.empty()) path += "." + std::string(action.target.path);
        log("drop rule " + std::to_string(rule.number) + ": no clip " + path + "; its flags are set all the same");
        return;
    }
    const ClipState& t = action.target;
    switch (action.verb) {
        case Verb::Show: target->setVisible(true); break;
        case Verb::PlayFrom:
            if (t.frame != 0) target->gotoAndPlay(t.frame);
            else target->gotoAndPlay(t.label);
            break;
        case Verb::GoTo:
            if (t.frame != 0) target->gotoAndStop(t.frame);
            else target->gotoAndStop(t.label);
            break;
        case Verb::None: break;
    }
}

void DragAndDrop::apply(const DropRule& rule) {
    switch (rule.kind) {
        case DropKind::Consume:
            world().at(rule.flag) = true;
            runAction(rule, rule.action);
            drag_.abcdefgh = true;
            coomonremo();
            // Once the item has left the hand, which ends the drag's hold on the lock.
            if (rule.unlock) unlock();
            if (rule.both.first && world().at(rule.both.first) && world().at(rule.both.second)) {
                if (rule.both.also) world().at(rule.both.also) = true;
                runAction(rule, rule.both.action);
            }
            armGuard(kGuardMs);
            break;
        case DropKind::HandOver: {
            lock();
            runAction(rule, rule.action);
            world().at(rule.flag) = true;
            stage_.setPointerVisible(true);
            drag_.abcdefgh = true;
            stage_.stopDrag();
            if (Clip* token = bar_.token()) token->setAlpha(0);
            stopListening();
            armGuard(kLongGuardMs);
            break;
        }
        case DropKind::Counted:
            lock();
            stage_.setPointerVisible(true);
            world().at(rule.flag) = true;
            runAction(rule, rule.action);
            drag_.abcdefgh = true;
            allhidefun();
            if (const Stack* s = stackFor(rule.item)) takeOff(*s, bar_);
            armGuard(kLongGuardMs);
            break;
    }
}

void DragAndDrop::fallback() {
    if (const Stack* s = stackFor(drag_.item); s && world().at(s->counter) >= 0) countUp(*s, bar_);
    allhidefun();
    unlock();
    drag_.abcdefgh = true;
    armGuard(kGuardMs);
    if (onUnusedRelease_) onUnusedRelease_();
}

// Only schedules the clearing: the caller has to set abcdefgh first, as apply() and fallback() do.
void DragAndDrop::armGuard(int ms) {
    // The last guard's timer is never cleared: a drop arms a guard only once the last one
    // is down, and the handle is kept for the saved game alone.
    values_.cleartimer = stage_.timers().setTimeout(ms, [this] { boolabcdstru(); });
}

// ---- the two ends of a drag

void DragAndDrop::coomonremo() {
    stage_.setPointerVisible(true);
    if (Clip* token = bar_.token()) token->setX(BarLayout::kParkX);
    stage_.stopDrag();
    stopListening();
    drag_.coomonboo = false;
    Clip* icon = bar_.icon(drag_.item);
    // The icon keeps its y and moves only in x; y is 0 when there is no icon. drag_.item must
    // still name the dragged item here, since it picks what leaves the bar.
    bar_.remove(drag_.item, BarLayout::kConsumedX, icon ? icon->y() : 0);
}

void DragAndDrop::allhidefun() {
    stage_.setPointerVisible(true);
    Clip* token = bar_.token();
    if (token) token->setAlpha(0);
    stage_.stopDrag();
    lock();
    stopListening();
    drag_.coomonboo = false;
    // Without a token there is no flight whose end could bring back the icons and the input, so
    // that is done at once.
    if (!token) {
        showobjects();
        return;
    }
    platform::Point home{drag_.valx, drag_.valy};
    // The press was noted in stage coordinates, while a clip's position counts from its parent.
    // With an unscaled parent at (100, 50), a press at (300, 200) becomes (200, 150).
    if (Clip* parent = token->parent()) home = parent->globalToLocal(home);
    stage_.tweens().moveTo(token->ref(), home.x, home.y, kReturnMs, platform::Ease::SineIn, [this] { showobjects(); });
}

// Reached after a fitted piece as well as after an unused item, so the lock taken by a Counted
// rule ends here too.
void DragAndDrop::showobjects() {
    if (Clip* token = bar_.token()) {
        token->setX(BarLayout::kParkX);
        token->setAlpha(1);
    }
    bar_.showAllIcons();
    unlock();
}

}  // namespace escape::inventory
