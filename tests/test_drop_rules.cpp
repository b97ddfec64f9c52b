// The drop rules on hand-made close-ups: every rule from its place and state, the
// fallback, the two-part uses in both orders and the guard between drops.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fake_controller.h"
#include "inventory/inventory.h"
#include "platform/stage.h"
#include "state/run_values.h"
#include "state/my_var.h"
#include "harness/art_builders.h"

namespace {

using escape::harness::placed;
using escape::harness::readFile;

using namespace escape;
using platform::Clip;
using platform::ChildPlacement;
using platform::FrameSpan;
using platform::Symbol;
using state::MyVar;

// Builds a hit-only rectangle from the clip's own origin. Its span of 1000 frames far outlasts the
// one-frame symbols that use it, so the area never drops out.
platform::Shape area(float w, float h) {
    platform::Shape s;
    s.box = {0, 0, w, h};
    s.span = {1, 1000};
    s.hitOnly = true;
    return s;
}

// A house in miniature: six views with six zones each, every zone's close-up `box`
// on its frame 2, and an examine panel with a `box` of its own on frames 2 to 23.
// Each box has the drop area and the parts the rules address, on frames and labels
// wide enough for every rule.
class DropRuleTest : public ::testing::Test {
protected:
    // Fills the library before the stage starts, because the root is built from symbols looked up
    // by name. The inventory comes last: `inventrys()` runs once the bar, the token and the panel
    // stand on the root, which is already on `main`.
    void SetUp() override {
        myVar().reset_fun();
        // The root below places `InventoryBar` and `DragToken`, which are not among the symbols
        // made here, so they have to come from the game's own inventory art. The tests therefore
        // run the real bar against made-up views.
        auto loaded = platform::loadArtDocument(readFile(std::string(ESCAPE_ASSET_DIR) + "/inventory.json"),
                                                "inventory.json", library);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        Symbol hit{"THit", 1, {}, {}, true, {area(100, 100)}, {}};
        Symbol mark{"TMark", 1, {}, {}, true, {area(10, 10)}, {}};
        Symbol bubble{"TBubble", 3, {}, {}, false, {}, {placed("hit", "THit", {1, 3})}};
        // The labels sit on frames 20 to 28, clear of frames 1 to 12 that the numbered states use.
        // A close-up on `a3` can't be taken for one on frame 3.
        Symbol box{"TBox", 30, {{"a3", 20}, {"a4", 21}, {"a5", 22}, {"a6", 23}, {"a7", 24}, {"a8", 25},
                               {"a9", 26}, {"a10", 27}, {"a11", 28}}, {}, false, {}, {}};
        const FrameSpan all{1, 30};
        // The hit areas are 100 wide and stand 120 apart, so the centre of one never lies in its
        // neighbour and a drop on `d2` can't count as one on `d1`.
        box.children = {placed("hit", "THit", all), placed("d1", "TBubble", all, 120, 0),
                        placed("d2", "TBubble", all, 240, 0), placed("d3", "TBubble", all, 360, 0)};
        // These parts start hidden, so a rule whose effect is `Shows` can pass its check just by
        // having shown them.
        for (const char* part : {"pin", "battery", "remote1", "tab", "mm"}) {
            box.children.push_back(placed(part, "TMark", all, 0, 150, false));
        }
        // In the hall's close-up d1 and d2 are the cloves' places, shown by their drops.
        box.children[1].visible = false;
        box.children[2].visible = false;
        // `box` exists on frame 2 alone. A zone resting on frame 1 offers nowhere to drop, which
        // is how the tests open and close a close-up.
        Symbol zone{"TZone", 5, {}, {}, false, {}, {placed("box", "TBox", {2, 2}, 100, 50)}};
        Symbol content{"TContent", 1, {}, {}, false, {}, {}};
        // All six zones of a view lie at the same position. A test that opens a second one has to
        // send the first back to frame 1, or both boxes would be under the pointer.
        for (int k = 1; k <= 6; ++k) content.children.push_back(placed("m" + std::to_string(k), "TZone", {1, 1}));
        Symbol view{"TView", 1, {}, {}, false, {}, {placed("dor", "TContent", {1, 1})}};
        Symbol panel{"TPanel", 23, {}, {}, false, {}, {placed("btn", "TMark", {1, 23}, 700, 10)}};
        // Each examine view gets a placement of its own instead of one box across all frames. The
        // knife test counts on it: it goes from panel frame 2 to 6 to 7 without resetting the box,
        // and each cut needs the box on frame 1.
        for (int f = 2; f <= 23; ++f) panel.children.push_back(placed("box", "TBox", {f, f}, 100, 50));
        // `main` is frame 4 and `f1` to `f5` follow, while the loop below puts `dor1` on frame 4
        // and so on. So `main` shows `dor1` and `f3` shows `dor4`: the view's number is the
        // label's digit plus one.
        Symbol root{"TRoot", 10, {{"main", 4}, {"f1", 5}, {"f2", 6}, {"f3", 7}, {"f4", 8}, {"f5", 9}}, {}, false, {}, {}};
        for (int v = 1; v <= 6; ++v) root.children.push_back(placed("dor" + std::to_string(v), "TView", {v + 3, v + 3}));
        // The panel waits far to the right of the views, so it covers none of their zones until
        // `openPanel` moves it to the origin.
        root.children.push_back(placed("panel", "TPanel", {1, 10}, 1500, 0));
        root.children.push_back(placed("pannals", "InventoryBar", {1, 10}, 0, 400));
        root.children.push_back(placed("called", "DragToken", {1, 10}, 1500, 0));
        for (Symbol* s : {&hit, &mark, &bubble, &box, &zone, &content, &view, &panel, &root}) library.add(*s);
        stage.start("TRoot");
        stage.root()->gotoAndStop("main");
        inv.inventrys();
    }

    // The lock is read from the root: while its children take no mouse input, no icon can be
    // pressed.
    bool locked() { return !stage.root()->mouseChildren(); }
    Clip& icon(int id) { return *inv.bar().icon(id); }

    // The bar holds exactly `items`; every other icon is parked off the bar.
    void give(std::vector<int> items) {
        // Clears what an earlier case left behind: an icon may still be hidden from being in the
        // hand or lie in the bar. The checks for a used-up item look for the same x of -500.
        for (int n = 1; n <= 60; ++n) {
            icon(n).setX(-500);
            icon(n).setVisible(true);
        }
        // The list has to be in place before `restoreLayout()`, which lays the bar out from the
        // items owned.
        values.array = std::move(items);
        inv.restoreLayout();
    }
    // Aims at the centre of the clip's bounds on the stage, so the tests need no coordinates and
    // follow the clip wherever its parents put it.
    void pointAt(const Clip& c) {
        platform::Rect r = c.globalBounds();
        stage.pointerMove(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Presses item `id` in the bar and moves the pointer over `target`, without letting go.
    void pickUp(int id) {
        // The press lands on the icon and the pointer stays there. The way to the target is left
        // to `letGoOver`, so a test can look at the state while the item is in the hand.
        pointAt(icon(id));
        const platform::Point p = stage.pointer();
        stage.pointerDown(p.x, p.y);
    }
    void letGoOver(const std::string& path) {
        // A path that finds no clip leaves the pointer where it is, and the release then falls on
        // that spot. The tests pass an empty path for a drop that meets no use.
        if (Clip* target = stage.find(path)) pointAt(*target);
        const platform::Point p = stage.pointer();
        stage.pointerUp(p.x, p.y);
    }
    void drop(int id, const std::string& path) {
        pickUp(id);
        letGoOver(path);
    }
    // Opens the examine panel on `frame` the way an item's press would.
    Clip& openPanel(int frame) {
        // No item is pressed here, so what a press would have set is set by hand. `DragClip`
        // matters most: while it is true the view rules do not hold, even if the view's close-up
        // is open behind the panel.
        Clip* panel = stage.find("panel");
        panel->setPosition(0, 0);
        panel->gotoAndStop(frame);
        inv.drag().DragClip = true;
        return *panel;
    }
    Clip& openZone(const char* view, int zone) {
        // The root moves first, because a view's clip is on the stage just while the root stands
        // on its frame; the lookup below would otherwise find nothing. Closing the panel and
        // clearing `DragClip` then leaves the view rules free to hold.
        stage.root()->gotoAndStop(view);
        stage.find("panel")->gotoAndStop(1);
        inv.drag().DragClip = false;
        // For `f3` the digit 3 gives index 4, so zone 2 is found at `dor4.dor.m2`. `main` has no
        // digit and is view 1.
        int index = std::string(view) == "main" ? 1 : std::stoi(std::string(view).substr(1)) + 1;
        Clip* z = stage.find("dor" + std::to_string(index) + ".dor.m" + std::to_string(zone));
        z->gotoAndStop(2);
        return *z;
    }

    // The order of these members matters, as they are constructed from top to bottom: the stage
    // takes the library and the log, the controller takes the stage, and the inventory takes the
    // stage, the values and the controller.
    platform::ArtLibrary library;
    platform::DebugLog log;
    platform::Stage stage{library, log};
    state::RunValues values;
    escape_test::FakeController controller{stage};
    escape::state::MyVar& myVar() { return controller.world; }
    inventory::Inventory inv{stage, values, controller};
};

// `Shows` checks that the target is visible. `Plays` and `Stops` both check the frame or label it
// reached and differ in whether it is still running there.
enum class Effect { Shows, Plays, Stops };

// One row holds both the setting of a drop and what must come of it. The two table tests read the
// same rows, once in the exact state and once a step off it, so a new rule needs just a new row.
struct RuleCase {
    int rule;
    int item;
    const char* view;  // view rules: root label; null for panel rules
    int where;         // zone m<where> of the view, or the panel's frame
    // Zero in the rows that name a label instead; `prepare` looks at the label first.
    int boxFrame;      // required close-up state: a frame ...
    const char* boxLabel;  // ... or a label
    const char* flag;      // MyVar field the drop sets
    const char* target;    // below the place ("" for the zone itself)
    Effect effect;
    // Read when `toLabel` is null, and not at all for `Shows`, so those rows hold 0.
    int toFrame;
    const char* toLabel;
    // C: the item is used up and leaves the bar. H: it is handed over, so its icon hides but it
    // stays owned. N: one piece of a counted stack is spent and the rest stay.
    char kind;  // 'C', 'H', 'N'
    // Checked for kind C alone. After H the stage must be locked and after N it must be free 20 ms
    // later, whatever this says.
    bool unlocks;
    const char* hit = "box.hit";
    const char* sub = nullptr;  // a bubble that must be on `subFrame`
    int subFrame = 0;
};

// clang-format off
const RuleCase kCases[] = {
    {1, 13, "main", 2, 1, nullptr, "cloves1_hit", "box.d1", Effect::Shows, 0, nullptr, 'C', true},
    {2, 14, "main", 2, 1, nullptr, "cloves2_hit", "box.d2", Effect::Shows, 0, nullptr, 'C', true},
    {3, 7, "main", 2, 2, nullptr, "handwash_hit", "box", Effect::Plays, 3, nullptr, 'C', false},
    {4, 24, "f1", 4, 0, "a3", "redball_hit", "", Effect::Stops, 3, nullptr, 'H', false},
    {5, 23, "f1", 4, 0, "a3", "blueball_hit", "", Effect::Stops, 4, nullptr, 'H', false},
    {6, 25, "f1", 4, 0, "a3", "yellowball_hit", "", Effect::Stops, 5, nullptr, 'H', false},
    {7, 36, "f1", 5, 1, nullptr, "finalkey_hit", "box", Effect::Plays, 2, nullptr, 'C', false},
    {8, 52, "f2", 3, 1, nullptr, "remote_hit", "box", Effect::Plays, 2, nullptr, 'C', false},
    {9, 12, "f3", 2, 1, nullptr, "plate_hit", "box", Effect::Plays, 2, nullptr, 'C', true},
    {10, 30, "f3", 2, 2, nullptr, "brush_hit", "box", Effect::Plays, 3, nullptr, 'C', false},
    {11, 1, "f3", 2, 0, "a3", "paper_hit", "box", Effect::Plays, 0, "a4", 'C', false},
    {12, 18, "f3", 3, 1, nullptr, "cutter_hit", "box", Effect::Plays, 2, nullptr, 'C', false},
    {13, 49, "f3", 3, 0, "a4", "key_hit", "box", Effect::Plays, 0, "a5", 'C', false},
    {14, 8, "f4", 1, 1, nullptr, "net_hit", "box", Effect::Plays, 2, nullptr, 'C', false},
    {15, 27, "f5", 2, 1, nullptr, "handle_hit", "box", Effect::Plays, 2, nullptr, 'C', false},
    {16, 28, "f5", 2, 0, "a3", "cloth1_hit", "box", Effect::Plays, 0, "a4", 'C', false},
    {17, 37, "f5", 3, 1, nullptr, "cone_hit", "box", Effect::Plays, 2, nullptr, 'C', false},
    {18, 31, nullptr, 2, 1, nullptr, "knife1_hit", "box", Effect::Plays, 2, nullptr, 'H', false},
    {19, 15, nullptr, 4, 1, nullptr, "bobble1_hit", "box.d1", Effect::Plays, 2, nullptr, 'H', false, "box.d1.hit", "box.d1", 2},
    {20, 15, nullptr, 4, 2, nullptr, "bobble2_hit", "box.d2", Effect::Plays, 2, nullptr, 'H', false, "box.d2.hit", "box.d2", 1},
    {21, 15, nullptr, 4, 3, nullptr, "bobble3_hit", "box.d3", Effect::Plays, 2, nullptr, 'H', false, "box.d3.hit", "box.d3", 1},
    {22, 31, nullptr, 6, 1, nullptr, "knife2_hit", "box", Effect::Plays, 2, nullptr, 'H', false},
    {23, 31, nullptr, 7, 1, nullptr, "knife3_hit", "box", Effect::Plays, 2, nullptr, 'H', false},
    {24, 33, nullptr, 9, 1, nullptr, "keypiece_hit", "box", Effect::Plays, 2, nullptr, 'C', false},
    {25, 22, nullptr, 10, 2, nullptr, "fingerprint_hit", "box", Effect::Plays, 3, nullptr, 'C', false},
    {26, 50, nullptr, 12, 1, nullptr, "bottle1_hit", "box", Effect::Plays, 2, nullptr, 'C', false},
    {27, 48, nullptr, 12, 0, "a3", "sheet1_hit", "box", Effect::Plays, 0, "a4", 'N', false},
    {28, 48, nullptr, 12, 0, "a6", "sheet2_hit", "box", Effect::Plays, 0, "a7", 'N', false},
    {29, 48, nullptr, 12, 0, "a9", "sheet3_hit", "box", Effect::Plays, 0, "a10", 'N', false},
    {30, 21, nullptr, 13, 1, nullptr, "wood1_hit", "box", Effect::Stops, 2, nullptr, 'N', false},
    {31, 10, nullptr, 13, 2, nullptr, "silver1_hit", "box", Effect::Stops, 3, nullptr, 'N', false},
    {32, 9, nullptr, 13, 3, nullptr, "blade1_hit", "box", Effect::Stops, 4, nullptr, 'N', false},
    {33, 21, nullptr, 13, 4, nullptr, "wood2_hit", "box", Effect::Stops, 5, nullptr, 'N', false},
    {34, 10, nullptr, 13, 5, nullptr, "silver2_hit", "box", Effect::Stops, 6, nullptr, 'N', false},
    {35, 9, nullptr, 13, 6, nullptr, "blade2_hit", "box", Effect::Stops, 7, nullptr, 'N', false},
    {36, 21, nullptr, 13, 7, nullptr, "wood3_hit", "box", Effect::Stops, 8, nullptr, 'N', false},
    {37, 10, nullptr, 13, 8, nullptr, "silver3_hit", "box", Effect::Stops, 9, nullptr, 'N', false},
    {38, 9, nullptr, 13, 9, nullptr, "blade3_hit", "box", Effect::Stops, 10, nullptr, 'N', false},
    {39, 54, nullptr, 13, 10, nullptr, "tape_hit", "box", Effect::Plays, 11, nullptr, 'C', true},
    {40, 4, nullptr, 13, 11, nullptr, "wire_hit", "box", Effect::Plays, 12, nullptr, 'C', true},
    {41, 46, nullptr, 14, 1, nullptr, "pin_hit", "box.pin", Effect::Shows, 0, nullptr, 'C', true},
    {42, 51, nullptr, 14, 1, nullptr, "battery_hit", "box.battery", Effect::Shows, 0, nullptr, 'C', true},
    {43, 34, nullptr, 16, 1, nullptr, "combus_hit", "box", Effect::Plays, 2, nullptr, 'C', false},
    {44, 17, nullptr, 17, 0, "a3", "remote1_hit", "box.remote1", Effect::Shows, 0, nullptr, 'C', true},
    {45, 53, nullptr, 17, 0, "a3", "tab_hit", "box.tab", Effect::Shows, 0, nullptr, 'C', true},
    {46, 6, nullptr, 18, 1, nullptr, "sissor1_hit", "box", Effect::Plays, 2, nullptr, 'H', false},
    {47, 6, nullptr, 19, 1, nullptr, "sissor2_hit", "box", Effect::Plays, 2, nullptr, 'H', false},
    {48, 47, nullptr, 22, 2, nullptr, "cut_hit", "box.mm", Effect::Shows, 0, nullptr, 'C', true},
};
// clang-format on

int* counterOf(escape::state::MyVar& world, int item) {
    // The four items that come as stacks. Null means a single item, and callers skip the count
    // then; the check for kind N relies on every N row using one of these four.
    switch (item) {
        case 9: return &world.RoundCount;
        case 10: return &world.SymbolCount;
        case 21: return &world.StickCount;
        case 48: return &world.NailCount;
        default: return nullptr;
    }
}

constexpr int kOther = 57;  // an item no rule uses, to keep the bar from being empty

// Each test walks the whole table in one fixture, so all rows share one house and one inventory.
// What a row leaves behind has to be undone before the next.
class DropRuleCases : public DropRuleTest {
protected:
    // Opens the rule's place in the state the case names (or one step off it) and
    // returns it.
    Clip& prepare(const RuleCase& c, bool offState) {
        Clip& place = c.view ? openZone(c.view, c.where) : openPanel(c.where);
        Clip* box = place.child("box");
        if (c.boxLabel) {
            // Off its state, a labelled case stands on frame 1, well before the first label at 20.
            box->gotoAndStop(offState ? 1 : box->symbol()->frameOf(c.boxLabel).value());
        } else {
            // One frame on is often the next rule's state: rule 30 wants item 21 on frame 1, and
            // its off state, frame 2, is where rule 31 wants item 10. The test thus also shows
            // that the wrong item isn't taken there.
            box->gotoAndStop(c.boxFrame + (offState ? 1 : 0));
        }
        // The bubble stands on its required frame in both tests, so off its state it is the box
        // alone that is wrong.
        if (c.sub) place.find(c.sub)->gotoAndStop(c.subFrame);
        // With two pieces, fitting one leaves one, so the stack stays in the bar. The last piece
        // has a test of its own below.
        if (int* counter = counterOf(myVar(), c.item)) *counter = 2;
        give({c.item, kOther});
        return place;
    }
};

// Has to name the place that `prepare` opened, so it counts views as `openZone` does: `f5` with
// zone 2 gives `dor6.dor.m2`.
std::string placeOf(const RuleCase& c) {
    if (!c.view) return "panel";
    const std::string v = c.view;
    const int index = v == "main" ? 1 : std::stoi(v.substr(1)) + 1;
    return "dor" + std::to_string(index) + ".dor.m" + std::to_string(c.where);
}

TEST_F(DropRuleCases, EachRuleHoldsInItsPlaceAndStateAndDoesWhatItSays) {
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE("rule " + std::to_string(c.rule) + ", item " + std::to_string(c.item));
        // Flags from earlier rows would change later ones: with `cloves1_hit` still set from rule
        // 1, the drop of rule 2 would complete the pair and move the box on.
        myVar().reset_fun();
        prepare(c, false);
        const std::string where = placeOf(c);
        drop(c.item, where + "." + c.hit);

        EXPECT_EQ(MyVar::find(c.flag)->get(myVar()), 1) << c.flag;
        // An empty target is the zone itself. The ball rules, 4 to 6, send the zone to frames 3 to
        // 5, where it has no box any more.
        Clip* target = *c.target ? stage.find(where + "." + c.target) : stage.find(where);
        ASSERT_NE(target, nullptr);
        switch (c.effect) {
            case Effect::Shows: EXPECT_TRUE(target->visible()); break;
            case Effect::Plays:
            case Effect::Stops:
                if (c.toLabel) {
                    EXPECT_EQ(target->currentLabel(), c.toLabel);
                } else {
                    EXPECT_EQ(target->currentFrame(), c.toFrame);
                }
                EXPECT_EQ(target->isPlaying(), c.effect == Effect::Plays);
                break;
        }
        // The guard must be up and the listening for a release over as soon as the drop is done,
        // before any time passes.
        EXPECT_TRUE(inv.drag().abcdefgh);
        EXPECT_FALSE(inv.drops().listening());
        switch (c.kind) {
            case 'C':
                EXPECT_EQ(values.array, std::vector<int>{kOther}) << "the item is used up";
                EXPECT_FLOAT_EQ(icon(c.item).x(), -500);
                EXPECT_FALSE(inv.drag().coomonboo);
                EXPECT_EQ(locked(), !c.unlocks);
                break;
            // `coomonboo` marks an item that is out of the bar but not used up. It stays set here
            // because nothing in this test runs the `consume` that ends such a use.
            case 'H':
                EXPECT_EQ(values.array, (std::vector<int>{c.item, kOther})) << "handed over, still owned";
                EXPECT_FALSE(icon(c.item).visible());
                EXPECT_TRUE(inv.drag().coomonboo);
                EXPECT_FLOAT_EQ(inv.bar().token()->alpha(), 0);
                EXPECT_TRUE(locked());
                break;
            case 'N':
                EXPECT_EQ(*counterOf(myVar(), c.item), 1) << "the fitted piece is spent";
                EXPECT_EQ(values.array, (std::vector<int>{c.item, kOther}));
                // The rest of the stack comes back a moment after the drop, not within it, hence
                // the short wait. It also counts towards the guard measured below.
                stage.advanceMs(20);
                EXPECT_TRUE(icon(c.item).visible());
                EXPECT_FALSE(locked());
                break;
        }
        // Both branches look 299 ms after the drop: kind N has already spent 20, and 20 + 279 =
        // 299. A guard of 100 ms is long over by then and one of 300 ms is in its last moment; 20
        // ms later, at 319, both are down.
        stage.advanceMs(c.kind == 'N' ? 279 : 299);
        EXPECT_EQ(inv.drag().abcdefgh, c.kind != 'C') << "the guard lasts 100 ms after C, 300 ms after H and N";
        stage.advanceMs(20);
        EXPECT_FALSE(inv.drag().abcdefgh);
        // Back to idle for the next case.
        inv.drag() = {};
        // Rows of kind H end with the item handed over and the root locked, and a locked root
        // would swallow the next row's press.
        inv.drops().showobjects();
    }
}

TEST_F(DropRuleCases, NoRuleHoldsOneStepOffItsStateAndTheItemGoesBack) {
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE("rule " + std::to_string(c.rule) + ", item " + std::to_string(c.item));
        myVar().reset_fun();
        prepare(c, true);
        drop(c.item, placeOf(c) + "." + c.hit);
        EXPECT_EQ(MyVar::find(c.flag)->get(myVar()), 0) << c.flag;
        EXPECT_EQ(values.array, (std::vector<int>{c.item, kOther}));
        // Picking up took the stack from 2 to 1, so a count of 2 proves the piece was returned and
        // not merely left alone.
        if (int* counter = counterOf(myVar(), c.item)) {
            EXPECT_EQ(*counter, 2) << "the fallback gives the piece back";
        }
        stage.advanceMs(20);
        EXPECT_TRUE(icon(c.item).visible());
        EXPECT_FALSE(locked());
        EXPECT_FALSE(inv.drag().coomonboo);
        // Keeps the next row's press clear of the guard, inside which a press starts no drag.
        stage.advanceMs(200);
    }
}

// Each pair runs in both orders, since the rule for either part has to notice that the other is
// already in place. The first drop must leave the box at rest and the second must move it on.
TEST_F(DropRuleTest, TwoPartUsesWorkInEitherOrder) {
    struct Pair {
        int first, second;
        const char* view;  // null: panel
        int where, boxFrame;
        const char* boxLabel;
        const char* both;  // flag set by the second drop, if any
        int toFrame;       // the close-up's frame or label afterwards
        const char* toLabel;
        bool plays;
    };
    const Pair pairs[] = {
        {13, 14, "main", 2, 1, nullptr, "cloves_hit", 2, nullptr, false},
        {46, 51, nullptr, 14, 1, nullptr, nullptr, 2, nullptr, true},
        {17, 53, nullptr, 17, 0, "a3", nullptr, 0, "a4", true},
    };
    for (const Pair& p : pairs) {
        for (bool swapped : {false, true}) {
            const int a = swapped ? p.second : p.first, b = swapped ? p.first : p.second;
            SCOPED_TRACE("items " + std::to_string(a) + " then " + std::to_string(b));
            myVar().reset_fun();
            Clip& place = p.view ? openZone(p.view, p.where) : openPanel(p.where);
            Clip* box = place.child("box");
            if (p.boxLabel) box->gotoAndStop(p.boxLabel);
            else box->gotoAndStop(p.boxFrame);
            // Read back from the box because a labelled state has no number in the table: `a3`
            // comes out as 20.
            const int restFrame = box->currentFrame();
            give({a, b});
            // The cloves are the one pair in a view, so their zone's path can be written out.
            const std::string hit = (p.view ? "dor1.dor.m2" : std::string("panel")) + ".box.hit";
            drop(a, hit);
            EXPECT_EQ(box->currentFrame(), restFrame) << "one part alone changes nothing yet";
            // Longer than the 100 ms guard that follows a used-up item; a second press any sooner
            // would not start a drag.
            stage.advanceMs(150);
            drop(b, hit);
            EXPECT_TRUE(values.array.empty());
            if (p.both) {
                EXPECT_TRUE(MyVar::find(p.both)->get(myVar()));
            }
            if (p.toLabel) {
                EXPECT_EQ(box->currentLabel(), p.toLabel);
            } else {
                EXPECT_EQ(box->currentFrame(), p.toFrame);
            }
            EXPECT_EQ(box->isPlaying(), p.plays);
            stage.advanceMs(150);
        }
    }
}

// The first press comes 50 ms after a drop that used up its item, inside the 100 ms guard, and the
// second at 110 ms, just past it.
TEST_F(DropRuleTest, APressInsideTheGuardStartsNoDrag) {
    openZone("f3", 2);
    give({12, 30});
    drop(12, "dor4.dor.m2.box.hit");  // rule 9, consumed
    ASSERT_TRUE(myVar().plate_hit);
    stage.advanceMs(50);
    pickUp(30);
    EXPECT_FALSE(inv.drops().listening()) << "inside 100 ms a release would not be tested";
    EXPECT_EQ(stage.dragging(), nullptr);
    EXPECT_TRUE(icon(30).visible());
    EXPECT_TRUE(stage.pointerVisible());
    // The refused press still has to be let go, so that the next one counts as a new press.
    letGoOver("");
    stage.advanceMs(60);
    pickUp(30);
    EXPECT_TRUE(inv.drops().listening()) << "once the guard is over a press is a drag again";
    // This point lies well to the right of the box's drop area, so the release below is a drop
    // without a use and `brush_hit` must stay clear.
    stage.pointerMove(610, 300);
    EXPECT_FLOAT_EQ(inv.bar().token()->x(), 610) << "the token follows the pointer";
    stage.pointerUp(610, 300);
    EXPECT_FALSE(inv.drops().listening());
    EXPECT_FALSE(myVar().brush_hit);
}

// A stack's count goes down at the press, not at the drop, so a drop without a use has to add the
// piece again. This is shown with pieces left, where the icon stays, and with the last one, where
// the icon goes with the hand.
TEST_F(DropRuleTest, FallbackGivesAStackPieceBack) {
    openPanel(13);  // from a closed panel the stick would open this view instead
    myVar().StickCount = 2;
    give({21});
    pickUp(21);
    EXPECT_EQ(myVar().StickCount, 1);
    EXPECT_TRUE(icon(21).visible()) << "pieces are left in the stack";
    EXPECT_EQ(icon(21).child("gtxt")->text(), "1");
    letGoOver("");
    EXPECT_EQ(myVar().StickCount, 2);
    EXPECT_EQ(icon(21).child("gtxt")->text(), "2");
    stage.advanceMs(150);

    myVar().StickCount = 1;
    pickUp(21);
    EXPECT_EQ(myVar().StickCount, 0);
    EXPECT_FALSE(icon(21).visible()) << "the last piece is in hand";
    letGoOver("");
    EXPECT_EQ(myVar().StickCount, 1);
    // The icon returns shortly after the release, not at once, though the count above is already
    // right.
    stage.advanceMs(20);
    EXPECT_TRUE(icon(21).visible());
    EXPECT_FALSE(locked());
    EXPECT_TRUE(stage.pointerVisible());
}

TEST_F(DropRuleTest, FittingTheLastNailTakesTheStackOffTheBar) {
    // The state of rule 27: panel frame 12 with the box on `a3`.
    openPanel(12).child("box")->gotoAndStop("a3");
    myVar().NailCount = 1;
    give({48, 7});
    drop(48, "panel.box.hit");
    EXPECT_TRUE(myVar().sheet1_hit);
    EXPECT_EQ(myVar().NailCount, 0);
    // A stack of none is no longer owned, unlike the table's N rows, where one piece is left and
    // the item stays listed.
    EXPECT_EQ(values.array, std::vector<int>{7});
}

// Two drops of the plate that must both fail: first on its right place while an examine view
// counts as open, then with none open but on another zone of the same view.
TEST_F(DropRuleTest, ViewRulesNeedTheirViewAndNoOpenExamineView) {
    openZone("f3", 2);
    give({12});
    inv.drag().DragClip = true;
    drop(12, "dor4.dor.m2.box.hit");
    EXPECT_FALSE(myVar().plate_hit);
    stage.advanceMs(150);
    inv.drag().DragClip = false;
    stage.find("dor4.dor.m3")->gotoAndStop(2);
    // Both zones' boxes would lie at the same spot, so with zone 2 still open the drop would be
    // over the plate's own place as well.
    stage.find("dor4.dor.m2")->gotoAndStop(1);
    drop(12, "dor4.dor.m3.box.hit");  // the cutter's place, not the plate's
    EXPECT_FALSE(myVar().plate_hit);
    EXPECT_EQ(values.array, std::vector<int>{12});
}

TEST_F(DropRuleTest, AMissingClipStillSetsTheFlagsAndIsLogged) {
    Clip& zone = openZone("main", 2);
    Clip* box = zone.child("box");
    box->removeChild(*box->child("d1"));
    // Finishes the removal, so that the drop looks for a clip that is really gone.
    stage.flushDiscarded();
    give({13});
    drop(13, "dor1.dor.m2.box.hit");
    // The progress of the game must not hang on a picture: the flag is set and the item used up,
    // and the clip that could not be shown is reported by its full path.
    EXPECT_TRUE(myVar().cloves1_hit);
    EXPECT_TRUE(values.array.empty());
    EXPECT_TRUE(log.contains("no clip dor1.dor.m2.box.d1"));
}

TEST_F(DropRuleTest, HandedOverItemComesBackUntilItsLastUse) {
    give({31, 7});
    // The panel frames of the three knife rules, 18, 22 and 23. Flags are not reset between them,
    // because the inventory has to see that all three cuts are done before it gives the knife up.
    for (int frame : {2, 6, 7}) {
        SCOPED_TRACE("panel " + std::to_string(frame));
        openPanel(frame);
        drop(31, "panel.box.hit");
        EXPECT_TRUE(inv.drag().coomonboo);
        // Outlasts the 300 ms guard that follows a handed-over item.
        stage.advanceMs(400);
        inv.consume(escape::state::Consume::knifefun);  // the end of the cut
        stage.advanceMs(20);
        EXPECT_FALSE(inv.drag().coomonboo);
        EXPECT_FALSE(locked());
    }
    EXPECT_TRUE(myVar().knife1_hit && myVar().knife2_hit && myVar().knife3_hit);
    EXPECT_EQ(values.array, std::vector<int>{7}) << "the third cut uses the knife up";
}

TEST_F(DropRuleTest, AClickOpensTheItemsViewAndAPressOfAnItemWithoutOneDrags) {
    // Item 32 has an examine view, on panel frame 10, and item 22 has none, so the same press
    // leads to a view for one and a drag for the other.
    give({32, 22});
    pointAt(icon(32));
    stage.pointerDown(stage.pointer().x, stage.pointer().y);
    stage.pointerUp(stage.pointer().x, stage.pointer().y);
    Clip* panel = stage.find("panel");
    EXPECT_EQ(panel->currentFrame(), 10);
    EXPECT_TRUE(inv.drag().DragClip);
    EXPECT_FLOAT_EQ(inv.bar().token()->x(), 900);
    EXPECT_FALSE(inv.drops().listening());
    pickUp(32);
    stage.pointerUp(stage.pointer().x, stage.pointer().y);
    EXPECT_FALSE(inv.drops().listening()) << "a click on the shown item again changes nothing";
    EXPECT_EQ(panel->currentFrame(), 10);
    pickUp(22);
    EXPECT_TRUE(inv.drops().listening()) << "an item without a view drags";
    EXPECT_FALSE(stage.pointerVisible());
    EXPECT_TRUE(locked());
    // The pointer is still on the icon, so this ends the drag without a use, and the wait lets
    // things settle before the panel is closed.
    letGoOver("");
    stage.advanceMs(150);
    // Closing has to undo both halves of opening: with `DragClip` left true, the view rules would
    // stay blocked although the panel is back on frame 1.
    inv.btncloserfuns();
    EXPECT_EQ(panel->currentFrame(), 1);
    EXPECT_FALSE(inv.drag().DragClip);
}

}  // namespace
