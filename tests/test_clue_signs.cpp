// Each code lock shows a small sign of itself (its own frame colour and shape), and the
// clue that opens it carries the same sign and no other, so a player who reads a code
// knows which lock it is for instead of trying it on every lock of the same kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "inventory/catalogue.h"
#include "platform/art.h"
#include "scenes/lock_table.h"
#include "state/house_views.h"

namespace {

using escape::platform::ArtLibrary;
using escape::platform::Symbol;

// Where each clue stands in the game: in a zone's close-up, drawn in a view itself, or
// in the examine view of an item in the bar.
struct ClueRow {
    const char* lock;
    const char* clue;  // the symbol that shows the code
    const char* view;  // root label of the view that holds it ...
    int zone;          // ... in the close-up of this zone (0: in the view itself)
    int item;          // or, when nonzero, in this item's examine view
};
const ClueRow kClues[] = {
    {"BoxLock", "BoardCode", "", 0, 55},
    {"TapeWireLock", "TapeWireClue", "f5", 3, 0},
    {"NetLock", "BubblePanelClip", "", 0, 35},
    {"PlateLock", "PlateClue", "f1", 4, 0},
    {"ClovesLock", "PanelClueMobile", "", 0, 43},
    {"RemoteLock", "PanelClueHand", "", 0, 2},
    {"CutterLock", "CutterClue", "main", 1, 0},
    {"ColourBallsLock", "ColourBallsClue", "f2", 5, 0},
    {"ColourBallsLock", "PanelClueFood", "", 0, 38},
    {"ColourBallsLock", "PanelClueCup", "", 0, 41},
    {"KnifeLock", "CombusPanelClip", "", 0, 44},
    {"LaptopLock", "LaptopClue", "f5", 1, 0},
    {"CombusLock", "CombusClue", "f4", 0, 0},
    {"BubbleLock", "PanelCluePaper", "", 0, 19},
    {"FinalKeyLock", "LaptopPanelClip", "", 0, 32},
    {"LiquidLock", "LiquidClue", "f4", 4, 0},
    {"ConeLock", "ConeClue", "f3", 4, 0},
    {"RoundSymbolLock", "PanelClueNote", "", 0, 45},
};

class ClueSigns : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        library_ = new ArtLibrary;
        auto loaded = escape::platform::loadArtLibrary(ESCAPE_ASSET_DIR, *library_);
        ASSERT_TRUE(loaded.ok) << loaded.error;
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }

    const Symbol& symbol(const std::string& name) {
        const Symbol* s = library_->find(name);
        EXPECT_NE(s, nullptr) << name;
        static const Symbol none;
        return s ? *s : none;
    }

    // Every symbol drawn inside `name` on any of its frames (`frame` 0) or on `frame`.
    void collect(const std::string& name, int frame, std::set<std::string>& out) {
        for (const auto& child : symbol(name).children) {
            if (child.symbol.empty() || (frame > 0 && !child.span.holds(frame))) continue;
            if (out.insert(child.symbol).second) collect(child.symbol, 0, out);
        }
    }

    // The sign a lock shows beside its name.
    std::string signOf(const std::string& lock) {
        for (const auto& child : symbol(lock).children)
            if (child.name == "sign") return child.symbol;
        return {};
    }

    // The symbol and frame that hold a clue's place in the game.
    std::pair<std::string, int> holder(const ClueRow& row) {
        if (row.item) return {"ExaminePanel", escape::inventory::item(row.item)->examineFrame};
        const auto* view = escape::state::viewByLabel(row.view);
        if (!view) return {};
        if (row.zone == 0) return {view->contentSymbol(), 1};
        return {view->zoneSymbol(row.zone), 2};
    }

    static ArtLibrary* library_;
};
ArtLibrary* ClueSigns::library_ = nullptr;

TEST_F(ClueSigns, EveryLockShowsASignOfItsOwn) {
    std::map<std::string, std::string> lockOfSign;
    for (const auto& lock : escape::scenes::lockTable()) {
        std::string sign = signOf(std::string(lock.symbol));
        ASSERT_FALSE(sign.empty()) << lock.symbol << " shows no sign";
        auto [it, fresh] = lockOfSign.emplace(sign, lock.symbol);
        EXPECT_TRUE(fresh) << lock.symbol << " shows the sign of " << it->second;
    }
}

TEST_F(ClueSigns, EachClueStandsInItsPlaceAndCarriesItsLocksSignAndNoOther) {
    std::set<std::string> allSigns;
    for (const auto& lock : escape::scenes::lockTable()) allSigns.insert(signOf(std::string(lock.symbol)));
    std::set<std::string> locksWithAClue;
    for (const ClueRow& row : kClues) {
        SCOPED_TRACE(std::string(row.lock) + " / " + row.clue);
        locksWithAClue.insert(row.lock);

        auto [place, frame] = holder(row);
        std::set<std::string> inPlace;
        collect(place, frame, inPlace);
        EXPECT_TRUE(inPlace.count(row.clue)) << place << " does not show the clue on frame " << frame;

        std::set<std::string> inClue;
        collect(row.clue, 0, inClue);
        std::set<std::string> signs;
        for (const auto& s : inClue)
            if (allSigns.count(s)) signs.insert(s);
        EXPECT_EQ(signs, std::set<std::string>{signOf(row.lock)});
    }
    for (const auto& lock : escape::scenes::lockTable())
        EXPECT_TRUE(locksWithAClue.count(std::string(lock.symbol))) << lock.symbol << " has no clue here";
}

// A clue drawn on a room's wall has nothing around it to carry its sign: the sign
// stands beside its pictures, never over one of them.
TEST_F(ClueSigns, AClueDrawnInARoomCarriesItsSignBesideItsPictures) {
    auto boundsOf = [](const Symbol& s) {
        escape::platform::Rect all{};
        bool any = false;
        for (const auto& shape : s.shapes) {
            const auto& b = shape.box;
            if (b.empty()) continue;
            if (!any) {
                all = b;
                any = true;
                continue;
            }
            const float x0 = std::min(all.x, b.x), y0 = std::min(all.y, b.y);
            const float x1 = std::max(all.x + all.w, b.x + b.w), y1 = std::max(all.y + all.h, b.y + b.h);
            all = {x0, y0, x1 - x0, y1 - y0};
        }
        return all;
    };
    int judged = 0;
    for (const ClueRow& row : kClues) {
        if (row.item || row.zone) continue;
        const Symbol& clue = symbol(row.clue);
        const escape::platform::Rect pictures = boundsOf(clue);
        for (const auto& child : clue.children) {
            if (child.name != "sign") continue;
            ++judged;
            escape::platform::Rect sign = boundsOf(symbol(child.symbol));
            sign.x += child.keys.front().x;
            sign.y += child.keys.front().y;
            const auto both = sign.intersected(pictures);
            EXPECT_TRUE(both.w < 1 || both.h < 1) << row.clue << "'s sign lies over its pictures";
        }
    }
    EXPECT_GT(judged, 0);
}

}  // namespace
