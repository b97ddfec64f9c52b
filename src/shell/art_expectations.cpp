#include "shell/art_expectations.h"

#include "shell/access_settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <string>
#include <string_view>

#include "effects/effects_registry.h"
#include "guide/hints.h"
#include "inventory/catalogue.h"
#include "inventory/drop_rules.h"
#include "inventory/inventory_art.h"
#include "inventory/panel_registry.h"
#include "scenes/hint_marks.h"
#include "scenes/lock_registry.h"
#include "scenes/lock_table.h"
#include "scenes/pickups.h"
#include "scenes/puzzles.h"
#include "scenes/scene_registry.h"
#include "scenes/view_tables.h"
#include "services/connectivity.h"
#include "services/service_behaviours.h"
#include "shell/ads.h"
#include "shell/answer_line.h"
#include "shell/arrow_signs.h"
#include "shell/save_notice.h"
#include "shell/sound_director.h"
#include "state/house_views.h"

namespace escape::shell {

namespace {

using platform::PathExpectation;
using platform::SymbolExpectation;

// The root's buttons, pressed on the screen they stand on (0: on any of the views). Its
// Down arrow only swallows presses; each view's wrapper has the one that closes a close-up.
struct RootControl {
    const char* name;
    int frame;
};
constexpr RootControl kRootControls[] = {
    {"play_btn", kTitleFrame}, {"next_btns", kInstructionsFrame}, {"again_btn", kEndFrame}, {"pause_btn", 0},
    {"Right_btn", 0},          {"Left_btn", 0},                   {"Up_btn", 0},
};

// Pressed through handlers the panel's and the bar's own code wires, not a rule table.
struct PressedClip {
    const char* symbol;
    const char* child;
    int frame;
};
constexpr PressedClip kPressedByCode[] = {
    {"ExaminePanel", "btn", 0},
    {"InventoryBar", "Up_Arr", 0},
    {"InventoryBar", "Down_Arr", 0},
    {"AssemblyCloseUp", "battery", 0},
};

constexpr int kCloseUpFrame = 2;  // a zone's close-up, where the drop rules' places stand

// The expectation of `symbol` in `out`, made on first use.
SymbolExpectation& of(std::vector<SymbolExpectation>& out, std::string_view symbol) {
    auto it = std::find_if(out.begin(), out.end(), [&](const SymbolExpectation& e) { return e.symbol == symbol; });
    if (it != out.end()) return *it;
    out.push_back({std::string(symbol), 1, {}, {}});
    return out.back();
}

void need(std::vector<SymbolExpectation>& out, std::string_view symbol, std::string_view path, int frame, bool reacts) {
    if (symbol.empty() || path.empty()) return;
    of(out, symbol).paths.push_back(PathExpectation{std::string(path), frame, reacts});
}

void addItemArt(std::vector<SymbolExpectation>& out) {
    for (const inventory::ItemInfo& item : inventory::catalogue()) {
        if (item.name.empty()) continue;  // never taken, never dragged
        // The dragged token is tested against the drop areas by its bounds: its picture is
        // what the player drops.
        need(out, "DragToken", "pic", item.id, true);
        if (item.examineFrame != 0) need(out, "ExaminePanel", "box", item.examineFrame, false);
        need(out, "InventoryContent", "md" + std::to_string(item.id), 0, true);
    }
}

void addDropRuleArt(std::vector<SymbolExpectation>& out) {
    for (const inventory::DropRule& rule : inventory::dropRules()) {
        // A view rule's paths start in its zone's close-up, a panel rule's in the panel
        // on the rule's frame.
        bool inPanel = rule.view.empty();
        std::string holder = inPanel ? "ExaminePanel" : scenes::zoneSymbol(rule.view, "m" + std::to_string(rule.zone));
        int frame = inPanel ? rule.panelFrame : kCloseUpFrame;
        auto at = [&](std::string_view path, bool reacts) { need(out, holder, path, frame, reacts); };
        at(rule.hit, true);
        for (const inventory::ClipState& state : rule.state) at(state.path, false);
        at(rule.action.target.path, false);
        at(rule.both.action.target.path, false);
    }
}

void addViewArt(std::vector<SymbolExpectation>& out) {
    for (const scenes::ViewRow& view : scenes::viewTable()) {
        // Shown while a close-up is open.
        const std::string content = view.view.contentSymbol();
        of(out, view.view.wrapperSymbol()).paths.push_back({"Down_btn", 0, true, true});
        for (int k = 1; k <= view.view.zones; ++k) need(out, content, "m" + std::to_string(k), 0, true);
        for (const scenes::LooseItem& item : view.loose) need(out, content, item.name, 0, true);
    }
}

void addScriptedArt(std::vector<SymbolExpectation>& out) {
    for (auto table : {scenes::pickupTable(), scenes::puzzleTable(), scenes::clueTable()}) {
        for (const scenes::ScriptedRow& row : table) {
            for (const scenes::FrameScript& script : row.script) {
                need(out, row.symbol, script.target.child, script.frame, true);
                for (const scenes::Handout& h : script.items) need(out, row.symbol, h.clip, script.frame, true);
            }
        }
    }
}

void addLockArt(std::vector<SymbolExpectation>& out) {
    for (const scenes::LockRow& row : scenes::lockTable()) {
        need(out, row.symbol, "cc", 0, true);
        for (int i = 1; i <= row.dialCount(); ++i) need(out, row.symbol, "d" + std::to_string(i), scenes::kDialFrame, true);
        for (const scenes::LockReward& r : row.rewards) need(out, row.symbol, r.child, row.restFrame, true);
        for (const scenes::LockPiece& p : row.pieces) need(out, row.symbol, p.child, row.restFrame, true);
    }
}

// The clues that show a picture lock's code, by the symbol that draws it: in a close-up,
// drawn in a view, or in an item's examine view. Each must draw every picture of the code.
struct PictureClue {
    const char* lock;
    const char* clue;
};
constexpr PictureClue kPictureClues[] = {
    {"TapeWireLock", "TapeWireClue"},       {"PlateLock", "PlateClue"},
    {"ColourBallsLock", "ColourBallsClue"}, {"ColourBallsLock", "PanelClueFood"},
    {"ColourBallsLock", "PanelClueCup"},    {"LaptopLock", "LaptopClue"},
    {"CombusLock", "CombusClue"},           {"BubbleLock", "PanelCluePaper"},
    {"LiquidLock", "LiquidClue"},           {"ConeLock", "ConeClue"},
};
constexpr std::string_view kPictureDial = "PictureDial";
constexpr int kPictures = 12;

std::string pictureSymbol(int picture) { return "Pic" + std::to_string(picture); }

void addPictureArt(std::vector<SymbolExpectation>& out) {
    // A picture dial shows picture n on its frame n, as the lock table's codes count them.
    for (int n = 1; n <= kPictures; ++n) of(out, kPictureDial).shows.push_back({pictureSymbol(n), n});
    for (const PictureClue& c : kPictureClues) {
        const scenes::LockRow* row = scenes::lockBySymbol(c.lock);
        if (!row || row->dialSymbol != kPictureDial) continue;
        for (const int picture : row->targets) of(out, c.clue).shows.push_back({pictureSymbol(picture), 0});
    }
}

}  // namespace

std::vector<platform::SymbolExpectation> shellArtExpectations() {
    std::vector<platform::SymbolExpectation> out;
    platform::SymbolExpectation root{"Root",
                                     10,
                                     {"playpage", "instrcutionpage", "finalpages"},
                                     {"splash", "play_btn", "loadbtn", "rateBtn", "next_btns", "timer_txt", "Right_btn",
                                      "Left_btn", "Up_btn", "Down_btn", "pause_btn", "pauseBg", "total_txt",
                                      "again_btn", "BlackTween", "locksOpened", "langBtn"}};
    for (const state::HouseView& v : state::kHouseViews) {
        root.labels.emplace_back(v.label);
        root.children.emplace_back(v.wrapper);
    }
    out.push_back(std::move(root));
    out.push_back({"Splash", 274, {}, {}});
    out.push_back({"PauseButton", 2, {}, {}});
    out.push_back({"LanguageButton", 1, {}, {"label"}, {{"label", 1, false}}});
    out.push_back({"PauseOverlay", 1, {}, {"btn"}});
    for (const scenes::ViewRow& v : scenes::viewTable()) {
        out.push_back({v.view.wrapperSymbol(), 1, {}, {"dor", "Down_btn"}});
        platform::SymbolExpectation content{v.view.contentSymbol(), 1, {}, {}};
        for (int k = 1; k <= v.view.zones; ++k) {
            content.children.push_back("m" + std::to_string(k));
            // Frame 1 in the view, frame 2 the close-up; the marble run's zone has more.
            out.push_back({v.view.zoneSymbol(k), kCloseUpFrame, {}, {}});
        }
        for (const scenes::LooseItem& item : v.loose) content.children.emplace_back(item.name);
        out.push_back(std::move(content));
    }
    return out;
}

std::vector<SymbolExpectation> ruleArtExpectations() {
    std::vector<SymbolExpectation> out;
    for (const RootControl& c : kRootControls) need(out, "Root", c.name, c.frame, true);
    for (const PressedClip& c : kPressedByCode) need(out, c.symbol, c.child, c.frame, true);
    // Made by the inventory only when the art leaves them out, where they would stand
    // wrong: the art must place them.
    need(out, "Root", "pannals", 0, false);
    need(out, "Root", "called", 0, false);
    addItemArt(out);
    addDropRuleArt(out);
    addViewArt(out);
    addScriptedArt(out);
    addLockArt(out);
    addPictureArt(out);
    return out;
}

std::string checkFonts(const std::string& assets) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(assets) / fs::path(kRegularFontFile).parent_path();
    if (!fs::is_directory(folder, ec)) {
        return "it has no fonts folder " + folder.string() + "; every text of the game would be missing";
    }
    const fs::path regular = fs::path(assets) / kRegularFontFile;
    if (!fs::is_regular_file(regular, ec) || fs::file_size(regular, ec) == 0 || ec) {
        return "its fonts folder lacks the font " + regular.string() + "; every text of the game would be missing";
    }
    return {};
}

std::vector<SymbolExpectation> gameArtExpectations() {
    using ExpectationsFn = std::vector<SymbolExpectation> (*)();
    constexpr ExpectationsFn kParts[] = {
        shellArtExpectations,         ruleArtExpectations,           inventory::inventoryArtExpectations,
        scenes::sceneArtExpectations, scenes::lockArtExpectations,   inventory::panelArtExpectations,
        effects::effectArtExpectations, services::connectivityArtExpectations, services::servicesArtExpectations,
        saveNoticeArtExpectations,  guide::guideArtExpectations,    soundArtExpectations,
        answerLineArtExpectations,  arrowSignArtExpectations,      accessArtExpectations,
    };
    std::vector<SymbolExpectation> out;
    for (auto part : kParts) {
        for (auto& e : part()) out.push_back(std::move(e));
    }
    return out;
}

}  // namespace escape::shell
