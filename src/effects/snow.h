// Falling snow over an optional slide show of background pictures.
//
// A fixed population of flakes spread over 32 depth layers: near layers have large, soft,
// fast flakes, far layers small, sharp, slow ones. Wind pushes every flake sideways and
// gravity pulls it down, both scaled by the layer's depth; a new wind or gravity eases in
// over 72 frames. A flake that leaves the area comes back on the opposite side.
//
// The core draws no bitmaps, so each layer's flake "image" is a small symbol made once at
// build time: the sample's shapes scaled for the layer, with a grown, faint copy beneath
// them standing in for the blur. Flakes are clips of those symbols, created once and only
// moved afterwards, so a steady frame allocates nothing. Background pictures are art
// symbols named by the entries' `url`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/art.h"
#include "platform/clip.h"

namespace escape::effects {

// The symbol the art places the effect as.
inline constexpr const char* kSnowSymbol = "SnowEffect";

// The component's parameters, as the host sets them before the build.
struct SnowSettings {
    static constexpr std::uint32_t kDefaultSeed = 20141225;

    int numOfFlakes = 1000;                 // flakes asked for in all, over every layer
    std::vector<std::string> flakeSamples;  // symbols the flakes are drawn from; empty: a white dot
    double blurCoeff = 0.4;                 // softness of the flakes (pixels of blur per unit)
    double transitionDuration = 2;          // seconds of cross-fade between pictures
    double wind = 0;                        // sideways push, pixels per frame at depth factor 1
    double gravity = 0.4;                   // downward pull, pixels per frame at depth factor 1
    std::uint32_t seed = kDefaultSeed;      // start positions and speeds: same seed, same snow
};

// One entry of a picture list.
struct SnowPicture {
    std::string url;                  // the art symbol to show
    std::optional<double> duration;   // seconds on screen; 10 if missing or 3 or less
    std::optional<double> wind;       // new wind, eased in when the entry is loaded
    std::optional<double> gravity;    // new gravity, likewise
};

class SnowEffect : public platform::Behaviour {
public:
    static constexpr int kLayers = 32;
    static constexpr int kEasingFrames = 72;
    static constexpr int kEveryFrameLayers = 8;  // layers 0..7 move every frame, the rest every other
    static constexpr float kWrapMargin = 16;     // pixels a flake may be outside the area, top and left
    static constexpr float kDefaultRadius = 5;   // the default flake: a white circle, pixels
    static constexpr double kShortestDuration = 3;  // seconds; a picture shown this long or less...
    static constexpr double kDefaultDuration = 10;  // ...is shown this long instead
    // The stand-in for the blur: a copy of the flake grown by this share of the blur...
    static constexpr float kHaloGrowth = 0.6f;
    // ...drawn at this share of the flake's opacity, under the flake at kCoreAlpha of its own.
    static constexpr float kHaloAlpha = 0.35f;
    static constexpr float kCoreAlpha = 0.8f;

    // s(d): how much nearer layers are drawn larger and move faster (6 for layer 0).
    static double depthFactor(int layer);
    // b(d): the blur of a layer's flakes, in pixels.
    static double blurOf(int layer, double blurCoeff);

    // The snow area starts as the design stage.
    SnowEffect();
    SnowEffect(float width, float height);
    ~SnowEffect() override;

    // ---- parameters (before the build)
    const SnowSettings& settings() const { return settings_; }
    void configure(const SnowSettings& settings);
    // Before the build: flakes asked for; after it: flakes per layer.
    int numOfFlakes() const { return settings_.numOfFlakes; }
    // The host's switch: true while it sets the parameters; false builds the effect (once).
    void setComponentInspectorSetting(bool editing);

    // ---- live values
    double wind() const { return wind_.value; }
    void setWind(double v) { wind_.start(v); }
    double gravity() const { return gravity_.value; }
    void setGravity(double v) { gravity_.start(v); }
    // The size in force; a new size takes effect at the next frame.
    float width() const { return width_; }
    float height() const { return height_; }
    void setWidth(float v) { requestedWidth_ = v; }
    void setHeight(float v) { requestedHeight_ = v; }

    // Builds if need be, then shows the next entry of the picture list (`list`, when it is
    // not empty, becomes the list).
    void load();
    void load(std::vector<SnowPicture> list);

    // One frame: easing, resize, cross-fade, flakes, picture timing.
    void update();
    // Frame 1 builds (the art gives no parameters, so the defaults hold); every later
    // frame of the looping clip is one update.
    void onFrame(int frame) override;

    // ---- for tests and tools
    bool built() const { return built_; }
    int flakesPerLayer() const { return perLayer_; }
    int flakeCount() const { return static_cast<int>(flakes_.size()); }
    float flakeX(int layer, int i) const { return flake(layer, i).x; }
    float flakeY(int layer, int i) const { return flake(layer, i).y; }
    float flakeSpeed(int layer, int i) const { return flake(layer, i).speed; }
    void placeFlake(int layer, int i, float x, float y);
    platform::Clip* flakeClip(int layer, int i) const { return flake(layer, i).clip; }
    // The prepared image of `sample` for `layer`, and its side in pixels.
    const platform::Symbol& flakeImage(int layer, int sample) const;
    float flakeImageWidth(int layer, int sample) const;
    platform::Clip* container() const { return container_.get(); }
    platform::Clip* loaderContainer() const { return loaderContainer_.get(); }
    platform::Clip* picture() const { return picture_.get(); }   // the current picture, or null
    platform::Clip* stillCopy() const { return still_.get(); }   // the previous one, or null
    int framesUntilNextPicture() const { return loadCnt_; }
    int transitionFramesLeft() const { return transitionCnt_; }

private:
    struct Flake {
        platform::Clip* clip = nullptr;  // owned by its layer, which the component owns
        float x = 0, y = 0;              // pixels, in the component
        float speed = 0;                 // own sideways speed, pixels per frame
    };
    struct Image {
        std::unique_ptr<platform::Symbol> symbol;
        float width = 0, height = 0;  // pixels: the blurred sample with its margin
    };
    // A value that eases linearly to a target over kEasingFrames frames.
    struct Eased {
        double value = 0, from = 0, to = 0;
        int framesLeft = 0;
        void start(double target) {
            from = value;
            to = target;
            framesLeft = kEasingFrames;
        }
        void step();
    };
    struct Sample {
        std::vector<platform::Shape> shapes;  // frame 1 of the sample, flattened
        platform::Rect bounds;
    };

    const Flake& flake(int layer, int i) const { return flakes_.at(static_cast<std::size_t>(layer * perLayer_ + i)); }
    void build();
    std::vector<Sample> resolveSamples() const;
    Image makeImage(const Sample& sample, int layer, int sampleIndex) const;
    double uniform();  // [0, 1)
    void loadNext();
    void fitPicture();
    bool containerInPlace() const;

    SnowSettings settings_;
    bool editing_ = false;
    bool built_ = false;
    bool started_ = false;  // the clip's first-frame script has run
    int perLayer_ = 0;
    std::vector<Flake> flakes_;  // layer by layer, in each layer in drawing order
    std::vector<Image> images_;  // index layer * samples + sample
    std::mt19937 rng_;
    Eased wind_, gravity_;
    float width_, height_;                     // size in force, pixels
    float requestedWidth_, requestedHeight_;  // size asked for
    int ticker_ = 0;                           // 0 or 1; far layers move when it turns 1

    platform::ClipRef container_;
    platform::ClipRef loaderContainer_;
    platform::ClipRef bgLoader_;
    platform::ClipRef loader_;
    platform::ClipRef picture_;
    platform::ClipRef still_;
    platform::ClipRef backdrop_;
    std::unique_ptr<platform::Symbol> backdropSymbol_;  // a white sheet, the size of the still copy
    float stillWidth_ = 0, stillHeight_ = 0;             // pixels, size of the still copy

    std::vector<SnowPicture> loadList_;
    std::size_t loadId_ = 0;  // next entry
    int loadCnt_ = -1;        // frames before the next entry
    int transitionCnt_ = -1;  // frames left of the cross-fade, -1 when none runs
};

}  // namespace escape::effects
