// The window's memory of the picture it shows: a frame is drawn again exactly when it
// would look different, whatever in the draw list changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shown_frame.h"

namespace escape::app {
namespace {

using platform::DrawCommand;
using platform::DrawList;
using platform::ShapeKind;

// A small picture: a filled rect, a polygon and a label whose text lives in `label`.
struct Picture {
    // The text command points at this field, so a Picture must stay where it was built: a copy's
    // command would still point at the label of the original.
    std::string label = "00:12";
    DrawList list;

    Picture() {
        DrawCommand rect;
        rect.kind = ShapeKind::Rect;
        rect.box = {10, 20, 100, 50};
        rect.hasFill = true;
        rect.fill = {200, 10, 10, 255};
        list.commands.push_back(rect);
        DrawCommand poly;
        poly.kind = ShapeKind::Polygon;
        // The polygon holds no points of its own; it names a range, here entries 0 to 2 of the
        // list's shared points.
        poly.firstPoint = 0;
        poly.pointCount = 3;
        poly.hasStroke = true;
        list.commands.push_back(poly);
        list.points = {{0, 0}, {40, 0}, {20, 30}};
        DrawCommand text;
        text.kind = ShapeKind::Text;
        text.box = {300, 10, 80, 24};
        text.hasFill = true;
        text.text = &label;
        list.commands.push_back(text);
    }
};

TEST(ShownFrame, DrawsWhenNothingIsShownAndOnlyThen) {
    Picture p;
    ShownFrame shown;
    EXPECT_TRUE(shown.differs(p.list)) << "nothing shown yet";
    shown.remember(p.list);
    EXPECT_FALSE(shown.differs(p.list)) << "the same picture again";
    shown.forget();
    EXPECT_TRUE(shown.differs(p.list)) << "the window lost its picture";
}

// Each case starts from a fresh picture and a fresh memory, so a change is judged against the
// untouched picture and not against the case before it.
TEST(ShownFrame, AnyVisibleChangeCounts) {
    struct Case {
        const char* what;
        std::function<void(Picture&)> change;
    };
    // Several steps are as small as they can be, alpha 255 to 254 and green 10 to 11, so the
    // comparison must be exact. The label case changes the characters behind an unchanged pointer,
    // and the moved point leaves its command as it was, so comparing the commands alone would miss
    // both.
    const std::vector<Case> cases = {
        {"a shape moves", [](Picture& p) { p.list.commands[0].box.x += 0.5f; }},
        {"a shape fades", [](Picture& p) { p.list.commands[0].fill.a = 254; }},
        {"a shape changes colour", [](Picture& p) { p.list.commands[0].fill.g = 11; }},
        {"an outline appears", [](Picture& p) { p.list.commands[0].hasStroke = true; }},
        {"a shape is clipped", [](Picture& p) { p.list.commands[0].clipped = true; }},
        {"a polygon's point moves", [](Picture& p) { p.list.points[2].y = 31; }},
        {"a shape is added", [](Picture& p) { p.list.commands.push_back(p.list.commands[0]); }},
        {"a shape goes", [](Picture& p) { p.list.commands.erase(p.list.commands.begin()); }},
        {"the text changes in its own field", [](Picture& p) { p.label = "00:13"; }},
        {"the text turns bold", [](Picture& p) { p.list.commands[2].bold = true; }},
        {"the text grows", [](Picture& p) { p.list.commands[2].fontSize = 17; }},
        {"the text goes empty", [](Picture& p) { p.list.commands[2].text = nullptr; }},
    };
    for (const Case& c : cases) {
        Picture p;
        ShownFrame shown;
        shown.remember(p.list);
        c.change(p);
        EXPECT_TRUE(shown.differs(p.list)) << c.what << " is not seen as a change";
    }
}

TEST(ShownFrame, KeepsTheTextsItShowsAfterTheirFieldsAreGone) {
    // Held on the heap so that the label can be destroyed while the memory of it is still in use.
    auto first = std::make_unique<Picture>();
    ShownFrame shown;
    shown.remember(first->list);
    first.reset();  // the text field of the shown picture is destroyed

    // Equal text at a different address counts as the same picture: remember() has to keep the
    // characters, and differs() has to compare them, not the pointers.
    Picture same;
    EXPECT_FALSE(shown.differs(same.list));
    same.label = "00:14";
    EXPECT_TRUE(shown.differs(same.list));
}

}  // namespace
}  // namespace escape::app
