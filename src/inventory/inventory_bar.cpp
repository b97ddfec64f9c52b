#include "inventory/inventory_bar.h"

#include <algorithm>
#include <string>

#include "inventory/catalogue.h"
#include "platform/stage.h"
#include "state/controller.h"
#include "state/run_values.h"

// How many anchors the bar needs: the most items a player can hold at once. Sixteen
// items lie free from the start; the locks hand out more while most of them take clue
// items back, every "replaced by" pair of the catalogue (5/40, 29/47, 26/49, 39/50,
// 56/51, 11/43, 16/52, 20/53, 3/54) never shares the bar, and most later items need
// others used up first (the hand alone needs eleven gone). The walkthrough holds 21 at
// its fullest; a hoarder who puts off every use he can stays a few above that, under
// 30. Thirty slots of 57.8 units are exactly what the scroller's five pages of six
// slots bring into view; the art carries six more anchors past the last page so that
// every slot name nn0 .. nn35 exists.

namespace escape::inventory {

using platform::Clip;
using platform::ClipRef;
using platform::PointerEvent;

state::MyVar& InventoryBar::record() const { return controller_.record(); }

InventoryBar::InventoryBar(platform::Stage& stage, state::RunValues& values, state::Controller& controller)
    : stage_(stage), values_(values), controller_(controller) {}

void InventoryBar::log(std::string_view line) const { stage_.log().write(line); }

Clip* InventoryBar::bar() const { return stage_.find("pannals"); }

Clip* InventoryBar::content() const {
    Clip* b = bar();
    return b ? b->child("content") : nullptr;
}

Clip* InventoryBar::icon(int id) const {
    Clip* c = content();
    return c ? c->child("md" + std::to_string(id)) : nullptr;
}

Clip* InventoryBar::anchor(int slot) const {
    Clip* c = content();
    return c ? c->child("nn" + std::to_string(slot)) : nullptr;
}

Clip* InventoryBar::token() const { return stage_.find("called"); }

bool InventoryBar::contains(int id) const {
    return std::find(values_.array.begin(), values_.array.end(), id) != values_.array.end();
}

// ---- take

void InventoryBar::subtakeInv(int id) {
    stage_.sound(platform::Sound::Take);
    if (const ItemInfo* info = item(id); info && !info->label.empty()) {
        const platform::Texts& texts = stage_.texts();
        constexpr std::string_view kTaken = platform::N_("Taken: {1}");
        stage_.say(platform::fillIn(kTaken, {info->label}), platform::fillIn(texts.tr(kTaken), {texts.tr(info->label)}));
    }
    values_.array.insert(values_.array.begin(), id);
    noteNews(id);
    if (Clip* i = icon(id)) {
        i->setY(BarLayout::kTakeEntryY);
        i->setAlpha(1);
        i->setVisible(true);
    } else {
        log("inventory: no icon md" + std::to_string(id) + " for the take");
    }
    Clip* t = token();
    const platform::Point p = stage_.pointer();
    if (t) {
        t->setAlpha(1);
        t->gotoAndStop(id);
        t->setPosition(p.x, p.y);
    }
    controller_.DisabledFunc();
    if (t) t->setPosition(p.x, p.y);
    // Every take writes the whole saved game at once: a crash right after a pickup
    // must not lose the item.
    controller_.saveFun();
    if (!t) {
        log("inventory: no drag token \"called\"; the take lands without its animation");
        forloop2({});
        return;
    }
    ClipRef ref = t->ref();
    stage_.tweens().scaleTo(ref, BarLayout::kTakeZoomScale, BarLayout::kTakeZoomScale, BarLayout::kTakeMoveMs);
    stage_.tweens().moveTo(ref, BarLayout::kTakeZoom.x, BarLayout::kTakeZoom.y, BarLayout::kTakeMoveMs,
                           platform::Ease::QuadOut, [this, ref] { zoomfun1(ref); });
}

void InventoryBar::zoomfun1(ClipRef t) {
    stage_.tweens().scaleTo(t, BarLayout::kTakeRestScale, BarLayout::kTakeRestScale, BarLayout::kTakeShrinkMs,
                            platform::Ease::QuadOut, [this, t] { zoomfun2(t); });
}

void InventoryBar::zoomfun2(ClipRef t) {
    stage_.tweens().moveTo(t, BarLayout::kTakeLanding.x, BarLayout::kTakeLanding.y, BarLayout::kTakeLandMs,
                           platform::Ease::SineIn, [this, t] { forloop2(t); });
}

void InventoryBar::forloop2(ClipRef t) {
    if (Clip* c = t.get()) c->setX(BarLayout::kTokenOffX);
    controller_.EnabledFunc();
    funloop();
}

// ---- layout

void InventoryBar::funloop() {
    for (std::size_t k = 0; k < values_.array.size(); ++k) {
        const int id = values_.array[k];
        Clip* i = icon(id);
        Clip* a = anchor(static_cast<int>(k));
        if (!i || !a) {
            log("inventory: slot " + std::to_string(k) + " has no " + (i ? "anchor nn" + std::to_string(k) :
                                                                          "icon md" + std::to_string(id)));
            continue;
        }
        i->setX(a->x());
        a->gotoAndStop(1);
        stage_.tweens().changeBy(i->ref(), platform::TweenProp::Y, a->y() - i->y(), BarLayout::kSlideMs);
    }
}

void InventoryBar::placeAtAnchors() {
    for (std::size_t k = 0; k < values_.array.size(); ++k) {
        Clip* i = icon(values_.array[k]);
        Clip* a = anchor(static_cast<int>(k));
        if (i && a) i->setPosition(a->x(), a->y());
    }
}

void InventoryBar::remove(int id, float x, float y) {
    if (Clip* i = icon(id)) i->setPosition(x, y);
    std::erase(values_.array, id);
    funloop();
    refreshNews();
}

void InventoryBar::armIcons(const std::function<void(Clip& icon)>& onPress) {
    for (int n = 1; n <= values_.total; ++n) {
        Clip* i = icon(n);
        if (!i) continue;
        ClipRef ref = i->ref();
        i->setButtonMode(true);
        i->addListener(PointerEvent::Press, "pannalscontentclicks", [ref, onPress] {
            if (Clip* c = ref.get()) onPress(*c);
        });
    }
}

void InventoryBar::freezeIcons() {
    for (int n = 1; n <= kItemCount; ++n) {
        if (Clip* i = icon(n)) {
            i->removeListener(PointerEvent::Press, "pannalscontentclicks");
            i->setButtonMode(false);
        }
    }
}

void InventoryBar::showAllIcons() {
    for (int n = 1; n <= kItemCount; ++n) {
        if (Clip* i = icon(n)) {
            i->setAlpha(1);
            i->setVisible(true);
        }
    }
}

// ---- scroller

float InventoryBar::scrollOffset() const {
    Clip* c = content();
    return c ? c->y() : 0;
}

void InventoryBar::armScroller() {
    Clip* b = bar();
    if (!b) return;
    if (Clip* up = b->child("Up_Arr"); up && scrollOffset() > BarLayout::kForwardLimit) {
        up->setButtonMode(true);
        up->addListener(PointerEvent::Press, "scrollForward", [this] { scrollForward(); });
    }
    if (Clip* down = b->child("Down_Arr"); down && scrollOffset() <= 0) {
        down->setButtonMode(true);
        down->addListener(PointerEvent::Click, "scrollBack", [this] { scrollBack(); });
    }
}

void InventoryBar::scrollForward() {
    if (scrollOffset() > BarLayout::kForwardLimit) scrollBy(-BarLayout::kPage);
}

void InventoryBar::scrollBack() {
    if (scrollOffset() < 0) scrollBy(BarLayout::kPage);
}

bool InventoryBar::inView(int id) const {
    const auto at = std::find(values_.array.begin(), values_.array.end(), id);
    return at != values_.array.end() && slotSide(static_cast<int>(at - values_.array.begin())) == 0;
}

void InventoryBar::scrollToShow(int id) {
    const auto at = std::find(values_.array.begin(), values_.array.end(), id);
    const Clip* c = content();
    const Clip* a = at == values_.array.end() ? nullptr : anchor(static_cast<int>(at - values_.array.begin()));
    if (!c || !a || !c->mask()) return;
    const platform::Rect& window = *c->mask();
    // Tab may pass several icons while a page still slides: aim from where it will rest,
    // and turn a slide under way towards the new page.
    const bool sliding = scrollTween_ && stage_.tweens().running(scrollTween_);
    const float from = sliding ? scrollTarget_ : c->y();
    float offset = from;
    while (offset + a->y() < window.y && offset < 0) offset += BarLayout::kPage;
    while (offset + a->y() >= window.y + window.h && offset - BarLayout::kPage >= BarLayout::kScrollLow) {
        offset -= BarLayout::kPage;
    }
    if (offset == from) return;
    if (sliding) {
        stage_.tweens().cancel(scrollTween_);
        scrollTween_ = 0;
    }
    if (offset != c->y()) {
        scrollBy(offset - c->y());
    } else if (sliding) {
        endScroll();  // turned back just where it set out from
    }
}

void InventoryBar::scrollBy(float amount) {
    Clip* c = content();
    // The input lock keeps a second press out while a page moves; this holds the
    // bounds even where nothing locks (a page must end on a page).
    if (!c || (scrollTween_ && stage_.tweens().running(scrollTween_))) return;
    // The tip would stay where its icon was while the icon slides out of view.
    hideName();
    stage_.sound(platform::Sound::Press);
    controller_.DisabledFunc();
    scrollTarget_ = c->y() + amount;
    scrollTween_ = stage_.tweens().changeBy(c->ref(), platform::TweenProp::Y, amount, BarLayout::kScrollMs,
                                            platform::Ease::QuadOut, [this] { endScroll(); });
}

void InventoryBar::endScroll() {
    scrollTween_ = 0;
    controller_.EnabledFunc();
    armScroller();
    refreshNews();
}

// ---- the bag's news

namespace {
constexpr const char* kNewsMarkSymbol = "NewsMark";
constexpr const char* kNewsMarkName = "newsMark";
}  // namespace

int InventoryBar::slotSide(int slot) const {
    const Clip* c = content();
    const Clip* a = anchor(slot);
    if (!c || !a || !c->mask()) return 0;
    // The anchor stands where its icon's centre comes to rest; the mask is the window,
    // in the bar's coordinates.
    const platform::Rect& window = *c->mask();
    const float y = c->y() + a->y();
    if (y < window.y) return -1;
    if (y >= window.y + window.h) return 1;
    return 0;
}

void InventoryBar::noteNews(int id) {
    if (!hasNews(id)) news_.push_back(id);
    refreshNews();
}

bool InventoryBar::hasNews(int id) const { return std::find(news_.begin(), news_.end(), id) != news_.end(); }

void InventoryBar::refreshNews() {
    bool above = false, below = false;
    std::erase_if(news_, [&](int id) {
        const auto at = std::find(values_.array.begin(), values_.array.end(), id);
        if (at == values_.array.end()) return true;
        const int side = slotSide(static_cast<int>(at - values_.array.begin()));
        above = above || side < 0;
        below = below || side > 0;
        return side == 0;
    });
    Clip* b = bar();
    if (!b) return;
    const int held = static_cast<int>(values_.array.size());
    const bool itemsAbove = held > 0 && slotSide(0) < 0;
    const bool itemsBelow = held > 0 && slotSide(held - 1) > 0;
    // Down_Arr at the head of the column brings the items above into view, Up_Arr at
    // its foot those below.
    const struct {
        const char* name;
        bool lit;      // news lies that way
        bool leadsOn;  // any item lies that way
    } arrows[] = {{"Down_Arr", above, itemsAbove}, {"Up_Arr", below, itemsBelow}};
    for (const auto& [arrowName, lit, leadsOn] : arrows) {
        Clip* arrow = b->child(arrowName);
        if (!arrow) continue;
        arrow->setAlpha(leadsOn ? 1.0f : platform::kDimmedControlAlpha);
        Clip* mark = arrow->child(kNewsMarkName);
        if (!lit) {
            if (mark) arrow->removeChild(*mark);
            continue;
        }
        if (mark) continue;
        mark = &arrow->addChild(stage_.create(kNewsMarkSymbol, kNewsMarkName));
        // Only a sign: the arrow under it takes the press.
        mark->setMouseEnabled(false);
        mark->setMouseChildren(false);
    }
}

// ---- name tip

Clip* InventoryBar::nameTip() const {
    Clip* b = bar();
    return b ? b->child("nameTip") : nullptr;
}

void InventoryBar::showName(int id) {
    const ItemInfo* info = item(id);
    Clip* tip = nameTip();
    Clip* i = icon(id);
    Clip* b = bar();
    if (!info || info->label.empty() || !tip || !i || !b) return;
    if (Clip* text = tip->child("txt")) text->setText(std::string(info->label));
    // Beside the icon, wherever the scroller has taken it; the tip never takes the
    // pointer, so a click meant for the view below still lands there.
    const platform::Point centre = b->globalToLocal(i->localToGlobal({0, 0}));
    tip->setPosition(centre.x + BarLayout::kNameTipGap, centre.y);
    tip->setMouseEnabled(false);
    tip->setMouseChildren(false);
    tip->setVisible(true);
    stage_.timers().clear(nameTipTimer_);
    nameTipTimer_ = stage_.timers().setTimeout(BarLayout::kNameTipMs, [this] { hideName(); }, tip->ref());
}

void InventoryBar::hideName() {
    stage_.timers().clear(nameTipTimer_);
    nameTipTimer_ = 0;
    if (Clip* tip = nameTip()) tip->setVisible(false);
}

}  // namespace escape::inventory
