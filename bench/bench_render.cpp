// One frame of a typical view drawn by SDL's software renderer (the headless path and
// the fallback when a window gets no accelerated renderer): render only, no present.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>

#include "app/offscreen.h"

namespace {

using escape::platform::Color;
using escape::platform::DrawCommand;
using escape::platform::DrawList;
using escape::platform::Point;
using escape::platform::Rect;
using escape::platform::ShapeKind;
using escape::platform::TextAlign;

// A room in the style of the placeholder art: walls, floor, furniture, zones, the bar and
// the arrows, about 80 commands of which 10 are text labels.
struct Room {
    // Polygon and line commands carry no points themselves. Each one names a run in list.points by
    // its first index and a count, so points may be appended but not removed or reordered.
    DrawList list;
    // Text commands keep a pointer to their string. Adding at the end of a deque leaves its
    // existing elements where they are, while a vector could move them as it grew. For the same
    // reason a Room must not be copied: the copy's commands would still point at the strings of
    // the first one.
    std::deque<std::string> texts;

    // Appends the command and returns the stored one, so the caller can set radius, stroke or text
    // on it. Use the reference before the next add, since growing the list may move the commands.
    DrawCommand& add(ShapeKind kind, Rect box, Color fill) {
        DrawCommand cmd;
        cmd.kind = kind;
        cmd.box = box;
        cmd.hasFill = true;
        cmd.fill = fill;
        list.commands.push_back(cmd);
        return list.commands.back();
    }
    // Changes a command already in the list and leaves its fill on, so one command gives both the
    // body and its border.
    void outline(DrawCommand& cmd, Color c, float width) {
        cmd.hasStroke = true;
        cmd.stroke = c;
        cmd.strokeWidth = width;
    }
    DrawCommand& polygon(std::initializer_list<Point> pts, Color fill) {
        DrawCommand& cmd = add(ShapeKind::Polygon, {}, fill);
        // Taken before the insert below, so it is the index the first new point will get. The left
        // wall is the first polygon and starts at 0 with 4 points, so the right wall starts at 4.
        cmd.firstPoint = static_cast<int>(list.points.size());
        cmd.pointCount = static_cast<int>(pts.size());
        list.points.insert(list.points.end(), pts.begin(), pts.end());
        return cmd;
    }
    void label(std::string s, Rect box, float size, TextAlign align = TextAlign::Center,
               bool bold = false) {
        // The string is stored first, because the command needs the address of the copy that
        // outlives this call, not that of the parameter.
        texts.push_back(std::move(s));
        DrawCommand& cmd = add(ShapeKind::Text, box, Color{240, 240, 230, 255});
        cmd.text = &texts.back();
        cmd.fontSize = size;
        cmd.align = align;
        cmd.bold = bold;
    }

    // Coordinates are for a picture of 800 x 480. The scene is added from back to front, from the
    // wall to the labels.
    Room() {
        add(ShapeKind::Rect, {0, 0, 800, 480}, {60, 52, 70, 255});                  // back wall
        add(ShapeKind::Rect, {0, 300, 800, 180}, {96, 70, 48, 255});                // floor
        polygon({{0, 0}, {120, 60}, {120, 300}, {0, 420}}, {50, 44, 60, 255});      // left wall
        polygon({{800, 0}, {680, 60}, {680, 300}, {800, 420}}, {50, 44, 60, 255});  // right wall
        for (int i = 0; i < 8; ++i)                                                 // floor boards
            add(ShapeKind::Rect, {0, 310.0f + 20.0f * static_cast<float>(i), 800, 2},
                {80, 58, 40, 255});
        // Door with panels and a knob.
        outline(add(ShapeKind::RoundRect, {330, 90, 140, 220}, {120, 80, 50, 255}),
                {40, 25, 15, 255}, 3);
        // The radius is set through the reference that add returns, within the same statement, so
        // no later add can come between.
        add(ShapeKind::RoundRect, {345, 110, 50, 80}, {105, 70, 45, 255}).radius = 6;
        add(ShapeKind::RoundRect, {405, 110, 50, 80}, {105, 70, 45, 255}).radius = 6;
        add(ShapeKind::RoundRect, {345, 210, 50, 80}, {105, 70, 45, 255}).radius = 6;
        add(ShapeKind::RoundRect, {405, 210, 50, 80}, {105, 70, 45, 255}).radius = 6;
        add(ShapeKind::Ellipse, {445, 195, 14, 14}, {220, 190, 60, 255});
        // Window with a frame and curtains.
        outline(add(ShapeKind::Rect, {520, 80, 130, 110}, {140, 180, 220, 255}),
                {230, 230, 230, 255}, 5);
        add(ShapeKind::Rect, {583, 80, 4, 110}, {230, 230, 230, 255});
        polygon({{510, 70}, {545, 70}, {530, 200}, {505, 200}}, {150, 40, 50, 255});
        polygon({{625, 70}, {660, 70}, {665, 200}, {640, 200}}, {150, 40, 50, 255});
        // Shelf with books and a vase.
        add(ShapeKind::Rect, {150, 150, 140, 8}, {70, 45, 30, 255});
        // Books are 11 wide and 13 apart, and their bottoms (110 + 40) meet the shelf top at 150.
        // The last one spans 233 to 244, just short of the vase at 252. Its red value is 60 + 25 *
        // 6 = 210; an eighth book would still fit the byte with 235, a ninth would not.
        for (int i = 0; i < 7; ++i)
            add(ShapeKind::Rect, {155.0f + 13.0f * static_cast<float>(i), 110, 11, 40},
                {static_cast<std::uint8_t>(60 + 25 * i), 60, 140, 255});
        polygon({{260, 150}, {252, 125}, {262, 105}, {278, 105}, {288, 125}, {280, 150}},
                {60, 140, 120, 255});
        // Table with a lamp and a box.
        add(ShapeKind::RoundRect, {140, 260, 180, 16}, {110, 75, 40, 255}).radius = 4;
        add(ShapeKind::Rect, {150, 276, 10, 70}, {90, 60, 35, 255});
        add(ShapeKind::Rect, {300, 276, 10, 70}, {90, 60, 35, 255});
        polygon({{180, 200}, {230, 200}, {245, 235}, {165, 235}}, {230, 210, 150, 200});
        add(ShapeKind::Rect, {202, 235, 6, 25}, {60, 60, 60, 255});
        // The box ends at 232 + 28 = 260, which is the top of the table.
        outline(add(ShapeKind::Rect, {250, 232, 50, 28}, {160, 110, 60, 255}), {50, 30, 20, 255},
                2);
        // Rug, plant, clock, picture.
        add(ShapeKind::Ellipse, {260, 360, 280, 70}, {140, 50, 60, 230});
        add(ShapeKind::Ellipse, {290, 372, 220, 46}, {170, 80, 70, 230});
        add(ShapeKind::RoundRect, {560, 300, 50, 50}, {150, 90, 60, 255}).radius = 8;
        // The leaves are 30 wide but only 12 apart, so they overlap. They reach down to 305, five
        // below the rim of the pot, and come after it in the list.
        for (int i = 0; i < 5; ++i)
            add(ShapeKind::Ellipse, {550.0f + 12.0f * static_cast<float>(i), 250, 30, 55},
                {50, 130, 60, 255});
        outline(add(ShapeKind::Ellipse, {180, 40, 60, 60}, {240, 240, 230, 255}), {30, 30, 30, 255},
                3);
        {
            DrawCommand& hand = add(ShapeKind::Line, {}, {});
            // The add function turns the fill on for every kind, so a line has to turn it off
            // again.
            hand.hasFill = false;
            hand.hasStroke = true;
            hand.stroke = {30, 30, 30, 255};
            hand.strokeWidth = 3;
            // One line of three points makes both hands: from the top to (210, 70), the centre of
            // the clock's ellipse, and on to the lower right. The reference stays usable here
            // because only points are added, not commands.
            hand.firstPoint = static_cast<int>(list.points.size());
            hand.pointCount = 3;
            list.points.insert(list.points.end(), {{210, 50}, {210, 70}, {225, 78}});
        }
        outline(add(ShapeKind::Rect, {60, 110, 50, 70}, {200, 170, 120, 255}), {120, 90, 40, 255},
                4);
        // Hot-zone marks (translucent) over the furniture.
        for (int i = 0; i < 6; ++i)
            add(ShapeKind::RoundRect, {130.0f + 95.0f * static_cast<float>(i), 60, 80, 40},
                {255, 255, 255, 30})
                .radius = 10;
        // Inventory bar with eight slots and arrows.
        add(ShapeKind::Rect, {0, 420, 800, 60}, {25, 25, 30, 235});
        // Slots are 72 wide with a gap of 10. The first starts at 70 and the last ends at 644 + 72
        // = 716, which leaves both ends of the bar free for the arrows.
        for (int i = 0; i < 8; ++i) {
            // This must be a reference: with a plain copy, the radius and outline would never
            // reach the list.
            auto& slot =
                add(ShapeKind::RoundRect, {70.0f + 82.0f * static_cast<float>(i), 426, 72, 48},
                    {55, 55, 65, 255});
            slot.radius = 8;
            outline(slot, {120, 120, 140, 255}, 2);
        }
        polygon({{10, 450}, {50, 428}, {50, 472}}, {230, 200, 80, 255});
        polygon({{790, 450}, {750, 428}, {750, 472}}, {230, 200, 80, 255});
        // View arrows.
        polygon({{15, 240}, {55, 200}, {55, 225}, {85, 225}, {85, 255}, {55, 255}, {55, 280}},
                {250, 250, 250, 200});
        polygon(
            {{785, 240}, {745, 200}, {745, 225}, {715, 225}, {715, 255}, {745, 255}, {745, 280}},
            {250, 250, 250, 200});
        // Labels: clock, score, item names, a hint.
        label("12:34", {680, 8, 110, 30}, 22, TextAlign::Right, true);
        label("Score 1200", {10, 8, 160, 30}, 18, TextAlign::Left);
        const char* names[] = {"Key", "Tape", "Cone", "Net", "Plate", "Knife", "Ball"};
        // Each name uses the x and width of its slot, so it is centred in it. There are seven
        // names for eight slots, and the last slot stays empty.
        for (int i = 0; i < 7; ++i)
            label(names[i], {70.0f + 82.0f * static_cast<float>(i), 455, 72, 18}, 12);
        label("The door is locked.", {250, 320, 300, 30}, 20, TextAlign::Center, true);
    }
};

void BM_RenderRoom(benchmark::State& state) {
    Room room;
    // The arguments set the size of the canvas only; the room keeps its 800 x 480 coordinates at
    // both sizes.
    escape::app::OffscreenCanvas canvas(escape::app::defaultFontFiles(),
                                        static_cast<int>(state.range(0)),
                                        static_cast<int>(state.range(1)));
    if (!canvas.ok()) {
        state.SkipWithError(canvas.error().c_str());
        return;
    }
    canvas.render(room.list);  // fills the text cache, as any frame after the first finds it
    for (auto _ : state) {
        canvas.render(room.list);
        // Makes the compiler treat the drawn pixels as read, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    // The room comes to 77 commands. A change in this number means the scene has changed, and
    // timings from before and after no longer compare.
    state.counters["commands"] = static_cast<double>(room.list.commands.size());
    state.counters["textTextures"] = static_cast<double>(canvas.renderer()->textCacheSize());
}
// The second size has four times the pixels of the first, which shows how much of the cost grows
// with area.
BENCHMARK(BM_RenderRoom)->Args({800, 480})->Args({1600, 960})->Unit(benchmark::kMicrosecond);

// A first frame: the fonts are opened and every label is rasterised by SDL_ttf.
void BM_RenderRoomColdText(benchmark::State& state) {
    Room room;
    for (auto _ : state) {
        state.PauseTiming();
        // A new canvas for each pass keeps text from an earlier pass out of the measurement.
        // Building it and tearing it down both happen while the clock is paused.
        auto canvas = std::make_unique<escape::app::OffscreenCanvas>();
        state.ResumeTiming();
        canvas->render(room.list);
        state.PauseTiming();
        canvas.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderRoomColdText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
