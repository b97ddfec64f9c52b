// Timeline clips: the display tree the whole game is made of.
//
// A clip shows one frame of its symbol at a time. Entering a frame removes the art's
// children whose span does not hold it, creates those whose span starts holding it and
// keeps the instance of a child whose span holds both frames. Then the clip's own frame
// script runs, then the first-frame scripts of the children just created, parent first.
// A jump runs only the target frame's script; a jump to the frame already shown runs
// nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art.h"

namespace escape::platform {

class Clip;
class Stage;

enum class PointerEvent { Press, Release, Click };

// The opacity of a control that shows but leads to nothing from where the player is (a
// room arrow with no room beyond, a bag arrow with nothing further): still there, still
// pressable where the game lets it be, plainly of no use now.
inline constexpr float kDimmedControlAlpha = 0.35f;

// A handle that knows when its clip is gone. Copy it freely; never keep a raw Clip*.
class ClipRef {
public:
    ClipRef() = default;
    explicit ClipRef(const Clip& clip);
    Clip* get() const;
    Clip* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ClipRef& o) const { return get() == o.get(); }

private:
    std::weak_ptr<Clip*> cell_;
};

// Behaviour attached to a clip by its symbol's name: the clip's frame scripts and the
// handlers it wires. Created with the clip, destroyed with it.
class Behaviour {
public:
    virtual ~Behaviour() = default;
    // The frame script of `frame`, run on entering it.
    virtual void onFrame(int frame) { (void)frame; }
    Clip& clip() const { return *clip_; }

private:
    friend class Clip;
    Clip* clip_ = nullptr;
};

using Listener = std::function<void()>;

// The box a shape covers in its symbol's coordinates (a line's includes its width).
Rect shapeBounds(const Shape& shape);

struct Transform {
    float x = 0, y = 0, sx = 1, sy = 1;
    Point apply(Point p) const { return {x + p.x * sx, y + p.y * sy}; }
    Rect apply(const Rect& r) const { return {x + r.x * sx, y + r.y * sy, r.w * sx, r.h * sy}; }
    Transform then(const Transform& child) const {
        return {x + child.x * sx, y + child.y * sy, sx * child.sx, sy * child.sy};
    }
};

class Clip {
public:
    // Creates a clip of `symbol` (may be null for an empty container) on its frame 1,
    // with the children of frame 1 in place and no script run yet.
    Clip(Stage& stage, const Symbol* symbol, std::string name);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // ---- identity and tree
    const std::string& name() const { return name_; }
    // The dot path from the root that Stage::find takes ("dor1.dor.m2"); empty for the root.
    std::string path() const;
    void setName(std::string n) { name_ = std::move(n); }
    const Symbol* symbol() const { return symbol_; }
    const std::string& symbolName() const;
    Clip* parent() const { return parent_; }
    Stage& stage() const { return stage_; }
    ClipRef ref() const { return ClipRef(*this); }
    const std::vector<std::unique_ptr<Clip>>& children() const { return children_; }
    // First child with the instance name, or null. Names may be built at run time.
    Clip* child(std::string_view name) const;
    // Dot path below this clip ("dor.m2.box.hit"); null if any step is missing.
    Clip* find(std::string_view path) const;
    // Adds a clip made by code on top of its siblings; it is not removed by frame changes.
    Clip& addChild(std::unique_ptr<Clip> child);
    // Removes a child; the clip is discarded once the current event has been handled.
    void removeChild(Clip& child);
    // Drawing order among siblings: 0 is the bottom.
    int childIndex(const Clip& child) const;
    void setChildIndex(Clip& child, int index);
    void bringToFront(Clip& child) { setChildIndex(child, static_cast<int>(children_.size()) - 1); }

    // ---- timeline
    int currentFrame() const { return frame_; }
    int totalFrames() const { return symbol_ ? symbol_->frames : 1; }
    // Label of the current frame, or of the nearest labelled frame before it.
    std::string currentLabel() const;
    bool isPlaying() const { return playing_; }
    // Set when a playing clip wrapped from its last frame to frame 1 since it last played.
    bool hasLooped() const { return looped_; }
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void play();
    void stop() { playing_ = false; }
    void nextFrame() { gotoAndStop(frame_ + 1); }
    // Advances a playing clip by one frame (the timeline tick).
    void tick();

    // ---- look and place
    float x() const { return x_; }
    float y() const { return y_; }
    void setX(float v) { x_ = v; scripted_ = true; }
    void setY(float v) { y_ = v; scripted_ = true; }
    void setPosition(float px, float py) { x_ = px; y_ = py; scripted_ = true; }
    float scaleX() const { return sx_; }
    float scaleY() const { return sy_; }
    void setScaleX(float v) { sx_ = v; scripted_ = true; }
    void setScaleY(float v) { sy_ = v; scripted_ = true; }
    void setScale(float v) { sx_ = sy_ = v; scripted_ = true; }
    float alpha() const { return alpha_; }
    void setAlpha(float v) { alpha_ = v; scripted_ = true; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Visible itself and through every ancestor up to the stage root.
    bool onScreen() const;

    Transform localTransform() const { return {x_, y_, sx_, sy_}; }
    Transform globalTransform() const;
    // Bounds of this clip's drawing and visible children, in its own coordinates.
    Rect localBounds() const;
    // Bounds in stage coordinates.
    Rect globalBounds() const;
    Point globalToLocal(Point stagePoint) const;
    Point localToGlobal(Point local) const;
    // Bounding-box intersection of two clips on the stage.
    bool hitTestObject(const Clip& other) const;

    // The window the art sees this clip through, in its parent's coordinates, or null.
    const Rect* mask() const { return placement_ && placement_->mask ? &*placement_->mask : nullptr; }
    // True when the clip's bounds lie inside every window its ancestors and it are seen through.
    bool insideMasks() const;

    // ---- text fields
    bool isTextField() const { return textField_ != nullptr; }
    // The text in English, as the art or the code wrote it: what scripts read, the same
    // in every language.
    const std::string& text() const;
    // The text as the player reads it, in the language in use.
    const std::string& shownText() const { return translated_ ? shown_ : text_; }
    // Sets the English text; it shows as the language in use translates it.
    void setText(std::string value);
    // Sets a text the code put together from translated pieces, with its English form.
    void setText(std::string english, std::string shown);
    // Looks the English text up again (the language changed); a composed text, whose
    // translation no lookup gives, stays as it was set.
    void retranslate();
    const TextFieldStyle* textStyle() const { return textField_.get(); }
    void makeTextField(const TextFieldStyle& placement);

    // ---- pointer input
    // The clip itself receives pointer events.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    // Its children receive pointer events.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    // Shows the hand cursor while the pointer is over it.
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    // Registers `fn` under `key`; registering a key that is already there changes nothing.
    void addListener(PointerEvent type, std::string key, Listener fn);
    void removeListener(PointerEvent type, std::string_view key);
    void removeAllListeners();
    bool hasListener(PointerEvent type, std::string_view key) const;
    bool hasAnyListener() const { return !listeners_.empty(); }
    // Runs this clip's listeners of `type`; returns false if the clip was discarded meanwhile.
    bool dispatch(PointerEvent type);

    // ---- behaviour
    Behaviour* behaviour() const { return behaviour_.get(); }
    template <class T>
    T* behaviourAs() const {
        return dynamic_cast<T*>(behaviour_.get());
    }
    void setBehaviour(std::unique_ptr<Behaviour> b);

    // Marks the clip discarded: handles to it and below it go null at once.
    void discard();
    bool discarded() const { return !alive_; }

    // First-frame scripts of freshly created children, run in drawing order. Public for
    // the stage, which starts the root this way.
    void runPendingScripts();

private:
    friend class ClipRef;
    struct ListenerEntry {
        PointerEvent type;
        std::string key;
        std::shared_ptr<Listener> fn;
    };

    void enterFrame(int frame, bool runScript);
    void runScript(int frame);
    // Brings the art's children in line with `frame`; newly made ones go to `created`.
    void syncChildren(int frame, std::vector<ClipRef>& created);
    void placeFromKeys(Clip& child, const ChildPlacement& placement, int frame) const;
    std::unique_ptr<Clip> instantiate(const ChildPlacement& placement);
    int resolve(std::string_view label) const;

    Stage& stage_;
    const Symbol* symbol_;
    std::string name_;
    Clip* parent_ = nullptr;
    std::vector<std::unique_ptr<Clip>> children_;
    std::shared_ptr<Clip*> cell_;
    std::unique_ptr<Behaviour> behaviour_;
    std::unique_ptr<TextFieldStyle> textField_;
    std::string text_;
    std::string shown_;        // the translation, when translated_
    bool translated_ = false;  // shown_ differs from text_
    bool composed_ = false;    // set with its translation, which no lookup gives
    std::vector<ListenerEntry> listeners_;
    const ChildPlacement* placement_ = nullptr;  // the art placement that made it, if any
    int frame_ = 1;
    float x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, alpha_ = 1;
    bool visible_ = true;
    bool playing_ = false;
    bool looped_ = false;
    bool pendingFirstScript_ = false;
    bool scripted_ = false;  // moved by code: the timeline no longer places it
    bool mouseEnabled_ = true;
    bool mouseChildren_ = true;
    bool buttonMode_ = false;
    bool alive_ = true;
};

}  // namespace escape::platform
