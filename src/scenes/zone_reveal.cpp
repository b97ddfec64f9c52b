/*
 * Collects the clips that would answer a press at this moment and draws a rounded outline around
 * each. The root's label selects the view whose content is searched, and an open panel adds its
 * box. The eye control only switches the stage's reveal on and off. The list holds plain pointers
 * into the clip tree, so it must be used before that tree changes.
 */
#include "scenes/zone_reveal.h"

#include "platform/clip.h"
#include "platform/stage.h"
#include "platform/touch_targets.h"
#include "state/house_views.h"

namespace escape::scenes {

using platform::Clip;
using platform::PointerEvent;
using platform::Rect;

namespace {

constexpr const char* kEyeSymbol = "RevealEye";
constexpr const char* kEyeName = "revealEye";
constexpr const char* kEyeReleaseKey = "revealEye";
// Bottom right of the view, on the floor: clear of the bar, the clock, the pause button,
// the side arrows, the buttons at the top right and the Down button at the bottom centre.
constexpr platform::Point kEyeAt{742, 374};

constexpr platform::Color kOutline{255, 213, 79, 255};
constexpr float kOutlineWidth = 3;
constexpr float kOutlineMargin = 3;

// A hidden clip ends the search for its whole branch, while a shown clip without a handler is
// still searched for children that have one. A clip and its child can both be listed, the parent
// first.
void collect(const platform::Stage& stage, const Clip& clip, std::vector<const Clip*>& out) {
    if (!clip.visible()) return;
    if (clip.hasAnyListener() && platform::pressReaches(stage, clip, true)) out.push_back(&clip);
    for (const auto& kid : clip.children()) collect(stage, *kid, out);
}

}  // namespace

void reactingClips(const platform::Stage& stage, std::vector<const Clip*>& out) {
    out.clear();
    const Clip* root = stage.root();
    if (!root) return;
    const std::string label = root->currentLabel();
    // When the label belongs to no view, only the panel below can add clips.
    if (const state::HouseView* view = state::viewByLabel(label)) {
        const Clip* wrapper = root->child(view->wrapper);
        if (const Clip* content = wrapper ? wrapper->child("dor") : nullptr; content && content->onScreen()) {
            collect(stage, *content, out);
        }
    }
    const Clip* panel = root->child("panel");
    // Frame 1 of the panel counts as closed, so its box is skipped there.
    if (panel && panel->currentFrame() != 1 && panel->onScreen()) {
        if (const Clip* box = panel->child("box")) collect(stage, *box, out);
    }
}

void appendRevealOutlines(const std::vector<const Clip*>& clips, platform::DrawList& out) {
    for (const Clip* c : clips) {
        const Rect b = c->globalBounds();
        platform::DrawCommand cmd;
        cmd.kind = platform::ShapeKind::RoundRect;
        // The margin is added on both sides: a clip at x 100 with width 40 gets a box from 97 with
        // width 46, ending at 143.
        cmd.box = {b.x - kOutlineMargin, b.y - kOutlineMargin, b.w + 2 * kOutlineMargin, b.h + 2 * kOutlineMargin};
        cmd.radius = 6;
        cmd.hasStroke = true;
        cmd.stroke = kOutline;
        cmd.strokeWidth = kOutlineWidth;
        out.commands.push_back(cmd);
    }
}

void addRevealEye(Clip& wrapper) {
    platform::Stage& stage = wrapper.stage();
    if (wrapper.child(kEyeName)) return;
    Clip& eye = wrapper.addChild(stage.create(kEyeSymbol, kEyeName));
    // The wrappers stand at slightly different places; the eye stands at one place on the stage.
    const platform::Point at = wrapper.globalToLocal(kEyeAt);
    eye.setPosition(at.x, at.y);
    eye.setButtonMode(true);
    eye.addListener(PointerEvent::Press, "holdReveal", [&stage] {
        stage.holdReveal(platform::Stage::RevealHolder::Eye, true);
        // The release is heard on the stage because the pointer may have left the eye by then. The
        // listener removes itself, so each hold starts with a new one.
        stage.addStageListener(PointerEvent::Release, kEyeReleaseKey, [&stage] {
            stage.holdReveal(platform::Stage::RevealHolder::Eye, false);
            stage.removeStageListener(PointerEvent::Release, kEyeReleaseKey);
        });
    });
}

}  // namespace escape::scenes
