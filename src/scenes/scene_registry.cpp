#include "scenes/scene_registry.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/stage.h"
#include "scenes/hint_marks.h"
#include "scenes/pickups.h"
#include "scenes/puzzles.h"

namespace escape::scenes {

namespace {

// The close-ups of the house views (the examine panel places its own), the clue and
// one-click clips beside them, and the pictures that mirror click marks.
constexpr Placement kPlacements[] = {
    {"ZoneMainM1", "clue", "CutterClue"},
    {"ZoneMainM2", "box", "HandPickup"},
    {"ZoneMainM3", "box", "SissorPickup"},
    {"ZoneMainM3", "mm", "DresserDrawer"},
    {"ZoneF1M3", "lever", "LeverClip"},
    {"ZoneF1M4", "box", "BallZoneCloseUp"},
    {"ZoneF1M4", "mm", "PlateClue"},
    {"ZoneF1M4", "balls", "MarbleRunBallsInRoom"},
    {"BallZoneCloseUp", "holes", "MarbleRunHoles"},
    {"ZoneF1M4", "redball", "BallDropRed"},
    {"ZoneF1M4", "blueball", "BallDropBlue"},
    {"ZoneF1M4", "yellowball", "BallDropYellow"},
    {"ZoneF1M5", "box", "FinalDoor"},
    {"ZoneF2M3", "box", "Paper1Pickup"},
    {"ZoneF2M5", "clue", "ColourBallsClue"},
    {"ZoneF2M5", "click5", "NoticeTab5Clip"},
    {"ZoneF2M5", "click6", "NoticeTab6Clip"},
    {"ZoneF2M6", "box", "TabletPickup"},
    {"ZoneF3M2", "box", "FingerpaperPickup"},
    {"ZoneF3M3", "box", "HandlePickup"},
    {"ZoneF3M4", "clue", "ConeClue"},
    {"ZoneF4M1", "box", "Key1Pickup"},
    {"ZoneF4M4", "clue", "LiquidClue"},
    {"ZoneF5M1", "clue", "LaptopClue"},
    {"ZoneF5M2", "box", "FoodPickup"},
    {"ZoneF5M3", "box", "ConePlacementClip"},
    // Item 35's close-up in the examine panel: one bubble per frame.
    {"BubblePanelClip", "d1", "BubbleStep1Clip"},
    {"BubblePanelClip", "d2", "BubbleStep2Clip"},
    {"BubblePanelClip", "d3", "BubbleStep3Clip"},
};

template <class Fn>
void eachRow(Fn fn) {
    for (auto table : {pickupTable(), puzzleTable(), clueTable()}) {
        for (const ScriptedRow& row : table) fn(row);
    }
}

void addName(std::vector<std::string>& names, std::string_view name) {
    if (name.empty()) return;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

}  // namespace

std::span<const Placement> scenePlacements() { return kPlacements; }

void registerSceneBehaviours(platform::Stage& stage) {
    eachRow([&stage](const ScriptedRow& row) {
        stage.registerBehaviour(std::string(row.symbol),
                                [&row](platform::Clip&) { return std::make_unique<ScriptedClip>(row); });
    });
    stage.registerBehaviour("ZoneF1M4", [](platform::Clip&) { return std::make_unique<BallZone>(); });
    stage.registerBehaviour("ZoneMainM3", [](platform::Clip&) { return std::make_unique<DresserPicture>(); });
    for (const char* balls : {"MarbleRunHoles", "MarbleRunBalls", "MarbleRunBallsInRoom"})
        stage.registerBehaviour(balls, [](platform::Clip&) { return std::make_unique<PlacedBalls>(); });
}

std::vector<platform::SymbolExpectation> sceneArtExpectations() {
    std::vector<platform::SymbolExpectation> out;
    eachRow([&out](const ScriptedRow& row) {
        platform::SymbolExpectation e;
        e.symbol = std::string(row.symbol);
        e.minFrames = row.frames;
        for (const FrameScript& s : row.script) {
            addName(e.labels, s.label);
            for (const Mark& m : s.marks) addName(e.children, m.child);
            addName(e.children, s.target.child);
            for (const Handout& h : s.items) {
                addName(e.children, h.clip);
                addName(e.children, h.alsoHide);
            }
        }
        for (std::string_view part : row.parts) addName(e.children, part);
        out.push_back(std::move(e));
    });
    // Play by touch (touch.json): the eye that holds the hot-zone reveal, and the mark
    // over the icon of an item carried by tap-then-tap.
    out.push_back({"RevealEye", 1, {}, {}});
    out.push_back({"HeldMark", 1, {}, {}});
    // The balls placed on the marble run, in its close-up and in the room.
    out.push_back({"MarbleRunHoles", 1, {}, {"balls", "caption"}});
    out.push_back({"MarbleRunBalls", 1, {}, {"red", "blue", "yellow"}});
    out.push_back({"MarbleRunBallsInRoom", 1, {}, {"red", "blue", "yellow"}});
    for (const Placement& p : kPlacements) {
        auto it = std::find_if(out.begin(), out.end(), [&p](const auto& e) { return e.symbol == p.holder; });
        if (it == out.end()) {
            out.push_back({std::string(p.holder), 1, {}, {}});
            it = out.end() - 1;
        }
        addName(it->children, p.child);
    }
    // The marble run's zone holds a ball animation on each of frames 3 to 5; the
    // bubble close-up one bubble per frame.
    for (auto& e : out) {
        if (e.symbol == "ZoneF1M4") e.minFrames = 5;
        if (e.symbol == "BubblePanelClip") e.minFrames = 3;
    }
    return out;
}

}  // namespace escape::scenes
