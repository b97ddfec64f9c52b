/*
 * Holds the data that makes one lock behaviour and one display behaviour serve the whole house. A
 * lock row gives DialLock its code, preconditions, opening steps, frame numbers and contents; a
 * display row tells LockStateDisplay which flag changes the picture and which flags hide its
 * children. The two tables meet only through the world flags: a lock marks its flag, and the
 * display in the view reads the same one. Both are built on first use and then stay in place,
 * since behaviours keep references to their rows.
 */
#include "scenes/lock_table.h"

namespace escape::scenes {

namespace {

// Digit dials show the digit n - 1 on frame n, so the code 3 5 7 9 is frames 4 6 8 10.
constexpr std::string_view kDigits = "DigitDial";
// Picture dials show picture N (Pic<N>) on frame N.
constexpr std::string_view kPictures = "PictureDial";

// The counted stacks that RoundSymbolLock hands out.
constexpr int kRounds = 9;
// Like kRounds, this is an item number and not an amount: DialLock passes it to armPiece as the
// item, with the row's last number as k. So {"symbol_2", kSymbols, 2} is item 10 with k = 2.
constexpr int kSymbols = 10;

// A step without a consume operation stands for marking the row's solved flag. Each lock needs one
// among its opening steps; without it the lock would open once and be closed again at its next
// showing.
constexpr OpeningStep solve() { return {}; }
// A step that runs one consume operation through the controller. DialLock also collects the item
// it used up, if any, for the line that tells the player what left the bag.
constexpr OpeningStep take(state::Consume operation) { return {operation}; }

// The targets are dial frames, first dial first, so digit codes are written one higher than they
// read: {6, 4, 7} in NetLock shows 5 3 6. All preconditions must hold as well; CombusLock has
// none, so its code alone opens it. The steps in the next braces run in the order written, and
// moving solve() changes what a consume operation finds in the world record. The three numbers
// after them are the wait in milliseconds, the last animation frame and the rest frame, which must
// follow it directly. A reward then names its child, item and taken flag.
std::vector<LockRow> makeLocks() {
    // clang-format off
    return {
        {"BoxLock", F::num3579, "main", "m5", kDigits, {4, 6, 8, 10}, {F::cut_hit},
         {solve(), take(state::Consume::boardfun)}, 200, 20, 21,
         {{"box", 5, F::box_taken}}},
        {"TapeWireLock", F::colordone, "main", "m4", kPictures, {10, 1, 8}, {F::cone_hit},
         {solve()}, 200, 15, 16,
         {{"tape", 3, F::tape_taken}, {"wire", 4, F::wire_taken}}},
        // The bubbles go before the flag is set; the opener after, so that it is removed
        // rather than handed back.
        {"NetLock", F::num536, "f1", "m1", kDigits, {6, 4, 7}, {F::bobble1_hit, F::bobble2_hit, F::bobble3_hit},
         {take(state::Consume::bobblefun), solve(), take(state::Consume::stickfun)}, 200, 12, 13,
         {{"net", 8, F::net_taken}}},
        {"PlateLock", F::nmz, "f1", "m2", kPictures, {10, 2, 5}, {F::redball_hit, F::yellowball_hit, F::blueball_hit},
         {solve(), take(state::Consume::redfun), take(state::Consume::yellowfun), take(state::Consume::bluefun)}, 200, 14, 15,
         {{"plate", 12, F::plate_taken}}},
        {"ClovesLock", F::num9847, "f1", "m3", kDigits, {10, 9, 8, 5}, {F::click8},
         {solve(), take(state::Consume::mobilefun)}, 200, 15, 16,
         {{"cloves1", 13, F::cloves1_taken}, {"cloves2", 14, F::cloves2_taken}}},
        {"RemoteLock", F::num7894, "f2", "m1", kDigits, {8, 9, 10, 5}, {F::hint3},
         {take(state::Consume::handfun), solve()}, 400, 14, 15,
         {{"remote", 16, F::remote_taken}}},
        {"CutterLock", F::num6453, "f2", "m4", kDigits, {7, 5, 6, 4}, {F::hint1},
         {solve()}, 200, 14, 15,
         {{"cutter", 18, F::cutter_taken}}},
        {"ColourBallsLock", F::symboldone, "f3", "m1", kPictures, {6, 10, 4}, {F::hint5, F::hint6, F::hint7},
         {solve(), take(state::Consume::platefun), take(state::Consume::cupfun)}, 200, 14, 15,
         {{"blue", 23, F::blue_taken}, {"red", 24, F::red_taken}, {"yellow", 25, F::yellow_taken}}},
        {"KnifeLock", F::num135, "f3", "m5", kDigits, {2, 4, 6}, {F::combus_hit},
         {solve(), take(state::Consume::cluefun)}, 200, 14, 15,
         {{"knife", 31, F::knife_taken}}},
        {"LaptopLock", F::symboldone1, "f3", "m6", kPictures, {3, 7, 12, 6}, {F::hint9},
         {solve()}, 200, 16, 17,
         {{"laptop", 32, F::laptop_taken}}},
        {"CombusLock", F::arrowdone, "f4", "m2", kPictures, {5, 3, 3, 5, 3, 5, 5, 3, 4}, {},
         {solve()}, 200, 9, 10,
         {{"combus", 34, F::combus_taken}}},
        {"BubbleLock", F::temp, "f4", "m3", kPictures, {3, 10, 6, 8}, {F::hint10},
         {solve(), take(state::Consume::tempfun)}, 200, 16, 17,
         {{"bubble", 35, F::bubble_taken}}},
        {"FinalKeyLock", F::num29, "f4", "m5", kDigits, {3, 7, 10, 10, 9}, {F::fingerprint_hit},
         {take(state::Consume::laptopfun), solve()}, 200, 19, 20,
         {{"finalkey", 36, F::finalkey_taken}}},
        {"LiquidLock", F::movedone, "f5", "m4", kPictures, {5, 4, 2, 3}, {F::hint11},
         {solve()}, 200, 15, 16,
         {{"liquid", 39, F::liquid_taken}}},
        {"ConeLock", F::colordone1, "f5", "m5", kPictures, {6, 4, 7, 10}, {F::hint8},
         {solve()}, 200, 14, 15,
         {{"cone", 37, F::cone_taken}}},
        // Its open fridge holds the round blades and the silver symbols, taken piece by
        // piece into their stacks instead of as rewards.
        {"RoundSymbolLock", F::num2496, "f2", "m2", kDigits, {3, 5, 10, 7}, {F::hint2},
         {solve(), take(state::Consume::clue1fun)}, 200, 14, 15,
         {},
         {{"round_1", kRounds, 1}, {"round_2", kRounds, 2}, {"symbol_2", kSymbols, 2},
          {"symbol_3", kSymbols, 3}, {"round_3", kRounds, 3}, {"symbol_1", kSymbols, 1}}},
    };
    // clang-format on
}

// The rows named after a lock repeat that lock's solved flag and its rewards' taken flags; change
// them in both tables, or the view and the close-up will disagree. A reward's flag hides its child
// when set, and it need not be a taken flag: the gloves appear with cloves_hit and go with
// handwash_hit, the same flag that changes PlantStateDisplay. A row with no rewards only switches
// its picture. Several displays can share a zone, as the three easel rows on f3 m2 do, each with
// its own name at the end.
std::vector<DisplayRow> makeDisplays() {
    // clang-format off
    return {
        {"BoxLockDisplay", "BoxLockDisplayFace", F::num3579, "main", "m5", {{"box", F::box_taken}}},
        {"TapeWireLockDisplay", "TapeWireLockDisplayFace", F::colordone, "main", "m4",
         {{"tape", F::tape_taken}, {"wire", F::wire_taken}}},
        {"NetLockDisplay", "", F::num536, "f1", "m1", {{"net", F::net_taken}}},
        {"PlateLockDisplay", "", F::nmz, "f1", "m2", {{"plate", F::plate_taken}}},
        {"ClovesLockDisplay", "", F::num9847, "f1", "m3", {{"cloves1", F::cloves1_taken}, {"cloves2", F::cloves2_taken}}},
        {"RemoteLockDisplay", "", F::num7894, "f2", "m1", {{"remote", F::remote_taken}}},
        {"CutterLockDisplay", "", F::num6453, "f2", "m4", {{"cutter", F::cutter_taken}}},
        {"ColourBallsLockDisplay", "", F::symboldone, "f3", "m1",
         {{"red", F::red_taken}, {"blue", F::blue_taken}, {"yellow", F::yellow_taken}}},
        {"KnifeLockDisplay", "", F::num135, "f3", "m5", {{"knife", F::knife_taken}}},
        {"LaptopLockDisplay", "", F::symboldone1, "f3", "m6", {{"laptop", F::laptop_taken}}},
        {"CombusLockDisplay", "", F::arrowdone, "f4", "m2", {{"combus", F::combus_taken}}},
        {"BubbleLockDisplay", "", F::temp, "f4", "m3", {{"bubble", F::bubble_taken}}},
        {"FinalKeyLockDisplay", "", F::num29, "f4", "m5", {{"finalkey", F::finalkey_taken}}},
        {"LiquidLockDisplay", "", F::movedone, "f5", "m4", {{"liquid", F::liquid_taken}}},
        {"ConeLockDisplay", "", F::colordone1, "f5", "m5", {{"cone", F::cone_taken}}},
        // The pieces hide by their piece marks, there being no taken flags for them.
        {"RoundSymbolLockDisplay", "", F::num2496, "f2", "m2",
         {{"round_1", F::round1}, {"round_2", F::round2}, {"round_3", F::round3},
          {"symbol_1", F::symbol1}, {"symbol_2", F::symbol2}, {"symbol_3", F::symbol3}}},
        {"TabletPickupDisplay", "", F::click3, "f2", "m6", {{"clue4", F::clue4_taken}, {"tablet", F::tablet_taken}}},
        {"HandlePickupDisplay", "", F::key_hit, "f3", "m3", {{"handle", F::handle_taken}}},
        {"TvStateDisplay", "", F::remote_hit, "f2", "m3", {}},
        {"LeverStateDisplay", "", F::click8, "f1", "m3", {}, "lever_m3"},
        // Furniture that a close-up changes without a lock: the room shows what was done there.
        {"WardrobeStateDisplay", "", F::cutter_hit, "f3", "m3", {{"piece", F::piece_taken}}, "wardrobe_m3"},
        {"DresserStateDisplay", "", F::click1, "main", "m3", {{"sissor", F::sissor_taken}}, "dresser_m3"},
        // The gloves lie ready by the pot until the soil is soaked, which uses them.
        {"PlantGlovesDisplay", "", F::cloves_hit, "main", "m2", {{"gloves", F::handwash_hit}}, "gloves_m2"},
        {"PlantStateDisplay", "", F::handwash_hit, "main", "m2", {{"hand", F::hand_taken}}, "plant_m2"},
        {"EaselPlateDisplay", "", F::plate_hit, "f3", "m2", {}, "easelplate_m2"},
        {"EaselPaintDisplay", "", F::brush_hit, "f3", "m2", {}, "easelpaint_m2"},
        {"EaselStateDisplay", "", F::paper_hit, "f3", "m2", {{"fingerpaper", F::fingerpaper_taken}}, "easel_m2"},
        {"BarrelStateDisplay", "", F::net_hit, "f4", "m1", {{"key1", F::key1_taken}}, "barrel_m1"},
        {"MetalCabinetStateDisplay", "", F::arrowdone, "f4", "m2", {}, "cabinet_m2"},
        {"CupboardHandleDisplay", "", F::handle_hit, "f5", "m2", {}, "cupboardhandle_m2"},
        {"CupboardStateDisplay", "", F::cloth1_hit, "f5", "m2", {{"food", F::food_taken}}, "cupboard_m2"},
        {"StandStateDisplay", "", F::cone_hit, "f5", "m3", {}, "stand_m3"},
        {"NoticeNoteHouseDisplay", "", F::hint6, "f2", "m5", {}, "note5_m5"},
        {"NoticeNoteSunDisplay", "", F::hint7, "f2", "m5", {}, "note6_m5"},
    };
    // clang-format on
}

}  // namespace

// The table must outlive every lock and never be rebuilt: DialLock holds a reference to its row,
// and its reward handlers hold references into the row's reward list. The function-local static is
// filled once, on the first call.
std::span<const LockRow> lockTable() {
    static const std::vector<LockRow> table = makeLocks();
    return table;
}

// Searches the rows in order for an exact name match and gives null for an unknown symbol. The
// pointer leads into the static table, so it stays valid and must not be deleted.
const LockRow* lockBySymbol(std::string_view symbol) {
    for (const LockRow& row : lockTable()) {
        if (row.symbol == symbol) return &row;
    }
    return nullptr;
}

// Built once like the lock table, and for the same reason: each LockStateDisplay keeps a reference
// to its row.
std::span<const DisplayRow> displayTable() {
    static const std::vector<DisplayRow> table = makeDisplays();
    return table;
}

}  // namespace escape::scenes
