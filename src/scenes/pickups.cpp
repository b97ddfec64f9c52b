/*
 * Holds the close-ups that hand out items as constant tables, one array of frame rows per clip,
 * gathered in one list for the scene registry. ScriptedClip looks up the row of each frame it
 * reaches: waiting rows test world flags and jump ahead, rest rows arm the items to take. These
 * jumps stop on their target, so a clip shown again after its flag is set skips the animation with
 * its lock, unlock and any consume call in between. Each played stretch that has a Lock row
 * therefore needs an Unlock row before its rest.
 */
#include "scenes/pickups.h"

namespace escape::scenes {

namespace {

using state::Consume;

// The rows name only the fields a frame uses and leave the rest to their defaults;
// GCC 12 warns about that even for designated initializers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Frames without a script play on. Waiting frames stop; a lock frame starts the
// animation with input off, the unlock frame near its end gives input back.

constexpr FrameScript kHand[] = {
    {.frame = 1, .when = {"cloves_hit"}, .next = toFrame(2),
     .marks = {{{"d1", "cloves1_hit"}, {"d2", "cloves2_hit"}}}},
    {.frame = 2, .when = {"handwash_hit"}, .next = toLabel("a3")},
    {.frame = 3, .step = Step::Lock},
    {.frame = 72, .step = Step::Unlock},
    {.frame = 73, .label = "a3", .step = Step::Rest, .items = {{{"hand", 2, "hand_taken"}}}},
};

// The click sets click1 before playing from frame 2 and has the parent's DresserPicture open its
// own drawer. With click1 already set, frame 1 goes straight to 12 and `cc` is not armed.
constexpr FrameScript kSissor[] = {
    {.frame = 1, .when = {"click1"}, .next = toLabel("a3"),
     .target = {"cc", "cc_fun1", "click1", toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 11, .step = Step::Unlock},
    {.frame = 12, .label = "a3", .step = Step::Rest, .items = {{{"sissor", 6, "sissor_taken"}}}},
};

// Frame 1 has no click target, so without remote_hit it only stops; setting the flag and starting
// frame 2 must come from outside this row.
constexpr FrameScript kPaper1[] = {
    {.frame = 1, .when = {"remote_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 22, .step = Step::Unlock},
    {.frame = 23, .label = "a3", .step = Step::Rest, .items = {{{"paper1", 19, "paper1_taken"}}}},
};

// Each item has its own flag, so they can be taken in either order. With only tablet_taken set, a
// new showing hides `tablet` and still arms `clue4`.
constexpr FrameScript kTablet[] = {
    {.frame = 1, .when = {"click3"}, .next = toLabel("a3"),
     .target = {"cc", "cc_fun1", "click3", toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 29, .step = Step::Unlock},
    {.frame = 30, .label = "a3", .step = Step::Rest,
     .items = {{{"tablet", 20, "tablet_taken"}, {"clue4", 45, "clue4_taken"}}}},
};

// Three flags bring the clip on in turn. With plate_hit and brush_hit set but not paper_hit, a new
// showing goes 1, 2, 49 and waits there; with all three it ends on 75.
constexpr FrameScript kFingerpaper[] = {
    {.frame = 1, .when = {"plate_hit"}, .next = toFrame(2)},
    {.frame = 2, .when = {"brush_hit"}, .next = toLabel("a3")},
    {.frame = 3, .step = Step::Lock},
    {.frame = 48, .step = Step::Unlock},
    {.frame = 49, .label = "a3", .when = {"paper_hit"}, .next = toLabel("a5")},
    {.frame = 50, .label = "a4", .step = Step::Lock},
    {.frame = 74, .step = Step::Unlock},
    {.frame = 75, .label = "a5", .step = Step::Rest, .items = {{{"fingerpaper", 22, "fingerpaper_taken"}}}},
};

// With cutter_hit, piece_taken and key_hit set, a new showing runs 1, 24, 25, 58. Frame 24 moves
// on by afterTaken and does not test key_hit, so the piece must go first.
constexpr FrameScript kHandle[] = {
    {.frame = 1, .when = {"cutter_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 23, .step = Step::Unlock},
    // The piece lies loose in the opened wardrobe; once it is gone the lock for the key shows.
    {.frame = 24, .label = "a3", .step = Step::Rest, .items = {{{"piece", 26, "piece_taken"}}},
     .afterTaken = toLabel("a4")},
    {.frame = 25, .label = "a4", .when = {"key_hit"}, .next = toLabel("a6")},
    {.frame = 26, .label = "a5", .step = Step::Lock},
    {.frame = 57, .step = Step::Unlock},
    {.frame = 58, .label = "a6", .step = Step::Rest, .items = {{{"handle", 27, "handle_taken"}}}},
};

// With net_hit set, a new showing stops on 35, where `key1` is armed, or hidden if key1_taken is
// set as well.
constexpr FrameScript kKey1[] = {
    {.frame = 1, .when = {"net_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 34, .step = Step::Unlock},
    {.frame = 35, .label = "a3", .step = Step::Rest, .items = {{{"key1", 33, "key1_taken"}}}},
};

// Frame 4 has no row, so the clip plays through it, input already on, to the wait on 5.
constexpr FrameScript kFood[] = {
    {.frame = 1, .when = {"handle_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 3, .step = Step::Unlock},
    {.frame = 5, .label = "a3", .when = {"cloth1_hit"}, .next = toLabel("a5")},
    {.frame = 6, .label = "a4", .step = Step::Lock},
    {.frame = 15, .step = Step::Unlock},
    {.frame = 16, .label = "a5", .step = Step::Rest, .items = {{{"food", 38, "food_taken"}}}},
};

// knifefun runs on frame 44, which only the played animation passes; a later showing jumps from 1
// to 45 and does not call it again. boxfun waits until the sheet is taken.
constexpr FrameScript kSheet[] = {
    {.frame = 1, .when = {"knife1_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 44, .step = Step::Unlock, .call = Consume::knifefun},
    {.frame = 45, .label = "a3", .step = Step::Rest, .items = {{{"sheet", 40, "sheet_taken", Consume::boxfun}}}},
};

// Calls the same knifefun as the sheet but waits on its own knife2_hit, so the two cuts are
// recorded apart.
constexpr FrameScript kCloth3[] = {
    {.frame = 1, .when = {"knife2_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 142, .step = Step::Unlock, .call = Consume::knifefun},
    {.frame = 143, .label = "a3", .step = Step::Rest, .items = {{{"cloth3", 47, "cloth3_taken", Consume::clothfun}}}},
};

// The animation's end consumes nothing; keyfun runs when `key3` is taken.
constexpr FrameScript kKey3[] = {
    {.frame = 1, .when = {"keypiece_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 6, .step = Step::Unlock},
    {.frame = 7, .label = "a3", .step = Step::Rest, .items = {{{"key3", 49, "key3_taken", Consume::keyfun}}}},
};

// A click starts this one: `cc` sets click7 and plays from 2. h2sfun runs at the taking of
// `bottle1`, not on the unlock frame.
constexpr FrameScript kBottle1[] = {
    {.frame = 1, .when = {"click7"}, .next = toLabel("a3"), .target = {"cc", "mcc", "click7", toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 23, .step = Step::Unlock},
    {.frame = 24, .label = "a3", .step = Step::Rest, .items = {{{"bottle1", 50, "bottle1_taken", Consume::h2sfun}}}},
};

// Both flags are needed, in either order. With only pin_hit set, frame 1 shows `pin`, hides
// `battery` and stays. Taking `mobile` hides `ss` with it.
constexpr FrameScript kMobile[] = {
    {.frame = 1, .when = {"pin_hit", "battery_hit"}, .next = toLabel("a3"),
     .marks = {{{"pin", "pin_hit"}, {"battery", "battery_hit"}}}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 112, .step = Step::Unlock},
    {.frame = 113, .label = "a3", .step = Step::Rest,
     .items = {{{"mobile", 43, "mobile_taken", Consume::cellfun, "ss"}}}},
};

// Each waiting frame tests its own stage, and click12 comes before click11. Targets ending in
// false stop on the next frame, as no animation lies between. With click9, click10 and both hit
// flags set but not click12, a new showing runs 1, 2, 7, 8 and arms `cc3`.
constexpr FrameScript kTv[] = {
    {.frame = 1, .when = {"click9"}, .next = toFrame(2), .target = {"cc", "mcc", "click9", toFrame(2), false}},
    {.frame = 2, .when = {"click10"}, .next = toLabel("a3"), .target = {"cc1", "mcc1", "click10", toFrame(3)}},
    {.frame = 3, .step = Step::Lock},
    {.frame = 6, .step = Step::Unlock},
    {.frame = 7, .label = "a3", .when = {"remote1_hit", "tab_hit"}, .next = toLabel("a4"),
     .marks = {{{"remote1", "remote1_hit"}, {"tab", "tab_hit"}}}},
    {.frame = 8, .label = "a4", .when = {"click12"}, .next = toLabel("a6"),
     .target = {"cc3", "mcc3", "click12", toLabel("a5")}},
    {.frame = 9, .label = "a5", .step = Step::Lock},
    {.frame = 14, .step = Step::Unlock},
    {.frame = 15, .label = "a6", .when = {"click11"}, .next = toLabel("a7"),
     .target = {"cc4", "mcc4", "click11", toLabel("a7"), false}},
    {.frame = 16, .label = "a7", .step = Step::Rest, .items = {{{"tv", 52, "remote1_taken", Consume::remotefun}}}},
};

// sissorfun runs at the unlock on 56, tabletfun only when `tab` is taken, which may be in a later
// showing.
constexpr FrameScript kTab[] = {
    {.frame = 1, .when = {"sissor1_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 56, .step = Step::Unlock, .call = Consume::sissorfun},
    {.frame = 57, .label = "a3", .step = Step::Rest, .items = {{{"tab", 53, "tab_taken", Consume::tabletfun}}}},
};

// Shares sissorfun with kTab but has its own sissor2_hit, so one cut does not count as the other.
constexpr FrameScript kCelos[] = {
    {.frame = 1, .when = {"sissor2_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 25, .step = Step::Unlock, .call = Consume::sissorfun},
    {.frame = 26, .label = "a3", .step = Step::Rest, .items = {{{"celos", 54, "celos_taken", Consume::celofun}}}},
};

// The close-ups of the examine panel that hand out counted pieces, taken by a press.
// The knife cuts the sheet open, then the three nails lie ready.
constexpr FrameScript kNail[] = {
    {.frame = 1, .when = {"knife3_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 170, .step = Step::Unlock, .call = Consume::knifefun},
    {.frame = 171, .label = "a3", .step = Step::Rest,
     .items = {{{"nail_1", 48, "nail1", {}, {}, 1}, {"nail_3", 48, "nail3", {}, {}, 3}, {"nail_2", 48, "nail2", {}, {}, 2}}}},
};

// The bottle is poured into the bowl, and each nail dropped in raises one stick to take.
// Made afresh at every showing, the bowl replays its jumps from the flags to the stage
// reached.
constexpr FrameScript kStick[] = {
    {.frame = 1, .when = {"bottle1_hit"}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 30, .step = Step::Unlock},
    {.frame = 31, .label = "a3", .when = {"sheet1_hit"}, .next = toLabel("a5")},
    // A nail's drop unlocks input 10 ms after this lock, so the rise plays with input on.
    {.frame = 32, .label = "a4", .step = Step::Lock},
    {.frame = 54, .step = Step::Unlock},
    {.frame = 55, .label = "a5", .step = Step::Rest, .items = {{{"stick_1", 21, "stick1", {}, {}, 1}}},
     .afterTaken = toLabel("a6")},
    {.frame = 56, .label = "a6", .when = {"sheet2_hit"}, .next = toLabel("a8")},
    {.frame = 57, .label = "a7", .step = Step::Lock},
    {.frame = 79, .step = Step::Unlock},
    {.frame = 80, .label = "a8", .step = Step::Rest, .items = {{{"stick_2", 21, "stick2", {}, {}, 2}}},
     .afterTaken = toLabel("a9")},
    {.frame = 81, .label = "a9", .when = {"sheet3_hit"}, .next = toLabel("a11")},
    {.frame = 82, .label = "a10", .step = Step::Lock},
    {.frame = 104, .step = Step::Unlock},
    {.frame = 105, .label = "a11", .step = Step::Rest, .items = {{{"stick_3", 21, "stick3", {}, {}, 3}}},
     .afterTaken = toLabel("a12")},
    {.frame = 106, .label = "a12", .step = Step::Rest, .call = Consume::bowlfun},
};

// The number is the frame count the registry demands of the art at least. It equals the last
// scripted frame, 73 for kHand, so moving a rest frame means changing both. The last column lists
// children the art must have; a name the script also gives, like `ss`, is added once.
constexpr ScriptedRow kPickups[] = {
    {"HandPickup", 73, kHand, {"hit"}},
    {"SissorPickup", 12, kSissor, {}},
    {"Paper1Pickup", 23, kPaper1, {"hit"}},
    {"TabletPickup", 30, kTablet, {}},
    {"FingerpaperPickup", 75, kFingerpaper, {"hit"}},
    {"HandlePickup", 58, kHandle, {"hit"}},
    {"Key1Pickup", 35, kKey1, {"hit"}},
    {"FoodPickup", 16, kFood, {"hit"}},
    {"SheetPickup", 45, kSheet, {"hit"}},
    {"Cloth3Pickup", 143, kCloth3, {"hit"}},
    {"Key3Pickup", 7, kKey3, {"hit"}},
    {"Bottle1Pickup", 24, kBottle1, {}},
    {"MobilePickup", 113, kMobile, {"hit", "ss"}},
    {"TvPickup", 16, kTv, {"hit"}},
    {"TabPickup", 57, kTab, {"hit"}},
    {"CelosPickup", 26, kCelos, {"hit"}},
    {"NailPickup", 171, kNail, {"hit"}},
    {"StickPickup", 106, kStick, {"hit"}},
};

#pragma GCC diagnostic pop

}  // namespace

// The registered factories keep references to these rows, so the table must stay in static
// storage.
std::span<const ScriptedRow> pickupTable() { return kPickups; }

}  // namespace escape::scenes
