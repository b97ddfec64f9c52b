/*
 * Holds the way through the game as one table and turns the table's numbers into words. A row says
 * where a step is taken, which fields must be set before it, which fields it sets and the actions,
 * if any, that do it; the planner and the route reach the rows through steps() and finalStep() and
 * keep their addresses. The first call of steps() builds the table, and it stays unchanged and in
 * place from then on. The last row must remain the front door. Names come back as stored, except
 * in codeText(), which translates the picture words itself.
 */
#include "guide/steps.h"

#include <array>
#include <iterator>

#include "inventory/catalogue.h"
#include "platform/text_catalogue.h"
#include "scenes/lock_table.h"

namespace escape::guide {

namespace {

using K = ActionKind;
using platform::N_;

// The table uses this for a plain tap on a symbol. Where one step sets several fields, each click
// names in `skipIf` the field it brings, which tells the finished clicks of a half-done step from
// those still open: in lift_notes the first click carries hint6 and the second hint7. A step with
// a single click leaves `skipIf` out, since the step's own `sets` already say whether it is done.
constexpr Action click(std::string_view path, state::FieldRef skipIf = {}) {
    // The default `skipIf` names no field. In all of these helpers the designated names have to
    // follow the order in which Action declares its members, or the code does not compile; a
    // member left out keeps its default.
    return {.kind = K::Click, .path = path, .skipIf = skipIf};
}
// `item` is the number of the thing dropped and `path` the symbol it is dropped on, usually the
// close-up's `box.hit`. The same drop may stand several times in one step: free_sticks drops item
// 48 on `box.hit` three times, and only sheet1_hit, sheet2_hit and sheet3_hit in `skipIf` tell the
// three apart. The order of the actions matters there too, as each nail is followed by the click
// that takes the stick it frees.
constexpr Action drop(int item, std::string_view path, state::FieldRef skipIf = {}) {
    // Here `path` comes before `item`, the reverse of the parameters, because the initializer
    // follows Action's own order. A call with the two arguments swapped does not compile, as a
    // path does not convert to an int.
    return {.kind = K::Drop, .path = path, .item = item, .skipIf = skipIf};
}
// Stands for setting the dials of the lock that the step names in `lock`. The action carries no
// path and no numbers, because the code belongs to the lock's own row, where codeText() also finds
// it. In the table a step with dials() has this one action, a `lock` and a `clue`, and no `what`
// or `exact` words. A new lock step without its `lock` symbol would leave nothing to say which
// dials are meant.
constexpr Action dials() {
    return {.kind = K::Dials};
}
// Used by the steps that are finished by looking: look_painting, read_notice_board,
// read_bookshelf, read_jar_shelf and read_computer go to a zone, have nothing to tap and set a
// single hint field, so the wait is their one action. The looks at things in the bag, such as
// read_card, go without it and have an empty action list.
constexpr Action wait(int ms) {
    return {.kind = K::Wait, .ms = ms};
}
// A click that has no flag of its own: done once the close-up has left `frame`.
constexpr Action clickOnFrame(std::string_view path, int frame) {
    // The one use is the laptop's lid in scan_print, with frame 1. The `sets` of that step hold
    // just fingerprint_hit, which belongs to the drop that follows, so there is no field that
    // `skipIf` could name for the lid. The frame on which the close-up stands serves instead as
    // the sign that the click is still due.
    return {.kind = K::Click, .path = path, .atFrame = frame};
}

// The rows name only the fields a step uses and leave the rest to their defaults;
// GCC 12 warns about that even for designated initializers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The steps in the order the walkthrough page tells them: room by room, as a player
// who looks everywhere first meets them.
std::vector<Step> makeSteps() {
    // clang-format off
    return {
        // ---- Entrance hall
        {.id = "take_bottle", .view = "main", .sets = {F::bottle_taken}, .actions = {click("bottle")},
         .what = N_("A green bottle stands on the floor"), .exact = N_("Take the green bottle from the floor of the Entrance hall")},
        {.id = "take_paper", .view = "main", .sets = {F::paper_taken}, .actions = {click("paper")},
         .what = N_("A sheet of paper lies on the floor"), .exact = N_("Take the paper from the floor of the Entrance hall")},
        {.id = "look_painting", .view = "main", .zone = 1, .sets = {F::hint1}, .actions = {wait(100)},
         .what = N_("The painting hides a code"), .exact = N_("Open the painting: the kitchen drawer's code is 6 4 5 3")},
        {.id = "open_dresser", .view = "main", .zone = 3, .sets = {F::click1}, .actions = {click("box.cc")},
         .what = N_("The dresser has a drawer that opens"), .exact = N_("Open the dresser's drawer")},
        {.id = "take_scissors", .view = "main", .zone = 3, .needs = {F::click1}, .sets = {F::sissor_taken},
         .actions = {click("box.sissor")},
         .what = N_("The open drawer holds scissors"), .exact = N_("Take the scissors from the dresser's drawer")},

        // ---- Living room
        {.id = "take_opener", .view = "f1", .sets = {F::opener_taken}, .actions = {click("opener")},
         .what = N_("An opener lies in the room"), .exact = N_("Take the opener in the Living room")},
        {.id = "take_cell", .view = "f1", .sets = {F::cell_taken}, .actions = {click("cell")},
         .what = N_("A dead phone lies in the room"), .exact = N_("Take the dead phone in the Living room")},
        {.id = "pull_lever", .view = "f1", .zone = 3, .sets = {F::click8}, .actions = {click("lever.cc")},
         .what = N_("The wall safe has a lever beside it"), .exact = N_("Pull the lever beside the wall safe")},
        {.id = "turn_crank", .view = "f1", .zone = 4, .sets = {F::click2}, .actions = {click("box.cc")},
         .what = N_("The marble run has a crank"), .exact = N_("Turn the crank of the marble run")},

        // ---- Kitchen
        {.id = "take_battery", .view = "f2", .sets = {F::battery_taken}, .actions = {click("battery")},
         .what = N_("A battery lies in the room"), .exact = N_("Take the battery in the Kitchen")},
        {.id = "open_drawer", .view = "f2", .zone = 4, .needs = {F::hint1}, .sets = {F::num6453},
         .actions = {dials()}, .lock = "CutterLock", .clue = N_("The painting in the Entrance hall")},
        {.id = "take_cutter", .view = "f2", .zone = 4, .needs = {F::num6453}, .sets = {F::cutter_taken},
         .actions = {click("box.cutter")},
         .what = N_("The open drawer holds a cutter"), .exact = N_("Take the cutter from the kitchen drawer")},
        {.id = "read_notice_board", .view = "f2", .zone = 5, .sets = {F::hint5}, .actions = {wait(100)},
         .what = N_("The notice board shows pictures"), .exact = N_("Open the notice board: its card shows the toy chest's pictures, two under notes")},
        {.id = "lift_notes", .view = "f2", .zone = 5, .needs = {F::hint5}, .sets = {F::hint6, F::hint7},
         .actions = {click("click5.cc", F::hint6), click("click6.cc", F::hint7)},
         .what = N_("Two notes on the notice board can be lifted"), .exact = N_("Lift both notes on the notice board")},
        {.id = "open_oven", .view = "f2", .zone = 6, .sets = {F::click3}, .actions = {click("box.cc")},
         .what = N_("The oven opens"), .exact = N_("Open the oven")},
        {.id = "take_tablet", .view = "f2", .zone = 6, .needs = {F::click3}, .sets = {F::tablet_taken},
         .actions = {click("box.tablet")},
         .what = N_("The oven holds a tablet"), .exact = N_("Take the tablet from the oven")},
        {.id = "take_card", .view = "f2", .zone = 6, .needs = {F::click3}, .sets = {F::clue4_taken},
         .actions = {click("box.clue4")},
         .what = N_("The oven holds a code card"), .exact = N_("Take the code card from the oven")},
        {.id = "read_card", .view = "f2", .examine = {45}, .needs = {F::clue4_taken}, .sets = {F::hint2},
         .actions = {},
         .what = N_("The code card from the oven has a code on it"), .exact = N_("Look at the code card in your bag: 2 4 9 6"),
         .missing = N_("The code is right, but the fridge waits until you look at the code card from the oven in your bag.")},
        {.id = "open_fridge", .view = "f2", .zone = 2, .needs = {F::hint2}, .sets = {F::num2496},
         .actions = {dials()}, .lock = "RoundSymbolLock", .clue = N_("The code card from the oven")},
        {.id = "take_blades_and_symbols", .view = "f2", .zone = 2, .needs = {F::num2496},
         .sets = {F::round1, F::round2, F::round3, F::symbol1, F::symbol2, F::symbol3},
         .actions = {click("box.round_1", F::round1), click("box.round_2", F::round2),
                     click("box.symbol_2", F::symbol2), click("box.symbol_3", F::symbol3),
                     click("box.round_3", F::round3), click("box.symbol_1", F::symbol1)},
         .what = N_("The open fridge holds three round blades and three silver stars"),
         .exact = N_("Take the six pieces from the fridge")},

        // ---- Study
        {.id = "take_brush", .view = "f3", .sets = {F::brush_taken}, .actions = {click("brush")},
         .what = N_("A brush lies in the room"), .exact = N_("Take the brush in the Study")},
        {.id = "take_clue", .view = "f3", .sets = {F::clue3_taken}, .actions = {click("clue3")},
         .what = N_("A cold burner lies in the room"), .exact = N_("Take the burner in the Study")},
        {.id = "take_cloth", .view = "f3", .sets = {F::cloth1_taken}, .actions = {click("cloth1")},
         .what = N_("A red cloth lies in the room"), .exact = N_("Take the red cloth in the Study")},
        {.id = "take_knotted_cloth", .view = "f3", .sets = {F::cloth2_taken}, .actions = {click("cloth2")},
         .what = N_("A knotted blue cloth lies in the room"), .exact = N_("Take the blue cloth in the Study")},
        {.id = "read_bookshelf", .view = "f3", .zone = 4, .sets = {F::hint8}, .actions = {wait(100)},
         .what = N_("The bookshelf shows four pictures"), .exact = N_("Open the bookshelf: the trunk's code is fish, sun, key, house")},
        {.id = "cut_wardrobe_wire", .view = "f3", .zone = 3, .needs = {F::cutter_taken}, .sets = {F::cutter_hit},
         .actions = {drop(18, "box.hit")},
         .what = N_("A wire holds the wardrobe shut; the kitchen drawer has a cutter"),
         .exact = N_("Drop the cutter on the wardrobe")},
        {.id = "take_key_piece", .view = "f3", .zone = 3, .needs = {F::cutter_hit}, .sets = {F::piece_taken},
         .actions = {click("box.piece")},
         .what = N_("The open wardrobe holds a key piece"), .exact = N_("Take the key piece from the wardrobe")},

        // ---- Workshop
        {.id = "take_board", .view = "f4", .sets = {F::board_taken}, .actions = {click("board")},
         .what = N_("A board stands in the room"), .exact = N_("Take the board in the Workshop")},
        {.id = "open_cabinet", .view = "f4", .zone = 2, .sets = {F::arrowdone}, .actions = {dials()},
         .lock = "CombusLock", .clue = N_("The pictures on the Workshop wall")},
        {.id = "take_lighter", .view = "f4", .zone = 2, .needs = {F::arrowdone}, .sets = {F::combus_taken},
         .actions = {click("box.combus")},
         .what = N_("The open cabinet holds a lighter"), .exact = N_("Take the lighter from the cabinet")},
        {.id = "read_jar_shelf", .view = "f4", .zone = 4, .sets = {F::hint11}, .actions = {wait(100)},
         .what = N_("The jar shelf shows four pictures"), .exact = N_("Open the jar shelf: the chest's code is tree, sun, heart, moon")},

        // ---- Attic
        {.id = "take_charger", .view = "f5", .sets = {F::charger_taken}, .actions = {click("charger")},
         .what = N_("A charger lies in the room"), .exact = N_("Take the charger in the Attic")},
        {.id = "take_bowl", .view = "f5", .sets = {F::bowl_taken}, .actions = {click("bowl")},
         .what = N_("A bowl stands in the room"), .exact = N_("Take the bowl in the Attic")},
        {.id = "take_cup", .view = "f5", .sets = {F::cup_taken}, .actions = {click("cup")},
         .what = N_("A cup stands in the room"), .exact = N_("Take the cup in the Attic")},
        {.id = "read_computer", .view = "f5", .zone = 1, .sets = {F::hint9}, .actions = {wait(100)},
         .what = N_("The old computer shows four pictures"), .exact = N_("Open the old computer and let it start: the laptop case's code is moon, key, flower, fish")},
        {.id = "open_trunk", .view = "f5", .zone = 5, .needs = {F::hint8}, .sets = {F::colordone1},
         .actions = {dials()}, .lock = "ConeLock", .clue = N_("The bookshelf in the Study")},
        {.id = "take_cone", .view = "f5", .zone = 5, .needs = {F::colordone1}, .sets = {F::cone_taken},
         .actions = {click("box.cone")},
         .what = N_("The open trunk holds a cone"), .exact = N_("Take the cone from the trunk")},
        {.id = "light_stand", .view = "f5", .zone = 3, .needs = {F::cone_taken}, .sets = {F::cone_hit},
         .actions = {drop(37, "box.hit")},
         .what = N_("The stand is waiting for the cone from the trunk"), .exact = N_("Drop the cone on the stand")},
        {.id = "open_chest", .view = "f5", .zone = 4, .needs = {F::hint11}, .sets = {F::movedone},
         .actions = {dials()}, .lock = "LiquidLock", .clue = N_("The jar shelf in the Workshop")},
        {.id = "take_liquid", .view = "f5", .zone = 4, .needs = {F::movedone}, .sets = {F::liquid_taken},
         .actions = {click("box.liquid")},
         .what = N_("The open chest holds a flask"), .exact = N_("Take the flask from the chest")},
        {.id = "open_liquid", .view = "f5", .examine = {39}, .needs = {F::liquid_taken}, .sets = {F::click7},
         .actions = {click("box.cc")},
         .what = N_("The flask from the chest has a cap"), .exact = N_("Look at the flask in your bag and open its cap")},
        {.id = "take_small_bottle", .view = "f5", .examine = {39}, .needs = {F::click7}, .sets = {F::bottle1_taken},
         .actions = {click("box.bottle1")},
         .what = N_("The opened flask holds a brown bottle"), .exact = N_("Take the brown bottle out of the flask")},

        // ---- Study again
        {.id = "light_clue", .view = "f3", .examine = {44}, .needs = {F::clue3_taken, F::combus_taken},
         .sets = {F::combus_hit}, .actions = {drop(34, "box.hit")},
         .what = N_("The burner's dark glass shows a code when lit; the cabinet has a lighter"),
         .exact = N_("Look at the burner in your bag and drop the lighter on it: 1 3 5")},
        {.id = "open_desk_drawer", .view = "f3", .zone = 5, .needs = {F::combus_hit}, .sets = {F::num135},
         .actions = {dials()}, .lock = "KnifeLock", .clue = N_("The burner, once the lighter lights it")},
        {.id = "take_knife", .view = "f3", .zone = 5, .needs = {F::num135}, .sets = {F::knife_taken},
         .actions = {click("box.knife")},
         .what = N_("The open desk drawer holds a knife"), .exact = N_("Take the knife from the desk drawer")},
        {.id = "open_laptop_case", .view = "f3", .zone = 6, .needs = {F::hint9}, .sets = {F::symboldone1},
         .actions = {dials()}, .lock = "LaptopLock", .clue = N_("The old computer in the Attic")},
        {.id = "take_laptop", .view = "f3", .zone = 6, .needs = {F::symboldone1}, .sets = {F::laptop_taken},
         .actions = {click("box.laptop")},
         .what = N_("The open case holds a laptop"), .exact = N_("Take the laptop from its case")},
        {.id = "cut_knotted_cloth", .view = "f3", .examine = {29}, .needs = {F::cloth2_taken, F::knife_taken},
         .sets = {F::knife2_hit}, .actions = {drop(31, "box.hit")},
         .what = N_("The knotted blue cloth needs a blade; the desk drawer has a knife"),
         .exact = N_("Look at the blue cloth in your bag and drop the knife on it")},
        {.id = "take_cloth_strip", .view = "f3", .examine = {29}, .needs = {F::knife2_hit}, .sets = {F::cloth3_taken},
         .actions = {click("box.cloth3")},
         .what = N_("The cut blue cloth leaves a strip"), .exact = N_("Take the cloth strip from the cut cloth")},
        {.id = "open_board_flap", .view = "f3", .examine = {55}, .needs = {F::board_taken}, .sets = {F::click14},
         .actions = {click("box.cc")},
         .what = N_("The board from the Workshop has a flap"), .exact = N_("Look at the board in your bag and open its flap")},
        {.id = "wipe_board", .view = "f3", .examine = {55}, .needs = {F::click14, F::cloth3_taken}, .sets = {F::cut_hit},
         .actions = {drop(47, "box.hit")},
         .what = N_("The board is dusty; the cloth strip would wipe it"),
         .exact = N_("Drop the cloth strip on the open board: 3 5 7 9")},

        // ---- Entrance hall again
        {.id = "open_box", .view = "main", .zone = 5, .needs = {F::cut_hit}, .sets = {F::num3579},
         .actions = {dials()}, .lock = "BoxLock", .clue = N_("The board, once wiped with the cloth strip")},
        {.id = "take_box", .view = "main", .zone = 5, .needs = {F::num3579}, .sets = {F::box_taken},
         .actions = {click("box.box")},
         .what = N_("The opened case holds a box"), .exact = N_("Take the box from the locked case")},
        {.id = "open_wall_cabinet", .view = "main", .zone = 4, .needs = {F::cone_hit}, .sets = {F::colordone},
         .actions = {dials()}, .lock = "TapeWireLock", .clue = N_("The stand in the Attic, once the cone is on it")},
        {.id = "take_tape_and_wire", .view = "main", .zone = 4, .needs = {F::colordone},
         .sets = {F::tape_taken, F::wire_taken}, .actions = {click("box.tape", F::tape_taken), click("box.wire", F::wire_taken)},
         .what = N_("The open wall cabinet holds tape and a wire"), .exact = N_("Take the tape and the wire from the wall cabinet")},
        {.id = "cut_box", .view = "main", .examine = {5}, .needs = {F::box_taken, F::knife_taken}, .sets = {F::knife1_hit},
         .actions = {drop(31, "box.hit")},
         .what = N_("The box needs a blade; the desk drawer has a knife"),
         .exact = N_("Look at the box in your bag and drop the knife on it")},
        {.id = "take_sheet", .view = "main", .examine = {5}, .needs = {F::knife1_hit}, .sets = {F::sheet_taken},
         .actions = {click("box.sheet")},
         .what = N_("The cut box holds a metal sheet"), .exact = N_("Take the metal sheet from the cut box")},
        {.id = "cut_sheet", .view = "main", .examine = {40}, .needs = {F::sheet_taken, F::knife_taken},
         .sets = {F::knife3_hit}, .actions = {drop(31, "box.hit")},
         .what = N_("The metal sheet needs a blade; the desk drawer has a knife"),
         .exact = N_("Look at the metal sheet in your bag and drop the knife on it")},
        {.id = "take_nails", .view = "main", .examine = {40}, .needs = {F::knife3_hit}, .sets = {F::nail1, F::nail2, F::nail3},
         .actions = {click("box.nail_1", F::nail1), click("box.nail_3", F::nail3), click("box.nail_2", F::nail2)},
         .what = N_("The cut metal sheet holds three nails"), .exact = N_("Take the three nails from the cut sheet")},
        {.id = "cut_tape", .view = "main", .examine = {3}, .needs = {F::tape_taken, F::sissor_taken},
         .sets = {F::sissor2_hit}, .actions = {drop(6, "box.hit")},
         .what = N_("The tape needs cutting; the dresser has scissors"),
         .exact = N_("Look at the tape in your bag and drop the scissors on it")},
        {.id = "take_tape_strip", .view = "main", .examine = {3}, .needs = {F::sissor2_hit}, .sets = {F::celos_taken},
         .actions = {click("box.celos")},
         .what = N_("The cut tape leaves a strip"), .exact = N_("Take the tape strip")},
        {.id = "cut_tablet", .view = "main", .examine = {20}, .needs = {F::tablet_taken, F::sissor_taken},
         .sets = {F::sissor1_hit}, .actions = {drop(6, "box.hit")},
         .what = N_("The tablet's wrapping needs cutting; the dresser has scissors"),
         .exact = N_("Look at the tablet in your bag and drop the scissors on it")},
        {.id = "take_tab", .view = "main", .examine = {20}, .needs = {F::sissor1_hit}, .sets = {F::tab_taken},
         .actions = {click("box.tab")},
         .what = N_("The cut tablet holds a tab"), .exact = N_("Take the tab from the tablet")},
        {.id = "fill_bowl", .view = "main", .examine = {42}, .needs = {F::bowl_taken, F::bottle1_taken},
         .sets = {F::bottle1_hit}, .actions = {drop(50, "box.hit")},
         .what = N_("The bowl from the Attic wants the brown bottle's liquid"),
         .exact = N_("Look at the bowl in your bag and drop the brown bottle on it")},
        {.id = "free_sticks", .view = "main", .examine = {42}, .needs = {F::bottle1_hit, F::nail1, F::nail2, F::nail3},
         .sets = {F::sheet1_hit, F::stick1, F::sheet2_hit, F::stick2, F::sheet3_hit, F::stick3},
         .actions = {drop(48, "box.hit", F::sheet1_hit), click("box.stick_1", F::stick1),
                     drop(48, "box.hit", F::sheet2_hit), click("box.stick_2", F::stick2),
                     drop(48, "box.hit", F::sheet3_hit), click("box.stick_3", F::stick3)},
         .what = N_("Each nail dropped in the filled bowl frees a stick"),
         .exact = N_("Drop a nail in the bowl and take the stick, three times")},
        {.id = "build_tool", .view = "main", .examine = {21, 56},
         .needs = {F::stick1, F::stick2, F::stick3, F::round1, F::round2, F::round3, F::symbol1, F::symbol2, F::symbol3,
                   F::celos_taken, F::wire_taken},
         .sets = {F::wood1_hit, F::silver1_hit, F::blade1_hit, F::wood2_hit, F::silver2_hit, F::blade2_hit,
                  F::wood3_hit, F::silver3_hit, F::blade3_hit, F::tape_hit, F::wire_hit},
         .actions = {drop(21, "box.hit", F::wood1_hit), drop(10, "box.hit", F::silver1_hit), drop(9, "box.hit", F::blade1_hit),
                     drop(21, "box.hit", F::wood2_hit), drop(10, "box.hit", F::silver2_hit), drop(9, "box.hit", F::blade2_hit),
                     drop(21, "box.hit", F::wood3_hit), drop(10, "box.hit", F::silver3_hit), drop(9, "box.hit", F::blade3_hit),
                     drop(54, "box.hit", F::tape_hit), drop(4, "box.hit", F::wire_hit)},
         .what = N_("The sticks, silver stars and round blades build a tool, bound with tape strip and wire"),
         .exact = N_("Look at a stick and drop stick, star, blade three times, then the tape strip and the wire")},
        {.id = "take_tool_battery", .view = "main", .examine = {21, 56}, .needs = {F::wire_hit},
         .sets = {F::battery1_taken}, .actions = {click("box.battery")},
         .what = N_("The finished tool holds a battery pack"), .exact = N_("Take the battery pack from the finished tool")},
        {.id = "power_cell", .view = "main", .examine = {11}, .needs = {F::cell_taken, F::charger_taken, F::battery1_taken},
         .sets = {F::pin_hit, F::battery_hit}, .actions = {drop(46, "box.hit", F::pin_hit), drop(51, "box.hit", F::battery_hit)},
         .what = N_("The dead phone needs the charger and the tool's battery pack"),
         .exact = N_("Look at the dead phone in your bag and drop the charger and the battery pack on it")},
        {.id = "take_phone", .view = "main", .examine = {11}, .needs = {F::pin_hit, F::battery_hit}, .sets = {F::mobile_taken},
         .actions = {click("box.mobile")},
         .what = N_("The charged dead phone gives a phone"), .exact = N_("Take the phone out of the dead phone")},

        // ---- Living room again
        {.id = "open_wall_safe", .view = "f1", .zone = 3, .needs = {F::click8, F::mobile_taken}, .sets = {F::num9847},
         .actions = {dials()}, .lock = "ClovesLock", .clue = N_("The phone from the dead phone")},
        {.id = "take_cloves", .view = "f1", .zone = 3, .needs = {F::num9847}, .sets = {F::cloves1_taken, F::cloves2_taken},
         .actions = {click("box.cloves1", F::cloves1_taken), click("box.cloves2", F::cloves2_taken)},
         .what = N_("The open wall safe holds two gloves"), .exact = N_("Take both gloves from the wall safe")},

        // ---- Entrance hall, the plant pot
        {.id = "water_plant", .view = "main", .zone = 2, .needs = {F::cloves1_taken, F::cloves2_taken, F::bottle_taken},
         .sets = {F::cloves1_hit, F::cloves2_hit, F::cloves_hit, F::handwash_hit},
         .actions = {drop(13, "box.hit", F::cloves1_hit), drop(14, "box.hit", F::cloves2_hit),
                     drop(7, "box.hit", F::handwash_hit)},
         .what = N_("The plant pot wants both gloves, then the green bottle"),
         .exact = N_("Drop both gloves on the plant pot, then the green bottle")},
        {.id = "take_hand", .view = "main", .zone = 2, .needs = {F::handwash_hit}, .sets = {F::hand_taken},
         .actions = {click("box.hand")},
         .what = N_("The plant pot gives a hand"), .exact = N_("Take the hand from the plant pot")},
        {.id = "read_hand", .view = "main", .examine = {2}, .needs = {F::hand_taken}, .sets = {F::hint3},
         .actions = {},
         .what = N_("The hand from the plant pot has a code on it"), .exact = N_("Look at the hand in your bag: 7 8 9 4"),
         .missing = N_("The code is right, but the wall cupboard waits until you look at the hand from the plant pot in your bag.")},

        // ---- Kitchen again
        {.id = "open_keypad_cupboard", .view = "f2", .zone = 1, .needs = {F::hint3}, .sets = {F::num7894},
         .actions = {dials()}, .lock = "RemoteLock", .clue = N_("The hand from the plant pot")},
        {.id = "take_remote", .view = "f2", .zone = 1, .needs = {F::num7894}, .sets = {F::remote_taken},
         .actions = {click("box.remote")},
         .what = N_("The open cupboard holds an old remote"), .exact = N_("Take the old remote from the wall cupboard")},
        {.id = "mend_remote", .view = "f2", .examine = {16}, .needs = {F::remote_taken, F::battery_taken, F::tab_taken},
         .sets = {F::click9, F::click10, F::remote1_hit, F::tab_hit, F::click12, F::click11},
         .actions = {click("box.cc", F::click9), click("box.cc1", F::click10), drop(17, "box.hit", F::remote1_hit),
                     drop(53, "box.hit", F::tab_hit), click("box.cc3", F::click12), click("box.cc4", F::click11)},
         .what = N_("The old remote needs a new battery and the tab"),
         .exact = N_("Open the old remote's cover, take out its battery, fit the battery and the tab, close it, switch it on")},
        {.id = "take_working_remote", .view = "f2", .examine = {16}, .needs = {F::click11}, .sets = {F::remote1_taken},
         .actions = {click("box.tv")},
         .what = N_("The mended old remote is a working remote"), .exact = N_("Take the remote out of the old remote")},
        {.id = "switch_on_tv", .view = "f2", .zone = 3, .needs = {F::remote1_taken}, .sets = {F::remote_hit},
         .actions = {drop(52, "box.hit")},
         .what = N_("The TV wants the working remote"), .exact = N_("Drop the remote on the TV")},
        {.id = "take_torn_note", .view = "f2", .zone = 3, .needs = {F::remote_hit}, .sets = {F::paper1_taken},
         .actions = {click("box.paper1")},
         .what = N_("The TV gives a note"), .exact = N_("Take the note from the TV")},
        {.id = "read_torn_note", .view = "f2", .examine = {19}, .needs = {F::paper1_taken}, .sets = {F::hint10},
         .actions = {},
         .what = N_("The note from the TV shows four pictures"),
         .exact = N_("Look at the note in your bag: moon, house, fish, bell")},

        // ---- Workshop again
        {.id = "open_toolbox", .view = "f4", .zone = 3, .needs = {F::hint10}, .sets = {F::temp},
         .actions = {dials()}, .lock = "BubbleLock", .clue = N_("The note from the TV")},
        {.id = "take_bubble", .view = "f4", .zone = 3, .needs = {F::temp}, .sets = {F::bubble_taken},
         .actions = {click("box.bubble")},
         .what = N_("The open toolbox holds a bubble"), .exact = N_("Take the bubble from the toolbox")},
        {.id = "pop_bubbles", .view = "f4", .examine = {35}, .needs = {F::bubble_taken, F::opener_taken},
         .sets = {F::click4, F::bobble1_hit, F::bobble2_hit, F::bobble3_hit},
         // The bubbles' view keeps no place of its own: opened again, it starts on the
         // first bubble whatever was popped before, so every drop is made again.
         .actions = {click("box.d1.cc", F::click4), drop(15, "box.d1.hit"), drop(15, "box.d2.hit"),
                     drop(15, "box.d3.hit")},
         .what = N_("The bubbles hide digits; the opener pops them"),
         .exact = N_("Tap the first bubble, then drop the opener on each bubble: 5 3 6")},

        // ---- Living room, the aquarium
        {.id = "open_aquarium_cabinet", .view = "f1", .zone = 1, .needs = {F::bobble1_hit, F::bobble2_hit, F::bobble3_hit},
         .sets = {F::num536}, .actions = {dials()}, .lock = "NetLock", .clue = N_("The bubbles, once all three are popped")},
        {.id = "take_net", .view = "f1", .zone = 1, .needs = {F::num536}, .sets = {F::net_taken},
         .actions = {click("box.net")},
         .what = N_("The open cabinet holds a net"), .exact = N_("Take the net from the aquarium cabinet")},

        // ---- Workshop, the barrel
        {.id = "fish_barrel", .view = "f4", .zone = 1, .needs = {F::net_taken}, .sets = {F::net_hit},
         .actions = {drop(8, "box.hit")},
         .what = N_("Something lies at the bottom of the barrel; the net would reach it"),
         .exact = N_("Drop the net on the water barrel")},
        {.id = "take_small_key", .view = "f4", .zone = 1, .needs = {F::net_hit}, .sets = {F::key1_taken},
         .actions = {click("box.key1")},
         .what = N_("The net brought up a small key"), .exact = N_("Take the small key from the barrel")},
        {.id = "fit_key_piece", .view = "f4", .examine = {26}, .needs = {F::piece_taken, F::key1_taken},
         .sets = {F::keypiece_hit}, .actions = {drop(33, "box.hit")},
         .what = N_("The key piece from the wardrobe fits the small key"),
         .exact = N_("Look at the key piece in your bag and drop the small key on it")},
        {.id = "take_whole_key", .view = "f4", .examine = {26}, .needs = {F::keypiece_hit}, .sets = {F::key3_taken},
         .actions = {click("box.key3")},
         .what = N_("The two pieces make a silver key"), .exact = N_("Take the silver key")},

        // ---- Study, the wardrobe compartment
        {.id = "unlock_wardrobe", .view = "f3", .zone = 3, .needs = {F::cutter_hit, F::key3_taken}, .sets = {F::key_hit},
         .actions = {drop(49, "box.hit")},
         .what = N_("The wardrobe has a locked compartment for the silver key"),
         .exact = N_("Drop the silver key on the wardrobe")},
        {.id = "take_handle", .view = "f3", .zone = 3, .needs = {F::key_hit}, .sets = {F::handle_taken},
         .actions = {click("box.handle")},
         .what = N_("The compartment holds a handle"), .exact = N_("Take the handle from the wardrobe")},

        // ---- Attic, the cupboard
        {.id = "open_plank_cupboard", .view = "f5", .zone = 2, .needs = {F::handle_taken, F::cloth1_taken},
         .sets = {F::handle_hit, F::cloth1_hit},
         .actions = {drop(27, "box.hit", F::handle_hit), drop(28, "box.hit", F::cloth1_hit)},
         .what = N_("The cupboard wants the handle, then the red cloth"),
         .exact = N_("Drop the handle on the cupboard, then the red cloth")},
        {.id = "take_food", .view = "f5", .zone = 2, .needs = {F::cloth1_hit}, .sets = {F::food_taken},
         .actions = {click("box.food")},
         .what = N_("The cupboard holds food"), .exact = N_("Take the food from the cupboard")},

        // ---- Study, the toy chest
        {.id = "open_toy_chest", .view = "f3", .zone = 1, .needs = {F::hint5, F::hint6, F::hint7}, .sets = {F::symboldone},
         .actions = {dials()}, .lock = "ColourBallsLock", .clue = N_("The notice board in the Kitchen, with both notes lifted")},
        {.id = "take_balls", .view = "f3", .zone = 1, .needs = {F::symboldone},
         .sets = {F::blue_taken, F::red_taken, F::yellow_taken},
         .actions = {click("box.blue", F::blue_taken), click("box.red", F::red_taken), click("box.yellow", F::yellow_taken)},
         .what = N_("The open toy chest holds three balls"), .exact = N_("Take the red, yellow and blue balls from the toy chest")},

        // ---- Living room, the marble run and the sideboard
        {.id = "roll_balls", .view = "f1", .zone = 4, .needs = {F::click2, F::red_taken, F::blue_taken, F::yellow_taken},
         .sets = {F::redball_hit, F::blueball_hit, F::yellowball_hit},
         .actions = {drop(24, "box.hit", F::redball_hit), drop(23, "box.hit", F::blueball_hit),
                     drop(25, "box.hit", F::yellowball_hit)},
         .what = N_("The marble run wants the red, yellow and blue balls from the toy chest"),
         .exact = N_("Drop the red, yellow and blue balls on the marble run"),
         .missing = N_("The marble run in the Living room is missing something")},
        {.id = "open_sideboard", .view = "f1", .zone = 2, .needs = {F::click2, F::redball_hit, F::blueball_hit, F::yellowball_hit},
         .sets = {F::nmz}, .actions = {dials()}, .lock = "PlateLock", .clue = N_("The marble run, once its crank is turned")},
        {.id = "take_plate", .view = "f1", .zone = 2, .needs = {F::nmz}, .sets = {F::plate_taken},
         .actions = {click("box.plate")},
         .what = N_("The open sideboard holds a plate"), .exact = N_("Take the plate from the sideboard")},

        // ---- Study, the easel and the laptop
        {.id = "paint_print", .view = "f3", .zone = 2, .needs = {F::plate_taken, F::brush_taken, F::paper_taken},
         .sets = {F::plate_hit, F::brush_hit, F::paper_hit},
         .actions = {drop(12, "box.hit", F::plate_hit), drop(30, "box.hit", F::brush_hit), drop(1, "box.hit", F::paper_hit)},
         .what = N_("The easel wants the plate, the brush and the paper, in that order"),
         .exact = N_("Drop the plate, then the brush, then the paper on the easel")},
        {.id = "take_print", .view = "f3", .zone = 2, .needs = {F::paper_hit}, .sets = {F::fingerpaper_taken},
         .actions = {click("box.fingerpaper")},
         .what = N_("The easel gives a fingerprint"), .exact = N_("Take the fingerprint from the easel")},
        {.id = "scan_print", .view = "f3", .examine = {32}, .needs = {F::laptop_taken, F::fingerpaper_taken},
         .sets = {F::fingerprint_hit}, .actions = {clickOnFrame("box.cc", 1), drop(22, "box.hit")},
         .what = N_("The laptop's scanner wants the fingerprint from the easel"),
         .exact = N_("Look at the laptop in your bag, open its lid, drop the fingerprint on it: 2 6 9 9 8")},

        // ---- Workshop, the safe
        {.id = "open_safe", .view = "f4", .zone = 5, .needs = {F::fingerprint_hit}, .sets = {F::num29},
         .actions = {dials()}, .lock = "FinalKeyLock", .clue = N_("The laptop, once it has scanned the fingerprint")},
        {.id = "take_final_key", .view = "f4", .zone = 5, .needs = {F::num29}, .sets = {F::finalkey_taken},
         .actions = {click("box.finalkey")},
         .what = N_("The open safe holds the door key"), .exact = N_("Take the door key from the safe")},

        // ---- Living room, the front door
        {.id = "open_front_door", .view = "f1", .zone = 5, .needs = {F::finalkey_taken}, .sets = {F::finalkey_hit},
         .actions = {drop(36, "box.hit")},
         .what = N_("The front door wants the door key"), .exact = N_("Drop the door key on the front door")},
    };
    // clang-format on
}

#pragma GCC diagnostic pop

// One room of the house, with the words for it and for the places in it. roomName() and zoneName()
// both search by `view`, so one row serves the room and up to six zones. The members are views of
// constant text that lives as long as the program, so a Room owns nothing and its names can be
// handed out freely.
struct Room {
    // The same label that a Step carries in its `view`, compared as exact text: "f1" finds the
    // Living room, "F1" finds nothing.
    std::string_view view;
    // The English wording, marked with N_ for the text catalogue. roomName() hands it out as it
    // stands, so a caller that shows it in another language has to pass it through Texts::tr()
    // first, as codeText() does with the picture names.
    std::string_view name;
    // Indexed from 0 while zones count from 1, so zone 4 is zones[3]. The size is fixed at six,
    // and a room with five places fills the last slot with an empty text, which reads the same as
    // a zone that does not exist.
    std::array<std::string_view, 6> zones;
};

// Each position has to match the `zone` numbers used in the step table. For example take_scissors
// has view "main" and zone 3, and the third name of the first row is "dresser"; open_safe has view
// "f4" and zone 5, which is "safe". Swapping two names within a row would still compile and would
// send the player to the wrong place. The order of the rows does not matter, since lookups go by
// `view`, but a label may stand here only once: a second row with the same one would never be
// read.
constexpr Room kRooms[] = {
    {"main",
     N_("Entrance hall"),
     {N_("painting"), N_("plant pot"), N_("dresser"), N_("wall cabinet"), N_("locked case"), ""}},
    {"f1",
     N_("Living room"),
     {N_("aquarium cabinet"), N_("sideboard"), N_("wall safe"), N_("marble run"), N_("front door"), ""}},
    {"f2", N_("Kitchen"), {N_("wall cupboard"), N_("fridge"), N_("TV"), N_("drawer"), N_("notice board"), N_("oven")}},
    {"f3", N_("Study"), {N_("toy chest"), N_("easel"), N_("wardrobe"), N_("bookshelf"), N_("desk drawer"), N_("laptop case")}},
    {"f4", N_("Workshop"), {N_("water barrel"), N_("cabinet"), N_("toolbox"), N_("jar shelf"), N_("safe"), ""}},
    {"f5", N_("Attic"), {N_("old computer"), N_("cupboard"), N_("stand"), N_("chest"), N_("trunk"), ""}},
};

// The words stand in the order of the picture numbers, which begin at 1: star is 1, heart 2, moon
// 3, and so on up to flower at 12. The targets of picture dials are these numbers, so the place of
// a word is part of its meaning. A word put in the middle would shift all those after it and
// change the codes the guide tells while the locks stayed as they were; a new picture goes at the
// end. The range test in pictureName() takes the size from this list, so it needs no edit then.
constexpr std::string_view kPictures[] = {N_("star"), N_("heart"), N_("moon"), N_("sun"),   N_("tree"), N_("fish"),
                                          N_("key"),  N_("bell"),  N_("leaf"), N_("house"), N_("drop"), N_("flower")};

}  // namespace

// Gives out the one table the guide works on. Callers keep pointers to its rows, compare them by
// address and, in Planner::indexOf(), subtract the start of the table to get an index, so there
// must be a single copy and its rows must not move. The planner breaks ties by row order, so
// moving a row can change the route told to the player even when no `needs` change. A field named
// in `needs` must stand in the `sets` of some row, or a goal that depends on it is reported as
// impossible while the field is clear.
std::span<const Step> steps() {
    // Built on the first call rather than at program start, so other statics, such as the one in
    // planner(), can use it while they are being built, in whatever order the source files are
    // initialised. When several threads make the first call together, the language lets one build
    // the table and has the others wait.
    static const std::vector<Step> table = makeSteps();
    // The span borrows the vector and copies nothing. It stays valid until statics are torn down
    // at exit, because the vector is constant and never grows, so a caller may store the span or
    // the address of a row.
    return table;
}

// Searches from the top for the row with this id. The pointer leads to the row in the table, not
// to a copy, so it can go straight to the planner as a goal or to Planner::indexOf(). Ids have to
// be unique: with two equal ones the first row would be found and the other could not be reached
// by its id.
const Step* stepById(std::string_view id) {
    // The reference matters: with a copy in `s`, the address returned from the loop would point to
    // a local that is gone when the function ends.
    for (const Step& s : steps()) {
        if (s.id == id) return &s;
    }
    // An id that no row carries gives null, so the result has to be tested before it is used as a
    // step.
    return nullptr;
}

// Picks the step that ends the game by its place, the last row, and not by its id. Planner::plan()
// takes it as the goal when none is given and holds it back until no other step is left, and the
// route recognises it by comparing addresses with this one. A row added below open_front_door
// would become the final step in its stead, so new rows go above it.
const Step& finalStep() {
    // back() has no defined result on an empty span. The table is written out with its rows in
    // makeSteps(), so there is always a last one and no test is needed.
    return steps().back();
}

// Turns a view label into words for the player: "main" gives "Entrance hall" and "f3" gives
// "Study". The answer is empty for a label that has no row in kRooms, which a caller should expect
// before it puts the name into a sentence.
std::string_view roomName(std::string_view view) {
    for (const Room& r : kRooms) {
        if (r.view == view) return r.name;
    }
    return {};
}

// Finds the name of one place in a room. With view "f5" and zone 2 the search stops at the Attic's
// row, takes zones[1] and returns "cupboard". The answer is empty when either part does not fit:
// ("f5", 6) meets the blank sixth slot, ("f5", 7) fails the range test and ("x", 1) finds no row.
// All three compare equal, so a caller cannot tell from the text which of them happened.
std::string_view zoneName(std::string_view view, int zone) {
    for (const Room& r : kRooms) {
        // The range is tested before the number is used, since operator[] of std::array makes no
        // check of its own. Without the test zone 0 would become -1 and, once cast to size_t, an
        // index far outside the six slots.
        if (r.view == view && zone >= 1 && zone <= 6)
            return r.zones[static_cast<std::size_t>(zone - 1)];
    }
    // Reached for an unknown view and also for a known one with a number outside 1 to 6; in that
    // case the loop has gone on through the remaining rows without a match.
    return {};
}

// Takes the label from the inventory catalogue, so the guide calls a thing by the catalogue's own
// name for it and keeps no second list of item names here. The result is a view of the catalogue's
// text, not a copy.
std::string_view itemName(int item) {
    const inventory::ItemInfo* info = inventory::item(item);
    // A null entry gives an empty name instead of being read. The empty view is written with its
    // type because a bare {} is not allowed as a branch of the conditional operator.
    return info ? info->label : std::string_view{};
}

// Turns the number of a picture into its English word: 5 gives "tree" and 8 gives "bell". A number
// outside the list gives an empty text, so codeText() can pass on a lock's targets without testing
// them first.
std::string_view pictureName(int picture) {
    // Both ends are tested, as the plain array below has no check: 1 and 12 are the first and last
    // numbers accepted, 0 and 13 come back empty. std::size() is unsigned, and the cast keeps the
    // comparison between two signed numbers.
    if (picture < 1 || picture > static_cast<int>(std::size(kPictures))) return {};
    // Pictures count from 1 and the array from 0, so 12 reads kPictures[11], which is "flower".
    return kPictures[picture - 1];
}

// Writes out the code that opens the lock of a step, as the player is to set it. The lock is found
// by the step's `lock` symbol, and its targets are turned one by one into digits or picture words,
// in the order the lock row lists them. This text follows the lock table by itself. The codes
// typed into the `exact` words, such as 6 4 5 3 for the kitchen drawer in look_painting, are
// separate literals, so a lock with a new code needs those words changed as well.
std::string codeText(const Step& step, const platform::Texts& texts) {
    // In the table just the steps done with dials() fill in `lock`, and no test for that is made
    // before the lookup; the null check below covers a symbol that has no row.
    const scenes::LockRow* lock = scenes::lockBySymbol(step.lock);
    // Without a lock row there are no targets to read, and the empty text tells the caller that
    // there is no code to show for this step.
    if (!lock) return {};
    // The kind of dial decides both how a target becomes text and what stands between the parts.
    // Only "DigitDial" counts as digits. Every other dial symbol is read as pictures, so a lock
    // with a new kind of dial would be told in picture words until it has a case of its own here.
    bool digits = lock->dialSymbol == "DigitDial";
    std::string out;
    // As an example, targets 7, 5, 6, 4 on digit dials come out as "6 4 5 3", and targets 6, 4, 7,
    // 10 on picture dials come out as "fish, sun, key, house" when the texts are English.
    for (int target : lock->targets) {
        // The separator goes in front of an entry, and an `out` that is still empty marks the
        // first one, so nothing has to be cut off the end after the loop.
        if (!out.empty()) out += digits ? " " : ", ";
        if (digits) {
            // Targets on a digit dial count from 1 while the digits begin at 0, so target 1 is
            // written as 0 and target 10 as 9. Leaving out the subtraction would make each digit
            // of the code one too high.
            out += std::to_string(target - 1);
        } else {
            // The words are translated one by one here, because pictureName() returns the stored
            // English and a hint in another language would otherwise carry English words in its
            // code. The digit branch has nothing to translate and does not use `texts`.
            out += texts.tr(pictureName(target));
        }
    }
    return out;
}

}  // namespace escape::guide
