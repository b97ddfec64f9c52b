/*
 * Turns flags in the world record into what the examine panel and the combined tool show. Showing
 * a panel frame marks its clue, if it has one, and hides or restores the arrows' labels in the
 * room behind. The assembly view steps through the stages already built until the last one offers
 * the battery, and a click there spends the tool. One layer table serves both the tool's picture
 * and its bar icon.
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
    // Wood, silver and blade are each fitted three times, but a layer follows only the first of
    // its three flags, so it shows from that piece on.
    static const std::array<ToolLayer, 5> layers = {{
        {"wood", F::wood1_hit},
        {"silver", F::silver1_hit},
        {"blade", F::blade1_hit},
        {"tape", F::tape_hit},
        {"wire", F::wire_hit},
    }};
    return layers;
}

void showToolLayers(const state::MyVar& world, Clip& picture) {
    for (const ToolLayer& layer : toolLayers()) {
        if (Clip* c = picture.child(layer.name)) c->setVisible(world.isSet(layer.flag));
    }
}

state::FlagRef clueMarkOf(int frame) {
    switch (frame) {
        case PanelFrames::kHandClue: return F::hint3;
        case PanelFrames::kNoteClue: return F::hint2;
        case PanelFrames::kPaperClue: return F::hint10;
        default: return {};
    }
}

// ---- the panel

void ExaminePanel::onFrame(int frame) {
    // Every item view is a still card; only the close-ups inside it move.
    clip().stop();
    state::mark(clip(), clueMarkOf(frame));
    // The arrows' room names reach in under an open view: they wait till it closes. Only a
    // name that is written shows again (an arrow that leads nowhere has none).
    Clip* root = clip().stage().root();
    for (const char* arrow : {"Right_btn", "Left_btn", "Up_btn"}) {
        Clip* a = root ? root->child(arrow) : nullptr;
        Clip* label = a ? a->child("label") : nullptr;
        if (!label) continue;
        const bool shown = frame == 1 && !label->text().empty();
        label->setVisible(shown);
        if (Clip* plate = a->child("labelPlate")) plate->setVisible(shown);
    }
}

// ---- the assembly view

state::FlagRef AssemblyCloseUp::stageFlag(int frame) {
    // Entry k - 1 moves frame k on: frame 1 waits for wood1_hit, frame 10 for tape_hit, frame 11
    // for wire_hit.
    static constexpr std::array<state::FlagRef, kStages - 1> flags = {
        F::wood1_hit, F::silver1_hit, F::blade1_hit, F::wood2_hit,
        F::silver2_hit, F::blade2_hit, F::wood3_hit, F::silver3_hit,
        F::blade3_hit, F::tape_hit, F::wire_hit,
    };
    if (frame < 1 || frame >= kStages) return {};
    return flags[static_cast<std::size_t>(frame - 1)];
}

void AssemblyCloseUp::onFrame(int frame) {
    Clip& c = clip();
    c.stop();
    if (frame < kStages) {
        // The next frame makes the same check: with only wood1_hit and silver1_hit set, frame 1
        // leads to 2, then to 3, which waits for blade1_hit.
        if (state::isSet(c, stageFlag(frame))) c.gotoAndStop(frame + 1);
        return;
    }
    Clip* battery = c.child("battery");
    if (!battery) return;
    if (state::isSet(c, F::battery1_taken)) {
        battery->setVisible(false);
        return;
    }
    battery->setButtonMode(true);
    battery->addListener(PointerEvent::Click, kBatteryKey, [this] { batteryFun(); });
}

void AssemblyCloseUp::batteryFun() {
    Clip* battery = clip().child("battery");
    state::Controller* ads = state::controllerOf(clip());
    if (!ads || ads->record().battery1_taken) return;
    // Set before the tool is consumed: from here a second click returns early, a later showing
    // hides the battery, and combinedItemCheck no longer adds the tool to the bar.
    ads->record().battery1_taken = true;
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
    if (frame != 1) return;
    if (const state::MyVar* world = state::recordOf(clip())) showToolLayers(*world, clip());
}

}  // namespace escape::inventory
