// The snowfall: how the build lays out the flakes, how they move and wrap, the easing of
// wind and gravity, resizing, the picture slide show, and that the snow stays out of the
// pointer's way.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/effects_registry.h"
#include "effects/snow.h"
#include "platform/draw_list.h"
#include "platform/stage.h"

namespace {

using escape::effects::SnowEffect;
using escape::effects::SnowPicture;
using escape::effects::SnowSettings;
using namespace escape::platform;

// The Button fills the whole 800 x 480 area and comes before the snow, so it lies under every
// flake. PicB starts at (10, 10) and not at the origin, so the fitting of pictures has an offset
// to take out.
const char* kArt = R"({"symbols": [
  {"name": "SnowEffect", "frames": 2},
  {"name": "PicA", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 100, "h": 50, "fill": "#336699"}]},
  {"name": "PicB", "shapes": [{"type": "rect", "x": 10, "y": 10, "w": 40, "h": 40, "fill": "#993366"}]},
  {"name": "Star", "shapes": [{"type": "polygon", "points": [[0, -6], [2, -2], [6, 0], [2, 2], [0, 6], [-2, 2], [-6, 0], [-2, -2]], "fill": "#ffffff"}]},
  {"name": "Button", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 800, "h": 480, "fill": "#202020"}]},
  {"name": "SnowRoot", "children": [
    {"name": "button", "symbol": "Button"},
    {"name": "snow", "symbol": "SnowEffect"}
  ]}
]})";

class Snow : public ::testing::Test {
protected:
    void SetUp() override {
        LoadResult r = loadArtDocument(kArt, "snow-test.json", library);
        ASSERT_TRUE(r.ok) << r.error;
        // Created after the art is loaded; the behaviours are registered next, so that create()
        // can attach a SnowEffect to the clip.
        stage = std::make_unique<Stage>(library, log);
        escape::effects::registerEffectBehaviours(*stage);
    }

    // A snow clip built by the host with `s`, as the component's inspector would.
    SnowEffect& make(const SnowSettings& s = {}) {
        clips.push_back(stage->create(escape::effects::kSnowSymbol, "snow"));
        auto* snow = clips.back()->behaviourAs<SnowEffect>();
        EXPECT_NE(snow, nullptr);
        snow->setComponentInspectorSetting(true);
        snow->configure(s);
        snow->setComponentInspectorSetting(false);
        return *snow;
    }

    // Calls update() directly rather than advancing the stage, so a test knows exactly how many
    // frames have passed.
    static void run(SnowEffect& snow, int frames) {
        for (int i = 0; i < frames; ++i) snow.update();
    }

    // Every flake in the middle of the area, far from any edge.
    static void centreAll(SnowEffect& snow) {
        // From (400, 200) a few steps cannot reach an edge, so a flake's new position is plain
        // movement with no wrapping in it.
        for (int d = 0; d < SnowEffect::kLayers; ++d)
            for (int i = 0; i < snow.flakesPerLayer(); ++i) snow.placeFlake(d, i, 400, 200);
    }

    ArtLibrary library;
    DebugLog log;
    std::unique_ptr<Stage> stage;
    // Declared last, so the clips are destroyed before the stage, log and library they were made
    // with.
    std::vector<std::unique_ptr<Clip>> clips;
};

TEST_F(Snow, BuildSpreadsTheFlakesOverThirtyTwoLayers) {
    struct Case {
        int asked, perLayer;
    };
    // Each row fits the whole part of asked / 32, plus one: 1000 gives 31 + 1 = 32, 31 gives 0 +
    // 1, and 32 gives 1 + 1. Zero and negative requests still leave one flake in each layer.
    for (Case c : {Case{1000, 32}, Case{0, 1}, Case{31, 1}, Case{32, 2}, Case{-100, 1}}) {
        SCOPED_TRACE(c.asked);
        SnowSettings s;
        s.numOfFlakes = c.asked;
        SnowEffect& snow = make(s);
        // After the build this reports the flakes in one layer, not the number asked for;
        // flakeCount() is the total, 1024 for a request of 1000.
        EXPECT_EQ(snow.numOfFlakes(), c.perLayer);
        EXPECT_EQ(snow.flakeCount(), 32 * c.perLayer);
        Clip* box = snow.container();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->children().size(), 32u);
        for (const auto& layer : box->children()) EXPECT_EQ(layer->children().size(), static_cast<std::size_t>(c.perLayer));
        // Layer 0 at the back; the picture holder under all of the snow.
        EXPECT_EQ(box->children().front().get(), snow.flakeClip(0, 0)->parent());
        // A lower child index is drawn earlier and so lies further back.
        EXPECT_LT(snow.clip().childIndex(*snow.loaderContainer()), snow.clip().childIndex(*box));
    }
}

TEST_F(Snow, BuildsOnceWhenTheHostHasSetTheParameters) {
    clips.push_back(stage->create(escape::effects::kSnowSymbol, "snow"));
    auto& snow = *clips.back()->behaviourAs<SnowEffect>();
    snow.setComponentInspectorSetting(true);
    SnowSettings s;
    s.numOfFlakes = 64;
    snow.configure(s);
    // The values are in, but nothing is built until the host ends its pass.
    EXPECT_FALSE(snow.built());
    snow.setComponentInspectorSetting(false);
    ASSERT_TRUE(snow.built());
    // 64 / 32 + 1 = 3 flakes in each layer.
    EXPECT_EQ(snow.flakesPerLayer(), 3);
    // Later settings and a second pass of the host change nothing.
    s.numOfFlakes = 1000;
    snow.setComponentInspectorSetting(true);
    snow.configure(s);
    snow.setComponentInspectorSetting(false);
    EXPECT_EQ(snow.flakesPerLayer(), 3);
    EXPECT_EQ(snow.container()->children().front()->children().size(), 3u);
}

TEST_F(Snow, NearLayersHaveLargerSofterFlakes) {
    // The four values fit 66 / (11 + 4d): 66 / 11 = 6 at the front, 66 / 15 = 4.4 next, 66 / 39
    // for layer 7 and 66 / 135 at the far end. Size, drift, wind and fall all scale with this
    // factor.
    EXPECT_DOUBLE_EQ(SnowEffect::depthFactor(0), 6.0);
    EXPECT_DOUBLE_EQ(SnowEffect::depthFactor(1), 4.4);
    EXPECT_NEAR(SnowEffect::depthFactor(7), 1.6923, 1e-4);
    EXPECT_NEAR(SnowEffect::depthFactor(31), 0.4889, 1e-4);
    // With a coefficient of 0.4 the blur drops by 0.8 a layer, from 5.6 down to 0.8 at layer 6,
    // and stays there for the layers behind.
    const double blurs[] = {5.6, 4.8, 4.0, 3.2, 2.4, 1.6, 0.8, 0.8, 0.8};
    for (int d = 0; d < 9; ++d) EXPECT_NEAR(SnowEffect::blurOf(d, 0.4), blurs[d], 1e-9) << "layer " << d;
    EXPECT_NEAR(SnowEffect::blurOf(31, 0.4), 0.8, 1e-9);

    SnowEffect& snow = make();
    // The image has room for the blur on both sides of a flake of radius 5, rounded up to whole
    // pixels: 2 * (5.6 + 5) = 21.2 becomes 22, and 2 * (0.8 + 5) = 11.6 becomes 12.
    EXPECT_FLOAT_EQ(snow.flakeImageWidth(0, 0), 22);
    for (int d = 6; d < 32; ++d) EXPECT_FLOAT_EQ(snow.flakeImageWidth(d, 0), 12) << "layer " << d;
    for (int d : {0, 6, 31}) {
        SCOPED_TRACE(d);
        const Symbol& img = snow.flakeImage(d, 0);
        ASSERT_EQ(img.shapes.size(), 2u);  // the soft halo under the flake
        const Shape& halo = img.shapes[0];
        const Shape& core = img.shapes[1];
        float b = static_cast<float>(SnowEffect::blurOf(d, 0.4));
        // The core has radius 5 in layer 0 and shrinks with depth, to about 0.41 in layer 31,
        // while its centre stays at blur + 5 whatever its size.
        float r = static_cast<float>(5 * SnowEffect::depthFactor(d) / 6);
        EXPECT_NEAR(core.box.x + core.box.w / 2, b + 5, 1e-4);
        EXPECT_NEAR(core.box.w, 2 * r, 1e-4);
        EXPECT_GT(halo.box.w, core.box.w);
        EXPECT_LT(halo.fill->a, core.fill->a);
        EXPECT_LT(core.fill->a, 255);
    }

    SnowSettings sharp;
    // Without blur there is no halo to draw, and the single shape left is fully opaque.
    sharp.blurCoeff = 0;
    SnowEffect& plain = make(sharp);
    ASSERT_EQ(plain.flakeImage(0, 0).shapes.size(), 1u);
    EXPECT_EQ(plain.flakeImage(0, 0).shapes[0].fill->a, 255);
}

TEST_F(Snow, FlakesStartInsideTheAreaWithSpeedsScaledByDepth) {
    SnowEffect& snow = make();
    for (int d = 0; d < 32; ++d) {
        double s = SnowEffect::depthFactor(d);
        // Start values outside the possible range, so the first flake of the layer replaces both.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < snow.flakesPerLayer(); ++i) {
            EXPECT_GE(snow.flakeX(d, i), 0);
            EXPECT_LT(snow.flakeX(d, i), 800);
            EXPECT_GE(snow.flakeY(d, i), 0);
            EXPECT_LT(snow.flakeY(d, i), 480);
            // A flake's own drift lies between minus and plus the depth factor of its layer. The
            // small allowance covers the float speed being compared with a double.
            EXPECT_LE(std::abs(snow.flakeSpeed(d, i)), s + 1e-5);
            lo = std::min(lo, snow.flakeSpeed(d, i));
            hi = std::max(hi, snow.flakeSpeed(d, i));
            // The clip must sit at the stored position from the build on, not from the first
            // update.
            EXPECT_EQ(snow.flakeClip(d, i)->x(), snow.flakeX(d, i));
        }
        EXPECT_LT(lo, 0) << "layer " << d << " drifts both ways";
        EXPECT_GT(hi, 0) << "layer " << d << " drifts both ways";
    }
}

TEST_F(Snow, NearLayersMoveEveryFrameFarOnesEveryOtherWithADoubleStep) {
    SnowSettings s;
    // A wind given in the settings is in force from the first frame; easing applies to later
    // changes through setWind.
    s.wind = 0.5;
    SnowEffect& snow = make(s);
    centreAll(snow);
    // One step adds the flake's own speed plus depth times wind across, and depth times gravity
    // down. The far layers take two such steps at once: layer 8 falls 2 * 1.535 * 0.4, about 1.23
    // pixels, every other frame.
    auto expectMoved = [&](int d, int steps, float x0, float y0) {
        double k = SnowEffect::depthFactor(d);
        EXPECT_NEAR(snow.flakeX(d, 0), x0 + steps * (snow.flakeSpeed(d, 0) + k * 0.5), 1e-3) << "layer " << d;
        EXPECT_NEAR(snow.flakeY(d, 0), y0 + steps * k * 0.4, 1e-3) << "layer " << d;
        EXPECT_EQ(snow.flakeClip(d, 0)->y(), snow.flakeY(d, 0));
    };
    snow.update();  // every layer moves
    expectMoved(0, 1, 400, 200);
    EXPECT_NEAR(snow.flakeY(0, 0), 202.4, 1e-3);  // 2.4 pixels a frame near the front
    expectMoved(7, 1, 400, 200);
    expectMoved(8, 2, 400, 200);
    expectMoved(31, 2, 400, 200);
    // Kept so that the next frame can be checked from here, and so that layer 8 can be shown not
    // to have moved at all.
    float x8 = snow.flakeX(8, 0), y8 = snow.flakeY(8, 0);
    float x0 = snow.flakeX(0, 0), y0 = snow.flakeY(0, 0);
    snow.update();  // only the near layers
    expectMoved(0, 1, x0, y0);
    EXPECT_EQ(snow.flakeX(8, 0), x8);
    EXPECT_EQ(snow.flakeY(8, 0), y8);
    snow.update();
    expectMoved(8, 2, x8, y8);
}

TEST_F(Snow, FlakesLeavingTheAreaComeBackOnTheOppositeSide) {
    struct Case {
        const char* what;
        double wind;
        float x, y;
        std::optional<float> wantX;  // absent: moved, not wrapped
        std::optional<float> wantY;
    };
    // In layer 0 a step is the flake's speed, up to 6 either way, plus 6 * wind. From 795 with
    // wind 2 even the slowest case reaches 795 - 6 + 12 = 801, past 800; from -12 with wind -2 the
    // best case is -18, past -16; from 30 it stays between 12 and 24. Falling from 479 gives
    // 481.4, past 480. So the outcome does not depend on the random speed.
    const Case cases[] = {
        {"below the bottom", 0, 400, 479, std::nullopt, -16.0f},
        {"past the right edge", 2, 795, 100, -16.0f, std::nullopt},
        {"past the left margin", -2, -12, 100, 800.0f, std::nullopt},
        {"inside the left margin", -2, 30, 100, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnowSettings s;
        s.wind = c.wind;
        SnowEffect& snow = make(s);
        snow.placeFlake(0, 0, c.x, c.y);
        // Worked out before the update, from the same speed that the update is going to use.
        float dx = snow.flakeSpeed(0, 0) + static_cast<float>(6 * c.wind);
        snow.update();
        EXPECT_NEAR(snow.flakeX(0, 0), c.wantX.value_or(c.x + dx), 1e-3);
        EXPECT_NEAR(snow.flakeY(0, 0), c.wantY.value_or(c.y + 2.4f), 1e-3);
    }
}

TEST_F(Snow, StaysInTheAreaWithAFixedPoolOfFlakes) {
    SnowEffect& snow = make();
    // Eases in over 72 frames, so most of the run has the full wind; the change at frame 300 then
    // drives the flakes over the other edge as well.
    snow.setWind(3);
    // Remembers each flake clip, layer by layer. The last loop walks in the same order, so an
    // equal pointer means that wrapping moved a flake and never replaced it.
    std::vector<const Clip*> pool;
    for (int d = 0; d < 32; ++d)
        for (int i = 0; i < snow.flakesPerLayer(); ++i) pool.push_back(snow.flakeClip(d, i));
    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 300) snow.setWind(-3);
        snow.update();
        ASSERT_EQ(snow.container()->children().size(), 32u);
        for (int d = 0; d < 32; ++d) {
            ASSERT_EQ(snow.container()->children()[static_cast<std::size_t>(d)]->children().size(), 32u);
            for (int i = 0; i < 32; ++i) {
                float x = snow.flakeX(d, i), y = snow.flakeY(d, i);
                // A flake may lie up to 16 pixels off the left and top, where wrapped ones
                // re-enter. ASSERT stops at the first stray flake, as the loops make over 600,000
                // of these checks.
                ASSERT_TRUE(x >= -16 && x <= 800 && y >= -16 && y <= 480)
                    << "frame " << frame << " layer " << d << " flake " << i << " at " << x << "," << y;
            }
        }
    }
    std::size_t k = 0;
    for (int d = 0; d < 32; ++d)
        for (int i = 0; i < snow.flakesPerLayer(); ++i) EXPECT_EQ(snow.flakeClip(d, i), pool[k++]);
}

TEST_F(Snow, ANewSizeRescalesEveryFlakeInTheNextFrame) {
    SnowEffect& snow = make();
    snow.update();  // the next frame would move the near layers only
    centreAll(snow);
    // Only asks for the new width. The next update moves the flakes first and rescales them
    // afterwards.
    snow.setWidth(1600);
    EXPECT_FLOAT_EQ(snow.width(), 800);  // asked for, not yet in force
    snow.update();
    EXPECT_FLOAT_EQ(snow.width(), 1600);
    EXPECT_FLOAT_EQ(snow.height(), 480);
    for (int d = 0; d < 32; ++d) {
        // A frame with a resize moves every layer, even though this one was the near layers' turn;
        // the far layers take their double step.
        int steps = d < 8 ? 1 : 2;
        double k = SnowEffect::depthFactor(d);
        // The factor is 1600 / 800 = 2 and covers the movement too, so it is 2 * (400 + step) and
        // not 800 + step. The height is unchanged, so y keeps its plain step.
        EXPECT_NEAR(snow.flakeX(d, 0), 2 * (400 + steps * snow.flakeSpeed(d, 0)), 1e-3) << "layer " << d;
        EXPECT_NEAR(snow.flakeY(d, 0), 200 + steps * k * 0.4, 1e-3) << "layer " << d;
    }
    // The wider area is the one flakes now wrap in.
    snow.placeFlake(0, 0, 1500, 100);
    // With the old width, x = 1500 would wrap to -16 at once; in the new one the flake drifts left
    // by 6 at most.
    snow.update();
    EXPECT_GT(snow.flakeX(0, 0), 1490);
}

TEST_F(Snow, WindAndGravityEaseToNewValuesOverSeventyTwoFrames) {
    SnowEffect& snow = make();
    snow.setWind(2);
    for (int k = 1; k < 72; ++k) {
        snow.update();
        // The change is linear: frame 36 of 72 gives 1.0, half of the way from 0 to 2.
        EXPECT_NEAR(snow.wind(), 2.0 * k / 72, 1e-12) << "frame " << k;
        EXPECT_LT(snow.wind(), 2.0);
    }
    snow.update();
    // An exact comparison, unlike the ones on the way: the last frame must land on the asked value
    // with no rounding left over, and later frames must not go past it.
    EXPECT_EQ(snow.wind(), 2.0);
    run(snow, 10);
    EXPECT_EQ(snow.wind(), 2.0);
    EXPECT_EQ(snow.gravity(), 0.4);

    // A new wind mid-way starts from where the wind is; gravity keeps its own easing.
    snow.setGravity(1.4);
    run(snow, 36);
    // Half-way from 0.4 to 1.4.
    EXPECT_NEAR(snow.gravity(), 0.9, 1e-12);
    snow.setWind(0);
    // Setting a new wind changes nothing until the next update.
    EXPECT_EQ(snow.wind(), 2.0);
    run(snow, 36);
    EXPECT_NEAR(snow.wind(), 1.0, 1e-12);
    // Gravity had 36 of its 72 frames left when the wind was set, so it arrives while the wind is
    // only half-way down to 0.
    EXPECT_EQ(snow.gravity(), 1.4);
}

TEST_F(Snow, TheSameSeedGivesTheSameSnow) {
    // `a` and `b` keep the same default seed, so the first two snowfalls differ in nothing but
    // their clips.
    SnowSettings a, b, other;
    other.seed = a.seed + 1;
    SnowEffect& one = make(a);
    SnowEffect& two = make(b);
    SnowEffect& three = make(other);
    run(one, 50);
    run(two, 50);
    run(three, 50);
    int differ = 0;
    for (int d = 0; d < 32; ++d) {
        for (int i = 0; i < 32; ++i) {
            // Exact equality, as both must have drawn the same random numbers in the same order
            // and done the same sums.
            ASSERT_EQ(one.flakeX(d, i), two.flakeX(d, i));
            ASSERT_EQ(one.flakeY(d, i), two.flakeY(d, i));
            if (one.flakeX(d, i) != three.flakeX(d, i)) ++differ;
        }
    }
    // Of the 1024 flakes a few may share an x by chance, so not quite all are required to differ.
    EXPECT_GT(differ, 1000);
}

TEST_F(Snow, FlakesAreMadeOfTheNamedSamplesInTurn) {
    SnowSettings s;
    // An unknown name is logged and keeps its place in the turn, filled by the plain round flake;
    // it is not dropped from the list.
    s.flakeSamples = {"Star", "NoSuchPicture"};
    SnowEffect& snow = make(s);
    EXPECT_TRUE(log.contains("NoSuchPicture"));
    const Symbol& star = snow.flakeImage(0, 0);
    ASSERT_EQ(star.shapes.size(), 2u);
    EXPECT_EQ(star.shapes[1].kind, ShapeKind::Polygon);
    EXPECT_EQ(snow.flakeImage(3, 1).shapes[1].kind, ShapeKind::Ellipse);  // the plain flake in its place
    // Even flakes use the star and odd ones the plain flake. The pointers are equal because flakes
    // of a layer share the image made for their sample.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(snow.flakeClip(5, i)->symbol(), &snow.flakeImage(5, i % 2));
}

TEST_F(Snow, RunsOnItsClipsFramesAndNeverTakesThePointer) {
    // No configure() here: a snow clip placed by the art builds itself with the default settings.
    stage->start("SnowRoot");
    Clip* clip = stage->find("snow");
    ASSERT_NE(clip, nullptr);
    auto* snow = clip->behaviourAs<SnowEffect>();
    ASSERT_TRUE(snow && snow->built());
    float y0 = snow->flakeY(31, 0);
    stage->advanceMs(1000);
    EXPECT_NE(snow->flakeY(31, 0), y0);
    EXPECT_FALSE(stage->anyClipPlaying());  // a looping clip does not hold up `idle`

    // Wherever a flake lies, a press goes to what is under the snow.
    Clip* button = stage->find("button");
    for (int d : {0, 15, 31}) {
        Clip* f = snow->flakeClip(d, 0);
        Rect r = f->globalBounds();
        float x = r.x + r.w / 2, y = r.y + r.h / 2;
        // A flake may lie partly or wholly off the stage, where there is no button to hit, so
        // those are passed over.
        if (x < 0 || y < 0 || x >= 800 || y >= 480) continue;
        EXPECT_EQ(stage->hitTarget(x, y), button) << "layer " << d;
    }

    // Two soft ellipses a flake, every one translucent.
    DrawList list;
    collectDrawList(*clip, list);
    // No picture is loaded, so halo and core of the 32 * 32 flakes are the whole list.
    ASSERT_EQ(list.commands.size(), 2u * 1024u);
    for (const DrawCommand& c : list.commands) {
        EXPECT_EQ(c.kind, ShapeKind::Ellipse);
        EXPECT_LT(c.fill.a, 255);
    }
}

TEST_F(Snow, PictureDurationsAndTheirDefault) {
    struct Case {
        std::optional<double> seconds;
        int frames;
    };
    // 3.5 and 4.0 seconds are counted at 30 frames a second, 105 and 120. A missing, negative or
    // not-a-number duration gets the default of 300 frames, and so does 3.0 exactly.
    const Case cases[] = {{3.0, 300}, {3.5, 105}, {std::nullopt, 300}, {std::numeric_limits<double>::quiet_NaN(), 300},
                          {4.0, 120}, {-1.0, 300}};
    for (const Case& c : cases) {
        // -99 only labels the row without a duration in a failure message.
        SCOPED_TRACE(c.seconds.value_or(-99));
        SnowEffect& snow = make();
        snow.load({SnowPicture{"PicA", c.seconds, {}, {}}});
        EXPECT_EQ(snow.framesUntilNextPicture(), c.frames);
    }
}

TEST_F(Snow, PicturesCrossFadeOverTheStillOfThePreviousOneAndCycle) {
    clips.push_back(stage->create(escape::effects::kSnowSymbol, "snow"));
    auto& snow = *clips.back()->behaviourAs<SnowEffect>();
    // Loading before any build builds with the parameters in force.
    snow.load({SnowPicture{"PicA", 4.0, {}, {}}, SnowPicture{"NoSuchPicture", 4.0, {}, {}},
               SnowPicture{"PicB", 4.0, 1.0, 0.1}});
    ASSERT_TRUE(snow.built());
    Clip* a = snow.picture();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->symbolName(), "PicA");
    EXPECT_EQ(snow.stillCopy(), nullptr);  // the first picture fades in over what lies behind
    // Fitted to cover the area: 100 x 50 scaled by 9.6 and centred.
    EXPECT_FLOAT_EQ(a->scaleX(), 9.6f);
    EXPECT_NEAR(a->x(), -80, 1e-3);
    EXPECT_NEAR(a->y(), 0, 1e-3);
    EXPECT_EQ(a->alpha(), 0);

    run(snow, 30);
    // After n frames the alpha is 1 - (61 - n) / 60: still 0 after the first frame, about 0.48
    // after 30 and full after 61, when the transition counter stands at -1.
    EXPECT_NEAR(a->alpha(), 1 - 31.0 / 60, 1e-6);
    run(snow, 31);
    EXPECT_EQ(a->alpha(), 1);
    EXPECT_EQ(snow.transitionFramesLeft(), -1);

    // 4 s at 30 frames a second, then the next entry: a picture that is not there.
    run(snow, 121 - 61);
    EXPECT_EQ(snow.picture(), a);
    snow.update();
    // A picture that cannot be found leaves no current picture, but the still of the one before
    // stays, so the background does not go blank.
    EXPECT_EQ(snow.picture(), nullptr);
    EXPECT_TRUE(log.contains("NoSuchPicture"));
    ASSERT_NE(snow.stillCopy(), nullptr);
    EXPECT_EQ(snow.stillCopy()->symbolName(), "PicA");
    EXPECT_FLOAT_EQ(snow.stillCopy()->scaleX(), 9.6f);

    // The failed entry's time runs out; PicB fades in over the still of PicA and brings its wind.
    run(snow, 122);
    ASSERT_NE(snow.picture(), nullptr);
    EXPECT_EQ(snow.picture()->symbolName(), "PicB");
    EXPECT_EQ(snow.stillCopy()->symbolName(), "PicA");
    EXPECT_FLOAT_EQ(snow.picture()->scaleX(), 20);  // 40 x 40 from (10, 10) covering 800 x 480
    // The picture is 800 x 800 at scale 20, and its own offset of 10 becomes 200. That gives x = 0
    // - 200 and y = (480 - 800) / 2 - 200 = -360.
    EXPECT_FLOAT_EQ(snow.picture()->x(), -200);
    EXPECT_FLOAT_EQ(snow.picture()->y(), -360);
    // The wind and gravity of a picture ease in over the same 72 frames as any other change.
    run(snow, 72);
    EXPECT_EQ(snow.wind(), 1.0);
    EXPECT_EQ(snow.gravity(), 0.1);

    // And round again to the first entry, now over the still of PicB.
    run(snow, 122 - 72);
    ASSERT_NE(snow.picture(), nullptr);
    EXPECT_EQ(snow.picture()->symbolName(), "PicA");
    EXPECT_EQ(snow.stillCopy()->symbolName(), "PicB");
    // The pool of flakes is untouched by all of it.
    EXPECT_EQ(snow.container()->children().size(), 32u);
    // The snow container is still the last child, so the pictures and stills were added under the
    // flakes.
    EXPECT_EQ(snow.clip().children().back().get(), snow.container());
}

TEST(SnowArt, ShippedLibraryPlacesTheSnow) {
    ArtLibrary lib;
    LoadResult loaded = loadArtLibrary(ESCAPE_ASSET_DIR, lib);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // Checks the shipped art against what the effects expect of it, before any screen is created
    // from it.
    LoadResult checked = checkExpectations(lib, escape::effects::effectArtExpectations());
    EXPECT_TRUE(checked.ok) << checked.error;

    DebugLog log;
    Stage stage(lib, log);
    escape::effects::registerEffectBehaviours(stage);
    for (const char* screen : {"TitleScreen", "EndScreen", "Splash"}) {
        SCOPED_TRACE(screen);
        auto holder = stage.create(screen, "screen");
        // This screen is created without starting the stage, so its first scripts are run by hand
        // before its children are looked at.
        holder->runPendingScripts();
        Clip* snow = holder->child("snow");
        ASSERT_NE(snow, nullptr);
        auto* effect = snow->behaviourAs<SnowEffect>();
        ASSERT_TRUE(effect && effect->built());
        EXPECT_EQ(effect->flakeCount(), 1024);
        // Both flags have to be off: one covers the snow clip itself, the other the flakes inside
        // it, and either would catch presses meant for the screen's buttons.
        EXPECT_FALSE(snow->mouseEnabled() || snow->mouseChildren());
    }
}

}  // namespace
