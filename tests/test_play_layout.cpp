// Where things stand on the play screens: the inventory column at the left edge, the
// views beside it, and the house banner at the bottom centre over none of them.
#include <cctype>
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

// An arrow's sign names the room it leads to and must not read as the name of a piece of
// furniture: it stands clear of every place and loose item of every view. The Up arrow
// stands over the middle of the room, where the doors are (its sign once lay on the
// Living room's front door, hiding the door's own sign); the side arrows stand at one
// height in all six views, beside the furniture at the walls.
TEST_F(PlayLayout, NoArrowsSignCoversAnyPartOfItsView) {
    int signs = 0;
    for (const escape::state::HouseView& v : escape::state::kHouseViews) {
        SCOPED_TRACE(v.label);
        goTo(std::string(v.label));
        const std::string content = std::string(v.wrapper) + ".dor";
        Clip* room = h->stage().find(content);
        ASSERT_NE(room, nullptr);
        for (const char* arrow : {"Right_btn", "Left_btn", "Up_btn"}) {
            const std::string a(arrow);
            if (value(a + ".visible") != "true" || value(a + ".labelPlate.visible") != "true") continue;
            ++signs;
            for (const auto& part : room->children()) {
                if (part->name().empty()) continue;
                const std::string place = content + "." + part->name();
                // A zone's later frame is its close-up, over the whole view; any other
                // part (a loose item, a piece of furniture drawn as it changes, one that
                // shows only later) may show each of its frames in the view as play goes on.
                const bool zone = part->name().size() > 1 && part->name()[0] == 'm' &&
                                  std::isdigit(static_cast<unsigned char>(part->name()[1]));
                const int shown = part->currentFrame();
                for (int frame = 1; frame <= (zone ? 1 : part->totalFrames()); ++frame) {
                    SCOPED_TRACE(place + " on frame " + std::to_string(zone ? shown : frame));
                    if (!zone) part->gotoAndStop(frame);
                    expectApart(a + ".labelPlate", place);
                    expectApart(a + ".label", place);
                }
                if (!zone) part->gotoAndStop(shown);
            }
        }
    }
    EXPECT_GT(signs, 10) << "most views sign two or three arrows";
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
