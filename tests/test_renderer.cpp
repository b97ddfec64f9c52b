// Pixel tests of the SDL renderer on the software canvas: shapes land where their boxes
// say, the stage stretches per axis, translucency blends each pixel once, text stays in
// its box and its textures are cached.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/offscreen.h"
#include "app/window.h"

namespace escape::app {
namespace {

using platform::Color;
using platform::DrawCommand;
using platform::DrawList;
using platform::Point;
using platform::Rect;
using platform::ShapeKind;
using platform::TextAlign;

// The background is expected to be black: probes outside a shape compare with this colour, so the
// tests rely on each render starting from a cleared, black canvas.
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

std::string str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Compares red, green and blue only. Alpha is ignored, so a test that cares about opacity must
// check it separately. The default tolerance lets each channel be off by 2 for rounding:
// (255,128,126) still matches (255,127,127).
bool near(Color a, Color b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Builds draw lists by hand; owns the strings that text commands point at.
struct ListBuilder {
    DrawList list;
    // A deque, because push_back leaves its existing elements where they are, so the pointers
    // stored in earlier text commands stay valid. In a vector they would dangle once it grew. The
    // builder must also outlive every use of its list.
    std::deque<std::string> texts;

    // Finish with the returned reference before adding another command, since growing the list may
    // move its elements.
    DrawCommand& add(ShapeKind kind, Rect box) {
        DrawCommand cmd;
        cmd.kind = kind;
        cmd.box = box;
        list.commands.push_back(cmd);
        return list.commands.back();
    }
    ListBuilder& fill(ShapeKind kind, Rect box, Color c, float radius = 0) {
        DrawCommand& cmd = add(kind, box);
        cmd.hasFill = true;
        cmd.fill = c;
        cmd.radius = radius;
        return *this;
    }
    ListBuilder& outline(ShapeKind kind, Rect box, Color c, float width, float radius = 0) {
        DrawCommand& cmd = add(kind, box);
        cmd.hasStroke = true;
        cmd.stroke = c;
        cmd.strokeWidth = width;
        cmd.radius = radius;
        return *this;
    }
    // Points of all shapes share one array and each command names its own range in it. The box
    // stays empty because the points alone give the position. An empty optional turns the fill or
    // the stroke off.
    ListBuilder& points(ShapeKind kind, std::initializer_list<Point> pts,
                        std::optional<Color> fillColor, std::optional<Color> strokeColor = {},
                        float width = 1) {
        DrawCommand& cmd = add(kind, {});
        // Taken before the insert, while the size is still the index of the first new point: after
        // a triangle in an empty list, the next shape starts at 3.
        cmd.firstPoint = static_cast<int>(list.points.size());
        cmd.pointCount = static_cast<int>(pts.size());
        list.points.insert(list.points.end(), pts.begin(), pts.end());
        cmd.hasFill = fillColor.has_value();
        if (fillColor) cmd.fill = *fillColor;
        cmd.hasStroke = strokeColor.has_value();
        if (strokeColor) cmd.stroke = *strokeColor;
        cmd.strokeWidth = width;
        return *this;
    }
    ListBuilder& text(std::string s, Rect box, Color c, float size = 24,
                      TextAlign align = TextAlign::Left, bool bold = false) {
        // The string has to be stored first, since the command keeps the address of the stored
        // copy and not of the parameter, which dies with the call.
        texts.push_back(std::move(s));
        DrawCommand& cmd = add(ShapeKind::Text, box);
        cmd.text = &texts.back();
        cmd.hasFill = true;
        cmd.fill = c;
        cmd.fontSize = size;
        cmd.align = align;
        cmd.bold = bold;
        return *this;
    }
};

struct Probe {
    int x, y;
    Color expected;
};

// Uses EXPECT and not ASSERT, so one run reports every wrong pixel of a shape, which shows whether
// it is shifted, too large or absent.
void expectProbes(const OffscreenCanvas& canvas, const std::vector<Probe>& probes,
                  const std::string& what) {
    for (const Probe& p : probes) {
        Color got = canvas.pixel(p.x, p.y);
        EXPECT_TRUE(near(got, p.expected)) << what << " at (" << p.x << "," << p.y << "): expected "
                                           << str(p.expected) << ", found " << str(got);
    }
}

// Lit (non-background) pixels inside and outside a box of output pixels.
struct LitCount {
    int inside = 0, outside = 0;
    double sumX = 0, sumY = 0;                                 // of the inside ones
    // The starting values lose to the first lit pixel on both sides. With no lit pixel the minimum
    // stays above the maximum, so check that inside is above 0 before using the extent or dividing
    // the sums.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;  // extent of the inside ones
};

// The box is half-open: 0, 0, 50, 50 covers columns and rows 0 to 49. The whole canvas is scanned
// whatever the box, so the outside count catches a stray pixel anywhere.
LitCount countLit(const OffscreenCanvas& canvas, int x0, int y0, int x1, int y1) {
    LitCount n;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Color c = canvas.pixel(x, y);
            // Drops the faintest edge pixels of smoothed glyphs together with the background:
            // (9,10,10) sums to 29 and is skipped, (10,10,10) counts as lit.
            if (c.r + c.g + c.b < 30) continue;
            if (x >= x0 && x < x1 && y >= y0 && y < y1) {
                ++n.inside;
                n.sumX += x;
                n.sumY += y;
                n.minX = std::min(n.minX, x);
                n.maxX = std::max(n.maxX, x);
                n.minY = std::min(n.minY, y);
                n.maxY = std::max(n.maxY, y);
            } else {
                ++n.outside;
            }
        }
    }
    return n;
}

class OffscreenCanvasTest : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so the tests need not check the canvas
    // again. The fixture is built anew for each test, so the text cache and its counters start
    // fresh too.
    void SetUp() override { ASSERT_TRUE(canvas.ok()) << canvas.error(); }
    OffscreenCanvas canvas;
};

TEST_F(OffscreenCanvasTest, ShapesFillTheirBoxesAndNothingElse) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; all they need
        // comes in as the builder.
        void (*build)(ListBuilder&);
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"rect",
         [](ListBuilder& b) {
             // Right and bottom edges are exclusive: 100 + 200 = 300, so column 299 is the last
             // red one and 300 is already background. The same holds for rows 149 and 150.
             b.fill(ShapeKind::Rect, {100, 50, 200, 100}, kRed);
         },
         {{100, 50, kRed},
          {299, 149, kRed},
          {200, 100, kRed},
          {99, 50, kBlack},
          {300, 100, kBlack},
          {200, 150, kBlack},
          {200, 49, kBlack}}},
        {"round rect keeps its corners clear",
         [](ListBuilder& b) {
             // The top left corner arc has its centre at (130,130). Pixel (102,102) is 28 away on
             // both axes, about 39.6 in all, which is beyond the radius of 30.
             b.fill(ShapeKind::RoundRect, {100, 100, 200, 100}, kRed, 30);
         },
         {{200, 150, kRed},
          {101, 150, kRed},
          {200, 101, kRed},
          {102, 102, kBlack},
          {297, 197, kBlack}}},
        {"ellipse centre filled, box corner empty",
         [](ListBuilder& b) {
             // The centre is (300,150) with radii 100 and 50. The probes at the four extremes show
             // that the curve reaches the box edges. At (205,105) the sum 0.95² + 0.9² is about
             // 1.71, above 1 and so outside.
             b.fill(ShapeKind::Ellipse, {200, 100, 200, 100}, kRed);
         },
         {{300, 150, kRed},
          {200, 150, kRed},
          {399, 150, kRed},
          {300, 100, kRed},
          {300, 199, kRed},
          {199, 150, kBlack},
          {400, 150, kBlack},
          {300, 99, kBlack},
          {300, 200, kBlack},
          {205, 105, kBlack},
          {395, 195, kBlack}}},
        {"a snowflake-sized ellipse is round",
         [](ListBuilder& b) {
             // At this size one wrong pixel makes a square. The radius is 3 around (53,53); the
             // middle of pixel (50,50) is 2.5 away on both axes, about 3.54, so the corner must
             // stay empty.
             b.fill(ShapeKind::Ellipse, {50, 50, 6, 6}, kRed);
         },
         {{52, 52, kRed},
          {50, 53, kRed},
          {55, 53, kRed},
          {53, 50, kRed},
          {53, 55, kRed},
          {50, 50, kBlack},
          {55, 55, kBlack},
          {49, 53, kBlack},
          {53, 56, kBlack}}},
        {"outlined ellipse is hollow",
         [](ListBuilder& b) {
             // The probe at (300,110) is 10 pixels below the top, more than the whole stroke width
             // of 6, so it must be empty.
             b.outline(ShapeKind::Ellipse, {200, 100, 200, 100}, kRed, 6);
         },
         {{300, 150, kBlack},
          {200, 150, kRed},
          {300, 100, kRed},
          {300, 199, kRed},
          {300, 110, kBlack}}},
        {"outlined rect is hollow",
         [](ListBuilder& b) {
             // The stroke is centred on the box edge: with width 4 it reaches 2 pixels outwards,
             // so (98,98) and (201,201) are red, and 2 inwards, so row 104 is clear.
             b.outline(ShapeKind::Rect, {100, 100, 100, 100}, kRed, 4);
         },
         {{150, 150, kBlack},
          {100, 150, kRed},
          {98, 98, kRed},
          {201, 201, kRed},
          {150, 104, kBlack}}},
        {"concave L fills its arms, not its notch",
         [](ListBuilder& b) {
             // The probes (160,160) and (200,200) lie in the notch but within the convex hull of
             // the points, so a fill that treats the polygon as convex fails here.
             b.points(ShapeKind::Polygon,
                      {{100, 100}, {300, 100}, {300, 150}, {150, 150}, {150, 300}, {100, 300}},
                      kRed);
         },
         {{120, 280, kRed},
          {280, 120, kRed},
          {125, 125, kRed},
          {250, 250, kBlack},
          {200, 200, kBlack},
          {160, 160, kBlack}}},
        {"arrow fills its head and shaft, not beside the shaft",
         [](ListBuilder& b) {
             // The upper edge of the head runs from (300,130) to (400,200). At x 310 it is at y
             // 137, so 145 is inside; at x 390 it is at y 193, so 150 is outside.
             b.points(ShapeKind::Polygon,
                      {{100, 180},
                       {300, 180},
                       {300, 130},
                       {400, 200},
                       {300, 270},
                       {300, 220},
                       {100, 220}},
                      kRed);
         },
         {{150, 200, kRed},
          {350, 200, kRed},
          {310, 145, kRed},
          {150, 160, kBlack},
          {150, 240, kBlack},
          {390, 150, kBlack}}},
        {"thick line covers its width",
         [](ListBuilder& b) {
             // Half of the width lies on each side of y 200, so the line spans about 195 to 205.
             // The probe at x 90 is farther from the start than half the width, so no end cap may
             // reach it.
             b.points(ShapeKind::Line, {{100, 200}, {500, 200}}, {}, kRed, 10);
         },
         {{300, 200, kRed},
          {300, 196, kRed},
          {300, 204, kRed},
          {300, 207, kBlack},
          {300, 192, kBlack},
          {90, 200, kBlack}}},
        {"later commands draw on top",
         [](ListBuilder& b) {
             b.fill(ShapeKind::Rect, {0, 0, 400, 400}, kRed)
                 .fill(ShapeKind::Rect, {100, 100, 100, 100}, kBlue);
         },
         {{50, 50, kRed}, {150, 150, kBlue}}},
    };
    // All cases share one canvas, so this also shows that a render clears the frame before:
    // (102,102) is red in the first case and must be black in the second.
    for (const Case& c : cases) {
        ListBuilder b;
        c.build(b);
        ASSERT_TRUE(canvas.render(b.list));
        expectProbes(canvas, c.probes, c.name);
    }
}

TEST(OffscreenCanvas, StageStretchesOnEachAxisAnchoredTopLeft) {
    struct Case {
        int width, height;
    };
    // Kept outside the loop because every later size is measured against it. The 800 by 480 case
    // has to stay first, or the ratios below divide by the extent of an empty count.
    LitCount at800;  // the text at the stage's own size (the first case)
    for (Case size : {Case{800, 480}, Case{1600, 480}, Case{400, 960}, Case{1200, 240}}) {
        OffscreenCanvas canvas(defaultFontFiles(), size.width, size.height);
        ASSERT_TRUE(canvas.ok()) << canvas.error();
        ListBuilder b;
        b.fill(ShapeKind::Rect, {400, 240, 400, 240}, kRed);  // the bottom-right quarter
        // The text box is the top left quarter, which the red rectangle never touches, so every
        // lit pixel counted there belongs to the text.
        b.text("Stretch", {0, 0, 400, 240}, kWhite, 40, TextAlign::Center);
        ASSERT_TRUE(canvas.render(b.list));
        int w = size.width, h = size.height;
        std::string what = std::to_string(w) + "x" + std::to_string(h);
        expectProbes(canvas,
                     {{w / 2, h / 2, kRed},
                      {w - 1, h - 1, kRed},
                      {w / 2 - 1, h / 2, kBlack},
                      {w / 2, h / 2 - 1, kBlack},
                      {0, 0, kBlack}},
                     what);
        // Text stretches with the stage too: its ink spans scale with each axis.
        LitCount text = countLit(canvas, 0, 0, w / 2, h / 2);
        ASSERT_GT(text.inside, 0) << what;
        if (size.width == 800) at800 = text;
        double wide = (text.maxX - text.minX) / static_cast<double>(at800.maxX - at800.minX);
        double tall = (text.maxY - text.minY) / static_cast<double>(at800.maxY - at800.minY);
        // The allowed error grows with the scale: at width 1600 the ratio must be 2 within 0.2, at
        // width 400 it must be 0.5 within 0.05.
        EXPECT_NEAR(wide, w / 800.0, w / 800.0 * 0.1) << what << ": width of the text";
        EXPECT_NEAR(tall, h / 480.0, h / 480.0 * 0.15) << what << ": height of the text";
        // The box is 400 wide on the stage, so its centre is at 200, a quarter of the stage's
        // width, and stays at a quarter of any window.
        EXPECT_NEAR(text.sumX / text.inside, w / 4.0, w / 40.0) << what << ": text centre";
    }
}

TEST_F(OffscreenCanvasTest, TranslucentShapesBlendEachPixelOnce) {
    // Half-transparent red over white is (255, 127, 127); where pieces of one outline
    // overlap (corners, joints), a second blend would give (255, 63, 63).
    const Color halfRed{255, 0, 0, 128};
    const Color blended{255, 127, 127, 255};
    struct Case {
        const char* name;
        void (*build)(ListBuilder&, Color);
        std::vector<Point> samples;  // all must show one blend
    };
    const std::vector<Case> cases = {
        {"filled rect",
         [](ListBuilder& b, Color c) {
             b.fill(ShapeKind::Rect, {100, 100, 100, 100}, c);
         },
         {{150, 150}}},
        {"rect outline corners",
         [](ListBuilder& b, Color c) {
             b.outline(ShapeKind::Rect, {100, 100, 100, 100}, c, 8);
         },
         {{100, 100}, {150, 100}, {199, 199}, {100, 150}}},
        {"round rect outline",
         [](ListBuilder& b, Color c) {
             b.outline(ShapeKind::RoundRect, {100, 100, 200, 100}, c, 8, 20);
         },
         {{200, 100}, {100, 150}, {300, 150}}},
        {"polyline joint",
         [](ListBuilder& b, Color c) {
             // The sample (303,303) is past the ends of both segments, so it is painted only if
             // the joint itself is filled. It is about 4.2 from the corner point, within the half
             // width of 6, so a round joint covers it as well as a mitred one.
             b.points(ShapeKind::Line, {{100, 300}, {300, 300}, {300, 100}}, {}, c, 12);
         },
         {{200, 300}, {300, 300}, {300, 200}, {303, 303}}},
        {"polygon outline corner",
         [](ListBuilder& b, Color c) {
             // The corner at (400,100) is where the closing side, from the last point back to the
             // first, meets the first side.
             b.points(ShapeKind::Polygon, {{400, 100}, {600, 100}, {500, 300}}, {}, c, 10);
         },
         {{500, 100}, {400, 100}, {600, 100}}},
    };
    for (const Case& c : cases) {
        ListBuilder b;
        // The white ground is what makes blends countable: green and blue fall with each one. Over
        // black they would stay 0 however often a pixel was painted.
        b.fill(ShapeKind::Rect, {0, 0, 800, 480}, kWhite);
        c.build(b, halfRed);
        ASSERT_TRUE(canvas.render(b.list));
        for (Point p : c.samples) {
            Color got = canvas.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_TRUE(near(got, blended))
                << c.name << " at (" << p.x << "," << p.y << "): expected " << str(blended)
                << ", found " << str(got);
        }
    }
}

TEST_F(OffscreenCanvasTest, TextDrawsInsideItsBoxAligned) {
    const Rect box{100, 100, 400, 60};
    struct Case {
        TextAlign align;
        double minCentreX, maxCentreX;  // where the lit pixels' centre must fall
    };
    // The box spans 100 to 500 with its centre at 300, and the three ranges do not overlap, so an
    // ignored alignment fails at least two cases.
    for (Case c : {Case{TextAlign::Left, 100, 200}, Case{TextAlign::Center, 270, 330},
                   Case{TextAlign::Right, 400, 500}}) {
        ListBuilder b;
        b.text("Hello", box, kWhite, 24, c.align);
        ASSERT_TRUE(canvas.render(b.list));
        LitCount lit = countLit(canvas, 100, 100, 500, 160);
        ASSERT_GT(lit.inside, 100) << "align " << static_cast<int>(c.align);
        EXPECT_EQ(lit.outside, 0) << "align " << static_cast<int>(c.align);
        double cx = lit.sumX / lit.inside, cy = lit.sumY / lit.inside;
        EXPECT_GE(cx, c.minCentreX) << "align " << static_cast<int>(c.align);
        EXPECT_LE(cx, c.maxCentreX) << "align " << static_cast<int>(c.align);
        // The middle of the box is 100 + 60 / 2 = 130. The slack is for the glyphs: this word has
        // tall letters but none below the baseline, so its ink is not centred on the line.
        EXPECT_NEAR(cy, 130, 6) << "text is centred vertically in its box";
    }
}

TEST_F(OffscreenCanvasTest, TextTakesItsColourAndBoldIsWider) {
    ListBuilder b;
    b.text("Code 3579", {100, 100, 400, 60}, kRed, 30)
        .text("Code 3579", {100, 200, 400, 60}, kRed, 30, TextAlign::Left, true);
    ASSERT_TRUE(canvas.render(b.list));
    // The two count boxes cover rows 100 to 159 and 200 to 259, so neither count includes pixels
    // of the other text.
    LitCount plain = countLit(canvas, 100, 100, 500, 160);
    LitCount bold = countLit(canvas, 100, 200, 500, 260);
    EXPECT_GT(bold.inside, plain.inside * 1.2)
        << "bold " << bold.inside << " lit pixels, plain " << plain.inside;
    bool sawRed = false;
    for (int x = 100; x < 300 && !sawRed; ++x)
        for (int y = 100; y < 160 && !sawRed; ++y) sawRed = near(canvas.pixel(x, y), kRed, 10);
    EXPECT_TRUE(sawRed) << "no fully red glyph pixel";
    // Glyph edges may be darker red, but any green would mean that the text kept some of another
    // colour.
    for (int x = 100; x < 300; ++x)
        for (int y = 100; y < 160; ++y)
            ASSERT_LE(canvas.pixel(x, y).g, 10) << "red text with green at " << x << "," << y;
}

TEST_F(OffscreenCanvasTest, MultiLineTextStacksLines) {
    ListBuilder one, two;
    one.text("first", {100, 100, 400, 200}, kWhite, 24);
    two.text("first\nsecond", {100, 100, 400, 200}, kWhite, 24);
    ASSERT_TRUE(canvas.render(one.list));
    LitCount single = countLit(canvas, 100, 100, 500, 300);
    ASSERT_TRUE(canvas.render(two.list));
    LitCount twoLines = countLit(canvas, 100, 100, 500, 300);
    EXPECT_EQ(twoLines.outside, 0);
    EXPECT_GT(twoLines.inside, single.inside * 1.5);
    // The box runs from 100 to 300, so its middle is 200. A second line merely added below a
    // centred first one would pull this average down the box.
    EXPECT_NEAR(twoLines.sumY / twoLines.inside, 200, 8) << "two lines centred as a block";
}

TEST_F(OffscreenCanvasTest, SteadyFrameCreatesNoTextTexture) {
    ListBuilder b;
    // Ten different strings, so ten cache entries. The last starts at y 360 and ends at 390, so
    // all of them are on the 480 high stage.
    for (int i = 0; i < 10; ++i)
        b.text("Label " + std::to_string(i), {10, 40.0f * i, 200, 30}, kWhite, 18);
    ASSERT_TRUE(canvas.render(b.list));
    Renderer& r = *canvas.renderer();
    std::size_t size = r.textCacheSize();
    std::uint64_t created = r.textTexturesCreated();
    EXPECT_EQ(size, 10u);
    ASSERT_TRUE(canvas.render(b.list));
    EXPECT_EQ(r.textCacheSize(), size);
    EXPECT_EQ(r.textTexturesCreated(), created);

    // A fade reuses the same glyphs; another colour is drawn once, then reused too.
    for (auto& cmd : b.list.commands) cmd.fill.a = 90;
    ASSERT_TRUE(canvas.render(b.list));
    EXPECT_EQ(r.textTexturesCreated(), created);
    for (auto& cmd : b.list.commands) cmd.fill = Color{10, 200, 30, 90};
    ASSERT_TRUE(canvas.render(b.list));
    ASSERT_TRUE(canvas.render(b.list));
    // Two renders in the new colour add 10 textures and not 20. Colour therefore tells cached
    // textures apart, while the alpha change above added none.
    EXPECT_EQ(r.textTexturesCreated(), created + 10);
    EXPECT_EQ(r.openFonts(), 1u) << "one font per size and weight";
}

// A text the player's text size enlarges takes the largest size, up to its own size times
// the factor, whose lines still fit its box, and never less than its own size.
TEST_F(OffscreenCanvasTest, GrowingTextTakesTheLargestSizeThatFitsItsBox) {
    Renderer& r = *canvas.renderer();
    // The width the words take at 20 px in one line, to draw boxes around.
    ListBuilder probe;
    // This list is never rendered: the renderer measures a command directly. Boxes built from the
    // measured width keep the cases valid for whichever font is loaded.
    probe.text("Open the drawer", {0, 0, 800, 40}, kWhite, 20, TextAlign::Center, true);
    const float width = r.textBounds(probe.list.commands[0]).w;
    ASSERT_GT(width, 50);

    struct Case {
        const char* what;
        std::string text;
        Rect box;
        float growth;
        // Equal bounds demand an exact size; a range leaves room for the font's own widths and for
        // the steps in which sizes are tried.
        float least, most;  // the size it must be set at, stage pixels
    };
    const std::string words = "Open the drawer";
    const std::string sentence = words + " and look inside it, then take what lies there";
    // The limit is the smallest of three: 20 × 1.5 = 30 from the factor, the box height divided by
    // the lines, and the width. A box 24 high stops at 24, one 1.25 times as wide as the words at
    // about 25, and two lines in 46 at 23.
    const Case cases[] = {
        {"room all round", words, {100, 100, width * 2, 36}, 1.5f, 30, 30},
        {"a factor below the largest", words, {100, 100, width * 2, 36}, 1.2f, 24, 24},
        {"no factor", words, {100, 100, width * 2, 36}, 1, 20, 20},
        {"a box a quarter wider than the words", words, {100, 100, width * 1.25f, 36}, 1.5f, 23, 25},
        {"a box 24 high", words, {100, 100, width * 2, 24}, 1.5f, 24, 24},
        {"words wider than their box", words, {100, 100, width * 0.8f, 36}, 1.5f, 20, 20},
        // One line each, in boxes too low for two; the last wraps to two lines at 20 px, three would not fit, so it grows only as far as two lines
        // of the larger size still hold it.
        {"a wrapping line", sentence, {100, 100, width * 2.2f, 46}, 1.5f, 20.5f, 23},
    };
    for (const Case& c : cases) {
        ListBuilder b;
        b.text(c.text, c.box, kWhite, 20, TextAlign::Center, true);
        DrawCommand& cmd = b.list.commands.back();
        cmd.textGrowth = c.growth;
        const float size = r.shownFontSize(cmd);
        EXPECT_GE(size, c.least) << c.what;
        EXPECT_LE(size, c.most) << c.what;
        const Rect ink = r.textBounds(cmd);
        const int lines = r.textLines(cmd);
        // Only a grown text is bound to fit. One that stays at its own size of 20 may be wider
        // than its box, as in the case with 0.8 of the width.
        if (size > 20) {
            EXPECT_LE(ink.w, c.box.w) << c.what << ": set " << ink.w << " wide at " << size;
            EXPECT_LE(lines * size, c.box.h) << c.what << ": " << lines << " lines at " << size;
        }
        if (c.box.w < width) continue;  // too wide at its own size already
        ASSERT_TRUE(canvas.render(b.list));
        // The margins allow for glyph parts that reach slightly past the line height, and the
        // extra column makes up for the fraction that the cast to int cuts off.
        LitCount lit = countLit(canvas, int(c.box.x), int(c.box.y) - 4, int(c.box.x + c.box.w) + 1,
                                int(c.box.y + c.box.h) + 4);
        EXPECT_EQ(lit.outside, 0) << c.what << ": glyphs outside the box";
    }
}

// The size is chosen once: a steady frame of grown texts makes no texture, in a window of
// any size, and reports the size in stage pixels.
TEST(OffscreenCanvas, GrownTextIsChosenOnceAndScalesWithTheWindow) {
    // The second window is exactly twice the first on both axes, so a size reported in window
    // pixels would show up below as 48 instead of 24.
    for (auto [w, h] : {std::pair{800, 480}, std::pair{1600, 960}}) {
        OffscreenCanvas canvas(defaultFontFiles(), w, h);
        ASSERT_TRUE(canvas.ok()) << canvas.error();
        ListBuilder b;
        for (int i = 0; i < 5; ++i) {
            b.text("Caption " + std::to_string(i), {10, 60.0f * i, 400, 40}, kWhite, 16);
            b.list.commands.back().textGrowth = 1.5f;
        }
        ASSERT_TRUE(canvas.render(b.list));
        Renderer& r = *canvas.renderer();
        const std::uint64_t created = r.textTexturesCreated();
        // One texture for each caption: the sizes tried on the way to the chosen one must not
        // leave textures of their own.
        EXPECT_EQ(created, 5u);
        ASSERT_TRUE(canvas.render(b.list));
        EXPECT_EQ(r.textTexturesCreated(), created) << w << " x " << h;
        // 16 × 1.5 = 24, which fits the box height of 40, so the factor is the limit here.
        EXPECT_FLOAT_EQ(r.shownFontSize(b.list.commands[0]), 24) << w << " x " << h;
    }
}

TEST_F(OffscreenCanvasTest, ChangingTextDoesNotPileUpTextures) {
    // A clock whose text changes every frame for longer than the idle time.
    Renderer& r = *canvas.renderer();
    // The builder and its strings are gone at the end of each turn, so the label must be found in
    // the cache by what it says and not by where its string was.
    for (int i = 0; i < 1000; ++i) {
        ListBuilder b;
        b.text(std::to_string(i), {10, 10, 100, 30}, kWhite, 18)
            .text("Score", {10, 50, 100, 30}, kWhite, 18);
        ASSERT_TRUE(canvas.render(b.list));
    }
    EXPECT_LE(r.textCacheSize(), 400u);
    // 1000 different numbers and one label. A higher count would mean that the label was swept out
    // and drawn again.
    EXPECT_EQ(r.textTexturesCreated(), 1001u);
    // The steady label survived every sweep.
    ListBuilder b;
    b.text("Score", {10, 50, 100, 30}, kWhite, 18);
    ASSERT_TRUE(canvas.render(b.list));
    EXPECT_EQ(r.textTexturesCreated(), 1001u);
}

TEST(OffscreenCanvas, MissingFontSkipsTextButDrawsShapes) {
    // Declared before the canvas so that it outlives it, since the log callback holds a reference
    // to it.
    std::vector<std::string> logged;
    OffscreenCanvas canvas(FontFiles{"/nonexistent/regular.ttf", "/nonexistent/bold.ttf"}, 800, 480,
                           [&](std::string_view line) { logged.emplace_back(line); });
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    ListBuilder b;
    b.fill(ShapeKind::Rect, {0, 0, 50, 50}, kRed)
        .text("lost", {100, 100, 200, 40}, kWhite)
        .text("lost", {100, 200, 200, 40}, kWhite);
    // Two texts in two frames ask for the font four times, yet one line may be logged. The canvas
    // still reports itself as ok and render still succeeds, so a missing font is no fatal error.
    ASSERT_TRUE(canvas.render(b.list));
    ASSERT_TRUE(canvas.render(b.list));
    EXPECT_TRUE(near(canvas.pixel(10, 10), kRed));
    EXPECT_EQ(countLit(canvas, 0, 0, 50, 50).outside, 0);
    ASSERT_EQ(logged.size(), 1u) << "the missing font is reported once";
    EXPECT_NE(logged[0].find("/nonexistent/regular.ttf"), std::string::npos) << logged[0];
}

TEST(OffscreenCanvas, MalformedCommandsAreSkipped) {
    OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    ListBuilder b;
    b.points(ShapeKind::Polygon, {{10, 10}, {100, 10}, {50, 80}}, kRed);
    // The list holds 3 points and the command now claims 50, so the renderer has to check the
    // range before it reads any of them.
    b.list.commands.back().pointCount = 50;                   // runs past the point list
    b.add(ShapeKind::Text, {0, 0, 100, 100}).hasFill = true;  // no text
    b.fill(ShapeKind::Ellipse, {300, 300, 0, 40}, kRed);      // empty box
    ASSERT_TRUE(canvas.render(b.list));
    // An empty count box puts every lit pixel outside, so 0 here means that the whole canvas is
    // blank.
    EXPECT_EQ(countLit(canvas, 0, 0, 0, 0).outside, 0);
}

TEST_F(OffscreenCanvasTest, SavePngWritesTheFrame) {
    ListBuilder b;
    b.fill(ShapeKind::Rect, {0, 0, 800, 480}, kBlue)
        .fill(ShapeKind::Rect, {400, 0, 400, 480}, kRed);
    ASSERT_TRUE(canvas.render(b.list));
    // The process id keeps test runs going on at the same time from writing to one another's file.
    auto path = std::filesystem::temp_directory_path() /
                ("renderer-test-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(canvas.savePng(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes red, green, blue, alpha in memory on any byte order, which lets the
    // lambda below read them by index whatever format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 800);
    EXPECT_EQ(rgba->h, 480);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch, the length of a row in bytes, which may be more than width ×
        // 4 because of padding.
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(at(100, 100), kBlue)) << str(at(100, 100));
    EXPECT_TRUE(near(at(700, 400), kRed)) << str(at(700, 400));
    // Needs its own check because near() does not look at alpha.
    EXPECT_EQ(at(700, 400).a, 255) << "screenshots are opaque";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
    EXPECT_FALSE(canvas.savePng("/nonexistent-folder/shot.png"));
}

TEST(RendererInput, KeyNames) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    // Escape and the Android back key share one name, so callers handle both alike. A key without
    // a name, such as shift, gives an empty string.
    for (Case c : {Case{SDLK_ESCAPE, "back"}, Case{SDLK_AC_BACK, "back"}, Case{SDLK_F12, "f12"},
                   Case{SDLK_F1, "f1"}, Case{SDLK_RETURN, "enter"}, Case{SDLK_SPACE, "space"},
                   Case{SDLK_LEFT, "left"}, Case{SDLK_a, "a"}, Case{SDLK_7, "7"},
                   Case{SDLK_LSHIFT, ""}, Case{SDLK_PAGEUP, "pageup"}}) {
        EXPECT_EQ(keyName(c.key), c.name) << "keycode " << c.key;
    }
}

TEST(RendererInput, WindowPositionsMapToTheStagePerAxis) {
    struct Case {
        float x, y;
        int w, h;
        float stageX, stageY;
    };
    // Each axis is scaled on its own to the 800 by 480 stage: (100,100) in a 400 by 960 window
    // gives 100 × 800 / 400 = 200 and 100 × 480 / 960 = 50. A position on the right edge maps to
    // 800 and is not clamped to 799.
    for (Case c : {Case{400, 240, 800, 480, 400, 240}, Case{1600, 480, 1600, 960, 800, 240},
                   Case{100, 100, 400, 960, 200, 50}, Case{0, 0, 1024, 768, 0, 0}}) {
        Point p = toStage(c.x, c.y, c.w, c.h);
        EXPECT_FLOAT_EQ(p.x, c.stageX) << c.x << "," << c.y << " in " << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(p.y, c.stageY) << c.x << "," << c.y << " in " << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace escape::app
