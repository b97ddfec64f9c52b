#include "guide/hints.h"

#include <algorithm>

#include "guide/route.h"

#include "inventory/catalogue.h"
#include "platform/stage.h"
#include "scenes/lock_table.h"
#include "scenes/view_tables.h"
#include "state/house_views.h"
#include "state/controller.h"
#include "state/my_var.h"

namespace escape::guide {

namespace {

using platform::Clip;
using platform::fillIn;
using platform::N_;
using platform::PointerEvent;
using platform::Texts;

// The loose item a step takes from the room, named as its bar label ("green bottle"):
// the pickup's instance is called after the item's flag stem.
std::string_view looseItemLabel(const Step& step) {
    for (const Action& a : step.actions) {
        if (a.kind != ActionKind::Click) continue;
        for (const inventory::ItemInfo& item : inventory::catalogue()) {
            if (!item.name.empty() && item.name == a.path) return item.label;
        }
    }
    return {};
}

// The first tier: the one thing to look at and where it is, in the words of the screen
// (the close-up's object, the item in the bar, the loose item in its room).
std::string whereToLook(const Step& step, const Texts& t) {
    std::string_view room = t.tr(roomName(step.view));
    if (!step.examine.empty())
        return fillIn(t.tr(N_("Look closely at the {1} in your bag")), {t.tr(itemName(step.examine.front()))});
    if (step.zone > 0)
        return fillIn(t.tr(N_("Look closely at the {1} in the {2}")), {t.tr(zoneName(step.view, step.zone)), room});
    std::string_view loose = looseItemLabel(step);
    if (!loose.empty()) return fillIn(t.tr(N_("Look for the {1} in the {2}")), {t.tr(loose), room});
    return fillIn(t.tr(N_("Look around the {1}")), {room});
}

// A letter's first byte in UTF-8 (not a continuation byte).
bool startsALetter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string lowerFirst(std::string_view text) {
    std::string s(text);
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

std::string capitalised(std::string_view text) {
    std::string s(text);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::array<std::string, kHintTiers> tiersFor(const Step& step, const Texts& t) {
    std::array<std::string, kHintTiers> tiers;
    tiers[0] = whereToLook(step, t);
    if (!step.lock.empty()) {
        std::string_view zone = t.tr(zoneName(step.view, step.zone));
        tiers[1] = capitalised(fillIn(t.tr(N_("The {1}'s code: {2}")), {zone, lowerFirst(t.tr(step.clue))}));
        tiers[2] = fillIn(t.tr(N_("Set the {1} lock in the {2} to {3}")),
                          {zone, t.tr(roomName(step.view)), codeText(step, t)});
    } else {
        tiers[1] = std::string(t.tr(step.what));
        tiers[2] = std::string(t.tr(step.exact));
    }
    return tiers;
}

namespace {

// The step that brings the first precondition of `lock`'s lock still clear in `world`,
// or null when the lock waits for none.
const Step* awaitedBy(const Step& lock, const WorldBits& world) {
    const scenes::LockRow* row = scenes::lockBySymbol(lock.lock);
    if (!row) return nullptr;
    for (state::FieldRef pre : row->preconditions) {
        if (!world.test(pre.index())) return planner().producer(static_cast<int>(pre.index()));
    }
    return nullptr;
}

}  // namespace

std::string waitingText(const Step& lock, const Step& awaited, bool inReach, const Texts& t) {
    if (inReach && !awaited.missing.empty()) return std::string(t.tr(awaited.missing));
    return fillIn(t.tr(N_("The code is right, but the {1} waits: {2}")),
                  {t.tr(zoneName(lock.view, lock.zone)), lowerFirst(t.tr(awaited.what))});
}

Hint hintFor(const WorldBits& world, const Step* lockAtCode, const Texts& t) {
    Hint hint;
    if (lockAtCode && !isDone(*lockAtCode, world)) {
        const Step* awaited = awaitedBy(*lockAtCode, world);
        const Step* doable = awaited ? nextTowards(world, *awaited) : nullptr;
        if (doable) {
            auto tiers = tiersFor(*doable, t);
            hint.step = doable;
            // A step done on an item in the bag is in reach once it can be done: before,
            // the item is still to be found.
            const bool inReach = awaited->examine.empty() || doable == awaited;
            hint.tiers[0] = waitingText(*lockAtCode, *awaited, inReach, t);
            // Where the chain starts; what to use there when the first tier only hinted
            // at the awaited step itself.
            bool toldWhat = awaited->missing.empty() || !inReach;
            hint.tiers[1] = doable == awaited && !toldWhat ? tiers[1] : tiers[0];
            hint.tiers[2] = tiers[2];
            return hint;
        }
    }
    const Step* next = nextOnWayOut(world);
    if (!next) {
        hint.tiers.fill(std::string(t.tr(N_("Nothing is left to find: the front door is open"))));
        return hint;
    }
    hint.step = next;
    hint.tiers = tiersFor(*next, t);
    return hint;
}

std::string foldLines(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(pos, end - pos);
        std::size_t lineLen = static_cast<std::size_t>(
            std::count_if(out.begin() + static_cast<std::ptrdiff_t>(lineStart), out.end(), startsALetter));
        std::size_t wordLen = static_cast<std::size_t>(std::count_if(word.begin(), word.end(), startsALetter));
        if (lineLen > 0 && lineLen + 1 + wordLen > width) {
            out += '\n';
            lineStart = out.size();
        } else if (lineLen > 0) {
            out += ' ';
        }
        out += word;
        pos = end + 1;
    }
    return out;
}

void HintButton::onFrame(int frame) {
    if (frame != 1) return;
    Clip& self = clip();
    self.setButtonMode(true);
    self.addListener(PointerEvent::Click, "hint", [this] { press(); });
}

const Step* HintButton::lockShowingItsCode() const {
    Clip* root = clip().stage().root();
    const state::MyVar* world = state::recordOf(clip());
    int zone = world ? world->TopCount : 0;
    if (!root || zone <= 0) return nullptr;
    std::string room = root->currentLabel();
    for (const state::HouseView& v : state::kHouseViews) {
        if (v.label != room) continue;
        for (const Step& s : steps()) {
            if (s.lock.empty() || s.view != room || s.zone != zone) continue;
            const scenes::LockRow* lock = scenes::lockBySymbol(s.lock);
            Clip* box =
                root->find(std::string(v.wrapper) + ".dor.m" + std::to_string(zone) + ".box");
            if (!lock || !box) return nullptr;
            for (int d = 0; d < lock->dialCount(); ++d) {
                Clip* dial = box->child("d" + std::to_string(d + 1));
                if (!dial || dial->currentFrame() != lock->targets[static_cast<std::size_t>(d)])
                    return nullptr;
            }
            return &s;
        }
    }
    return nullptr;
}

void HintButton::press() {
    platform::Stage& stage = clip().stage();
    Clip* root = stage.root();
    const state::MyVar* record = state::recordOf(clip());
    if (!root || !record) return;
    stage.sound(platform::Sound::Hint);
    WorldBits world = worldBitsOf(*record);
    const Step* atCode = lockShowingItsCode();
    Hint hint = hintFor(world, atCode);
    Hint shown = stage.texts().isEnglish() ? hint : hintFor(world, atCode, stage.texts());
    bool sameState = tier_ > 0 && world == lastWorld_ && hint.step == lastStep_;
    tier_ = sameState ? std::min(tier_ + 1, kHintTiers) : 1;
    lastWorld_ = world;
    lastStep_ = hint.step;

    Clip* text = root->child("hintText");
    Clip* plate = root->child("hintPlate");
    if (text) {
        const auto tier = static_cast<std::size_t>(tier_ - 1);
        text->setText(foldLines(hint.tiers[tier]), foldLines(shown.tiers[tier]));
        stage.say(hint.tiers[tier], shown.tiers[tier]);
        text->setVisible(true);
        text->setMouseEnabled(false);
    }
    if (plate) {
        plate->setVisible(true);
        plate->setMouseEnabled(false);
        plate->setMouseChildren(false);
    }
    // A repeating timer that ends itself: play does not wait for a hint to fade.
    if (hideTimer_) stage.timers().clear(hideTimer_);
    platform::ClipRef ref = clip().ref();
    // The timer belongs to the button: once the button is gone it never fires.
    hideTimer_ = stage.timers().setInterval(
        kShowMs,
        [this, &stage] {
            if (Clip* r = stage.root()) {
                if (Clip* t = r->child("hintText")) t->setVisible(false);
                if (Clip* p = r->child("hintPlate")) p->setVisible(false);
            }
            stage.timers().clear(hideTimer_);
            hideTimer_ = 0;
        },
        ref);
}

// These Root children are the names press looks up, so a rename must be made in both places.
std::vector<platform::SymbolExpectation> guideArtExpectations() {
    return {
        {"HintButton", 1, {}, {}},
        {"HintPlate", 1, {}, {}},
        {"Root", 10, {}, {"hintBtn", "hintText", "hintPlate"}},
    };
}

void registerGuideBehaviours(platform::Stage& stage) {
    stage.registerBehaviour("HintButton", [](Clip&) { return std::make_unique<HintButton>(); });
}

}  // namespace escape::guide
