/*
 * Runs a tree of timeline clips: frame changes, child lifetimes, placement, bounds, text and
 * pointer handlers. Ticks and jumps to another frame end in enterFrame, which brings the children
 * in line with the frame, applies the art's stop mark, runs the frame script and then the first
 * scripts of the new children. Scripts and handlers may discard clips midway, so the code that
 * calls them holds a ClipRef to its own clip and tests it before going on. Handles to a removed
 * clip go null at once, while the stage takes over its memory.
 */
#include "platform/clip.h"

#include <algorithm>
#include <string>

#include "platform/stage.h"

namespace escape::platform {

ClipRef::ClipRef(const Clip& clip) : cell_(clip.cell_) {}

Clip* ClipRef::get() const {
    auto cell = cell_.lock();
    return cell ? *cell : nullptr;
}

Clip::Clip(Stage& stage, const Symbol* symbol, std::string name)
    : stage_(stage), symbol_(symbol), name_(std::move(name)), cell_(std::make_shared<Clip*>(this)) {
    playing_ = totalFrames() > 1 && symbol_->autoplay && !symbol_->stopsOn(1);
    // No behaviour is attached yet, so the script waits for runPendingScripts(). The handles
    // gathered in `created` are dropped for the same reason: that call walks the subtree and finds
    // the children itself.
    pendingFirstScript_ = true;
    std::vector<ClipRef> created;
    syncChildren(1, created);
}

Clip::~Clip() {
    // Children first: a behaviour may own art (symbols made at run time) that its
    // children are drawn from.
    children_.clear();
    behaviour_.reset();
}

const std::string& Clip::symbolName() const {
    static const std::string kNone;
    return symbol_ ? symbol_->name : kNone;
}

Clip* Clip::child(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

Clip* Clip::find(std::string_view path) const {
    const Clip* at = this;
    while (at && !path.empty()) {
        auto dot = path.find('.');
        at = at->child(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return const_cast<Clip*>(at);
}

Clip& Clip::addChild(std::unique_ptr<Clip> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

void Clip::removeChild(Clip& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    // Ownership leaves the list first and ends with the stage, so the object outlives callers up
    // the stack that are still inside one of its methods.
    std::unique_ptr<Clip> owned = std::move(*it);
    children_.erase(it);
    owned->discard();
    owned->parent_ = nullptr;
    stage_.discardLater(std::move(owned));
}

int Clip::childIndex(const Clip& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == &child) return static_cast<int>(i);
    }
    return -1;
}

// The index is the child's place after the move, since it is taken out before it is put back:
// moving A in A, B, C to 2 leaves B, C, and inserting at 2 gives B, C, A.
void Clip::setChildIndex(Clip& child, int index) {
    int from = childIndex(child);
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(children_.size()) - 1);
    if (from == index) return;
    std::unique_ptr<Clip> owned = std::move(children_[static_cast<std::size_t>(from)]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(owned));
}

std::string Clip::currentLabel() const { return symbol_ ? symbol_->labelAt(frame_) : std::string{}; }

// Frames count from 1, which leaves 0 free to mean an unknown label; the label forms of the jumps
// then leave the clip as it was, still playing if it was.
int Clip::resolve(std::string_view label) const {
    if (symbol_) {
        if (auto f = symbol_->frameOf(std::string(label))) return *f;
    }
    stage_.log().write("clip \"" + name_ + "\" (" + symbolName() + ") has no label \"" +
                       std::string(label) + "\"; the jump is ignored");
    return 0;
}

// Playing ends before the frame is entered, so a play() in the frame script has the last word.
// With 10 frames, nextFrame() on frame 10 asks for 11, is clamped to 10 and runs nothing.
void Clip::gotoAndStop(int frame) {
    playing_ = false;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != frame_) enterFrame(frame, true);
}

void Clip::gotoAndStop(std::string_view label) {
    if (int f = resolve(label)) gotoAndStop(f);
}

// A jump to the frame already shown still restarts play and clears the loop mark. Where the art
// stops on the target frame, enterFrame halts the clip again.
void Clip::gotoAndPlay(int frame) {
    frame = std::clamp(frame, 1, totalFrames());
    playing_ = totalFrames() > 1;
    looped_ = false;
    if (frame != frame_) enterFrame(frame, true);
}

void Clip::gotoAndPlay(std::string_view label) {
    if (int f = resolve(label)) gotoAndPlay(f);
}

void Clip::play() {
    playing_ = totalFrames() > 1;
    looped_ = false;
}

// With 3 frames, a tick on frame 3 gives next = 4, which wraps to 1. The loop mark is set before
// frame 1 is entered, so that frame's script can already see it.
void Clip::tick() {
    if (!playing_) return;
    int next = frame_ + 1;
    if (next > totalFrames()) {
        next = 1;
        looped_ = true;
    }
    enterFrame(next, true);
}

void Clip::enterFrame(int frame, bool runScriptToo) {
    ClipRef self = ref();
    frame_ = frame;
    // Moving on means the first-frame script, if it has not had its turn, is stale.
    pendingFirstScript_ = false;
    std::vector<ClipRef> created;
    // Children are synced first so that the frame script finds the ones this frame brings in.
    syncChildren(frame, created);
    // Applied before the script, so that a play() in the script overrides the art's stop.
    if (symbol_ && symbol_->stopsOn(frame)) playing_ = false;
    if (runScriptToo) runScript(frame);
    for (auto& c : created) {
        if (!self) return;
        if (Clip* kid = c.get()) kid->runPendingScripts();
    }
}

void Clip::runScript(int frame) {
    if (behaviour_) behaviour_->onFrame(frame);
}

// The mark is cleared before the script runs, so a script that leads back here does not run twice.
// The children are listed only afterwards, to include those the script added, and as handles,
// because a script run in the loop may change children_.
void Clip::runPendingScripts() {
    ClipRef self = ref();
    if (pendingFirstScript_) {
        pendingFirstScript_ = false;
        runScript(frame_);
        if (!self) return;
    }
    std::vector<ClipRef> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c->ref());
    for (auto& k : kids) {
        if (!self) return;
        if (Clip* kid = k.get()) kid->runPendingScripts();
    }
}

std::unique_ptr<Clip> Clip::instantiate(const ChildPlacement& placement) {
    std::unique_ptr<Clip> made;
    if (placement.textField) {
        made = std::make_unique<Clip>(stage_, nullptr, placement.name);
        made->makeTextField(*placement.textField);
    } else {
        made = stage_.create(placement.symbol, placement.name);
    }
    // This address is the child's identity in syncChildren, so the symbol's list of placements
    // must stay where it is while the clip lives.
    made->placement_ = &placement;
    made->visible_ = placement.visible;
    return made;
}

// Takes the last key at or before the frame (a) and the first at or after it (b), relying on keys
// in ascending frame order, and blends linearly. With x 0 at frame 1 and x 100 at frame 11, frame
// 6 gives t = 5/10 and x = 50. Before the first key or after the last, a and b are the same key
// and t stays 0.
void Clip::placeFromKeys(Clip& child, const ChildPlacement& placement, int frame) const {
    if (placement.keys.empty()) return;
    const ChildKey* a = &placement.keys.front();
    const ChildKey* b = a;
    for (const auto& k : placement.keys) {
        if (k.frame <= frame) a = &k;
        if (k.frame >= frame) {
            b = &k;
            break;
        }
        b = &k;
    }
    float t = 0;
    if (b->frame > a->frame && frame > a->frame) {
        t = std::clamp(static_cast<float>(frame - a->frame) / static_cast<float>(b->frame - a->frame),
                       0.0f, 1.0f);
    }
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    // Written to the fields directly, since the setters would mark the child as scripted and the
    // timeline would stop placing it.
    child.x_ = mix(a->x, b->x);
    child.y_ = mix(a->y, b->y);
    child.sx_ = mix(a->scaleX, b->scaleX);
    child.sy_ = mix(a->scaleY, b->scaleY);
    child.alpha_ = mix(a->alpha, b->alpha);
}

void Clip::syncChildren(int frame, std::vector<ClipRef>& created) {
    if (!symbol_) return;
    // Children whose span no longer holds the frame leave; code-made children stay.
    for (std::size_t i = 0; i < children_.size();) {
        // Removal closes the gap and the next child slides into slot i, so the index advances only
        // when nothing was removed.
        Clip& c = *children_[i];
        if (c.placement_ && !c.placement_->span.holds(frame)) {
            removeChild(c);
        } else {
            ++i;
        }
    }
    const auto& placements = symbol_->children;
    for (std::size_t s = 0; s < placements.size(); ++s) {
        const ChildPlacement& placement = placements[s];
        if (!placement.span.holds(frame)) continue;
        auto existing = std::find_if(children_.begin(), children_.end(),
                                     [&](const auto& c) { return c->placement_ == &placement; });
        if (existing != children_.end()) {
            // A child moved by code keeps its place, scale and alpha, but its span still decides
            // when it leaves.
            if (!(*existing)->scripted_) placeFromKeys(**existing, placement, frame);
            continue;
        }
        std::unique_ptr<Clip> made = instantiate(placement);
        placeFromKeys(*made, placement, frame);
        made->parent_ = this;
        // Keep the art's order: before the first art child that comes later in the art.
        auto at = std::find_if(children_.begin(), children_.end(), [&](const auto& c) {
            // Placements sit in one array, so a higher address means later in the art. With the
            // children of placements 0 and 2 present, 1 goes in before 2; with no match the new
            // child goes on top.
            return c->placement_ && c->placement_ > &placement && c->placement_ < placements.data() + placements.size();
        });
        created.push_back(made->ref());
        children_.insert(at, std::move(made));
    }
}

bool Clip::onScreen() const {
    const Clip* at = this;
    while (at) {
        if (!at->visible_) return false;
        // The climb must end at the stage's root: a visible clip in a detached tree is not on
        // screen.
        if (!at->parent_) return at == stage_.root();
        at = at->parent_;
    }
    return false;
}

Transform Clip::globalTransform() const {
    Transform t = localTransform();
    // Each ancestor wraps the result so far: a clip at x 10 in a parent at x 100 with scale 2
    // lands at 100 + 10 * 2 = 120.
    for (const Clip* p = parent_; p; p = p->parent_) t = p->localTransform().then(t);
    return t;
}

Rect shapeBounds(const Shape& s) {
    if (s.kind == ShapeKind::Polygon || s.kind == ShapeKind::Line) {
        if (s.points.empty()) return {};
        float x0 = s.points[0].x, y0 = s.points[0].y, x1 = x0, y1 = y0;
        for (const auto& p : s.points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        float pad = s.kind == ShapeKind::Line ? s.strokeWidth / 2 : 0;
        // A level line from (0, 0) to (10, 0) with stroke width 4 has pad 2 and gives x -2, y -2,
        // w 14, h 4. The floor of 1 keeps a flat shape from having a zero side.
        return {x0 - pad, y0 - pad, std::max(x1 - x0 + 2 * pad, 1.0f), std::max(y1 - y0 + 2 * pad, 1.0f)};
    }
    return s.box;
}

Rect Clip::localBounds() const {
    Rect r;
    if (textField_) r = Rect{0, 0, textField_->width, textField_->height};
    if (symbol_) {
        for (const auto& s : symbol_->shapes) {
            if (s.span.holds(frame_)) r = r.united(shapeBounds(s));
        }
    }
    for (const auto& c : children_) {
        if (!c->visible_) continue;
        Rect cb = c->localBounds();
        if (!cb.empty()) r = r.united(c->localTransform().apply(cb));
    }
    return r;
}

bool Clip::insideMasks() const {
    Rect b = globalBounds();
    for (const Clip* c = this; c; c = c->parent_) {
        const Rect* m = c->mask();
        if (!m) continue;
        // A mask is in the parent's coordinates, so the parent's transform takes it to the stage.
        // The test below tolerates a loss of up to half a unit on each axis.
        Rect window = c->parent_ ? c->parent_->globalTransform().apply(*m) : *m;
        if (b.intersected(window).w < b.w - 0.5f || b.intersected(window).h < b.h - 0.5f) return false;
    }
    return true;
}

Rect Clip::globalBounds() const {
    Rect local = localBounds();
    if (local.empty()) return local;
    Transform t = parent_ ? parent_->globalTransform() : Transform{};
    return t.apply(localTransform().apply(local));
}

Point Clip::globalToLocal(Point p) const {
    Transform t = globalTransform();
    return {(p.x - t.x) / (t.sx == 0 ? 1 : t.sx), (p.y - t.y) / (t.sy == 0 ? 1 : t.sy)};
}

Point Clip::localToGlobal(Point p) const { return globalTransform().apply(p); }

bool Clip::hitTestObject(const Clip& other) const { return globalBounds().intersects(other.globalBounds()); }

const std::string& Clip::text() const { return text_; }

void Clip::setText(std::string value) {
    if (!textField_) return;
    text_ = std::move(value);
    composed_ = false;
    retranslate();
}

void Clip::setText(std::string english, std::string shown) {
    if (!textField_) return;
    text_ = std::move(english);
    composed_ = true;
    translated_ = shown != text_;
    if (translated_) shown_ = std::move(shown);
}

void Clip::retranslate() {
    if (composed_) return;
    std::string_view shown = stage_.texts().tr(text_);
    // Compares addresses, not contents: a view that starts where text_ does means the lookup
    // handed the English back, and nothing is copied.
    translated_ = shown.data() != text_.data();
    if (translated_) shown_.assign(shown);
}

void Clip::makeTextField(const TextFieldStyle& placement) {
    textField_ = std::make_unique<TextFieldStyle>(placement);
    setText(placement.initial);
}

void Clip::addListener(PointerEvent type, std::string key, Listener fn) {
    if (hasListener(type, key)) return;
    listeners_.push_back({type, std::move(key), std::make_shared<Listener>(std::move(fn))});
}

void Clip::removeListener(PointerEvent type, std::string_view key) {
    std::erase_if(listeners_, [&](const ListenerEntry& e) { return e.type == type && e.key == key; });
}

void Clip::removeAllListeners() { listeners_.clear(); }

bool Clip::hasListener(PointerEvent type, std::string_view key) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const ListenerEntry& e) { return e.type == type && e.key == key; });
}

bool Clip::dispatch(PointerEvent type) {
    ClipRef self = ref();
    // Handlers may add or remove handlers, or discard this clip: call from a snapshot.
    std::shared_ptr<Listener> fns[8];
    std::size_t n = 0;
    for (const auto& e : listeners_) {
        // The shared pointer keeps a function alive while it runs, even if it removes itself. A
        // handler removed by an earlier one in the same dispatch still gets this call.
        if (e.type == type && n < std::size(fns)) fns[n++] = e.fn;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!self) return false;
        (*fns[i])();
    }
    return static_cast<bool>(self);
}

void Clip::setBehaviour(std::unique_ptr<Behaviour> b) {
    behaviour_ = std::move(b);
    // clip() is usable only from here on, so a behaviour's constructor must not call it.
    if (behaviour_) behaviour_->clip_ = this;
}

void Clip::discard() {
    if (!alive_) return;
    alive_ = false;
    // Dropping the cell turns the handles null while the object itself stays in memory for its
    // owner to free.
    cell_.reset();
    for (auto& c : children_) c->discard();
}

std::string Clip::path() const {
    std::string out;
    for (const Clip* c = this; c && c->parent(); c = c->parent()) out = out.empty() ? c->name() : c->name() + "." + out;
    return out;
}

}  // namespace escape::platform
