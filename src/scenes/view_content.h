// A house view: the wrapper with its Down button, and the content with its zones and
// loose items. Both are built afresh at every entry and take their state from the world
// record; a zone shows the view on frame 1 and its close-up on frame 2.
#pragma once

#include <array>

#include "platform/clip.h"
#include "platform/timers.h"
#include "scenes/view_tables.h"

namespace escape::scenes {

class ViewContent;

class ViewWrapper : public platform::Behaviour {
public:
    explicit ViewWrapper(const ViewRow& row) : row_(row) {}
    void onFrame(int frame) override;
    // Click handler of the Down button: closes the open close-up after the Down delay.
    void dfun();
    platform::Clip* downButton() const { return clip().child("Down_btn"); }
    ViewContent* content() const;

private:
    const ViewRow& row_;
};

class ViewContent : public platform::Behaviour {
public:
    static constexpr int kOpenDelayMs = 10;

    explicit ViewContent(const ViewRow& row) : row_(row) {}
    void onFrame(int frame) override;

    void MoveFun1();
    void clipFun1();
    // Click handler of zone K (`m1_fun1` is zone 1).
    void zoneClicked(int k);
    void setFun();
    void setFun1();
    // Closes the open close-up and re-arms the view.
    void endFun() { close(true); }
    // As endFun, but the zones keep their frames.
    void endFun1() { close(false); }
    // Click handler of a loose item (`bottleFun` and the like).
    void looseClicked(const LooseItem& item);

    int zoneCount() const { return static_cast<int>(row_.zones.size()); }
    platform::Clip* zone(int k) const;
    const ViewRow& row() const { return row_; }

private:
    struct ZoneState {
        int num = 0;         // the zone's own number K
        bool select = false; // clicked and not yet closed with Down
        int ind = 0;         // its place in the content's drawing order at entry
    };

    void armZone(int k, bool armed);
    void setArrows(bool visible);
    void setDownVisible(bool visible);
    void restoreZones(bool toFirstFrame);
    void close(bool zonesToFirstFrame);
    // The view's lock-state displays show what the close-up just changed.
    void refreshStateDisplays();

    const ViewRow& row_;
    std::array<ZoneState, 7> zones_{};  // index K, 1 to 6
};

}  // namespace escape::scenes
