// Where things stand on the play screens: the inventory column at the left edge, the
// views beside it, and the house banner at the bottom centre over none of them.
#include <string>
#include <vector>

#include "new_game_fixture.h"
#include "state/house_views.h"

namespace {

using escape::platform::Clip;
using escape::platform::Rect;

class PlayLayout : public escape_test::NewGameFixture {
protected:
    // What of `path` lies on the stage (the bar's parked icons wait far off it).
    Rect bounds(const std::string& path) {
        Clip* c = h->stage().find(path);
        EXPECT_NE(c, nullptr) << "no clip " << path;
        const Rect stage{0, 0, escape::platform::Stage::kWidth, escape::platform::Stage::kHeight};
        return c ? c->globalBounds().intersected(stage) : Rect{};
    }
    // `a` and `b` share no whole pixel of the stage (a stroke's half pixel is no cover).
    void expectApart(const std::string& a, const std::string& b) {
        const Rect ra = bounds(a), rb = bounds(b);
        const Rect both = ra.intersected(rb);
        EXPECT_TRUE(both.w < 1 || both.h < 1) << a << " {" << ra.x << ", " << ra.y << ", " << ra.w << ", " << ra.h
                                        << "} overlaps " << b << " {" << rb.x << ", " << rb.y << ", " << rb.w
                                        << ", " << rb.h << "}";
    }
};

// The controls that stay on screen across the six views.
const char* const kRootControls[] = {"Right_btn", "Left_btn", "Up_btn", "pause_btn", "walk_btn",
                                     "rateBtn",   "timer_txt", "txt1"};

TEST_F(PlayLayout, TheColumnAndTheBannerCoverNoControlAndNoPartOfAnyView) {
    h->wait(3000);
    ASSERT_NE(h->stage().find("houseBanner"), nullptr) << "the banner shows during play";
    const struct {
        const char* label;
        const char* wrapper;
    } views[] = {{"main", "dor1"}, {"f1", "dor2"}, {"f2", "dor3"}, {"f3", "dor4"}, {"f4", "dor5"}, {"f5", "dor6"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.label);
        goTo(v.label);
        for (const char* control : kRootControls) {
            expectApart("pannals", control);
            expectApart("houseBanner", control);
        }
        // The view's bounds hold its zones, loose items, labels and close-ups.
        expectApart("pannals", v.wrapper);
        expectApart("houseBanner", v.wrapper);
        expectApart("houseBanner", "pannals");
    }
}

// The Up arrow stands over the middle of the room, where the doors are: its sign under
// it once lay on the Living room's front door, hiding the door's own sign, and read as
// the door's name. It stands beside the arrow, clear of every place of the view.
TEST_F(PlayLayout, TheUpArrowsSignCoversNoPlaceOfItsView) {
    int signed_ = 0;
    for (const escape::state::HouseView& v : escape::state::kHouseViews) {
        SCOPED_TRACE(v.label);
        goTo(std::string(v.label));
        if (value("Up_btn.visible") != "true" || value("Up_btn.labelPlate.visible") != "true") continue;
        ++signed_;
        for (int zone = 1; zone <= v.zones; ++zone) {
            const std::string place = std::string(v.wrapper) + ".dor.m" + std::to_string(zone);
            expectApart("Up_btn.labelPlate", place);
            expectApart("Up_btn.label", place);
        }
    }
    EXPECT_GT(signed_, 0) << "no view signs its Up arrow";
}

TEST_F(PlayLayout, TheExaminePanelOpensBesideTheColumnAndAboveTheBanner) {
    h->wait(3000);
    give(55);
    click("pannals.content.md55");
    ASSERT_EQ(value("panel.frame"), "22") << "the board's view is open";
    expectApart("panel", "pannals");
    expectApart("panel", "houseBanner");
}

}  // namespace
