/*
 * Turns sample symbols into prepared flake images, scatters clips of them over the layers, and
 * then moves those clips and a fading background once per frame. The first onFrame, a load or the
 * host's switch triggers build, which runs once and freezes the parameters; update does nothing
 * before it. Positions live in flakes_ and are copied to the clips, while images_ owns the symbols
 * those clips show. Pictures follow a second path: loadNext swaps them and sets two countdowns,
 * loadCnt_ and transitionCnt_, which update runs down.
 */
#include "effects/snow.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/stage.h"

namespace escape::effects {

using platform::Clip;
using platform::Color;
using platform::Point;
using platform::Rect;
using platform::Shape;
using platform::ShapeKind;
using platform::Symbol;

namespace {

constexpr int kFrameRate = platform::Stage::kFrameRate;
// Deep enough for any picture made of pictures; stops a symbol that holds itself.
constexpr int kMaxSampleDepth = 8;

Color faded(Color c, float share) {
    // Rounds to the nearest step instead of cutting off: a share of 0.35 on an alpha of 255 gives
    // 89.25, stored as 89. The clamp keeps the result within the byte.
    c.a = static_cast<std::uint8_t>(std::lround(std::clamp(share, 0.0f, 1.0f) * c.a));
    return c;
}

Rect grown(Rect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// The shape as seen through `t`, every colour at `alpha` of its own.
Shape transformed(const Shape& s, const platform::Transform& t, float alpha) {
    Shape out = s;
    // The result belongs to a one-frame symbol, so the shape's own frame span is replaced by frame
    // 1.
    out.span = {1, 1};
    out.box = t.apply(s.box);
    // Radius and stroke are single numbers and cannot stretch unevenly, so the smaller scale
    // decides: scales of 2 and 0.5 give 0.5. The absolute value keeps a mirrored shape from
    // getting a negative radius.
    float k = std::min(std::abs(t.sx), std::abs(t.sy));
    out.radius = s.radius * k;
    out.strokeWidth = s.strokeWidth * k;
    out.fontSize = s.fontSize * std::abs(t.sy);
    for (Point& p : out.points) p = t.apply(p);
    if (out.fill) out.fill = faded(*out.fill, alpha);
    if (out.stroke) out.stroke = faded(*out.stroke, alpha);
    out.alpha = s.alpha * alpha;
    return out;
}

// A copy of the shape reaching `by` pixels further out on every side.
Shape spread(const Shape& s, float by) {
    Shape out = s;
    switch (s.kind) {
        case ShapeKind::Rect:
        case ShapeKind::Ellipse:
        case ShapeKind::Text:
        case ShapeKind::Picture: out.box = grown(s.box, by); break;
        case ShapeKind::RoundRect:
            out.box = grown(s.box, by);
            out.radius = s.radius + by;
            break;
        case ShapeKind::Polygon: {
            Rect b = platform::shapeBounds(s);
            float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
            // Points are pushed away from the centre of the bounds until each half side is `by`
            // longer: a polygon 10 wide grown by 2 gets a factor of 7 / 5 = 1.4. A flat side keeps
            // factor 1, which avoids dividing by zero.
            float kx = b.w > 0 ? (b.w / 2 + by) / (b.w / 2) : 1;
            float ky = b.h > 0 ? (b.h / 2 + by) / (b.h / 2) : 1;
            for (Point& p : out.points) p = {cx + (p.x - cx) * kx, cy + (p.y - cy) * ky};
            break;
        }
        // A line has no box to grow, so its stroke takes the growth for both sides: width 2 grown
        // by 3 becomes 8.
        case ShapeKind::Line: out.strokeWidth = s.strokeWidth + 2 * by; break;
    }
    return out;
}

// Collects what the symbol shows on frame 1 into one flat list, its own shapes first and then its
// children's, depth first. That order is kept as drawing order by makeImage. Position and opacity
// are passed down already combined, so a child at 0.5 inside a child at 0.5 ends at 0.25.
void flatten(const platform::ArtLibrary& library, const Symbol& symbol, const platform::Transform& t, float alpha,
             int depth, std::vector<Shape>& out) {
    for (const Shape& s : symbol.shapes) {
        if (!s.hitOnly && s.span.holds(1)) out.push_back(transformed(s, t, alpha));
    }
    // Checked after the shapes are taken, so a symbol at the deepest level still adds its own
    // shapes and only its children are dropped.
    if (depth >= kMaxSampleDepth) return;
    for (const platform::ChildPlacement& c : symbol.children) {
        if (!c.span.holds(1) || !c.visible || c.symbol.empty() || c.keys.empty()) continue;
        const Symbol* kid = library.find(c.symbol);
        if (!kid) continue;
        // Only the first key is read: a child that moves or fades over time is frozen at its
        // starting placement.
        const platform::ChildKey& k = c.keys.front();
        flatten(library, *kid, t.then({k.x, k.y, k.scaleX, k.scaleY}), alpha * k.alpha, depth + 1, out);
    }
}

}  // namespace

// Layer 0 gives 330 / 55 = 6 and layer 31 gives 330 / 675, about 0.49. Size, own speed, wind and
// gravity all derive from this factor, so changing it alters them together.
double SnowEffect::depthFactor(int layer) { return 330.0 / (55.0 + 20.0 * layer); }

double SnowEffect::blurOf(int layer, double blurCoeff) {
    return layer <= 6 ? blurCoeff * (14 - 2 * layer) : 2 * blurCoeff;
}

// Works from the start value and the frames used up rather than adding to the current value, so
// errors do not pile up. Going from 0 to 7.2, the first step gives 0.1.
void SnowEffect::Eased::step() {
    if (framesLeft <= 0) return;
    --framesLeft;
    // The last step lands on the target exactly, whatever the rounding on the way.
    value = framesLeft == 0 ? to : from + (static_cast<double>(kEasingFrames - framesLeft) / kEasingFrames) * (to - from);
}

SnowEffect::SnowEffect() : SnowEffect(platform::Stage::kWidth, platform::Stage::kHeight) {}

SnowEffect::SnowEffect(float width, float height)
    : width_(width), height_(height), requestedWidth_(width), requestedHeight_(height) {
    // Passing the defaults through configure also fills wind_ and gravity_, which would otherwise
    // both start at 0.
    configure(settings_);
}

// The flake clips show symbols this object owns. Their clip is destroyed right after its
// behaviour, and a clip's destructor never looks at its symbol, so this order is safe.
SnowEffect::~SnowEffect() = default;

// Sets wind and gravity at once, without easing, and drops any easing already under way.
void SnowEffect::configure(const SnowSettings& settings) {
    if (built_) return;  // the build has turned the parameters into flakes
    settings_ = settings;
    wind_ = Eased{settings.wind, settings.wind, settings.wind, 0};
    gravity_ = Eased{settings.gravity, settings.gravity, settings.gravity, 0};
}

void SnowEffect::setComponentInspectorSetting(bool editing) {
    bool wasEditing = editing_;
    editing_ = editing;
    // Only the change from true to false builds; a false with no true before it does nothing.
    if (!editing && wasEditing) build();
}

void SnowEffect::onFrame(int frame) {
    (void)frame;
    if (!started_) {
        // The first-frame script: the art sets no parameters, so the build uses those in force.
        started_ = true;
        // If load or the host's switch has already built the snow, this call returns at once. The
        // flakes still make no move on this first frame.
        build();
        return;
    }
    update();
}

// Gives one sample per name, in the order of the names, with the plain dot filling the place of a
// missing or empty one. The result is never empty, which build relies on when it takes a remainder
// by the sample count.
std::vector<SnowEffect::Sample> SnowEffect::resolveSamples() const {
    std::vector<Sample> samples;
    auto addDefault = [&samples] {
        Shape dot;
        dot.kind = ShapeKind::Ellipse;
        dot.box = {-kDefaultRadius, -kDefaultRadius, 2 * kDefaultRadius, 2 * kDefaultRadius};
        dot.fill = Color{255, 255, 255, 255};
        samples.push_back({{dot}, dot.box});
    };
    for (const std::string& name : settings_.flakeSamples) {
        const Symbol* symbol = clip().stage().library().find(name);
        Sample s;
        if (symbol) flatten(clip().stage().library(), *symbol, {}, 1, 0, s.shapes);
        if (s.shapes.empty()) {
            // Nothing to draw a flake from: the plain dot stands in.
            clip().stage().log().write("snow: no flake picture \"" + name + "\", using the plain flake");
            addDefault();
            continue;
        }
        s.bounds = platform::shapeBounds(s.shapes.front());
        for (const Shape& sh : s.shapes) s.bounds = s.bounds.united(platform::shapeBounds(sh));
        samples.push_back(std::move(s));
    }
    if (samples.empty()) addDefault();
    return samples;
}

SnowEffect::Image SnowEffect::makeImage(const Sample& sample, int layer, int sampleIndex) const {
    float blur = static_cast<float>(blurOf(layer, settings_.blurCoeff));
    // Relative to layer 0, so the nearest flakes keep the sample's own size and the others shrink:
    // layer 31 is drawn at 55 / 675, about 0.08.
    float scale = static_cast<float>(depthFactor(layer) / depthFactor(0));
    float w = sample.bounds.w, h = sample.bounds.h;
    // The sample's origin sits at (blur + w/2, blur + h/2) of the image, as the flake's
    // top-left corner is its position.
    platform::Transform place{blur + w / 2, blur + h / 2, scale, scale};
    Image image;
    image.symbol = std::make_unique<Symbol>();
    image.symbol->name = "SnowEffect/flake " + std::to_string(layer) + "." + std::to_string(sampleIndex);
    // Measured from the unscaled sample: the plain dot, 10 wide, with a blur of 5.6 gives 1 +
    // floor(21.2) = 22.
    image.width = 1 + std::floor(2 * blur + w);
    image.height = 1 + std::floor(2 * blur + h);
    std::vector<Shape>& shapes = image.symbol->shapes;
    bool soft = blur > 0;
    if (soft) {
        for (const Shape& s : sample.shapes) {
            if (s.kind == ShapeKind::Text || s.kind == ShapeKind::Picture) continue;
            // Growing after the transform keeps the halo in image pixels, not shrunk by the
            // layer's scale. On layer 0 a blur of 5.6 adds 3.36, so the dot's radius goes from 5
            // to 8.36.
            shapes.push_back(spread(transformed(s, place, kHaloAlpha), blur * kHaloGrowth));
        }
    }
    for (const Shape& s : sample.shapes) shapes.push_back(transformed(s, place, soft ? kCoreAlpha : 1.0f));
    return image;
}

// Keeps the upper 24 of the generator's 32 bits and divides by 2 to the 24th, so 1 itself is never
// reached.
double SnowEffect::uniform() {
    // From the generator's raw bits, so every standard library gives the same snow.
    return static_cast<double>(rng_() >> 8) * (1.0 / 16777216.0);
}

void SnowEffect::build() {
    if (built_) return;
    built_ = true;
    Clip& self = clip();
    platform::Stage& stage = self.stage();
    if (self.scaleX() != 1 || self.scaleY() != 1) self.setScale(1);
    // Whatever the component was made with makes way for the snow.
    std::vector<Clip*> old;
    // The pointers are gathered first because removing a child changes the list being walked.
    for (const auto& c : self.children()) old.push_back(c.get());
    for (Clip* c : old) self.removeChild(*c);
    // Snow is only to be looked at: nothing in it ever takes the pointer.
    self.setMouseEnabled(false);
    self.setMouseChildren(false);

    Clip& loaders = self.addChild(stage.create(nullptr, "loaderContainer"));
    loaders.setMouseEnabled(false);
    loaders.setMouseChildren(false);
    loaderContainer_ = loaders.ref();
    bgLoader_ = loaders.addChild(stage.create(nullptr, "bgLoader")).ref();

    // Rounds down and adds one, so the total is not exactly what was asked: 1000 / 32 = 31.25
    // gives 32 per layer, 1024 in all, and 32 gives 2 per layer. Zero still gives one flake per
    // layer.
    perLayer_ = std::max(1, 1 + static_cast<int>(std::floor(settings_.numOfFlakes / static_cast<double>(kLayers))));
    settings_.numOfFlakes = perLayer_;
    rng_.seed(settings_.seed);

    std::vector<Sample> samples = resolveSamples();
    const int sampleCount = static_cast<int>(samples.size());
    images_.clear();
    images_.reserve(static_cast<std::size_t>(kLayers * sampleCount));
    for (int d = 0; d < kLayers; ++d) {
        for (int k = 0; k < sampleCount; ++k) images_.push_back(makeImage(samples[static_cast<std::size_t>(k)], d, k));
    }

    auto box = stage.create(nullptr, "container");
    box->setMouseEnabled(false);
    box->setMouseChildren(false);
    flakes_.clear();
    flakes_.reserve(static_cast<std::size_t>(kLayers * perLayer_));
    for (int d = 0; d < kLayers; ++d) {
        Clip& layer = box->addChild(stage.create(nullptr, "layer" + std::to_string(d)));
        layer.setMouseEnabled(false);
        const double s = depthFactor(d);
        for (int i = 0; i < perLayer_; ++i) {
            // Samples take turns within a layer: with three of them, flakes 0 to 3 use samples 0,
            // 1, 2, 0.
            const Image& img = images_[static_cast<std::size_t>(d * sampleCount + i % sampleCount)];
            Clip& c = layer.addChild(stage.create(img.symbol.get(), std::string()));
            c.setMouseEnabled(false);
            Flake f;
            f.clip = &c;
            // The draws for x, y and speed must keep this order, as each takes the generator's
            // next number; reordering them changes the snow a seed gives.
            f.x = static_cast<float>(uniform() * width_);
            f.y = static_cast<float>(uniform() * height_);
            // The depth factor is already in the stored speed, so update scales only wind and
            // gravity. Layer 0 drifts between -6 and 6 pixels per frame.
            f.speed = static_cast<float>(s * (2 * uniform() - 1));
            c.setPosition(f.x, f.y);
            flakes_.push_back(f);
        }
    }
    container_ = self.addChild(std::move(box)).ref();
}

bool SnowEffect::containerInPlace() const {
    Clip* box = container_.get();
    return box && box->parent() == &clip();
}

void SnowEffect::update() {
    if (!built_) return;
    wind_.step();
    gravity_.step();

    float fx = 1, fy = 1;
    if (requestedWidth_ != width_ || requestedHeight_ != height_) {
        if (width_ > 0) fx = requestedWidth_ / width_;
        if (height_ > 0) fy = requestedHeight_ / height_;
        width_ = requestedWidth_;
        height_ = requestedHeight_;
        fitPicture();
        // Still and white sheet are stretched through their shared parent, always against the size
        // they were made at, so several resizes during one fade do not multiply up.
        if (transitionCnt_ >= 0 && still_ && stillWidth_ > 0 && stillHeight_ > 0) {
            if (Clip* bg = bgLoader_.get()) {
                bg->setScaleX(width_ / stillWidth_);
                bg->setScaleY(height_ / stillHeight_);
            }
        }
        ticker_ = 0;  // every flake is rescaled in this frame
    }

    if (transitionCnt_ >= 0) {
        double frames = kFrameRate * settings_.transitionDuration;
        // The count runs from its full value down to 0, so the opacity climbs to exactly 1 on the
        // last pass, after which -1 ends the fade. A duration of zero shows the picture at full
        // opacity at once.
        if (Clip* pic = picture_.get()) pic->setAlpha(frames > 0 ? static_cast<float>(1 - transitionCnt_ / frames) : 1.0f);
        --transitionCnt_;
    }

    // The flake clips live under the container: once it is gone they are too. With less
    // motion asked for the flakes stand still where they are.
    if (!containerInPlace() || clip().stage().lessMotion()) return;

    ticker_ ^= 1;
    const int movingLayers = ticker_ == 1 ? kLayers : kEveryFrameLayers;
    const float w = width_, h = height_;
    for (int d = 0; d < movingLayers; ++d) {
        const double s = depthFactor(d);
        // Far layers move on every second frame but by two steps, so their average speed is
        // unchanged at half the work.
        const float steps = d < kEveryFrameLayers ? 1.0f : 2.0f;
        const float push = static_cast<float>(s * wind_.value);
        const float dy = steps * static_cast<float>(s * gravity_.value);
        Flake* f = flakes_.data() + static_cast<std::size_t>(d * perLayer_);
        for (int i = 0; i < perLayer_; ++i, ++f) {
            float nx = f->x + steps * (f->speed + push);
            float ny = f->y + dy;
            // The position is a flake's top-left corner, so it re-enters 16 pixels above the area
            // rather than popping up at the edge. Sideways, past the right edge leads to -16, and
            // past -16 leads to the right edge.
            if (ny > h) ny = -kWrapMargin;
            if (nx > w)
                nx = -kWrapMargin;
            else if (nx < -kWrapMargin)
                nx = w;
            f->x = nx * fx;
            f->y = ny * fy;
            f->clip->setPosition(f->x, f->y);
        }
    }

    // Sits after the early return above, so the slide show also waits while less motion is asked
    // for.
    if (loadCnt_ < 0) {
        if (!loadList_.empty()) loadNext();
    } else {
        --loadCnt_;
    }
}

// Sets both record and clip, because update moves on from the record. An index outside flakes_
// throws.
void SnowEffect::placeFlake(int layer, int i, float x, float y) {
    Flake& f = flakes_.at(static_cast<std::size_t>(layer * perLayer_ + i));
    f.x = x;
    f.y = y;
    f.clip->setPosition(x, y);
}

// The sample count is recovered from the size of images_. Before the build that is zero and the
// lookup throws.
const Symbol& SnowEffect::flakeImage(int layer, int sample) const {
    std::size_t samples = images_.size() / kLayers;
    return *images_.at(static_cast<std::size_t>(layer) * samples + static_cast<std::size_t>(sample)).symbol;
}

float SnowEffect::flakeImageWidth(int layer, int sample) const {
    std::size_t samples = images_.size() / kLayers;
    return images_.at(static_cast<std::size_t>(layer) * samples + static_cast<std::size_t>(sample)).width;
}

// ---- background pictures

void SnowEffect::load() {
    if (!built_) build();
    if (!loadList_.empty()) loadNext();
}

void SnowEffect::load(std::vector<SnowPicture> list) {
    if (!built_) build();
    // A new list starts from its first entry; an empty one leaves the old list and its place in it
    // alone.
    if (!list.empty()) {
        loadList_ = std::move(list);
        loadId_ = 0;
    }
    if (!loadList_.empty()) loadNext();
}

// Needs a non-empty list, which the callers check. The index and countdown move on before the art
// is looked up, so a missing picture costs its time on screen but never stops the show.
void SnowEffect::loadNext() {
    const SnowPicture entry = loadList_[loadId_];
    loadId_ = (loadId_ + 1) % loadList_.size();

    double seconds = entry.duration.value_or(kDefaultDuration);
    // A duration of exactly 3 becomes 10, while 3.5 stays. Testing for finite values also keeps
    // the conversion to a frame count below defined.
    if (!std::isfinite(seconds) || seconds <= kShortestDuration) seconds = kDefaultDuration;
    loadCnt_ = static_cast<int>(std::floor(seconds * kFrameRate));
    if (entry.wind && std::isfinite(*entry.wind)) setWind(*entry.wind);
    if (entry.gravity && std::isfinite(*entry.gravity)) setGravity(*entry.gravity);

    Clip& self = clip();
    platform::Stage& stage = self.stage();
    Clip* bg = bgLoader_.get();
    Clip* holder = loader_.get();
    if (!bg) return;  // the component has been taken apart
    if (Clip* previous = picture_.get(); previous && holder) {
        // The previous picture stays behind as a still, over white, for the next one to fade in over.
        float w = std::floor(width_), h = std::floor(height_);
        if (!backdrop_) {
            backdropSymbol_ = std::make_unique<Symbol>();
            backdropSymbol_->name = "SnowEffect/still";
            Shape white;
            white.kind = ShapeKind::Rect;
            white.fill = Color{255, 255, 255, 255};
            backdropSymbol_->shapes.push_back(white);
            Clip& b = bg->addChild(std::make_unique<Clip>(stage, backdropSymbol_.get(), "white"));
            bg->setChildIndex(b, 0);
            backdrop_ = b.ref();
        }
        // The white sheet keeps its size while that still fits; a resize gives a new one.
        backdropSymbol_->shapes.front().box = {0, 0, w, h};
        stillWidth_ = w;
        stillHeight_ = h;
        if (Clip* old = still_.get()) bg->removeChild(*old);
        // A plain clip without the picture's behaviour: a still runs no scripts.
        auto copy = std::make_unique<Clip>(stage, previous->symbol(), "still");
        copy->gotoAndStop(previous->currentFrame());
        copy->stop();
        copy->setPosition(previous->x(), previous->y());
        copy->setScaleX(previous->scaleX());
        copy->setScaleY(previous->scaleY());
        still_ = bg->addChild(std::move(copy)).ref();
        // The new still was taken at the present size, so a stretch left by an earlier resize must
        // be undone.
        bg->setScale(1);
        holder->removeChild(*previous);
        picture_ = {};
    } else if (!holder) {
        holder = &loaderContainer_->addChild(stage.create(nullptr, "loader"));
        loader_ = holder->ref();
    }

    const Symbol* art = stage.library().find(entry.url);
    if (!art) {
        // What was on screen stays; the next entry comes when this one's time is up.
        stage.log().write("snow: no picture \"" + entry.url + "\"");
        return;
    }
    Clip& pic = holder->addChild(stage.create(art, "picture"));
    picture_ = pic.ref();
    if (Clip* box = container_.get(); box && box->parent() == &self) self.bringToFront(*box);
    // Opacity, countdown and fit are set before the picture's scripts run, so they find it already
    // in place. fitPicture works through picture_, which must be set first.
    pic.setAlpha(0);
    transitionCnt_ = static_cast<int>(std::floor(kFrameRate * settings_.transitionDuration));
    fitPicture();
    pic.runPendingScripts();
}

// Scales the picture to cover the whole area and centres it, letting the excess hang over. A 400
// by 400 picture in an 800 by 600 area gets the larger factor, 2, and sits at y = -100. Its bounds
// are read at scale 1 so an earlier fit does not count; empty bounds leave it as it was.
void SnowEffect::fitPicture() {
    Clip* pic = picture_.get();
    if (!pic) return;
    float sx = pic->scaleX(), sy = pic->scaleY();
    pic->setScale(1);
    Rect natural = pic->localBounds();
    if (natural.empty()) {
        pic->setScaleX(sx);
        pic->setScaleY(sy);
        return;
    }
    float k = std::max(width_ / natural.w, height_ / natural.h);
    pic->setScale(k);
    pic->setPosition((width_ - natural.w * k) / 2 - natural.x * k, (height_ - natural.h * k) / 2 - natural.y * k);
}

}  // namespace escape::effects
