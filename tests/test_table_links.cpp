// The game's rule tables name each other by strings and numbers: a drop rule names a
// view and a zone, a pickup names its flags and the item it hands out, a lock names the
// zone that holds it, a view names its art. These tests walk every such link and name
// the row at fault, so a misspelling fails here rather than deep in a long playthrough.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "inventory/catalogue.h"
#include "inventory/counted.h"
#include "inventory/counted_pickups.h"
#include "inventory/drop_rules.h"
#include "inventory/inventory.h"
#include "inventory/panel_registry.h"
#include "platform/art.h"
#include "scenes/hint_marks.h"
#include "scenes/lock_registry.h"
#include "scenes/lock_table.h"
#include "scenes/pickups.h"
#include "scenes/puzzles.h"
#include "scenes/scene_registry.h"
#include "scenes/view_tables.h"
#include "shell/art_expectations.h"
#include "state/house_views.h"
#include "state/consume.h"
#include "state/my_var.h"

namespace {

using namespace escape;
using state::MyVar;

// Collects one line per broken link; the test prints them all at once.
struct Faults {
    // Holds one line per failed check, in the order the checks ran. An empty list is what each
    // test finally asserts.
    std::vector<std::string> lines;
    // Records the fault and carries on instead of stopping the test, so one run shows every bad
    // row. `what` is built by the caller even when `ok` is true, so the expressions in it must be
    // valid for good rows and bad ones alike.
    void check(bool ok, const std::string& row, const std::string& what) {
        if (!ok) lines.push_back(row + ": " + what);
    }
    // Joins the faults into one indented block, which the tests stream into their final
    // EXPECT_TRUE.
    std::string text() const {
        std::string s;
        for (const auto& l : lines) s += "  " + l + "\n";
        return s;
    }
};

// A field a row must name (the handles make a misspelt one fail to compile).
bool isField(escape::state::FieldRef ref) { return ref.valid(); }
// Items are numbered from 1, so an item field left at 0 is refused as well as a number above
// kUsedItems.
bool isItem(int id) { return id >= 1 && id <= inventory::kUsedItems; }
std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
// Lets a fault message quote a field by the name its handle carries, in the same form as a plain
// string.
std::string quoted(escape::state::FieldRef ref) { return quoted(ref.name()); }

// The zone `m<K>` of `view`, checked against the number of zones the view has.
void checkZone(Faults& f, const std::string& row, std::string_view view, int zone) {
    // The view is looked up first because the range of valid zones depends on it. An unknown label
    // is reported once, and the early return keeps the null pointer from being read for its zone
    // count.
    const state::HouseView* v = state::viewByLabel(view);
    f.check(v != nullptr, row, "view " + quoted(view) + " is not a view of the house");
    if (!v) return;
    // Zones count from 1 up to and including v->zones: in a view with 3 zones, m1 to m3 pass while
    // 0 and 4 are faults.
    f.check(zone >= 1 && zone <= v->zones, row, "view " + quoted(view) + " has no zone m" + std::to_string(zone));
}

// Turns a zone name into its number, so "m12" gives 12. A name that is too short or does not start
// with 'm' gives 0, which no view has, so checkZone reports it without a separate check here.
int zoneNumber(std::string_view zone) {
    if (zone.size() < 2 || zone[0] != 'm') return 0;
    return std::stoi(std::string(zone.substr(1)));
}

// Gathers the symbols that the shell, scene, lock and panel expectations ask for into one set, so
// a symbol counts as expected whichever of the four lists it. A symbol in several lists is kept
// once.
std::set<std::string> expectedSymbols() {
    std::set<std::string> out;
    // The braced list holds function pointers, so the four functions need the same signature for
    // `auto` to find a single type. A further source of expectations belongs in this list, or its
    // symbols would be reported as expected of no art.
    for (auto part : {shell::shellArtExpectations, scenes::sceneArtExpectations, scenes::lockArtExpectations,
                      inventory::panelArtExpectations}) {
        for (const auto& e : part()) out.insert(e.symbol);
    }
    return out;
}

// Works in two passes: the arrows of the house views first, then the zones and loose items of the
// scene table. Both add to the same Faults, so a bad arrow does not hide a bad item.
TEST(TableLinks, ViewsLeadToViewsAndTheirZonesNameFields) {
    Faults f;
    for (const state::HouseView& v : state::kHouseViews) {
        const std::string row = "view " + quoted(v.label);
        for (std::string_view target : {v.right, v.left, v.up}) {
            // An empty target means the view has no arrow on that side, which is allowed; only a
            // label that is filled in must lead somewhere.
            if (!target.empty()) f.check(state::viewByLabel(target) != nullptr, row, "an arrow leads to " + quoted(target));
        }
    }
    for (const scenes::ViewRow& scene : scenes::viewTable()) {
        const scenes::ViewRow& v = scene;
        const std::string row = "view " + quoted(v.view.label);
        for (std::size_t k = 0; k < v.zones.size(); ++k) {
            // Only the first retiring flag is required, so a zone may name fewer flags than it has
            // room for. The index runs from 0 while zone names start at m1, hence k + 1 in the
            // message.
            f.check(isField(v.zones[k].retiredWhen[0]), row + " zone m" + std::to_string(k + 1),
                    "retires on nothing");
        }
        for (const scenes::LooseItem& item : v.loose) {
            const std::string r = row + " loose item " + quoted(item.name);
            f.check(isField(item.flag), r, "flag " + quoted(item.flag) + " is no field of the record");
            f.check(isItem(item.item), r, "hands out item " + std::to_string(item.item) + ", which is no item");
            // The handler name is derived from the item name: a loose item called "bottle" must
            // carry the handler "bottleFun". Renaming one without the other fails here.
            f.check(item.handler == std::string(item.name) + "Fun", r, "handler " + quoted(item.handler));
        }
    }
    EXPECT_TRUE(f.lines.empty()) << f.text();
}

// A drop rule points either at a zone of a view or at a frame of the examine panel, and an empty
// view name selects the second kind. Each rule is therefore checked against just one of the two.
TEST(TableLinks, DropRulesNameRealPlacesItemsAndFlags) {
    Faults f;
    for (const inventory::DropRule& r : inventory::dropRules()) {
        const std::string row = "drop rule " + std::to_string(r.number);
        f.check(isItem(r.item), row, "drags item " + std::to_string(r.item) + ", which is no item");
        f.check(r.flag.valid(), row, "sets no use flag");
        f.check(!r.hit.empty(), row, "names no drop area");
        if (!r.view.empty()) {
            checkZone(f, row, r.view, r.zone);
        } else {
            // Reached only by rules without a view. Frames count from 1, so a rule that names
            // neither a view nor a frame, with panelFrame at 0, is caught too.
            f.check(r.panelFrame >= 1 && r.panelFrame <= 23, row,
                    "panel frame " + std::to_string(r.panelFrame) + " is not a frame of the examine panel");
        }
        // A counted rule uses up one piece of a stack, so its item must have a stack to take from.
        // Other kinds of rule skip this check.
        if (r.kind == inventory::DropKind::Counted) {
            f.check(inventory::stackFor(r.item) != nullptr, row, "fits a piece of item " +
                                                                     std::to_string(r.item) +
                                                                     ", which is not counted");
        }
    }
    EXPECT_TRUE(f.lines.empty()) << f.text();
}

TEST(TableLinks, ConsumeOperationsRemoveRealItems) {
    Faults f;
    // The table of operations and the list of names must stay the same length. This stops the test
    // at once, since the name loop below runs to the same count.
    ASSERT_EQ(inventory::consumeOps().size(), state::kConsumeCount);
    for (const inventory::ConsumeOp& op : inventory::consumeOps()) {
        const std::string row = "consume operation " + quoted(state::consumeName(op.op));
        f.check(isItem(op.item), row, "removes item " + std::to_string(op.item) + ", which is no item");
        using Gate = inventory::ConsumeOp::Gate;
        // What an operation must name depends on its gate: Stack needs a counted item, AllSet at
        // least one flag. Operations with another gate are held only to a real item.
        if (op.gate == Gate::Stack) f.check(inventory::stackFor(op.item) != nullptr, row, "spends no stack");
        if (op.gate == Gate::AllSet) f.check(op.needs[0].valid(), row, "waits on no flag");
    }
    for (std::size_t i = 0; i < state::kConsumeCount; ++i) {
        const std::string_view name = state::kConsumeNames[i];
        // Looks each name up and expects its own index back. If entries 2 and 5 shared a name, the
        // lookup would give the same answer for both, and one of the two comparisons would fail.
        EXPECT_EQ(state::consumeByName(name), static_cast<state::Consume>(i)) << quoted(name) << " is named twice";
    }
    // A name outside the list must come back as no operation at all, not as some default one.
    EXPECT_FALSE(state::consumeByName("celofn"));
    EXPECT_TRUE(f.lines.empty()) << f.text();
}

// The pickups, the puzzles and the clue clips: their flags, their jumps, their items,
// and the labels their frames carry in the shipped art.
TEST(TableLinks, ScriptedClipsNameFieldsLabelsAndItems) {
    // Each clip is checked against itself, for jumps and frame numbers, then against the shipped
    // art, for label positions, and against the inventory, for what it hands out.
    Faults f;
    platform::ArtLibrary library;
    const platform::LoadResult loaded = platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
    // Without the library every symbol would look missing, so a failed load ends the test with its
    // own error instead of a long list of false faults.
    ASSERT_TRUE(loaded.ok) << loaded.error;
    for (auto table : {scenes::pickupTable(), scenes::puzzleTable(), scenes::clueTable()}) {
        for (const scenes::ScriptedRow& clip : table) {
            // All labels of the clip are collected before any jump is checked, because a jump may
            // lead forward to a label declared on a later frame.
            std::set<std::string_view> labels;
            for (const scenes::FrameScript& s : clip.script) {
                if (!s.label.empty()) labels.insert(s.label);
            }
            // An empty jump is fine and passes. A label takes precedence over a frame number, so
            // the frame is checked only when no label is given, and must lie between 1 and the
            // clip's last frame.
            auto checkJump = [&](const std::string& row, const scenes::Jump& j) {
                if (j.empty()) return;
                if (!j.label.empty()) {
                    f.check(labels.count(j.label) == 1, row, "jumps to label " + quoted(j.label) + ", declared nowhere");
                } else {
                    f.check(j.frame >= 1 && j.frame <= clip.frames, row,
                            "jumps to frame " + std::to_string(j.frame) + " past the clip's end");
                }
            };
            const platform::Symbol* art = library.find(std::string(clip.symbol));
            f.check(art != nullptr, std::string(clip.symbol), "is not in the art");
            for (const scenes::FrameScript& s : clip.script) {
                const std::string row = std::string(clip.symbol) + " frame " + std::to_string(s.frame);
                f.check(s.frame >= 1 && s.frame <= clip.frames, row, "lies past the clip's end");
                // A missing symbol has already been reported once above, so the label comparison
                // is skipped for it, which also keeps the null pointer from being used.
                if (art && !s.label.empty()) {
                    f.check(art->frameOf(std::string(s.label)) == s.frame, row,
                            "is not where the art puts label " + quoted(s.label));
                }
                // A frame can lead on in three ways: by its own next step, by its click target,
                // and by the branch for items already taken. All three follow the same jump rules.
                checkJump(row, s.next);
                checkJump(row, s.target.to);
                checkJump(row, s.afterTaken);
                for (const scenes::Handout& h : s.items) {
                    if (h.clip.empty()) continue;
                    const std::string r = row + " item " + quoted(h.clip);
                    f.check(isField(h.taken), r, "has no taken flag");
                    // A piece number above 0 marks one piece of a counted item, and its taken flag
                    // must be the very flag the inventory keeps for that piece. The flag is tested
                    // again here so that a missing one is not reported twice.
                    if (h.piece > 0 && isField(h.taken)) {
                        f.check(inventory::pieceFlag(h.item, h.piece) == h.taken, r,
                                "is not piece " + std::to_string(h.piece) + " of item " + std::to_string(h.item));
                    }
                    f.check(isItem(h.item), r, "hands out item " + std::to_string(h.item) + ", which is no item");
                }
            }
        }
    }
    EXPECT_TRUE(f.lines.empty()) << f.text();
}

// Locks and lock-state displays keep their zone as a name such as "m2", so zoneNumber turns it
// into a number before checkZone compares it with the view.
TEST(TableLinks, LocksAndTheirDisplaysStandInRealZones) {
    Faults f;
    for (const scenes::LockRow& lock : scenes::lockTable()) {
        const std::string row = "lock " + quoted(lock.symbol);
        checkZone(f, row, lock.view, zoneNumber(lock.zone));
        f.check(isField(lock.solvedFlag), row, "solved flag " + quoted(lock.solvedFlag) + " is no field");
        for (escape::state::FieldRef p : lock.preconditions) f.check(isField(p), row, "waits on no field");
        for (const scenes::LockReward& reward : lock.rewards) {
            f.check(isField(reward.flag), row, "reward flag " + quoted(reward.flag) + " is no field");
            f.check(isItem(reward.item), row, "rewards item " + std::to_string(reward.item));
        }
        for (const scenes::LockPiece& piece : lock.pieces) {
            // An invalid flag means the inventory knows no piece with this number for this item,
            // so the lock could not tell whether it has been placed.
            f.check(inventory::pieceFlag(piece.item, piece.k).valid(), row,
                    "piece " + quoted(piece.child) + " is no piece of a counted item");
        }
        // The resting frame follows directly on the animation: a lock whose animation ends on
        // frame 20 must rest on frame 21.
        f.check(lock.restFrame == lock.animEnd + 1, row, "rests on a frame other than the one after its animation");
    }
    for (const scenes::DisplayRow& d : scenes::displayTable()) {
        const std::string row = "lock-state display " + quoted(d.symbol);
        checkZone(f, row, d.view, zoneNumber(d.zone));
        f.check(isField(d.flag), row, "mirrors " + quoted(d.flag) + ", which is no field");
        for (const scenes::DisplayReward& reward : d.rewards) {
            f.check(isField(reward.flag), row, "reward flag " + quoted(reward.flag) + " is no field");
        }
    }
    EXPECT_TRUE(f.lines.empty()) << f.text();
}

// Every symbol a table hands behaviour to is one the art expectations ask the library
// for, so a missing symbol stops the program at start; every symbol a table places is
// one the shipped library draws.
TEST(TableLinks, EverySymbolTheTablesUseIsExpectedOfTheArt) {
    Faults f;
    const std::set<std::string> expected = expectedSymbols();
    platform::ArtLibrary library;
    const platform::LoadResult loaded = platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // Compares with the expectations, not with the loaded library, so a symbol that is in the art
    // but that nobody asks for is still a fault.
    auto checkSymbol = [&](const std::string& row, std::string_view symbol) {
        f.check(expected.count(std::string(symbol)) == 1, row, "symbol " + quoted(symbol) + " is expected of no art");
    };
    for (const state::HouseView& v : state::kHouseViews) {
        const std::string row = "view " + quoted(v.label);
        checkSymbol(row, v.wrapperSymbol());
        checkSymbol(row, v.contentSymbol());
        // Zone symbols are built from the zone number, so the loop starts at 1 and includes
        // v.zones itself.
        for (int k = 1; k <= v.zones; ++k) checkSymbol(row, v.zoneSymbol(k));
    }
    for (const scenes::Placement& p : scenes::scenePlacements()) {
        const std::string row = "placement " + quoted(p.holder) + "." + std::string(p.child);
        checkSymbol(row, p.holder);
        // The holder must be an expected symbol, but the symbol placed in it need only exist in
        // the library, so this check does not go through checkSymbol.
        f.check(library.find(std::string(p.symbol)) != nullptr, row, "symbol " + quoted(p.symbol) + " is not in the art");
    }
    for (const scenes::LockRow& lock : scenes::lockTable()) {
        checkSymbol("lock " + quoted(lock.symbol), lock.symbol);
        checkSymbol("lock " + quoted(lock.symbol), lock.dialSymbol);
    }
    EXPECT_TRUE(f.lines.empty()) << f.text();
}

}  // namespace
