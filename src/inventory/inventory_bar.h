// The inventory bar `pannals`: the order list laid out on slot anchors, the take
// animation that flies a new item into slot 0, removal, and the page scroller.
//
// Clips are looked up by name on every call: the bar and the token are root controls
// that the timeline may make afresh, so no clip is held across events.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/art.h"
#include "platform/clip.h"
#include "platform/timers.h"
#include "platform/tweens.h"

namespace escape::platform {
class Stage;
}
namespace escape::state {
class Controller;
class MyVar;
struct RunValues;
}  // namespace escape::state

namespace escape::inventory {

// Where the art puts things. The bar is a column at the left edge of the stage and its
// content scrolls up and down; every number the logic uses about the art is here.
struct BarLayout {
    static constexpr platform::Point kBarAt{0, 0};        // `pannals` on the stage
    static constexpr float kTakeEntryY = 74.2f;          // content y a taken icon starts its slide from
    static constexpr platform::Point kTakeZoom{450, 217};  // stage point the token grows at
    static constexpr float kTakeZoomScale = 4;
    static constexpr float kTakeRestScale = 0.8f;
    // Stage point of slot 0 with the content unscrolled: where the token lands.
    static constexpr platform::Point kTakeLanding{40, 110};
    static constexpr int kTakeMoveMs = 500, kTakeShrinkMs = 300, kTakeLandMs = 300;
    static constexpr int kSlideMs = 300;  // re-layout slide
    static constexpr float kParkX = 1500, kParkY = 1500;  // removed by a consume operation
    static constexpr float kConsumedX = -500;              // consumed by a drop
    static constexpr float kTokenOffX = -500;              // token after a take
    // Scroller: content y, in pages of 347 from 0 (top) to -1388 (four pages down).
    static constexpr float kPage = 347;
    static constexpr float kScrollLow = -1388;
    static constexpr float kForwardLimit = -1300;  // `Up_Arr` works above this
    static constexpr int kScrollMs = 500;
    // Anchors nn0 .. nn35, the slot names scripts may address; the scroller's five pages
    // bring the first 30 into view, more than any play holds at once (see inventory_bar.cpp).
    static constexpr int kSlotCount = 36;
    static constexpr int kViewedSlots = 30;
    // The name shown beside an icon after a click on it: how long, and how far right of
    // the icon's centre its left edge stands.
    static constexpr int kNameTipMs = 1500;
    static constexpr float kNameTipGap = 44;
};
class InventoryBar {
public:
    InventoryBar(platform::Stage& stage, state::RunValues& values, state::Controller& controller);

    platform::Clip* bar() const;      // `pannals`
    platform::Clip* content() const;  // `pannals.content`
    platform::Clip* icon(int id) const;
    platform::Clip* anchor(int slot) const;
    platform::Clip* token() const;  // `called`

    // subtakeInv: the item goes to the front of the order list and flies into the bar.
    void subtakeInv(int id);
    // funloop: every icon of the order list to its slot (x at once, y slides).
    void funloop();
    // Restore at the first view: every icon of the order list straight onto its slot.
    void placeAtAnchors();
    // Takes item `id` out of the order list and parks its icon at (x, y); re-lays out.
    void remove(int id, float x, float y);
    // Gives each icon its id and connects a press on it to `onPress`.
    void armIcons(const std::function<void(platform::Clip& icon)>& onPress);
    // The end of the game: icons lose their press handler and hand cursor.
    void freezeIcons();
    // Shows every icon again at full opacity (the end of a drag's return).
    void showAllIcons();
    bool contains(int id) const;

    // ---- scroller: `Up_Arr` (press) shows the items further down the column, `Down_Arr`
    // (click) those further up
    void armScroller();
    void scrollForward();
    void scrollBack();
    float scrollOffset() const;  // the content's y
    // Slides the column, in whole pages and one move, until item `id`'s slot is in the
    // window (keyboard focus on an icon out of view); nothing when it is already there.
    void scrollToShow(int id);
    // Item `id` is in the bar and its slot lies in the window now.
    bool inView(int id) const;

    // ---- the bag's news: an item that arrived, or a stack that grew, out of the bar's
    // window lights the scroll arrow that leads to it with a mark (`newsMark`) until the
    // player scrolls to where it lies. The scroll position itself never moves for it.
    void noteNews(int id);
    // Drops what the player now sees or what left the bar; marks the arrows for the rest,
    // and dims an arrow beyond which no item lies (it still scrolls its page: the pages
    // are the bar's own, but the player sees there is nothing further that way).
    void refreshNews();
    bool hasNews(int id) const;
    // The slot `slot` lies in the bar's window at the present scroll position: 0 when it
    // does, -1 above it, 1 below it.
    int slotSide(int slot) const;

    // ---- the name tip `nameTip`: the item's name beside its icon for a moment
    void showName(int id);
    void hideName();
    platform::Clip* nameTip() const;

private:
    void zoomfun1(platform::ClipRef token);
    void zoomfun2(platform::ClipRef token);
    void forloop2(platform::ClipRef token);
    void scrollBy(float amount);
    void endScroll();  // a page move is over: input back, arrows armed, news read
    void log(std::string_view line) const;

public:
    // The world record of the game the bar belongs to.
    state::MyVar& record() const;

private:
    platform::Stage& stage_;
    state::RunValues& values_;
    state::Controller& controller_;
    platform::TweenHandle scrollTween_ = 0;  // the page move under way, if any
    float scrollTarget_ = 0;                 // content y that move ends at
    platform::TimerHandle nameTipTimer_ = 0;  // hides the name tip; 0 when none shows
    std::vector<int> news_;  // items arrived out of view that the player has not scrolled to
};

}  // namespace escape::inventory
