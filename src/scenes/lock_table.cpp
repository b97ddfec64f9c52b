#include "scenes/lock_table.h"

namespace escape::scenes {

namespace {

// Digit dials show the digit n - 1 on frame n, so the code 3 5 7 9 is frames 4 6 8 10.
constexpr std::string_view kDigits = "DigitDial";
// Picture dials show picture N (Pic<N>) on frame N.
constexpr std::string_view kPictures = "PictureDial";

// The counted stacks that RoundSymbolLock hands out.
constexpr int kRounds = 9;
constexpr int kSymbols = 10;

constexpr OpeningStep solve() { return {}; }
constexpr OpeningStep take(state::Consume operation) { return {operation}; }

std::vector<LockRow> makeLocks() {
    // clang-format off
    return {
        {"BoxLock", "num3579", "main", "m5", kDigits, {4, 6, 8, 10}, {"cut_hit"},
         {solve(), take(state::Consume::boardfun)}, 200, 20, 21,
         {{"box", 5, "box_taken"}}},
        {"TapeWireLock", "colordone", "main", "m4", kPictures, {10, 1, 8}, {"cone_hit"},
         {solve()}, 200, 15, 16,
         {{"tape", 3, "tape_taken"}, {"wire", 4, "wire_taken"}}},
        // The bubbles go before the flag is set; the opener after, so that it is removed
        // rather than handed back.
        {"NetLock", "num536", "f1", "m1", kDigits, {6, 4, 7}, {"bobble1_hit", "bobble2_hit", "bobble3_hit"},
         {take(state::Consume::bobblefun), solve(), take(state::Consume::stickfun)}, 200, 12, 13,
         {{"net", 8, "net_taken"}}},
        {"PlateLock", "nmz", "f1", "m2", kPictures, {10, 2, 5}, {"redball_hit", "yellowball_hit", "blueball_hit"},
         {solve(), take(state::Consume::redfun), take(state::Consume::yellowfun), take(state::Consume::bluefun)}, 200, 14, 15,
         {{"plate", 12, "plate_taken"}}},
        {"ClovesLock", "num9847", "f1", "m3", kDigits, {10, 9, 8, 5}, {"click8"},
         {solve(), take(state::Consume::mobilefun)}, 200, 15, 16,
         {{"cloves1", 13, "cloves1_taken"}, {"cloves2", 14, "cloves2_taken"}}},
        {"RemoteLock", "num7894", "f2", "m1", kDigits, {8, 9, 10, 5}, {"hint3"},
         {take(state::Consume::handfun), solve()}, 400, 14, 15,
         {{"remote", 16, "remote_taken"}}},
        {"CutterLock", "num6453", "f2", "m4", kDigits, {7, 5, 6, 4}, {"hint1"},
         {solve()}, 200, 14, 15,
         {{"cutter", 18, "cutter_taken"}}},
        {"ColourBallsLock", "symboldone", "f3", "m1", kPictures, {6, 10, 4}, {"hint5", "hint6", "hint7"},
         {solve(), take(state::Consume::platefun), take(state::Consume::cupfun)}, 200, 14, 15,
         {{"blue", 23, "blue_taken"}, {"red", 24, "red_taken"}, {"yellow", 25, "yellow_taken"}}},
        {"KnifeLock", "num135", "f3", "m5", kDigits, {2, 4, 6}, {"combus_hit"},
         {solve(), take(state::Consume::cluefun)}, 200, 14, 15,
         {{"knife", 31, "knife_taken"}}},
        {"LaptopLock", "symboldone1", "f3", "m6", kPictures, {3, 7, 12, 6}, {"hint9"},
         {solve()}, 200, 16, 17,
         {{"laptop", 32, "laptop_taken"}}},
        {"CombusLock", "arrowdone", "f4", "m2", kPictures, {5, 3, 3, 5, 3, 5, 5, 3, 4}, {},
         {solve()}, 200, 9, 10,
         {{"combus", 34, "combus_taken"}}},
        {"BubbleLock", "temp", "f4", "m3", kPictures, {3, 10, 6, 8}, {"hint10"},
         {solve(), take(state::Consume::tempfun)}, 200, 16, 17,
         {{"bubble", 35, "bubble_taken"}}},
        {"FinalKeyLock", "num29", "f4", "m5", kDigits, {3, 7, 10, 10, 9}, {"fingerprint_hit"},
         {take(state::Consume::laptopfun), solve()}, 200, 19, 20,
         {{"finalkey", 36, "finalkey_taken"}}},
        {"LiquidLock", "movedone", "f5", "m4", kPictures, {5, 4, 2, 3}, {"hint11"},
         {solve()}, 200, 15, 16,
         {{"liquid", 39, "liquid_taken"}}},
        {"ConeLock", "colordone1", "f5", "m5", kPictures, {6, 4, 7, 10}, {"hint8"},
         {solve()}, 200, 14, 15,
         {{"cone", 37, "cone_taken"}}},
        // Its open fridge holds the round blades and the silver symbols, taken piece by
        // piece into their stacks instead of as rewards.
        {"RoundSymbolLock", "num2496", "f2", "m2", kDigits, {3, 5, 10, 7}, {"hint2"},
         {solve(), take(state::Consume::clue1fun)}, 200, 14, 15,
         {},
         {{"round_1", kRounds, 1}, {"round_2", kRounds, 2}, {"symbol_2", kSymbols, 2},
          {"symbol_3", kSymbols, 3}, {"round_3", kRounds, 3}, {"symbol_1", kSymbols, 1}}},
    };
    // clang-format on
}

std::vector<DisplayRow> makeDisplays() {
    // clang-format off
    return {
        {"BoxLockDisplay", "BoxLockDisplayFace", "num3579", "main", "m5", {{"box", "box_taken"}}},
        {"TapeWireLockDisplay", "TapeWireLockDisplayFace", "colordone", "main", "m4",
         {{"tape", "tape_taken"}, {"wire", "wire_taken"}}},
        {"NetLockDisplay", "", "num536", "f1", "m1", {{"net", "net_taken"}}},
        {"PlateLockDisplay", "", "nmz", "f1", "m2", {{"plate", "plate_taken"}}},
        {"ClovesLockDisplay", "", "num9847", "f1", "m3", {{"cloves1", "cloves1_taken"}, {"cloves2", "cloves2_taken"}}},
        {"RemoteLockDisplay", "", "num7894", "f2", "m1", {{"remote", "remote_taken"}}},
        {"CutterLockDisplay", "", "num6453", "f2", "m4", {{"cutter", "cutter_taken"}}},
        {"ColourBallsLockDisplay", "", "symboldone", "f3", "m1",
         {{"red", "red_taken"}, {"blue", "blue_taken"}, {"yellow", "yellow_taken"}}},
        {"KnifeLockDisplay", "", "num135", "f3", "m5", {{"knife", "knife_taken"}}},
        {"LaptopLockDisplay", "", "symboldone1", "f3", "m6", {{"laptop", "laptop_taken"}}},
        {"CombusLockDisplay", "", "arrowdone", "f4", "m2", {{"combus", "combus_taken"}}},
        {"BubbleLockDisplay", "", "temp", "f4", "m3", {{"bubble", "bubble_taken"}}},
        {"FinalKeyLockDisplay", "", "num29", "f4", "m5", {{"finalkey", "finalkey_taken"}}},
        {"LiquidLockDisplay", "", "movedone", "f5", "m4", {{"liquid", "liquid_taken"}}},
        {"ConeLockDisplay", "", "colordone1", "f5", "m5", {{"cone", "cone_taken"}}},
        // The pieces hide by their piece marks, there being no taken flags for them.
        {"RoundSymbolLockDisplay", "", "num2496", "f2", "m2",
         {{"round_1", "round1"}, {"round_2", "round2"}, {"round_3", "round3"},
          {"symbol_1", "symbol1"}, {"symbol_2", "symbol2"}, {"symbol_3", "symbol3"}}},
        {"TabletPickupDisplay", "", "click3", "f2", "m6", {{"clue4", "clue4_taken"}, {"tablet", "tablet_taken"}}},
        {"HandlePickupDisplay", "", "key_hit", "f3", "m3", {{"handle", "handle_taken"}}},
        {"TvStateDisplay", "", "remote_hit", "f2", "m3", {}},
        {"LeverStateDisplay", "", "click8", "f1", "m3", {}, "lever_m3"},
        {"WardrobeStateDisplay", "", "cutter_hit", "f3", "m3", {{"piece", "piece_taken"}}, "wardrobe_m3"},
    };
    // clang-format on
}

}  // namespace

std::span<const LockRow> lockTable() {
    static const std::vector<LockRow> table = makeLocks();
    return table;
}

const LockRow* lockBySymbol(std::string_view symbol) {
    for (const LockRow& row : lockTable()) {
        if (row.symbol == symbol) return &row;
    }
    return nullptr;
}

std::span<const DisplayRow> displayTable() {
    static const std::vector<DisplayRow> table = makeDisplays();
    return table;
}

}  // namespace escape::scenes
