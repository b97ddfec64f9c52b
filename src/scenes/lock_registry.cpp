/*
 * Ties the rows of the lock and display tables to symbol names on the stage, and builds from the
 * same rows the list of frames and children the art must have. Because both jobs read the same
 * tables, a new row is registered and checked without a change here.
 */
#include "scenes/lock_registry.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/stage.h"
#include "scenes/dial_lock.h"
#include "scenes/lock_state_display.h"
#include "scenes/lock_table.h"
#include "state/house_views.h"

namespace escape::scenes {

std::string displayInstanceName(const DisplayRow& row) {
    // The explicit name serves a second display on one zone: LeverStateDisplay and
    // ClovesLockDisplay both stand on m3 of f1, where the default would be state_m3 for both.
    return row.instance.empty() ? "state_" + std::string(row.zone) : std::string(row.instance);
}

std::string zoneSymbol(std::string_view view, std::string_view zone) {
    const state::HouseView* v = state::viewByLabel(view);
    if (!v || zone.size() < 2) return {};
    // "main" and "m5" make "ZoneMainM5".
    return "Zone" + std::string(v->art) + "M" + std::string(zone.substr(1));
}

std::string zonePath(std::string_view view, std::string_view zone) {
    const state::HouseView* v = state::viewByLabel(view);
    if (!v) return {};
    return std::string(v->wrapper) + ".dor." + std::string(zone);
}

void registerLockBehaviours(platform::Stage& stage) {
    for (const LockRow& row : lockTable()) {
        stage.registerBehaviour(std::string(row.symbol),
                                [&row](platform::Clip&) { return std::make_unique<DialLock>(row); });
    }
    for (const DisplayRow& row : displayTable()) {
        stage.registerBehaviour(std::string(row.symbol),
                                [&row](platform::Clip&) { return std::make_unique<LockStateDisplay>(row); });
    }
}

std::vector<platform::SymbolExpectation> lockArtExpectations() {
    std::vector<platform::SymbolExpectation> out;
    std::map<std::string, int> dialFrames;  // dial symbol -> largest target it must reach
    for (const LockRow& row : lockTable()) {
        platform::SymbolExpectation lock{std::string(row.symbol), row.restFrame, {std::string(kRestLabel)}, {"cc"}};
        for (int i = 1; i <= row.dialCount(); ++i) lock.children.push_back("d" + std::to_string(i));
        for (const LockReward& r : row.rewards) lock.children.emplace_back(r.child);
        for (const LockPiece& p : row.pieces) lock.children.emplace_back(p.child);
        out.push_back(std::move(lock));
        int& frames = dialFrames[std::string(row.dialSymbol)];
        // Locks share dial symbols, so the largest target across them counts: PictureDial needs 12
        // frames because of LaptopLock. A row's targets must not be empty, as the result of
        // max_element is dereferenced.
        frames = std::max(frames, *std::max_element(row.targets.begin(), row.targets.end()));
        out.push_back({zoneSymbol(row.view, row.zone), 2, {}, {"box"}});
    }
    for (const auto& [symbol, frames] : dialFrames) out.push_back({symbol, frames, {}, {}});
    for (const DisplayRow& row : displayTable()) {
        std::vector<std::string> rewards;
        for (const DisplayReward& r : row.rewards) rewards.emplace_back(r.child);
        if (row.formB()) {
            out.push_back({std::string(row.symbol), 1, {}, {"mm"}});
            out.push_back({std::string(row.faceSymbol), 2, {}, rewards});
        } else {
            out.push_back({std::string(row.symbol), 2, {}, rewards});
        }
        if (const state::HouseView* v = state::viewByLabel(row.view)) {
            out.push_back({v->contentSymbol(), 1, {}, {displayInstanceName(row)}});
        }
    }
    return out;
}

}  // namespace escape::scenes
