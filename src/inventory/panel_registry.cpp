/*
 * Ties three symbol names to the classes that drive their clips, and lists the frames and named
 * children that checkExpectations() looks for in a loaded library.
 */
#include "inventory/panel_registry.h"

#include <memory>
#include <string>

#include "inventory/examine_panel.h"
#include "platform/stage.h"

namespace escape::inventory {

namespace {
template <class T>
platform::BehaviourFactory make() {
    // Each call builds a new T and ignores the clip it is handed.
    return [](platform::Clip&) { return std::make_unique<T>(); };
}
}  // namespace

void registerPanelBehaviours(platform::Stage& stage) {
    stage.registerBehaviour("ExaminePanel", make<ExaminePanel>());
    stage.registerBehaviour("AssemblyCloseUp", make<AssemblyCloseUp>());
    stage.registerBehaviour("ToolPicture", make<ToolPicture>());
}

std::vector<platform::SymbolExpectation> panelArtExpectations() {
    std::vector<platform::SymbolExpectation> out;
    out.push_back({"Root", 10, {}, {"panel"}});
    out.push_back({"ExaminePanel", 23, {}, {"btn", "box"}});
    // The minimum frame count follows kStages, so raising that constant makes the check demand
    // more frames of the art.
    out.push_back({"AssemblyCloseUp", AssemblyCloseUp::kStages, {}, {"hit", "battery"}});
    out.push_back({"ToolPicture", 1, {}, {"wood", "silver", "blade", "tape", "wire"}});
    out.push_back({"DragToken", 56, {}, {"parts"}});
    return out;
}

}  // namespace escape::inventory
