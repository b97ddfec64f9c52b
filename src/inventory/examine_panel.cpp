/*
 * Turns the flags in MyVar into what the examine views show, and writes back what the player sees
 * or takes there. The classes declare no fields: each reacts to the frame its clip lands on, so
 * progress lives only in MyVar. The last assembly frame arms the battery, whose click spends the
 * combined tool through the controller and then asks for the battery.
 */
#include "inventory/examine_panel.h"

#include "platform/stage.h"
#include "state/controller.h"
#include "state/my_var.h"

namespace escape::inventory {

using platform::Clip;
using platform::PointerEvent;
using state::MyVar;

namespace {
constexpr int kBatteryItem = 51;
constexpr const char* kBatteryKey = "batteryFun";
}  // namespace

const std::array<ToolLayer, 5>& toolLayers() {
    // Wood, silver and blade follow only their first flag: wood2_hit and wood3_hit change no
    // layer.
    static const std::array<ToolLayer, 5> layers = {{
        {"wood", &MyVar::wood1_hit},
        {"silver", &MyVar::silver1_hit},
        {"blade", &MyVar::blade1_hit},
        {"tape", &MyVar::tape_hit},
        {"wire", &MyVar::wire_hit},
    }};
    return layers;
}

void showToolLayers(Clip& picture) {
    for (const ToolLayer& layer : toolLayers()) {
        if (Clip* c = picture.child(layer.name)) c->setVisible(*layer.flag);
    }
}

bool* clueMarkOf(int frame) {
    switch (frame) {
        case PanelFrames::kHandClue: return &MyVar::hint3;
        case PanelFrames::kNoteClue: return &MyVar::hint2;
        case PanelFrames::kPaperClue: return &MyVar::hint10;
        default: return nullptr;
    }
}

// ---- the panel

void ExaminePanel::onFrame(int frame) {
    // Every item view is a still card; only the close-ups inside it move.
    clip().stop();
    if (bool* mark = clueMarkOf(frame)) *mark = true;
}

// ---- the assembly view

bool* AssemblyCloseUp::stageFlag(int frame) {
    // Index k - 1 serves frame k: frame 4 reads flags[3], wood2_hit, and moves to frame 5 once it
    // is set. Reordering the list reorders the stages.
    static const std::array<bool*, kStages - 1> flags = {
        &MyVar::wood1_hit, &MyVar::silver1_hit, &MyVar::blade1_hit, &MyVar::wood2_hit,
        &MyVar::silver2_hit, &MyVar::blade2_hit, &MyVar::wood3_hit, &MyVar::silver3_hit,
        &MyVar::blade3_hit, &MyVar::tape_hit, &MyVar::wire_hit,
    };
    // Must come before the cast, where frame 0 would wrap to a huge index.
    if (frame < 1 || frame >= kStages) return nullptr;
    return flags[static_cast<std::size_t>(frame - 1)];
}

void AssemblyCloseUp::onFrame(int frame) {
    Clip& c = clip();
    c.stop();
    if (frame < kStages) {
        // With only wood1_hit and silver1_hit set, frame 1 leads to 2 and 2 to 3, which stays. An
        // unset flag stops the walk even if later ones are set.
        if (bool* next = stageFlag(frame); next && *next) c.gotoAndStop(frame + 1);
        return;
    }
    Clip* battery = c.child("battery");
    if (!battery) return;
    if (MyVar::battery1_taken) {
        battery->setVisible(false);
        return;
    }
    battery->setButtonMode(true);
    battery->addListener(PointerEvent::Click, kBatteryKey, [this] { batteryFun(); });
}

void AssemblyCloseUp::batteryFun() {
    Clip* battery = clip().child("battery");
    if (MyVar::battery1_taken) return;
    // Set before the calls below, so that a repeated click ends at the test above and
    // combinedItemCheck no longer hands out the tool.
    MyVar::battery1_taken = true;
    state::Controller* ads = state::controllerOf(clip());
    if (ads) ads->consume(state::Consume::batteryfun);
    if (battery) {
        battery->setVisible(false);
        battery->setButtonMode(false);
        battery->removeListener(PointerEvent::Click, kBatteryKey);
    }
    if (ads) ads->subtakeInv(kBatteryItem);
}

// ---- the tool's picture

void ToolPicture::onFrame(int frame) {
    if (frame == 1) showToolLayers(clip());
}

}  // namespace escape::inventory
