// The catalogue against what the player sees: every item has a label of its own, its
// icon and its examine view say that label, and the item looks the same wherever it is
// drawn (in the room, in a close-up, in the bar, under the pointer), because every one
// of those places draws the item's one picture symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "inventory/catalogue.h"
#include "platform/art.h"
#include "scenes/view_tables.h"

namespace {

using escape::inventory::catalogue;
using escape::inventory::ItemInfo;
using escape::inventory::kUsedItems;
using escape::platform::ArtLibrary;
using escape::platform::ShapeKind;
using escape::platform::Symbol;

std::string picture(int id) { return "ItemPic" + std::to_string(id); }

// The texts a symbol draws itself on `frame`.
std::vector<std::string> textsOn(const Symbol& s, int frame) {
    std::vector<std::string> out;
    for (const auto& shape : s.shapes) {
        if (shape.kind == ShapeKind::Text && shape.span.holds(frame)) out.push_back(shape.text);
    }
    return out;
}

// The texts a symbol draws on `frame`, its captions (children drawn above it) included.
std::vector<std::string> wordsOn(const ArtLibrary& library, const Symbol& s, int frame = 1) {
    std::vector<std::string> out = textsOn(s, frame);
    for (const auto& c : s.children) {
        const Symbol* caption = library.find(c.symbol);
        if (caption && c.span.holds(frame) && c.symbol.find("Caption") != std::string::npos) {
            for (const std::string& t : textsOn(*caption, 1)) out.push_back(t);
        }
    }
    return out;
}

std::string lowered(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// True when the symbol, on `frame`, places `child` directly.
bool places(const Symbol& s, const std::string& child, int frame = 1) {
    for (const auto& c : s.children) {
        if (c.symbol == child && c.span.holds(frame)) return true;
    }
    return false;
}

class CatalogueArt : public ::testing::Test {
  protected:
    void SetUp() override {
        auto loaded = escape::platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
        ASSERT_TRUE(loaded.ok) << loaded.error;
    }
    const Symbol& symbol(const std::string& name) {
        const Symbol* s = library.find(name);
        static const Symbol none{};
        EXPECT_NE(s, nullptr) << "the art has no " << name;
        return s ? *s : none;
    }
    ArtLibrary library;
};

TEST(Catalogue, EveryItemHasALabelNoOtherItemShares) {
    std::map<std::string, int> owner;
    for (const ItemInfo& info : catalogue()) {
        if (info.id > kUsedItems) {
            EXPECT_TRUE(info.label.empty()) << "item " << info.id << " is never taken";
            continue;
        }
        EXPECT_FALSE(info.label.empty()) << "item " << info.id << " (" << info.name << ") has no label";
        auto [at, fresh] = owner.emplace(std::string(info.label), info.id);
        EXPECT_TRUE(fresh) << "items " << at->second << " and " << info.id << " are both labelled \""
                           << info.label << "\"";
    }
}

TEST_F(CatalogueArt, EachIconAndExamineViewSaysTheItemsLabel) {
    std::map<int, std::set<std::string>> viewLabels;  // examine frame -> labels of the items it shows
    for (const ItemInfo& info : catalogue()) {
        if (info.id > kUsedItems) continue;
        std::string icon = "ItemIcon" + std::to_string(info.id);
        std::vector<std::string> shown = textsOn(symbol(icon), 1);
        // A long label is set on two lines.
        for (std::string& t : shown) std::replace(t.begin(), t.end(), '\n', ' ');
        EXPECT_EQ(shown, std::vector<std::string>{std::string(info.label)}) << icon;
        if (info.examineFrame != 0) viewLabels[info.examineFrame].insert("The " + std::string(info.label));
    }
    // What a close-up hands out is named as the bar will name it.
    for (const ItemInfo& info : catalogue()) {
        if (info.id > kUsedItems) continue;
        for (const std::string& giver : {"TakeItem" + std::to_string(info.id), "LockReward_" + std::string(info.name)}) {
            const Symbol* s = library.find(giver);
            if (!s) continue;
            std::vector<std::string> words = wordsOn(library, *s);
            for (std::string& w : words) w = lowered(w);
            EXPECT_EQ(words, std::vector<std::string>{lowered(std::string(info.label))}) << giver;
        }
    }
    const Symbol& panel = symbol("ExaminePanel");
    for (const auto& [frame, titles] : viewLabels) {
        std::vector<std::string> texts = textsOn(panel, frame);
        ASSERT_EQ(texts.size(), 1u) << "examine frame " << frame << " has one title";
        EXPECT_TRUE(titles.count(texts.front()))
            << "examine frame " << frame << " is titled \"" << texts.front() << "\", naming none of its items ("
            << *titles.begin() << (titles.size() > 1 ? ", ..." : "") << ")";
    }
}

TEST_F(CatalogueArt, AnItemLooksTheSameInTheRoomTheBarAndTheHand) {
    for (const ItemInfo& info : catalogue()) {
        std::string icon = "ItemIcon" + std::to_string(info.id);
        EXPECT_TRUE(places(symbol(icon), picture(info.id))) << icon << " draws " << picture(info.id);
        EXPECT_TRUE(places(symbol("DragToken"), picture(info.id), info.id))
            << "the drag token's frame " << info.id << " draws " << picture(info.id);
        if (const Symbol* take = library.find("TakeItem" + std::to_string(info.id))) {
            EXPECT_TRUE(places(*take, picture(info.id))) << take->name << " draws " << picture(info.id);
        }
    }
    for (const auto& view : escape::scenes::viewTable()) {
        const Symbol& content = symbol(view.view.contentSymbol());
        for (const auto& loose : view.loose) {
            const escape::platform::ChildPlacement* placed = nullptr;
            for (const auto& c : content.children) {
                if (c.name == loose.name) placed = &c;
            }
            ASSERT_NE(placed, nullptr) << view.view.contentSymbol() << " has no loose item " << loose.name;
            EXPECT_TRUE(places(symbol(placed->symbol), picture(loose.item)))
                << "the " << loose.name << " lying in " << view.view.label << " (" << placed->symbol << ") draws "
                << picture(loose.item);
        }
    }
}

}  // namespace
