// Touch targets with --touch: every control smaller than 44 x 44 takes presses in an area
// grown to that size, unless a neighbour is too close; the table names those that cannot.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "new_game_fixture.h"
#include "platform/touch_targets.h"
#include "state/house_views.h"

namespace {

using escape::platform::kTouchSize;
using escape::platform::TouchArea;

std::string pathOf(const escape::platform::Clip& c) {
    std::string path;
    for (const escape::platform::Clip* p = &c; p && p->parent(); p = p->parent()) {
        path = path.empty() ? p->name() : p->name() + "." + path;
    }
    return path;
}

constexpr float kSlack = 0.01f;

class TouchTargets : public escape_test::NewGameFixture {
protected:
    bool playsByTouch() const override { return true; }

    // The controls on screen now: each small one that could not grow is put in `short_`,
    // and any two areas that overlap where the controls themselves do not fail the test.
    void look(const std::string& where) {
        std::vector<TouchArea> areas;
        escape::platform::touchAreas(h->stage(), areas);
        for (const TouchArea& t : areas) {
            const bool small = t.bounds.w < kTouchSize || t.bounds.h < kTouchSize;
            if (small && (t.area.w < kTouchSize - kSlack || t.area.h < kTouchSize - kSlack)) {
                short_.insert(pathOf(*t.clip));
            }
            if (small) ++grown_;
            for (const TouchArea& n : areas) {
                if (&n >= &t || n.bounds.intersects(t.bounds)) continue;
                EXPECT_FALSE(n.area.intersects(t.area))
                    << where << ": the touch areas of " << pathOf(*t.clip) << " and " << pathOf(*n.clip) << " overlap";
            }
        }
    }

    std::set<std::string> short_;
    int grown_ = 0;
};

TEST_F(TouchTargets, EverySmallControlOfTheViewsAndTheirCloseUpsGrowsUnlessANeighbourIsTooClose) {
    for (const escape::state::HouseView& view : escape::state::kHouseViews) {
        const std::string label(view.label), wrapper(view.wrapper);
        goTo(label);
        idle();
        look(label);
        for (int k = 1; k <= view.zones; ++k) {
            const std::string zone = wrapper + ".dor.m" + std::to_string(k);
            open(label, zone);
            idle();
            look(zone);
            click(wrapper + ".Down_btn");
            idle();
        }
    }
    EXPECT_GT(grown_, 0) << "no control was small: the table checks nothing";
    // Every small control reaches the full size. The up arrow, 40 high, has the exit door
    // of the Living room (f1 m5) 1.5 below it; there it carries the Study's name beneath
    // it, which makes it tall enough, and where it leads nowhere it has no neighbour.
    EXPECT_EQ(short_, std::set<std::string>{});
}

// A press and release just short of where a fingertip-sized area around `path` ends,
// right of what is drawn.
void tapBesideSmall(escape::harness::GameHarness& h, const std::string& path) {
    auto* clip = h.stage().find(path);
    ASSERT_NE(clip, nullptr) << path;
    const auto b = clip->globalBounds();
    ASSERT_LT(b.w, kTouchSize) << path << " is not small";
    const float x = b.x + b.w + (kTouchSize - b.w) / 2 - 1, y = b.y + b.h / 2;
    h.game().pointerMove(x, y);
    h.game().pointerDown(x, y);
    h.game().pointerUp(x, y);
}

TEST_F(TouchTargets, APressBesideASmallControlReachesItByTouch) {
    // The paper lying in the Entrance hall is narrower than a fingertip.
    tapBesideSmall(*h, "dor1.dor.paper");
    idle();
    EXPECT_TRUE(myVar().paper_taken);
}

class MouseTargets : public escape_test::NewGameFixture {};

TEST_F(MouseTargets, WithoutTouchAPressBesideASmallControlMissesIt) {
    tapBesideSmall(*h, "dor1.dor.paper");
    idle();
    EXPECT_FALSE(myVar().paper_taken);
}

}  // namespace
