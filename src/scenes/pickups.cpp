/*
 * Describes each item-giving close-up as constant data: an array of frame scripts says where the
 * clip waits, which stretch plays with input off and what the rest frame hands out. Progress lives
 * in the world flags, so a clip shown again walks from frame 1 through its `when` jumps to the
 * stage those flags record, passing over animations already seen. The table at the end joins each
 * script to its art symbol, and the scene registry reads it twice, to register a ScriptedClip per
 * row and to list the frames, labels and children the art needs.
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
    {.frame = 1, .when = {F::cloves_hit}, .next = toFrame(2),
     .marks = {{{"d1", F::cloves1_hit}, {"d2", F::cloves2_hit}}}},
    {.frame = 2, .when = {F::handwash_hit}, .next = toLabel("a3")},
    {.frame = 3, .step = Step::Lock},
    {.frame = 72, .step = Step::Unlock},
    {.frame = 73, .label = "a3", .step = Step::Rest, .items = {{{"hand", 2, F::hand_taken}}}},
};

// Frame 1 has two ways on. A press on `cc` records click1 and goes to frame 2, so the animation
// plays; a later showing finds click1 set and lands on a3, frame 12. DresserPicture reads the same
// click1 and sissor_taken to draw the view, so a change of flags here must be made there too.
constexpr FrameScript kSissor[] = {
    {.frame = 1, .when = {F::click1}, .next = toLabel("a3"),
     .target = {"cc", "cc_fun1", F::click1, toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 11, .step = Step::Unlock},
    {.frame = 12, .label = "a3", .step = Step::Rest, .items = {{{"sissor", 6, F::sissor_taken}}}},
};

// This script only reads remote_hit and has no target that sets it. With the flag set, frame 1
// jumps to 23 and passes neither the lock on 2 nor the unlock on 22; a jump landing between those
// two would meet an unlock without its lock.
constexpr FrameScript kPaper1[] = {
    {.frame = 1, .when = {F::remote_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 22, .step = Step::Unlock},
    {.frame = 23, .label = "a3", .step = Step::Rest, .items = {{{"paper1", 19, F::paper1_taken}}}},
};

// The rest frame offers two items, each with its own taken flag, so taking one does not record the
// other as taken.
constexpr FrameScript kTablet[] = {
    {.frame = 1, .when = {F::click3}, .next = toLabel("a3"),
     .target = {"cc", "cc_fun1", F::click3, toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 29, .step = Step::Unlock},
    {.frame = 30, .label = "a3", .step = Step::Rest,
     .items = {{{"tablet", 20, F::tablet_taken}, {"clue4", 45, F::clue4_taken}}}},
};

// Three flags move this clip through two animations. With plate_hit and brush_hit set but
// paper_hit clear, a new showing goes 1, 2, 49 and waits there; once paper_hit is set too, it goes
// on from 49 to 75 and skips the second animation.
constexpr FrameScript kFingerpaper[] = {
    {.frame = 1, .when = {F::plate_hit}, .next = toFrame(2)},
    {.frame = 2, .when = {F::brush_hit}, .next = toLabel("a3")},
    {.frame = 3, .step = Step::Lock},
    {.frame = 48, .step = Step::Unlock},
    {.frame = 49, .label = "a3", .when = {F::paper_hit}, .next = toLabel("a5")},
    {.frame = 50, .label = "a4", .step = Step::Lock},
    {.frame = 74, .step = Step::Unlock},
    {.frame = 75, .label = "a5", .step = Step::Rest, .items = {{{"fingerpaper", 22, F::fingerpaper_taken}}}},
};

// Frame 24 has no `when`, so the script leaves it through `afterTaken`, and key_hit is not looked
// at until the piece is gone. With cutter_hit and piece_taken set and key_hit clear, a new showing
// goes 1, 24, 25 and waits.
constexpr FrameScript kHandle[] = {
    {.frame = 1, .when = {F::cutter_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 23, .step = Step::Unlock},
    // The piece lies loose in the opened wardrobe; once it is gone the lock for the key shows.
    {.frame = 24, .label = "a3", .step = Step::Rest, .items = {{{"piece", 26, F::piece_taken}}},
     .afterTaken = toLabel("a4")},
    {.frame = 25, .label = "a4", .when = {F::key_hit}, .next = toLabel("a6")},
    {.frame = 26, .label = "a5", .step = Step::Lock},
    {.frame = 57, .step = Step::Unlock},
    {.frame = 58, .label = "a6", .step = Step::Rest, .items = {{{"handle", 27, F::handle_taken}}}},
};

// The unlock on 34 must stay ahead of the rest frame, because the key can be pressed only with
// input on.
constexpr FrameScript kKey1[] = {
    {.frame = 1, .when = {F::net_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 34, .step = Step::Unlock},
    {.frame = 35, .label = "a3", .step = Step::Rest, .items = {{{"key1", 33, F::key1_taken}}}},
};

// The first animation is very short: input comes back on 3, frame 4 has no script and plays on,
// and 5 waits for the cloth. With handle_hit alone a new showing stops on 5; with cloth1_hit as
// well it reaches 16.
constexpr FrameScript kFood[] = {
    {.frame = 1, .when = {F::handle_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 3, .step = Step::Unlock},
    {.frame = 5, .label = "a3", .when = {F::cloth1_hit}, .next = toLabel("a5")},
    {.frame = 6, .label = "a4", .step = Step::Lock},
    {.frame = 15, .step = Step::Unlock},
    {.frame = 16, .label = "a5", .step = Step::Rest, .items = {{{"food", 38, F::food_taken}}}},
};

// knifefun sits on frame 44, inside the animation, so it runs when the cut is played. A later
// showing jumps from 1 to 45 and does not run it again, which would no longer hold if the call
// moved to the rest frame.
constexpr FrameScript kSheet[] = {
    {.frame = 1, .when = {F::knife1_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 44, .step = Step::Unlock, .call = Consume::knifefun},
    {.frame = 45, .label = "a3", .step = Step::Rest, .items = {{{"sheet", 40, F::sheet_taken, Consume::boxfun}}}},
};

// knifefun is shared with kSheet and kNail, but each script waits on its own knife flag, so one
// cut does not open the other close-ups.
constexpr FrameScript kCloth3[] = {
    {.frame = 1, .when = {F::knife2_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 142, .step = Step::Unlock, .call = Consume::knifefun},
    {.frame = 143, .label = "a3", .step = Step::Rest, .items = {{{"cloth3", 47, F::cloth3_taken, Consume::clothfun}}}},
};

// The unlock frame makes no call here; keyfun belongs to the handed-out item, not to the
// animation.
constexpr FrameScript kKey3[] = {
    {.frame = 1, .when = {F::keypiece_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 6, .step = Step::Unlock},
    {.frame = 7, .label = "a3", .step = Step::Rest, .items = {{{"key3", 49, F::key3_taken, Consume::keyfun}}}},
};

// Started by a press on `cc`, not by a dropped item, which is why its row below lists no `hit`
// part.
constexpr FrameScript kBottle1[] = {
    {.frame = 1, .when = {F::click7}, .next = toLabel("a3"), .target = {"cc", "mcc", F::click7, toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 23, .step = Step::Unlock},
    {.frame = 24, .label = "a3", .step = Step::Rest, .items = {{{"bottle1", 50, F::bottle1_taken, Consume::h2sfun}}}},
};

// Frame 1 waits for both flags, and the marks tie each part to its own flag, so a half-filled
// state can be shown: with pin_hit set and battery_hit clear, the clip stays on 1 with only the
// pin in place. `ss` is a second child hidden together with the item.
constexpr FrameScript kMobile[] = {
    {.frame = 1, .when = {F::pin_hit, F::battery_hit}, .next = toLabel("a3"),
     .marks = {{{"pin", F::pin_hit}, {"battery", F::battery_hit}}}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 112, .step = Step::Unlock},
    {.frame = 113, .label = "a3", .step = Step::Rest,
     .items = {{{"mobile", 43, F::mobile_taken, Consume::cellfun, "ss"}}}},
};

// The stages run click9, click10, both dropped items, click12, click11; the click numbers do not
// follow the frame order. A target ending in `false` stops on its frame instead of playing on, as
// no animation follows it. With click9, click10, remote1_hit and tab_hit set and click12 clear, a
// new showing goes 1, 2, 7, 8 and waits; pressing `cc3` then plays from a5, while a later showing
// jumps straight to a6.
constexpr FrameScript kTv[] = {
    {.frame = 1, .when = {F::click9}, .next = toFrame(2), .target = {"cc", "mcc", F::click9, toFrame(2), false}},
    {.frame = 2, .when = {F::click10}, .next = toLabel("a3"), .target = {"cc1", "mcc1", F::click10, toFrame(3)}},
    {.frame = 3, .step = Step::Lock},
    {.frame = 6, .step = Step::Unlock},
    {.frame = 7, .label = "a3", .when = {F::remote1_hit, F::tab_hit}, .next = toLabel("a4"),
     .marks = {{{"remote1", F::remote1_hit}, {"tab", F::tab_hit}}}},
    {.frame = 8, .label = "a4", .when = {F::click12}, .next = toLabel("a6"),
     .target = {"cc3", "mcc3", F::click12, toLabel("a5")}},
    {.frame = 9, .label = "a5", .step = Step::Lock},
    {.frame = 14, .step = Step::Unlock},
    {.frame = 15, .label = "a6", .when = {F::click11}, .next = toLabel("a7"),
     .target = {"cc4", "mcc4", F::click11, toLabel("a7"), false}},
    {.frame = 16, .label = "a7", .step = Step::Rest, .items = {{{"tv", 52, F::remote1_taken, Consume::remotefun}}}},
};

// Two operations belong to different moments: sissorfun to the end of the cut on frame 56,
// tabletfun to the item handed out on 57.
constexpr FrameScript kTab[] = {
    {.frame = 1, .when = {F::sissor1_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 56, .step = Step::Unlock, .call = Consume::sissorfun},
    {.frame = 57, .label = "a3", .step = Step::Rest, .items = {{{"tab", 53, F::tab_taken, Consume::tabletfun}}}},
};

// Uses sissor2_hit where kTab uses sissor1_hit, so the two cuts keep separate progress although
// both end in sissorfun.
constexpr FrameScript kCelos[] = {
    {.frame = 1, .when = {F::sissor2_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 25, .step = Step::Unlock, .call = Consume::sissorfun},
    {.frame = 26, .label = "a3", .step = Step::Rest, .items = {{{"celos", 54, F::celos_taken, Consume::celofun}}}},
};

// The close-ups of the examine panel that hand out counted pieces, taken by a press.
// The knife cuts the sheet open, then the three nails lie ready.
constexpr FrameScript kNail[] = {
    {.frame = 1, .when = {F::knife3_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 170, .step = Step::Unlock, .call = Consume::knifefun},
    {.frame = 171, .label = "a3", .step = Step::Rest,
     .items = {{{"nail_1", 48, F::nail1, {}, {}, 1}, {"nail_3", 48, F::nail3, {}, {}, 3}, {"nail_2", 48, F::nail2, {}, {}, 2}}}},
};

// The bottle is poured into the bowl, and each nail dropped in raises one stick to take.
// Made afresh at every showing, the bowl replays its jumps from the flags to the stage
// reached.
constexpr FrameScript kStick[] = {
    {.frame = 1, .when = {F::bottle1_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 30, .step = Step::Unlock},
    {.frame = 31, .label = "a3", .when = {F::sheet1_hit}, .next = toLabel("a5")},
    // A nail's drop unlocks input 10 ms after this lock, so the rise plays with input on.
    {.frame = 32, .label = "a4", .step = Step::Lock},
    {.frame = 54, .step = Step::Unlock},
    {.frame = 55, .label = "a5", .step = Step::Rest, .items = {{{"stick_1", 21, F::stick1, {}, {}, 1}}},
     .afterTaken = toLabel("a6")},
    {.frame = 56, .label = "a6", .when = {F::sheet2_hit}, .next = toLabel("a8")},
    {.frame = 57, .label = "a7", .step = Step::Lock},
    {.frame = 79, .step = Step::Unlock},
    {.frame = 80, .label = "a8", .step = Step::Rest, .items = {{{"stick_2", 21, F::stick2, {}, {}, 2}}},
     .afterTaken = toLabel("a9")},
    {.frame = 81, .label = "a9", .when = {F::sheet3_hit}, .next = toLabel("a11")},
    {.frame = 82, .label = "a10", .step = Step::Lock},
    {.frame = 104, .step = Step::Unlock},
    {.frame = 105, .label = "a11", .step = Step::Rest, .items = {{{"stick_3", 21, F::stick3, {}, {}, 3}}},
     .afterTaken = toLabel("a12")},
    {.frame = 106, .label = "a12", .step = Step::Rest, .call = Consume::bowlfun},
};

// The number in each row is its script's last frame, and the art check takes it as the symbol's
// least frame count, so lengthening a script means changing both. The last list names children the
// art must have beyond those the check gathers from marks, targets and items; a name found twice,
// such as `ss`, is added once. The symbol must match the name used where the close-up is placed,
// as in the registry's placements.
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

// The registered factories keep references to these rows, so the span must go on pointing at
// static storage; rows built in a local container would dangle once a clip is made.
std::span<const ScriptedRow> pickupTable() { return kPickups; }

}  // namespace escape::scenes
