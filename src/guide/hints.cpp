#include "guide/hints.h"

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
using platform::PointerEvent;

std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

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
std::string whereToLook(const Step& step) {
    std::string room(roomName(step.view));
    if (!step.examine.empty())
        return "Look closely at the " + std::string(itemName(step.examine.front())) + " in your bag";
    if (step.zone > 0)
        return "Look closely at the " + std::string(zoneName(step.view, step.zone)) + " in the " +
               room;
    std::string_view loose = looseItemLabel(step);
    if (!loose.empty()) return "Look for the " + std::string(loose) + " in the " + room;
    return "Look around the " + room;
}

}  // namespace

std::string lowerFirst(std::string_view text) {
    std::string s(text);
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

std::array<std::string, kHintTiers> tiersFor(const Step& step) {
    std::array<std::string, kHintTiers> t;
    t[0] = whereToLook(step);
    if (!step.lock.empty()) {
        std::string zone(zoneName(step.view, step.zone));
        t[1] = capitalised("the " + zone + "'s code: " + lowerFirst(step.clue));
        t[2] = "Set the " + zone + " lock in the " + std::string(roomName(step.view)) + " to " +
               codeText(step);
    } else {
        t[1] = std::string(step.what);
        t[2] = std::string(step.exact);
    }
    return t;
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

std::string waitingText(const Step& lock, const Step& awaited) {
    if (!awaited.missing.empty()) return std::string(awaited.missing);
    return "The code is right, but the " + std::string(zoneName(lock.view, lock.zone)) +
           " waits: " + lowerFirst(awaited.what);
}

Hint hintFor(const WorldBits& world, const Step* lockAtCode) {
    Hint hint;
    if (lockAtCode && !isDone(*lockAtCode, world)) {
        const Step* awaited = awaitedBy(*lockAtCode, world);
        const Step* doable = awaited ? nextTowards(world, *awaited) : nullptr;
        if (doable) {
            auto tiers = tiersFor(*doable);
            hint.step = doable;
            hint.tiers[0] = waitingText(*lockAtCode, *awaited);
            // Where the chain starts; what to use there when the first tier only hinted
            // at the awaited step itself.
            bool toldWhat = awaited->missing.empty();
            hint.tiers[1] = doable == awaited && !toldWhat ? tiers[1] : tiers[0];
            hint.tiers[2] = tiers[2];
            return hint;
        }
    }
    const Step* next = nextOnWayOut(world);
    if (!next) {
        hint.tiers.fill("Nothing is left to find: the front door is open");
        return hint;
    }
    hint.step = next;
    hint.tiers = tiersFor(*next);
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
        std::size_t lineLen = out.size() - lineStart;
        if (lineLen > 0 && lineLen + 1 + word.size() > width) {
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
    Hint hint = hintFor(world, lockShowingItsCode());
    bool sameState = tier_ > 0 && world == lastWorld_ && hint.step == lastStep_;
    tier_ = sameState ? std::min(tier_ + 1, kHintTiers) : 1;
    lastWorld_ = world;
    lastStep_ = hint.step;

    Clip* text = root->child("hintText");
    Clip* plate = root->child("hintPlate");
    if (text) {
        text->setText(foldLines(hint.tiers[static_cast<std::size_t>(tier_ - 1)]));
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
