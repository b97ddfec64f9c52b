#include "inventory/panel_registry.h"

#include <memory>
#include <string>

#include "inventory/counted_pickups.h"
#include "inventory/examine_panel.h"
#include "platform/stage.h"

namespace escape::inventory {

namespace {
template <class T>
platform::BehaviourFactory make() {
    return [](platform::Clip&) { return std::make_unique<T>(); };
}
}  // namespace

void registerPanelBehaviours(platform::Stage& stage) {
    stage.registerBehaviour("ExaminePanel", make<ExaminePanel>());
    stage.registerBehaviour("AssemblyCloseUp", make<AssemblyCloseUp>());
    stage.registerBehaviour("ToolPicture", make<ToolPicture>());
    stage.registerBehaviour("NailPickup", make<NailPickup>());
    stage.registerBehaviour("StickPickup", make<StickPickup>());
}

std::vector<platform::SymbolExpectation> panelArtExpectations() {
    std::vector<platform::SymbolExpectation> out;
    out.push_back({"Root", 10, {}, {"panel"}});
    out.push_back({"ExaminePanel", 23, {}, {"btn", "box"}});
    out.push_back({"AssemblyCloseUp", AssemblyCloseUp::kStages, {}, {"hit", "battery"}});
    out.push_back({"ToolPicture", 1, {}, {"wood", "silver", "blade", "tape", "wire"}});
    out.push_back({"DragToken", 56, {}, {"parts"}});
    out.push_back({"NailPickup", NailPickup::kRestFrame, {"a3"}, {"hit", "nail_1", "nail_2", "nail_3"}});
    out.push_back({"StickPickup",
                   106,
                   {"a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12"},
                   {"hit", "stick_1", "stick_2", "stick_3"}});
    return out;
}

}  // namespace escape::inventory
