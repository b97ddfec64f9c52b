// Tap-then-tap: carrying an item with one finger. A drag needs a finger held down across
// the screen; on a phone held in one hand the thumb taps instead. The first tap is the
// press that starts a drag, so what a press does (open the examine view, drag, nothing
// while the guard is up) stays the press rules' decision; only its release differs.
#include <utility>

#include "inventory/drop_rules.h"
#include "inventory/inventory_bar.h"
#include "platform/stage.h"

namespace escape::inventory {

using platform::Clip;
using platform::PointerEvent;

namespace {
constexpr const char* kPlacingPressKey = "tapThenTap";
constexpr const char* kHeldMarkSymbol = "HeldMark";
constexpr const char* kHeldMarkName = "heldMark";
}  // namespace

void DragAndDrop::releaseInDrag() {
    // A tap on an icon whose item has a view opens it, by touch as by the mouse.
    if (carry_ == Carry::Pressed && clickedForView()) return;
    switch (carry_) {
        case Carry::Pressed: {
            // Let go on the icon it was pressed on: a tap, not a drag.
            const Clip* icon = drag_.anothermov.get();
            const platform::Point at = stage_.pointer();
            if (icon && icon->globalBounds().contains(at.x, at.y)) {
                pickUp();
                return;
            }
            carry_ = Carry::None;
            break;
        }
        case Carry::Held:
        case Carry::Placing:
            carry_ = Carry::None;
            markHeld(false);
            // A key pressed on the held icon again: its view, as a click on it opens.
            if (keyViewFrame_ != 0 && stage_.keyPress()) {
                viewOnClick_ = std::exchange(keyViewFrame_, 0);
                if (clickedForView()) return;
            }
            // On the bar, or on the icon again: the item goes home without a drop test.
            if (onBar(stage_.pointer())) {
                drag_.pieceInHand = 0;
                log("tap-then-tap: item " + std::to_string(drag_.item) + " put back");
                fallback();
                return;
            }
            break;
        case Carry::None: break;
    }
    hitfunscheck();
}

void DragAndDrop::pickUp() {
    carry_ = Carry::Held;
    stage_.setPointerVisible(true);
    if (Clip* token = bar_.token()) token->setAlpha(0);
    markHeld(true);
    stage_.addStageListener(PointerEvent::Press, kPlacingPressKey, [this] { placingPress(); });
}

// The press of the tap that puts the item down: from here on it is a drag again, with the
// token under the finger, so its release is tested exactly as a drag's would be.
void DragAndDrop::placingPress() {
    stage_.removeStageListener(PointerEvent::Press, kPlacingPressKey);
    if (carry_ != Carry::Held) return;
    carry_ = Carry::Placing;
    markHeld(false);
    stage_.setPointerVisible(false);
    if (Clip* token = bar_.token()) token->setAlpha(1);
}

bool DragAndDrop::onBar(platform::Point at) const {
    const Clip* content = bar_.content();
    if (content && content->mask() && content->parent()) {
        const platform::Rect window = content->parent()->globalTransform().apply(*content->mask());
        if (window.contains(at.x, at.y)) return true;
    }
    for (const char* arrow : {"Up_Arr", "Down_Arr"}) {
        const Clip* bar = bar_.bar();
        const Clip* a = bar ? bar->child(arrow) : nullptr;
        if (a && a->onScreen() && a->globalBounds().contains(at.x, at.y)) return true;
    }
    const Clip* icon = drag_.anothermov.get();
    return icon && icon->globalBounds().contains(at.x, at.y);
}

// While held, the icon stays in its slot with a mark over it; when the put-down tap
// begins it is as the drag left it (hidden, or showing the rest of a stack).
void DragAndDrop::markHeld(bool on) {
    Clip* content = bar_.content();
    Clip* icon = drag_.anothermov.get();
    Clip* mark = content ? content->child(kHeldMarkName) : nullptr;
    if (!on) {
        if (mark) content->removeChild(*mark);
        if (icon && carry_ != Carry::Held) icon->setVisible(iconShownInDrag_);
        return;
    }
    if (!content || !icon) return;
    iconShownInDrag_ = icon->visible();
    icon->setVisible(true);
    if (!mark) {
        mark = &content->addChild(stage_.create(kHeldMarkSymbol, kHeldMarkName));
        mark->setMouseEnabled(false);
        mark->setMouseChildren(false);
    }
    mark->setPosition(icon->x(), icon->y());
}

void DragAndDrop::endCarry() {
    stage_.removeStageListener(PointerEvent::Press, kPlacingPressKey);
    const bool wasHeld = carry_ == Carry::Held;
    carry_ = Carry::None;
    if (wasHeld) markHeld(false);
}

}  // namespace escape::inventory
