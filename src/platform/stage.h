// The stage: owns the root clip, the game clock with its frames, timers and tweens, and
// the pointer (dispatch, dragging, cursor). Everything runs on one thread, one event at
// a time; clips removed while an event is handled are discarded once it is over.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art.h"
#include "platform/clip.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "platform/text_catalogue.h"
#include "platform/timers.h"
#include "platform/touch_targets.h"
#include "platform/tweens.h"

namespace escape::platform {

using BehaviourFactory = std::function<std::unique_ptr<Behaviour>(Clip&)>;

class Stage {
public:
    static constexpr float kWidth = 800;
    static constexpr float kHeight = 480;
    static constexpr int kFrameRate = 30;

    Stage(const ArtLibrary& library, DebugLog& log);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    const ArtLibrary& library() const { return library_; }
    DebugLog& log() { return log_; }
    Timers& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }

    // ---- the language in use
    const Texts& texts() const { return texts_; }
    // Changes the language: the art's texts and every text field on stage show in it at
    // once. Texts without a translation are logged once each.
    void setTexts(Texts texts);
    // The text shape's text in the language in use; the lookup is made once per language.
    const std::string& shownText(const Shape& shape) const {
        std::size_t i = static_cast<std::size_t>(shape.textIndex);
        return shape.textIndex >= 0 && i < shownArtTexts_.size() ? *shownArtTexts_[i] : shape.text;
    }

    // ---- sound: whoever makes a sound event heard tells the stage, which passes it on
    // to the game's sound (none installed: nothing is heard).
    void setSoundCues(SoundCues* cues) { soundCues_ = cues; }
    // ---- speech: a line of what just happened, for a player who cannot see the screen
    void setSpeechCues(SpeechCues* cues) { speechCues_ = cues; }
    void say(std::string_view english, std::string_view shown = {}, LineKind kind = LineKind::Happened) {
        if (english.empty()) return;
        ++linesSaid_;
        if (speechCues_) speechCues_->say(english, shown.empty() ? english : shown, texts().code(), kind);
    }
    // How many lines have been said since the stage was made: a caller can tell whether
    // a press said anything of its own.
    std::uint64_t linesSaid() const { return linesSaid_; }
    void sound(Sound s) {
        if (soundCues_) soundCues_->cue(s);
    }
    void holdSound(SoundHold why, bool on) {
        if (soundCues_) soundCues_->hold(why, on);
    }

    // Behaviour attached to every clip of the symbol when it is created.
    void registerBehaviour(const std::string& symbol, BehaviourFactory factory);
    // A clip of the symbol with its behaviour; an unknown symbol gives an empty clip.
    std::unique_ptr<Clip> create(const std::string& symbol, std::string instanceName);
    std::unique_ptr<Clip> create(const Symbol* symbol, std::string instanceName);

    // Makes the root clip of `symbol` and runs its frame 1 (and its children's).
    Clip& start(const std::string& rootSymbol);
    // Drops the whole tree, every timer and tween (a program restart).
    void reset();
    Clip* root() const { return root_.get(); }
    // Dot path from the root ("dor1.dor.m2"); null when any step is missing.
    Clip* find(std::string_view path) const;

    // ---- the clock
    std::int64_t nowUs() const { return nowUs_; }
    std::int64_t nowMs() const { return nowUs_ / 1000; }
    // Moves the clock on, running every frame tick, timer and tween that falls inside.
    void advanceUs(std::int64_t us);
    void advanceMs(std::int64_t ms) { advanceUs(ms * 1000); }
    std::uint64_t framesRun() const { return framesRun_; }
    std::int64_t nextFrameUs() const { return nextFrameUs_; }
    // True while some clip plays and has not wrapped around (looping clips don't count).
    bool anyClipPlaying() const;
    // Runs `fn` once at the start of the next frame tick, never inside the event that asks
    // for it: for work that must not nest inside the handler it comes from. With an owner,
    // nothing runs once the owner is gone. The runner's `idle` does not wait for these.
    void callOnNextFrame(std::function<void()> fn, ClipRef owner = {});
    // Runs `fn` after each event has been handled whole (a press, a release, a timer, a
    // frame tick), outside every handler: the game saves what the event changed there.
    // One at a time; an empty function removes it.
    void setAfterEachEvent(std::function<void()> fn) { afterEachEvent_ = std::move(fn); }

    // ---- pointer input, in stage coordinates
    void pointerMove(float x, float y);
    void pointerDown(float x, float y);
    void pointerUp(float x, float y);
    Point pointer() const { return pointer_; }
    // Listeners on the stage itself: they hear every release, even while the root's
    // children ignore input.
    void addStageListener(PointerEvent type, std::string key, Listener fn);
    void removeStageListener(PointerEvent type, std::string_view key);
    bool hasStageListener(PointerEvent type, std::string_view key) const;
    // The clip that would receive a press at (x, y), or null.
    Clip* hitTarget(float x, float y) const;
    // The same as if the root's input were unlocked: what a press there reaches once a lock
    // (an animation, an item in hand) is over.
    Clip* hitTargetUnlocked(float x, float y) const;
    // The clip whose own drawing takes a press at (x, y): hitTarget's clip or a clip
    // inside it; null where a press reaches nothing.
    Clip* pointedAt(float x, float y) const;
    // The topmost clip drawn at (x, y) whatever the input switches say, leaving out `skip`
    // and everything in it (a dragged item under the pointer); null over nothing.
    Clip* drawnAt(float x, float y, const Clip* skip = nullptr) const;
    // Drags `clip` with its origin on the pointer until stopDrag.
    void startDrag(Clip& clip);
    void stopDrag();
    Clip* dragging() const { return drag_.get(); }
    void setPointerVisible(bool v) { pointerVisible_ = v; }
    bool pointerVisible() const { return pointerVisible_; }
    // The pointer is over a control that reacts and asks for the hand cursor.
    bool handCursor() const;

    // ---- play by touch (--touch, or a touch screen): an item is carried by tap-then-tap,
    // small controls take presses in a larger area, and the hot zones can be revealed.
    bool touchMode() const { return touchMode_; }
    void setTouchMode(bool on) { touchMode_ = on; }
    // A press the keyboard makes on the focused control: an item's icon pressed so is held,
    // as a tap holds it, since no key can drag it across the screen.
    bool keyPress() const { return keyPress_; }
    // Less motion (a player's setting, the page's prefers-reduced-motion): the snow stands
    // still and every animation runs in a quarter of its time, its end the same.
    bool lessMotion() const { return lessMotion_; }
    void setLessMotion(bool on) {
        lessMotion_ = on;
        tweens_.setTimeScale(on ? 0.25f : 1.0f);
    }
    // The player's text size: the captions, hints and answer line grow up to this factor
    // (1 to kMaxTextScale), each as far as it still fits its box.
    static constexpr float kMaxTextScale = 1.5f;
    float textScale() const { return textScale_; }
    void setTextScale(float factor) { textScale_ = std::clamp(factor, 1.0f, kMaxTextScale); }
    void setKeyPress(bool on) { keyPress_ = on; }
    // The hot-zone reveal is held by a key or the eye control; each holder lets go of its own.
    enum class RevealHolder : unsigned { Key = 1, Eye = 2 };
    void holdReveal(RevealHolder who, bool held);
    bool revealHeld() const { return revealHolders_ != 0; }

    // Keeps a removed clip alive until the current event is over.
    void discardLater(std::unique_ptr<Clip> clip);
    // The end of an event: outside every handler, drops the clips it removed and runs the
    // after-each-event function.
    void flushDiscarded();

private:
    struct FrameCall {
        std::function<void()> fn;
        ClipRef owner;
        bool hasOwner = false;
    };
    void runFrameTick();
    void runFrameCalls();
    void collectPlaying(Clip& clip, std::vector<ClipRef>& out) const;
    struct HitQuery {
        const Clip* skip;   // left out with everything in it
        bool input;         // only clips that can take a press
        bool rootUnlocked;  // read the root as if its children took input
    };
    Clip* hitIn(Clip& clip, Point p, const Transform& parent, const HitQuery& q) const;
    void bubble(Clip* target, PointerEvent type);
    void dispatchStage(PointerEvent type);
    // The receiver of a press at (x, y): what the pointer hits, and in touch mode, where
    // that is nothing that reacts, the control whose touch area holds the point.
    Clip* pressTarget(float x, float y);
    void followDrag();

    const ArtLibrary& library_;
    DebugLog& log_;
    SoundCues* soundCues_ = nullptr;  // not owned; the game's, which outlives the stage's clips
    SpeechCues* speechCues_ = nullptr;  // not owned; the game's, as the sound cues
    std::map<std::string, BehaviourFactory, std::less<>> factories_;
    std::unique_ptr<Clip> root_;
    std::vector<std::unique_ptr<Clip>> graveyard_;
    Timers timers_;
    Tweens tweens_;
    struct StageListener {
        PointerEvent type;
        std::string key;
        std::shared_ptr<Listener> fn;
    };
    std::vector<StageListener> stageListeners_;
    std::vector<ClipRef> playingScratch_;  // reused every tick
    std::vector<FrameCall> frameCalls_;    // asked for since the last frame tick
    std::vector<FrameCall> runningCalls_;  // the ones the current tick runs; reused
    std::vector<TouchArea> touchScratch_;  // touch mode: the areas of one pointer event
    std::int64_t nowUs_ = 0;
    std::int64_t nextFrameUs_ = 0;
    std::uint64_t framesRun_ = 0;
    Point pointer_;
    ClipRef pressed_;
    ClipRef drag_;
    bool pointerVisible_ = true;
    bool touchMode_ = false;
    bool keyPress_ = false;
    bool lessMotion_ = false;
    float textScale_ = 1;
    std::uint64_t linesSaid_ = 0;
    unsigned revealHolders_ = 0;  // RevealHolder bits
    int eventDepth_ = 0;
    Texts texts_;
    // The art's text shapes in the language in use, by Shape::textIndex; empty in English.
    std::vector<const std::string*> shownArtTexts_;
    std::function<void()> afterEachEvent_;
    bool inAfterEachEvent_ = false;
};

}  // namespace escape::platform
