// Colour is never the only way to tell apart the things a puzzle asks a player to tell
// apart: the three balls and the holes that take them, the two cloths. Each is drawn
// alone from the shipped art on the offscreen canvas, and then
//  - each carries a mark of its own (a white shape, see inventory.json), which stays
//    white under any of the simulations below, so the pair differs by shape;
//  - a ball's mark is the mark of its own hole and of no other, so a player can match
//    them by shape alone;
//  - seen through the standard simulations of protanopia, deuteranopia and tritanopia
//    (Machado, Oliveira and Fernandes 2009, severity 1.0, applied in linear RGB), the
//    colours of each pair still stay apart by a CIE76 distance a player sees at a glance.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/offscreen.h"
#include "platform/art.h"
#include "platform/clip.h"
#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/stage.h"

namespace escape::app {
namespace {

using platform::Color;
using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
    const char* name;
    Matrix m;
};
const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

// Colours this far apart (CIE76) read as different at a glance, not only side by side.
constexpr double kApart = 20.0;
// A mark is at least this many pixels, and two marks overlap by less than this share.
constexpr int kMinMarkPixels = 30;
constexpr double kMaxMarkOverlap = 0.6;

double toLinear(std::uint8_t v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Lab {
    double l, a, b;
};

// The colour as a viewer with `vision` sees it, in CIE L*a*b* (D65).
Lab seen(Color c, const Vision& vision) {
    const double rgb[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    double lin[3];
    for (int i = 0; i < 3; ++i)
        lin[i] = std::clamp(vision.m[i][0] * rgb[0] + vision.m[i][1] * rgb[1] + vision.m[i][2] * rgb[2], 0.0, 1.0);
    const double x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047;
    const double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
    const double z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double distance(Lab p, Lab q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

constexpr Color kBackground{128, 128, 128, 255};
constexpr int kCrop = 40;  // the square around a thing's centre that is judged

// One thing as drawn: the pixels of a kCrop square around its centre.
struct Drawn {
    std::string what;
    std::vector<Color> pixels;

    bool isMark(std::size_t i) const {
        const Color c = pixels[i];
        return c.r >= 235 && c.g >= 235 && c.b >= 235;
    }
    int markPixels() const {
        int n = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) n += isMark(i) ? 1 : 0;
        return n;
    }
    // Its colour as `vision` sees it: the mean of what is neither background nor mark.
    Lab colour(const Vision& vision) const {
        double l = 0, a = 0, b = 0;
        int n = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const Color c = pixels[i];
            const bool background = c.r == kBackground.r && c.g == kBackground.g && c.b == kBackground.b;
            if (background || isMark(i)) continue;
            const Lab p = seen(c, vision);
            l += p.l, a += p.a, b += p.b, ++n;
        }
        return n ? Lab{l / n, a / n, b / n} : Lab{0, 0, 0};
    }
};

// Share of the two marks' pixels that both hold (intersection over union).
double markOverlap(const Drawn& p, const Drawn& q) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        both += p.isMark(i) && q.isMark(i) ? 1 : 0;
        either += p.isMark(i) || q.isMark(i) ? 1 : 0;
    }
    return either ? double(both) / either : 1.0;
}

struct Thing {
    const char* what;
    const char* symbol;
    int frame;
    float centreX, centreY;  // where its centre lies in the symbol's own coordinates
    float scale;             // enlarged where the game draws it small, as a player looks closely
};

// The groups whose members a puzzle asks to tell apart.
struct Group {
    const char* what;
    std::vector<Thing> things;
    // Whether their colours must stay apart too: the holes differ only in a thin rim,
    // and their marks are what tells them apart.
    bool coloursApart = true;
};
const Group kGroups[] = {
    {"the balls in the marble run",
     {{"red ball", "BallRed", 1, 0, 0, 1}, {"blue ball", "BallBlue", 1, 0, 0, 1}, {"yellow ball", "BallYellow", 1, 0, 0, 1}}},
    {"the marble run's holes",
     {{"red hole", "BallZoneCloseUp", 1, 100, 178, 1},
      {"blue hole", "BallZoneCloseUp", 1, 180, 178, 1},
      {"yellow hole", "BallZoneCloseUp", 1, 260, 178, 1}},
     false},
    {"the balls as the bag and the toy chest show them",
     {{"red ball", "ItemPic24", 1, 0, 0, 0.8f}, {"blue ball", "ItemPic23", 1, 0, 0, 0.8f}, {"yellow ball", "ItemPic25", 1, 0, 0, 0.8f}}},
    {"the cloths", {{"red cloth", "ItemPic28", 1, 0, 0, 0.8f}, {"blue cloth", "ItemPic29", 1, 0, 0, 0.8f}}},
    {"the red cloth and the strip of the blue one", {{"red cloth", "ItemPic28", 1, 0, 0, 0.8f}, {"cloth strip", "ItemPic47", 1, 0, 0, 0.8f}}},
};

class ColourVision : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::LoadResult loaded = platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        ASSERT_TRUE(canvas.ok()) << canvas.error();
    }

    Drawn draw(const Thing& t) {
        auto clip = stage.create(t.symbol, "thing");
        EXPECT_NE(clip, nullptr) << t.symbol;
        Drawn out{t.what, {}};
        if (!clip) return out;
        clip->gotoAndStop(t.frame);
        clip->setScale(t.scale);
        constexpr float kAt = 200;
        clip->setPosition(kAt - t.centreX * t.scale, kAt - t.centreY * t.scale);
        list.clear();
        platform::collectDrawList(*clip, list);
        canvas.render(list, kBackground);
        for (int y = 0; y < kCrop; ++y)
            for (int x = 0; x < kCrop; ++x) out.pixels.push_back(canvas.pixel(int(kAt) - kCrop / 2 + x, int(kAt) - kCrop / 2 + y));
        return out;
    }

    platform::ArtLibrary library;
    platform::DebugLog log;
    platform::Stage stage{library, log};
    OffscreenCanvas canvas;
    platform::DrawList list;
};

TEST_F(ColourVision, EveryPairAPuzzleNeedsDiffersByMarkAndStaysApartUnderEachSimulation) {
    for (const Group& group : kGroups) {
        std::vector<Drawn> drawn;
        for (const Thing& t : group.things) drawn.push_back(draw(t));
        for (const Drawn& d : drawn)
            EXPECT_GE(d.markPixels(), kMinMarkPixels) << group.what << ": the " << d.what << " shows no mark of its own";
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const Drawn& p = drawn[i];
                const Drawn& q = drawn[j];
                EXPECT_LT(markOverlap(p, q), kMaxMarkOverlap)
                    << group.what << ": the " << p.what << " and the " << q.what << " carry the same mark";
                for (const Vision& v : kVisions) {
                    if (!group.coloursApart) break;
                    const double d = distance(p.colour(v), q.colour(v));
                    EXPECT_GE(d, kApart) << group.what << ", " << v.name << ": the " << p.what << " and the " << q.what
                                         << " look alike (CIE76 distance " << d << ")";
                }
            }
        }
    }
}

TEST_F(ColourVision, EachBallCarriesTheMarkOfItsOwnHoleAndNoOther) {
    const Group& balls = kGroups[0];
    const Group& holes = kGroups[1];
    ASSERT_EQ(balls.things.size(), holes.things.size());
    std::vector<Drawn> holeDrawn;
    for (const Thing& t : holes.things) holeDrawn.push_back(draw(t));
    for (std::size_t i = 0; i < balls.things.size(); ++i) {
        const Drawn ball = draw(balls.things[i]);
        std::size_t best = 0;
        for (std::size_t j = 1; j < holeDrawn.size(); ++j)
            if (markOverlap(ball, holeDrawn[j]) > markOverlap(ball, holeDrawn[best])) best = j;
        EXPECT_EQ(best, i) << "the " << ball.what << "'s mark is the mark of the " << holeDrawn[best].what;
        EXPECT_GE(markOverlap(ball, holeDrawn[i]), kMaxMarkOverlap)
            << "the " << ball.what << "'s mark is not the mark of the " << holeDrawn[i].what;
    }
}

}  // namespace
}  // namespace escape::app
