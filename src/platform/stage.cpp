/*
 * Runs a tree of clips against a clock in microseconds and turns pointer positions into events on
 * those clips. Advancing time steps from one due moment to the next, running timers, tweens and
 * frame ticks in that order, while pointer calls hit-test the tree, bubble the event upwards and
 * then tell the stage's own listeners. Handlers run with a depth counter raised, so clips they
 * remove wait in a graveyard. The flush after each event frees them and calls the after-event
 * function once the counter is back at zero.
 */
#include "platform/stage.h"

#include <algorithm>

namespace escape::platform {

namespace {
// Frame k of the timeline starts at k / 30 s; computed from k so the rate never drifts.
std::int64_t frameTimeUs(std::uint64_t k) {
    // Multiplying before dividing keeps the rounding from adding up: frames 1, 2 and 3 fall at
    // 33333, 66666 and 100000 us, where adding 33333 each time would reach 99999.
    return static_cast<std::int64_t>(k * 1000000ULL / static_cast<std::uint64_t>(Stage::kFrameRate));
}
}  // namespace

Stage::Stage(const ArtLibrary& library, DebugLog& log) : library_(library), log_(log) {
    nextFrameUs_ = frameTimeUs(1);
    playingScratch_.reserve(256);
}

Stage::~Stage() {
    // The clips go here, in the body, while the timers, tweens and other members declared after
    // them still exist; left to member destruction, they would outlive those.
    if (root_) root_->discard();
    root_.reset();
    graveyard_.clear();
}

void Stage::setTexts(Texts texts) {
    // The new texts must be in place before the table is filled, because the table keeps pointers
    // into their catalogue. The old pointers are dropped just after.
    texts_ = std::move(texts);
    texts_.onMiss([this](const std::string& line) { log_.write(line); });
    shownArtTexts_.clear();
    if (!texts_.isEnglish()) {
        shownArtTexts_.assign(static_cast<std::size_t>(library_.textShapeCount()), nullptr);
        for (const auto& [name, symbol] : library_.symbols()) {
            for (const Shape& s : symbol.shapes) {
                if (s.textIndex < 0) continue;
                const std::string* shown = texts_.catalogue()->find(s.text);
                if (!shown) texts_.tr(s.text);  // logs it as missing
                // A text without a translation points at the shape's own text, so shownText() can
                // dereference the slot it finds for a shape.
                shownArtTexts_[static_cast<std::size_t>(s.textIndex)] = shown ? shown : &s.text;
            }
        }
    }
    std::vector<Clip*> todo;
    if (root_) todo.push_back(root_.get());
    while (!todo.empty()) {
        Clip* c = todo.back();
        todo.pop_back();
        if (c->isTextField()) c->retranslate();
        for (const auto& kid : c->children()) todo.push_back(kid.get());
    }
}

void Stage::registerBehaviour(const std::string& symbol, BehaviourFactory factory) {
    factories_[symbol] = std::move(factory);
}

std::unique_ptr<Clip> Stage::create(const std::string& symbol, std::string instanceName) {
    const Symbol* s = library_.find(symbol);
    if (!s && !symbol.empty()) log_.write("art library has no symbol \"" + symbol + "\"");
    // An unknown name goes on as a null symbol, which gives a clip without behaviour. An empty
    // name does the same but is not logged.
    return create(s, std::move(instanceName));
}

std::unique_ptr<Clip> Stage::create(const Symbol* symbol, std::string instanceName) {
    auto clip = std::make_unique<Clip>(*this, symbol, std::move(instanceName));
    if (symbol) {
        auto it = factories_.find(symbol->name);
        // The factory is looked up at creation, so registering a behaviour has no effect on clips
        // that already exist.
        if (it != factories_.end()) clip->setBehaviour(it->second(*clip));
    }
    return clip;
}

Clip& Stage::start(const std::string& rootSymbol) {
    reset();
    root_ = create(rootSymbol, "root");
    // Counts as an event, so clips removed by the first scripts stay alive until all of those
    // scripts have run.
    ++eventDepth_;
    root_->runPendingScripts();
    --eventDepth_;
    flushDiscarded();
    return *root_;
}

void Stage::reset() {
    timers_.clearAll();
    frameCalls_.clear();
    tweens_ = Tweens{};
    // The stage clock and the frame count run on through a reset, so the fresh tweens must be told
    // the present time.
    tweens_.setNow(nowUs_);
    stageListeners_.clear();
    pressed_ = {};
    drag_ = {};
    pointerVisible_ = true;
    revealHolders_ = 0;
    if (root_) {
        root_->discard();
        // The old root is parked, not destroyed, because a handler inside that very tree may have
        // asked for the reset. During an event the flush below does nothing and the tree goes when
        // the event ends.
        graveyard_.push_back(std::move(root_));
    }
    flushDiscarded();
}

Clip* Stage::find(std::string_view path) const {
    if (!root_) return nullptr;
    if (path == "root" || path.empty()) return root_.get();
    return root_->find(path);
}

void Stage::advanceUs(std::int64_t us) {
    // A negative step counts as zero. With a timer due at 10000 and a first advance of 40000, the
    // loop stops at 10000 for the timer and at 33333 for the frame, then the clock is set to
    // 40000.
    const std::int64_t target = nowUs_ + std::max<std::int64_t>(us, 0);
    for (;;) {
        std::int64_t next = nextFrameUs_;
        std::int64_t due = timers_.nextDueUs();
        std::int64_t end = tweens_.nextEndUs();
        // A negative due time means there is none. An overdue one is raised to the present, so it
        // runs at once and the clock never goes back.
        if (due >= 0) next = std::min(next, std::max(due, nowUs_));
        if (end >= 0) next = std::min(next, std::max(end, nowUs_));
        if (next > target) break;
        nowUs_ = next;
        timers_.setNow(nowUs_);
        tweens_.setNow(nowUs_);
        ++eventDepth_;
        if (due >= 0 && due <= nowUs_) timers_.fireDue(nowUs_);
        if (end >= 0 && end <= nowUs_) tweens_.update(nowUs_);
        if (nextFrameUs_ <= nowUs_) {
            // Tweens are brought up to the frame's time first, so the clips' ticks see positions
            // that belong to this frame.
            tweens_.update(nowUs_);
            runFrameTick();
            ++framesRun_;
            nextFrameUs_ = frameTimeUs(framesRun_ + 1);
        }
        --eventDepth_;
        flushDiscarded();
    }
    nowUs_ = target;
    timers_.setNow(nowUs_);
    tweens_.setNow(nowUs_);
}

void Stage::collectPlaying(Clip& clip, std::vector<ClipRef>& out) const {
    if (clip.isPlaying()) out.push_back(clip.ref());
    for (const auto& c : clip.children()) collectPlaying(*c, out);
}

void Stage::callOnNextFrame(std::function<void()> fn, ClipRef owner) {
    // Noted now because an empty reference could later mean either that no owner was given or that
    // the owner is gone; only the second cancels the call.
    bool hasOwner = static_cast<bool>(owner);
    frameCalls_.push_back({std::move(fn), std::move(owner), hasOwner});
}

void Stage::runFrameCalls() {
    if (frameCalls_.empty()) return;
    // A call that asks for another one gets it on the frame after this one.
    runningCalls_.swap(frameCalls_);
    for (FrameCall& c : runningCalls_) {
        if (c.hasOwner && !c.owner) continue;
        if (c.fn) c.fn();
    }
    runningCalls_.clear();
}

void Stage::runFrameTick() {
    // These calls come before the playing clips are collected, so a playing clip that they add to
    // the tree ticks in this same frame.
    runFrameCalls();
    if (!root_) return;
    playingScratch_.clear();
    collectPlaying(*root_, playingScratch_);
    // The list is fixed before the first tick and holds references, so a clip that is gone by its
    // turn is skipped and one added by a tick waits for the next frame.
    for (auto& ref : playingScratch_) {
        if (Clip* c = ref.get()) c->tick();
    }
    followDrag();
}

bool Stage::anyClipPlaying() const {
    if (!root_) return false;
    std::vector<const Clip*> todo{root_.get()};
    while (!todo.empty()) {
        const Clip* c = todo.back();
        todo.pop_back();
        if (c->isPlaying() && !c->hasLooped()) return true;
        for (const auto& k : c->children()) todo.push_back(k.get());
    }
    return false;
}

// ---- pointer

namespace {
// The clip that receives an event hitting `hit`: the first ancestor that keeps its
// children out of input takes it (if it takes input itself); otherwise `hit` itself.
// `rootUnlocked` reads the root as if its children took input.
Clip* receiverOf(Clip* hit, bool rootUnlocked) {
    Clip* chain[64];
    int n = 0;
    for (Clip* c = hit; c && n < 64; c = c->parent()) chain[n++] = c;
    const bool reachesRoot = n > 0 && !chain[n - 1]->parent();
    // The chain runs from the hit clip outwards, and the scan from the outside in, so the
    // outermost lock decides. For a clip in a panel in the root, n is 3 and the scan starts at
    // index 2, the root; with rootUnlocked it starts at 1, the panel.
    const int top = rootUnlocked && reachesRoot ? n - 2 : n - 1;
    for (int i = top; i >= 1; --i) {
        if (!chain[i]->mouseChildren()) return chain[i]->mouseEnabled() ? chain[i] : nullptr;
    }
    return hit->mouseEnabled() ? hit : nullptr;
}

bool shapeHit(const Shape& s, const Transform& t, Point p) {
    // The test uses the bounding rectangle, not the outline, so empty corners of a shape count as
    // hit.
    Rect r = shapeBounds(s);
    return !r.empty() && t.apply(r).contains(p.x, p.y);
}
}  // namespace

Clip* Stage::hitIn(Clip& clip, Point p, const Transform& parent, const HitQuery& q) const {
    if (!clip.visible() || &clip == q.skip) return nullptr;
    // The mask is tested with the parent's transform, before the clip's own is applied, so it lies
    // in the parent's coordinates and does not move with the clip.
    if (const Rect* mask = clip.mask(); mask && !parent.apply(*mask).contains(p.x, p.y)) return nullptr;
    Transform t = parent.then(clip.localTransform());
    const auto& kids = clip.children();
    // Later children lie on top, so they are asked first, and the clip's own drawing comes after
    // all of them.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (Clip* r = hitIn(**it, p, t, q)) return r;
    }
    bool own = false;
    if (clip.isTextField()) {
        const auto* st = clip.textStyle();
        own = t.apply(Rect{0, 0, st->width, st->height}).contains(p.x, p.y);
    }
    if (!own && clip.symbol()) {
        for (const auto& s : clip.symbol()->shapes) {
            if (s.span.holds(clip.currentFrame()) && shapeHit(s, t, p)) {
                own = true;
                break;
            }
        }
    }
    // For input, a clip whose press would reach no receiver counts as not hit, and the search goes
    // on to what lies beneath it.
    if (!own || (q.input && !receiverOf(&clip, q.rootUnlocked))) return nullptr;
    return &clip;
}

Clip* Stage::pointedAt(float x, float y) const {
    if (!root_) return nullptr;
    return hitIn(*root_, {x, y}, Transform{}, HitQuery{nullptr, true, false});
}

Clip* Stage::hitTarget(float x, float y) const {
    Clip* drawn = pointedAt(x, y);
    return drawn ? receiverOf(drawn, false) : nullptr;
}

Clip* Stage::hitTargetUnlocked(float x, float y) const {
    if (!root_) return nullptr;
    Clip* drawn = hitIn(*root_, {x, y}, Transform{}, HitQuery{nullptr, true, true});
    return drawn ? receiverOf(drawn, true) : nullptr;
}

Clip* Stage::drawnAt(float x, float y, const Clip* skip) const {
    if (!root_) return nullptr;
    return hitIn(*root_, {x, y}, Transform{}, HitQuery{skip, false, false});
}

void Stage::bubble(Clip* target, PointerEvent type) {
    if (!target) return;
    // Collect the chain first: a handler may discard the clips above the target.
    std::vector<ClipRef> chain;
    for (Clip* c = target; c; c = c->parent()) chain.push_back(c->ref());
    for (auto& ref : chain) {
        if (Clip* c = ref.get()) c->dispatch(type);
    }
}

void Stage::dispatchStage(PointerEvent type) {
    // Shared pointers are copied so that a listener may add or remove listeners, itself included,
    // while it runs. One removed during the dispatch is still called this time.
    std::vector<std::shared_ptr<Listener>> fns;
    for (const auto& l : stageListeners_) {
        if (l.type == type) fns.push_back(l.fn);
    }
    for (auto& fn : fns) (*fn)();
}

Clip* Stage::pressTarget(float x, float y) {
    Clip* hit = hitTarget(x, y);
    if (!touchMode_) return hit;
    // A direct hit wins if it or an ancestor listens for anything. Only then are the enlarged
    // areas tried, the first match in their order being taken, and failing those the plain hit
    // stands.
    for (const Clip* c = hit; c; c = c->parent()) {
        if (c->hasAnyListener()) return hit;
    }
    touchAreas(*this, touchScratch_);
    for (const TouchArea& t : touchScratch_) {
        if (t.area.contains(x, y)) return t.clip;
    }
    return hit;
}

void Stage::pointerMove(float x, float y) {
    pointer_ = {x, y};
    followDrag();
}

void Stage::pointerDown(float x, float y) {
    pointer_ = {x, y};
    followDrag();
    ++eventDepth_;
    Clip* target = pressTarget(x, y);
    pressed_ = target ? target->ref() : ClipRef{};
    bubble(target, PointerEvent::Press);
    dispatchStage(PointerEvent::Press);
    --eventDepth_;
    flushDiscarded();
}

void Stage::pointerUp(float x, float y) {
    pointer_ = {x, y};
    followDrag();
    ++eventDepth_;
    Clip* target = pressTarget(x, y);
    ClipRef targetRef = target ? target->ref() : ClipRef{};
    // A click needs press and release on the same target: pressing one clip and releasing over
    // another gives the second a Release but no Click. The comparison is made before the Release
    // handlers run, as they may remove the clip.
    bool same = target && pressed_.get() == target;
    pressed_ = {};
    bubble(target, PointerEvent::Release);
    dispatchStage(PointerEvent::Release);
    if (same && targetRef) bubble(targetRef.get(), PointerEvent::Click);
    --eventDepth_;
    flushDiscarded();
}

void Stage::addStageListener(PointerEvent type, std::string key, Listener fn) {
    // Type and key together identify a listener. Adding a pair again keeps the first function and
    // drops the new one; the same key may serve both Press and Release.
    if (hasStageListener(type, key)) return;
    stageListeners_.push_back({type, std::move(key), std::make_shared<Listener>(std::move(fn))});
}

void Stage::removeStageListener(PointerEvent type, std::string_view key) {
    std::erase_if(stageListeners_,
                  [&](const StageListener& l) { return l.type == type && l.key == key; });
}

bool Stage::hasStageListener(PointerEvent type, std::string_view key) const {
    return std::any_of(stageListeners_.begin(), stageListeners_.end(),
                       [&](const StageListener& l) { return l.type == type && l.key == key; });
}

void Stage::startDrag(Clip& clip) {
    drag_ = clip.ref();
    followDrag();
}

void Stage::stopDrag() { drag_ = {}; }

void Stage::followDrag() {
    Clip* c = drag_.get();
    if (!c) return;
    // A clip's position is in its parent's coordinates, so the pointer is converted; a clip
    // without a parent takes stage coordinates as they are.
    Point local = c->parent() ? c->parent()->globalToLocal(pointer_) : pointer_;
    c->setPosition(local.x, local.y);
}

bool Stage::handCursor() const {
    Clip* target = hitTarget(pointer_.x, pointer_.y);
    for (Clip* c = target; c; c = c->parent()) {
        if (c->buttonMode() && c->hasAnyListener()) return true;
    }
    return false;
}

void Stage::holdReveal(RevealHolder who, bool held) {
    const auto bit = static_cast<unsigned>(who);
    // Each holder owns one bit: with Key (1) and Eye (2) both held the value is 3, and letting go
    // of Key leaves 2, still held. Repeated holds by one holder do not add up.
    revealHolders_ = held ? revealHolders_ | bit : revealHolders_ & ~bit;
}

void Stage::discardLater(std::unique_ptr<Clip> clip) {
    // Cancelled at once, since the clip stays alive in the graveyard and its tweens would
    // otherwise keep running on it.
    tweens_.cancelFor(*clip);
    graveyard_.push_back(std::move(clip));
}

void Stage::flushDiscarded() {
    if (eventDepth_ > 0) return;
    // Destroying a clip may remove more clips; loop until nothing is left.
    while (!graveyard_.empty()) {
        // The batch is taken out first because destructors may add to the graveyard while the
        // batch is being cleared.
        auto batch = std::move(graveyard_);
        graveyard_.clear();
        batch.clear();
    }
    // The flag stops recursion when the function itself causes an event that ends in another
    // flush; that inner flush still frees clips.
    if (afterEachEvent_ && !inAfterEachEvent_) {
        inAfterEachEvent_ = true;
        afterEachEvent_();
        inAfterEachEvent_ = false;
    }
}

}  // namespace escape::platform
