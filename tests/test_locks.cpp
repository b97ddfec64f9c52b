// The dial locks and the lock-state displays, played through the harness as a player
// would: open the close-up, click the lock, click the dials, take the rewards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "inventory/counted_pickups.h"
#include "new_game_fixture.h"
#include "platform/art.h"
#include "platform/stage.h"
#include "scenes/dial_lock.h"
#include "scenes/lock_registry.h"
#include "scenes/lock_table.h"
#include "shell/ads.h"
#include "state/house_views.h"
#include "state/my_var.h"

namespace {

using escape::platform::Clip;
using escape::platform::PointerEvent;
using escape::scenes::DisplayRow;
using escape::platform::ClipRef;
using escape::scenes::LockPiece;
using escape::scenes::LockRow;
using escape::state::MyVar;
namespace F = escape::state::F;

// The codes as the clues show them: digits for the digit locks, picture numbers for the
// picture locks. Written out here, not taken from the lock table, so a slip in either
// shows up.
struct ShownCode {
    // Symbol name of the lock. It finds the row through lockBySymbol, so it must match the table's
    // spelling exactly.
    const char* lock;
    // True for locks with digit dials, whose frames run one ahead of the digit shown. False means
    // the numbers below are already dial frames.
    bool digits;
    // One number per dial, in the order d1, d2 and so on.
    std::vector<int> code;
};
// Built once on first use and returned by reference, so callers may keep pointers into it for the
// whole run.
const std::vector<ShownCode>& shownCodes() {
    static const std::vector<ShownCode> codes = {
        {"BoxLock", true, {3, 5, 7, 9}},
        {"TapeWireLock", false, {10, 1, 8}},
        {"NetLock", true, {5, 3, 6}},
        {"PlateLock", false, {10, 2, 5}},
        {"ClovesLock", true, {9, 8, 7, 4}},
        {"RemoteLock", true, {7, 8, 9, 4}},
        {"CutterLock", true, {6, 4, 5, 3}},
        {"ColourBallsLock", false, {6, 10, 4}},
        {"KnifeLock", true, {1, 3, 5}},
        {"LaptopLock", false, {3, 7, 12, 6}},
        {"CombusLock", false, {5, 3, 3, 5, 3, 5, 5, 3, 4}},
        {"BubbleLock", false, {3, 10, 6, 8}},
        {"FinalKeyLock", true, {2, 6, 9, 9, 8}},
        {"LiquidLock", false, {5, 4, 2, 3}},
        {"ConeLock", false, {6, 4, 7, 10}},
        {"RoundSymbolLock", true, {2, 4, 9, 6}},
    };
    return codes;
}

// What each opening takes from the bar, in order, and whether the solved flag is
// already set when it does.
const std::map<std::string, std::vector<std::pair<std::string, bool>>>& expectedConsumes() {
    // Keyed by lock symbol and read with at(), which throws on an unknown key. A lock that takes
    // nothing therefore still needs an entry with an empty list.
    static const std::map<std::string, std::vector<std::pair<std::string, bool>>> table = {
        {"BoxLock", {{"boardfun", true}}},
        {"TapeWireLock", {}},
        {"NetLock", {{"bobblefun", false}, {"stickfun", true}}},
        {"PlateLock", {{"redfun", true}, {"yellowfun", true}, {"bluefun", true}}},
        {"ClovesLock", {{"mobilefun", true}}},
        {"RemoteLock", {{"handfun", false}}},
        {"CutterLock", {}},
        {"ColourBallsLock", {{"platefun", true}, {"cupfun", true}}},
        {"KnifeLock", {{"cluefun", true}}},
        {"LaptopLock", {}},
        {"CombusLock", {}},
        {"BubbleLock", {{"tempfun", true}}},
        {"FinalKeyLock", {{"laptopfun", false}}},
        {"LiquidLock", {}},
        {"ConeLock", {}},
        {"RoundSymbolLock", {{"clue1fun", true}}},
    };
    return table;
}


// Base for the tests that play locks and displays. openCloseUp sets current, zone and box, and the
// other helpers build their clip paths from those, so it has to run before dial, lock, enterCode
// or closeCloseUp mean anything.
class LockPlay : public escape_test::NewGameFixture {
protected:
    bool flag(escape::state::FieldRef ref) { return myVar().isSet(ref); }
    void setFlag(escape::state::FieldRef ref) { myVar().mark(ref); }
    void SetUp() override {
        NewGameFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the rest would run on a half-built game.
        if (HasFatalFailure()) return;
        // The observer notes the solved flag at the very moment of each removal, which is how the
        // tests tell removals made before the flag is set from those made after. With no lock
        // opened through openCloseUp, current is null and the note is false.
        escape::scenes::observeLockConsumes([this](escape::state::Consume op) {
            consumes.emplace_back(std::string(escape::state::consumeName(op)), current ? flag(current->solvedFlag) : false);
        });
    }
    void TearDown() override {
        // The observer captures this, so it is cleared first. Left in place, it would outlive the
        // fixture and write into a destroyed object.
        escape::scenes::observeLockConsumes({});
        NewGameFixture::TearDown();
    }

    Clip* find(const std::string& path) const { return h->stage().find(path); }
    bool locked() { return h->ads().inputLocked(); }

    // Goes to the lock's view and opens its close-up; the lock waits on frame 1.
    void openCloseUp(const LockRow& row) {
        // Set before any click, because the observer reads the solved flag through it.
        current = &row;
        h->stage().root()->gotoAndStop(row.view);
        h->stage().flushDiscarded();
        // The zone is the clickable clip in the view, and the lock sits inside it as the child
        // "box". Dials and rewards are children of that box in turn.
        zone = escape::scenes::zonePath(row.view, row.zone);
        box = zone + ".box";
        click(zone);
        // The close-up is looked for only after this short delay has run out.
        h->wait(10);
        // A fatal assertion in a helper returns from the helper alone. The calling test carries
        // on, so a test that goes on to use lock() depends on this having passed.
        ASSERT_NE(find(box), nullptr) << row.symbol;
    }
    void closeCloseUp() {
        // The Down button belongs to the outermost clip of the zone path, so the path is cut at
        // its first dot.
        std::string wrapper = zone.substr(0, zone.find('.'));
        click(wrapper + ".Down_btn");
        h->wait(200);
        idle();
    }
    Clip* lock() const { return find(box); }
    Clip* dial(int i) const { return find(box + ".d" + std::to_string(i)); }
    // A missing dial reads as -1, which matches no real frame, so a comparison fails cleanly
    // instead of following a null pointer.
    int dialFrame(int i) const { return dial(i) ? dial(i)->currentFrame() : -1; }
    // Clicks each dial on from frame 1 to the frame the row asks for.
    void enterCode(const LockRow& row) {
        for (int i = 1; i <= row.dialCount(); ++i) {
            // Each click moves a dial on by one frame, so a target needs one click fewer than its
            // number. KnifeLock shows 1 3 5, its targets are frames 2 4 6, and the clicks are 1, 3
            // and 5. This holds only while the dials still stand on frame 1.
            int clicks = row.targets[static_cast<std::size_t>(i - 1)] - 1;
            // A target of frame 1 needs no click, as with the middle dial of TapeWireLock.
            if (clicks > 0) click(box + ".d" + std::to_string(i), clicks);
        }
    }
    // A dial counts as live only with both the button look and its click handler, so a dial that
    // lost either one reads as disarmed.
    bool dialArmed(int i) const {
        Clip* d = dial(i);
        return d && d->buttonMode() && d->hasListener(PointerEvent::Click, "FunCall");
    }

    // Points at the row being played. It stays null until openCloseUp runs.
    const LockRow* current = nullptr;
    std::string zone, box;
    std::vector<std::pair<std::string, bool>> consumes;  // operation, solved flag at the call
};

// ---- the table and the art

TEST(LockTable, TargetsAreTheCodesTheCluesShow) {
    // The loop below walks the codes written here, so without this size check a lock added to the
    // table alone would go unnoticed.
    ASSERT_EQ(escape::scenes::lockTable().size(), shownCodes().size());
    for (const ShownCode& shown : shownCodes()) {
        const LockRow* row = escape::scenes::lockBySymbol(shown.lock);
        ASSERT_NE(row, nullptr) << shown.lock;
        std::vector<int> frames = shown.code;
        // Digit dials show the digit n - 1 on frame n.
        if (shown.digits) {
            // BoxLock shows 3 5 7 9, so its targets must be frames 4 6 8 10. Picture codes are
            // compared unchanged.
            for (int& f : frames) f += 1;
        }
        EXPECT_EQ(row->targets, frames) << shown.lock;
        EXPECT_EQ(row->dialSymbol, shown.digits ? "DigitDial" : "PictureDial") << shown.lock;
        // Checks both directions: a digit lock's solved flag has a name starting with "num", and a
        // picture lock's does not.
        EXPECT_EQ(row->solvedFlag.name().starts_with("num"), shown.digits) << shown.lock;
        // The lock comes to rest on the frame right after its opening animation ends.
        EXPECT_EQ(row->restFrame, row->animEnd + 1) << shown.lock;
        EXPECT_EQ(row->waitMs, std::string_view(shown.lock) == "RemoteLock" ? 400 : 200) << shown.lock;
        EXPECT_TRUE(row->solvedFlag.valid()) << shown.lock;
        for (auto f : row->preconditions) EXPECT_TRUE(f.valid()) << shown.lock;
        for (const auto& r : row->rewards) EXPECT_TRUE(r.flag.valid()) << r.child;
        for (const LockPiece& p : row->pieces) EXPECT_TRUE(escape::inventory::pieceFlag(p.item, p.k).valid()) << p.child;
    }
    for (const DisplayRow& d : escape::scenes::displayTable()) {
        EXPECT_TRUE(d.flag.valid()) << d.symbol;
        for (const auto& r : d.rewards) EXPECT_TRUE(r.flag.valid()) << r.child;
    }
}

// Checks the art files against the lock table without playing anything. A renamed child or a
// shortened timeline fails here with the symbol's name, rather than as a missing clip in the
// middle of a played test.
TEST(LockArt, ShippedLibraryHoldsEveryLockAsTheCodeReadsIt) {
    escape::platform::ArtLibrary lib;
    auto loaded = escape::platform::loadArtLibrary(ESCAPE_ASSET_DIR, lib);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    auto checked = escape::platform::checkExpectations(lib, escape::scenes::lockArtExpectations());
    ASSERT_TRUE(checked.ok) << checked.error;
    // Returns the first placement with the given name, or null. The pointer leads into the
    // library's own data, so it is good only while lib is alive and unchanged.
    auto spanOf = [](const escape::platform::Symbol& s, const std::string& child) -> const escape::platform::ChildPlacement* {
        for (const auto& c : s.children) {
            if (c.name == child) return &c;
        }
        return nullptr;
    };
    for (const LockRow& row : escape::scenes::lockTable()) {
        const auto* s = lib.find(std::string(row.symbol));
        ASSERT_NE(s, nullptr) << row.symbol;
        // The rest frame must be the last frame of the symbol as well as the one labelled "a3".
        EXPECT_EQ(s->frames, row.restFrame) << row.symbol;
        EXPECT_EQ(s->frameOf("a3"), row.restFrame) << row.symbol;
        EXPECT_FALSE(s->autoplay) << row.symbol << " must wait on frame 1";
        const auto* cc = spanOf(*s, "cc");
        ASSERT_NE(cc, nullptr);
        // The "cc" child is what the player clicks to get from frame 1 to the dials, so it has to
        // be there on frame 1.
        EXPECT_TRUE(cc->span.holds(1)) << row.symbol;
        for (int i = 1; i <= row.dialCount(); ++i) {
            const auto* d = spanOf(*s, "d" + std::to_string(i));
            ASSERT_NE(d, nullptr) << row.symbol << " d" << i;
            EXPECT_TRUE(d->span.holds(escape::scenes::kDialFrame)) << row.symbol << " d" << i;
            const auto* ds = lib.find(d->symbol);
            ASSERT_NE(ds, nullptr);
            // A dial with fewer frames than its target could not be turned to the right code, and
            // the lock could never open.
            EXPECT_GE(ds->frames, row.targets[static_cast<std::size_t>(i - 1)]) << row.symbol << " d" << i;
            EXPECT_FALSE(ds->autoplay) << d->symbol;
        }
        for (const auto& r : row.rewards) {
            const auto* c = spanOf(*s, std::string(r.child));
            ASSERT_NE(c, nullptr) << row.symbol << " " << r.child;
            // Rewards are taken once the lock is at rest, so being placed during the animation
            // alone would not be enough.
            EXPECT_TRUE(c->span.holds(row.restFrame)) << row.symbol << " " << r.child;
        }
        for (const auto& p : row.pieces) {
            const auto* c = spanOf(*s, std::string(p.child));
            ASSERT_NE(c, nullptr) << row.symbol << " " << p.child;
            EXPECT_TRUE(c->span.holds(row.restFrame)) << row.symbol << " " << p.child;
        }
    }
}

// ---- every lock, played

class EveryLock : public LockPlay, public ::testing::WithParamInterface<std::string> {};

// Plays one lock from closed to emptied: show the dials, enter the code, check the wait to the
// millisecond, let the animation run, then take each reward and piece. The order matters, since
// every stage starts from the state the previous one left.
TEST_P(EveryLock, OpensOnItsCodeOnceItsPreconditionsHoldAndHandsOutItsRewards) {
    const LockRow& row = *escape::scenes::lockBySymbol(GetParam());
    openCloseUp(row);
    EXPECT_EQ(lock()->currentFrame(), 1);
    click(box + ".cc");
    ASSERT_EQ(lock()->currentFrame(), 2);
    for (int i = 1; i <= row.dialCount(); ++i) EXPECT_EQ(dialFrame(i), 1) << "d" << i;

    if (!row.preconditions.empty()) {
        // The right code with a precondition clear does nothing, and the dials stay live.
        for (std::size_t k = 0; k + 1 < row.preconditions.size(); ++k) setFlag(row.preconditions[k]);
        // Every precondition but the last is set by now, so the refusal has to come from that
        // single clear flag.
        enterCode(row);
        EXPECT_EQ(lock()->currentFrame(), 2);
        EXPECT_FALSE(flag(row.solvedFlag));
        EXPECT_FALSE(locked());
        for (int i = 1; i <= row.dialCount(); ++i) EXPECT_TRUE(dialArmed(i)) << "d" << i;
        // Setting the flag later changes nothing until a dial click leaves the code
        // standing: a full turn of d1 passes only wrong codes before it comes back.
        setFlag(row.preconditions.back());
        EXPECT_FALSE(flag(row.solvedFlag));
        // A full turn is as many clicks as the dial has frames. On a ten-frame dial standing at 4,
        // nine clicks pass 5 to 10 and 1 to 3, and the tenth lands on 4 again with the code
        // complete.
        int turn = dial(1)->totalFrames();
        click(box + ".d1", turn - 1);
        EXPECT_FALSE(flag(row.solvedFlag));
        EXPECT_EQ(lock()->currentFrame(), 2);
        // Nothing may leave the bar until the lock really opens, however often the dials have been
        // turned.
        EXPECT_TRUE(consumes.empty());
        click(box + ".d1");
    } else {
        enterCode(row);
    }

    // Fatal, because the timing and reward checks below make no sense on a lock that is still
    // closed.
    ASSERT_TRUE(flag(row.solvedFlag)) << row.symbol;
    // Input stays locked through the wait, except where the removal of the opener or of
    // the balls gives it back.
    bool unlocksDuringWait = row.symbol == "NetLock" || row.symbol == "PlateLock";
    EXPECT_EQ(locked(), !unlocksDuringWait);
    // Compares the operations, their order and the flag state at each one. For NetLock that is
    // bobblefun before the flag is set, then stickfun after it.
    EXPECT_EQ(consumes, expectedConsumes().at(std::string(row.symbol)));
    for (int i = 1; i <= row.dialCount(); ++i) EXPECT_FALSE(dialArmed(i)) << "d" << i;

    // Stops one millisecond short, at 199 for most locks and 399 for RemoteLock, so that an
    // animation starting early is caught as well as one starting late.
    h->wait(row.waitMs - 1);
    EXPECT_EQ(lock()->currentFrame(), 2) << "still waiting";
    h->wait(1);
    EXPECT_GE(lock()->currentFrame(), escape::scenes::kAnimStartFrame);
    EXPECT_LT(lock()->currentFrame(), row.restFrame);
    // Input is locked during the animation for every lock, including the two that gave it back
    // during the wait.
    EXPECT_TRUE(locked());
    idle();
    ASSERT_EQ(lock()->currentFrame(), row.restFrame);
    EXPECT_EQ(lock()->currentLabel(), "a3");
    EXPECT_FALSE(lock()->isPlaying());
    EXPECT_FALSE(locked());

    // All rewards are checked before the first is clicked, so these checks see the lock as it
    // opened, untouched by any pickup.
    for (const auto& reward : row.rewards) {
        Clip* c = find(box + "." + std::string(reward.child));
        ASSERT_NE(c, nullptr) << reward.child;
        EXPECT_TRUE(c->visible());
        EXPECT_TRUE(c->hasListener(PointerEvent::Click, escape::scenes::rewardHandlerName(reward.child)));
    }
    for (const auto& reward : row.rewards) {
        std::string path = box + "." + std::string(reward.child);
        click(path);
        idle();
        EXPECT_TRUE(flag(reward.flag)) << reward.flag;
        EXPECT_FALSE(find(path)->visible());
        EXPECT_FALSE(find(path)->hasAnyListener());
        ASSERT_FALSE(h->ads().values().array.empty());
        // The item just taken is expected at the front of the saved array, ahead of what was there
        // before.
        EXPECT_EQ(h->ads().values().array.front(), reward.item);
    }
    for (const LockPiece& piece : row.pieces) {
        Clip* c = find(box + "." + std::string(piece.child));
        ASSERT_NE(c, nullptr) << piece.child;
        EXPECT_TRUE(c->visible()) << piece.child;
        EXPECT_TRUE(c->buttonMode() && c->hasAnyListener()) << piece.child << " waits for a press";
    }
    for (const LockPiece& piece : row.pieces) {
        std::string path = box + "." + std::string(piece.child);
        click(path);
        idle();
        // Pieces are marked by a number read through at(), not by a flag read through isSet, so
        // the value is compared with 1.
        EXPECT_EQ(myVar().at(escape::inventory::pieceFlag(piece.item, piece.k)), 1) << piece.child;
        EXPECT_FALSE(find(path)->visible()) << piece.child;
        EXPECT_FALSE(find(path)->hasAnyListener()) << piece.child;
    }
}

// The symbols serve both as parameters and as test names, so they must be unique and made of
// letters, digits and underscores, as GoogleTest requires.
std::vector<std::string> lockNames() {
    std::vector<std::string> out;
    for (const LockRow& row : escape::scenes::lockTable()) out.emplace_back(row.symbol);
    return out;
}
INSTANTIATE_TEST_SUITE_P(Locks, EveryLock, ::testing::ValuesIn(lockNames()),
                         [](const auto& param) { return param.param; });

// ---- single cases

TEST_F(LockPlay, TapeWireLockOpensWithItsMiddleDialNeverTouchedAndNotAfterItMoves) {
    const LockRow& row = *escape::scenes::lockBySymbol("TapeWireLock");
    // Set beforehand so that the dials alone decide the outcome.
    setFlag(F::cone_hit);
    openCloseUp(row);
    click(box + ".cc");
    click(box + ".d2");  // off its target, frame 1
    // The targets are frames 10, 1 and 8, so d1 takes nine clicks and d3 takes seven. With d2 on
    // frame 2 the lock must stay closed.
    click(box + ".d1", 9);
    click(box + ".d3", 7);
    EXPECT_FALSE(flag(F::colordone));
    // From frame 2, one click fewer than a full turn wraps the dial round to frame 1, and that
    // last click completes the code.
    click(box + ".d2", dial(2)->totalFrames() - 1);  // round again to frame 1
    EXPECT_EQ(dialFrame(2), 1);
    EXPECT_TRUE(flag(F::colordone));
}

TEST_F(LockPlay, LeavingDuringTheWaitKeepsTheLockSolvedAndTheNextShowingRestsOpen) {
    const LockRow& row = *escape::scenes::lockBySymbol("NetLock");
    for (auto f : row.preconditions) setFlag(f);
    openCloseUp(row);
    click(box + ".cc");
    enterCode(row);
    ASSERT_TRUE(flag(F::num536));
    ASSERT_FALSE(locked()) << "taking the opener gives input back";
    closeCloseUp();  // the 10 ms Down delay of this view ends before the lock's 200 ms
    EXPECT_EQ(find(box), nullptr);
    // Long enough for the lock's own delay to have run out, so a late callback acting on the
    // closed lock would show up here.
    h->wait(400);
    EXPECT_TRUE(flag(F::num536));
    EXPECT_FALSE(locked());

    click(zone);
    h->wait(10);
    ASSERT_NE(lock(), nullptr);
    EXPECT_EQ(lock()->currentFrame(), row.restFrame);
    EXPECT_FALSE(locked()) << "no opening animation on a later showing";
    EXPECT_TRUE(find(box + ".net")->hasListener(PointerEvent::Click, "netFun"));
    // Counts over both showings: the two entries come from the opening itself, and showing the
    // solved lock again adds none.
    EXPECT_EQ(consumes.size(), 2u) << "the removals happened once";
}

TEST_F(LockPlay, ASolvedLockShownAgainOffersOnlyTheRewardsStillThere) {
    const LockRow& row = *escape::scenes::lockBySymbol("ColourBallsLock");
    // Setting the solved flag directly skips the dials, so the lock should appear at rest on its
    // first showing.
    setFlag(F::symboldone);
    setFlag(F::red_taken);
    openCloseUp(row);
    EXPECT_EQ(lock()->currentFrame(), row.restFrame);
    EXPECT_FALSE(lock()->isPlaying());
    EXPECT_FALSE(locked());
    EXPECT_FALSE(find(box + ".red")->visible());
    EXPECT_FALSE(find(box + ".red")->hasAnyListener());
    click(box + ".blue");
    idle();
    EXPECT_TRUE(flag(F::blue_taken));
    closeCloseUp();

    click(zone);
    h->wait(10);
    EXPECT_FALSE(find(box + ".red")->visible());
    EXPECT_FALSE(find(box + ".blue")->visible());
    EXPECT_TRUE(find(box + ".yellow")->visible());
    EXPECT_TRUE(find(box + ".yellow")->hasListener(PointerEvent::Click, "yellowFun"));
    // No code was entered, so merely showing a solved lock must not take the plate or the cup from
    // the bar.
    EXPECT_TRUE(consumes.empty());
}

TEST_F(LockPlay, DialsStartOverAtEveryShowing) {
    const LockRow& row = *escape::scenes::lockBySymbol("KnifeLock");
    openCloseUp(row);
    click(box + ".cc");
    enterCode(row);  // combus_hit is still clear
    closeCloseUp();
    setFlag(F::combus_hit);
    click(zone);
    h->wait(10);
    EXPECT_EQ(lock()->currentFrame(), 1);
    click(box + ".cc");
    for (int i = 1; i <= row.dialCount(); ++i) EXPECT_EQ(dialFrame(i), 1);
    click(box + ".d1");
    click(box + ".d2", 3);
    // Dials 1 and 2 are on their targets, frames 2 and 4, but d3 is still on frame 1. Had the
    // dials kept their places from the first showing, these clicks would have run past the code.
    EXPECT_FALSE(flag(F::num135));
    click(box + ".d3", 5);
    EXPECT_TRUE(flag(F::num135));
}

// ---- the fridge: counted pieces in place of rewards

// The fridge lock, open, in its close-up.
class FridgePieces : public LockPlay {
protected:
    const LockRow& fridge() const { return *escape::scenes::lockBySymbol("RoundSymbolLock"); }
    void openFridge() {
        // The solved flag is set by hand, so the close-up opens straight at rest and no code is
        // needed.
        myVar().num2496 = true;
        openCloseUp(fridge());
        ASSERT_EQ(lock()->currentLabel(), "a3");
    }
    void take(const std::string& child) {
        click(box + "." + child);
        idle();
    }
    const LockPiece& piece(std::string_view child) const {
        for (const LockPiece& p : fridge().pieces) {
            if (p.child == child) return p;
        }
        // Records a failure without stopping the test. The first piece is returned only because
        // the function must return some reference.
        ADD_FAILURE() << "no piece " << child;
        return fridge().pieces.front();
    }
};

// The parameter is the order in which the six pieces are taken.
class FridgeOrder : public FridgePieces, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(FridgeOrder, EachPieceRaisesItsStackAndSetsItsMark) {
    openFridge();
    // The test's own tallies, held against the game's after each pickup. Item 9 counts as a round
    // and any other item as a symbol. After round_1, round_2 and symbol_2 the icons must read 2
    // and 1.
    int rounds = 0, symbols = 0;
    for (const std::string& child : GetParam()) {
        SCOPED_TRACE(child);
        const LockPiece& p = piece(child);
        EXPECT_EQ(myVar().at(escape::inventory::pieceFlag(p.item, p.k)), 0);
        take(child);
        (p.item == 9 ? rounds : symbols) += 1;
        EXPECT_EQ(myVar().at(escape::inventory::pieceFlag(p.item, p.k)), 1);
        EXPECT_EQ(myVar().RoundCount, rounds);
        EXPECT_EQ(myVar().SymbolCount, symbols);
        // One slot per stack however many pieces it holds, its icon showing the count.
        EXPECT_EQ(copiesInBar(9), rounds > 0 ? 1 : 0);
        EXPECT_EQ(copiesInBar(10), symbols > 0 ? 1 : 0);
        // The count text is looked up only once the stack has a piece, since an empty stack has no
        // slot in the bar.
        if (rounds > 0) {
            EXPECT_EQ(value("pannals.content.md9.gtxt.text"), std::to_string(rounds));
        }
        if (symbols > 0) {
            EXPECT_EQ(value("pannals.content.md10.gtxt.text"), std::to_string(symbols));
        }
        EXPECT_FALSE(locked());
    }
    for (const LockPiece& p : fridge().pieces) EXPECT_EQ(myVar().at(escape::inventory::pieceFlag(p.item, p.k)), 1) << p.child;
}

// The orders differ in which stack starts and whether the two are mixed, so neither stack may
// depend on the other or on its pieces coming in numbered order.
INSTANTIATE_TEST_SUITE_P(
    Orders, FridgeOrder,
    ::testing::Values(std::vector<std::string>{"round_1", "round_2", "symbol_2", "symbol_3", "round_3", "symbol_1"},
                      std::vector<std::string>{"symbol_1", "round_3", "symbol_3", "symbol_2", "round_2", "round_1"},
                      std::vector<std::string>{"symbol_3", "symbol_2", "symbol_1", "round_2", "round_3", "round_1"}),
    [](const auto& param) { return "Order" + std::to_string(param.index); });

TEST_F(FridgePieces, APieceTakenEarlierIsGoneAtTheNextShowing) {
    openFridge();
    take("round_2");
    take("symbol_3");
    closeCloseUp();

    click(zone);
    h->wait(10);
    ASSERT_NE(lock(), nullptr);
    EXPECT_EQ(lock()->currentLabel(), "a3");
    EXPECT_FALSE(locked()) << "no opening animation on a later showing";
    for (const LockPiece& p : fridge().pieces) {
        Clip* c = find(box + "." + std::string(p.child));
        ASSERT_NE(c, nullptr) << p.child;
        // Just these two were taken, so the other four must still be both visible and clickable.
        bool gone = p.child == "round_2" || p.child == "symbol_3";
        EXPECT_EQ(c->visible(), !gone) << p.child;
        EXPECT_EQ(c->hasAnyListener(), !gone) << p.child;
    }
    EXPECT_EQ(myVar().RoundCount, 1) << "showing again hands nothing out";
    EXPECT_EQ(myVar().SymbolCount, 1);
    EXPECT_TRUE(consumes.empty());
}

TEST_F(FridgePieces, TheFridgeZoneRetiresOnlyOnceAllSixPiecesAreTaken) {
    openFridge();
    const auto& pieces = fridge().pieces;
    // Takes every piece but the last. Writing the bound as i + 1 avoids subtracting from an
    // unsigned size, which would wrap round if the list were empty.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) take(std::string(pieces[i].child));
    closeCloseUp();

    click(zone);
    h->wait(10);
    // The zone clip stands on frame 2 while its close-up is open and on frame 1 while it is
    // closed.
    ASSERT_EQ(find(zone)->currentFrame(), 2) << "one piece still lies in the fridge";
    EXPECT_TRUE(find(box + "." + std::string(pieces.back().child))->visible());
    take(std::string(pieces.back().child));
    closeCloseUp();

    click(zone);
    h->wait(10);
    EXPECT_EQ(find(zone)->currentFrame(), 1) << "the emptied fridge no longer opens";
    EXPECT_EQ(find(box), nullptr);
    EXPECT_FALSE(locked());
}

// ---- the lock-state displays

class EveryDisplay : public LockPlay, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryDisplay, ShowsClosedUntilItsFlagAndThenOnlyTheRewardsLeft) {
    const DisplayRow* row = nullptr;
    for (const DisplayRow& d : escape::scenes::displayTable()) {
        if (d.symbol == GetParam()) row = &d;
    }
    ASSERT_NE(row, nullptr);
    std::string wrapper;
    auto enter = [&] {
        // Goes to a different view first, so that the next jump really enters the display's view
        // even when the game already stands on it. The view "main" needs another stop, hence "f1".
        h->stage().root()->gotoAndStop(row->view == "main" ? "f1" : "main");
        h->stage().root()->gotoAndStop(row->view);
        h->stage().flushDiscarded();
        wrapper = escape::scenes::zonePath(row->view, row->zone);
        // Cuts the zone's own name off the path, leaving the clip that holds both the zone and the
        // display.
        wrapper = wrapper.substr(0, wrapper.find(".m"));
    };
    enter();
    std::string path = wrapper + "." + escape::scenes::displayInstanceName(*row);
    Clip* display = find(path);
    ASSERT_NE(display, nullptr) << path;
    // In form B the display's states are on its child "mm". Otherwise they are on the display
    // itself.
    Clip* face = row->formB() ? display->child("mm") : display;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->currentFrame(), 1);

    // Clicks go through it to the zone it stands on.
    auto b = display->globalBounds();
    Clip* hit = h->stage().hitTarget(b.x + b.w / 2, b.y + b.h / 2);
    // Walks from the clip hit at the display's centre up through its parents. Meeting the display
    // anywhere on the way would mean that it catches the click.
    for (Clip* c = hit; c; c = c->parent()) EXPECT_NE(c, display);

    setFlag(row->flag);
    if (!row->rewards.empty()) setFlag(row->rewards.front().flag);
    enter();
    // Looked up again, because entering the view anew may have replaced the clip found earlier.
    display = find(path);
    face = row->formB() ? display->child("mm") : display;
    EXPECT_EQ(face->currentFrame(), 2);
    for (std::size_t i = 0; i < row->rewards.size(); ++i) {
        Clip* r = face->child(row->rewards[i].child);
        ASSERT_NE(r, nullptr) << row->rewards[i].child;
        // Only the first reward was marked as taken, so it alone must be hidden.
        EXPECT_EQ(r->visible(), i != 0) << row->rewards[i].child;
    }
}

TEST_P(EveryDisplay, LeavingTheCloseUpShowsWhatChangedInItWithoutEnteringTheViewAgain) {
    const DisplayRow* row = nullptr;
    for (const DisplayRow& d : escape::scenes::displayTable()) {
        if (d.symbol == GetParam()) row = &d;
    }
    ASSERT_NE(row, nullptr);
    h->stage().root()->gotoAndStop(row->view);
    h->stage().flushDiscarded();
    const std::string zonePath = escape::scenes::zonePath(row->view, row->zone);
    const std::string wrapper = zonePath.substr(0, zonePath.find('.'));
    Clip* display = find(wrapper + ".dor." + escape::scenes::displayInstanceName(*row));
    ASSERT_NE(display, nullptr);
    // A reference that can tell whether its clip still exists. A plain pointer could not show that
    // the view had been rebuilt in the meantime.
    ClipRef kept = display->ref();
    Clip* content = find(wrapper + ".dor");
    ASSERT_NE(content, nullptr);
    ClipRef contentKept = content->ref();

    click(zonePath);
    h->wait(10);
    ASSERT_EQ(find(zonePath)->currentFrame(), 2) << "the close-up opens";
    // What the close-up does: the container opens (or the device switches) and, where
    // it holds rewards, the first one is taken.
    setFlag(row->flag);
    if (!row->rewards.empty()) setFlag(row->rewards.front().flag);
    // Leaving by the Down button is the only thing done after the flags change, so the display's
    // new state has to come from that step.
    click(wrapper + ".Down_btn");
    h->wait(200);
    idle();

    ASSERT_TRUE(kept) << "the view is not entered again: its display stays the same clip";
    EXPECT_TRUE(contentKept);
    Clip* face = row->formB() ? kept->child("mm") : kept.get();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->currentFrame(), 2) << row->symbol << " still shows the old state";
    for (std::size_t i = 0; i < row->rewards.size(); ++i) {
        Clip* r = face->child(row->rewards[i].child);
        ASSERT_NE(r, nullptr) << row->rewards[i].child;
        EXPECT_EQ(r->visible(), i != 0) << row->rewards[i].child;
    }
}

// A close-up's title that names the kind of its lock names the kind its dials are.
class LockTitles : public escape_test::NewGameFixture {};

TEST_F(LockTitles, NameTheKindOfDialsTheLockHas) {
    const escape::platform::ArtLibrary& library = h->stage().library();
    // "colour lock" is paired with an empty dial name, which matches neither dial kind, so any
    // title using those words fails.
    const std::pair<const char*, std::string_view> kinds[] = {
        {"number lock", "DigitDial"}, {"picture lock", "PictureDial"}, {"colour lock", ""}};
    int named = 0;
    for (const LockRow& row : escape::scenes::lockTable()) {
        const escape::state::HouseView* view = escape::state::viewByLabel(row.view);
        ASSERT_NE(view, nullptr) << row.symbol;
        // The zone's name is one character followed by its number, and the number picks the symbol
        // out of the view.
        const std::string zone = view->zoneSymbol(std::stoi(std::string(row.zone.substr(1))));
        const escape::platform::Symbol* symbol = library.find(zone);
        ASSERT_NE(symbol, nullptr) << zone;
        for (const auto& shape : symbol->shapes) {
            for (const auto& [words, dial] : kinds) {
                if (shape.text.find(words) == std::string::npos) continue;
                ++named;
                EXPECT_EQ(dial, row.dialSymbol) << zone << " \"" << shape.text << "\" over " << row.symbol;
            }
        }
    }
    // Titles that name no kind are skipped above, so without a minimum of six matches the test
    // could pass having compared nothing.
    EXPECT_GT(named, 5);
}

// Each display symbol becomes one parameter, and both EveryDisplay tests run for it. The naming
// rules are the same as for lockNames.
std::vector<std::string> displayNames() {
    std::vector<std::string> out;
    for (const DisplayRow& row : escape::scenes::displayTable()) out.emplace_back(row.symbol);
    return out;
}
INSTANTIATE_TEST_SUITE_P(Displays, EveryDisplay, ::testing::ValuesIn(displayNames()),
                         [](const auto& param) { return param.param; });

}  // namespace
