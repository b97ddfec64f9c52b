#include "guide/steps.h"

#include <array>
#include <iterator>

#include "platform/text_catalogue.h"
#include "scenes/lock_table.h"

namespace escape::guide {

namespace {

using K = ActionKind;
using platform::N_;

constexpr Action click(std::string_view path, std::string_view skipIf = {}) {
    return {.kind = K::Click, .path = path, .skipIf = skipIf};
}
constexpr Action drop(int item, std::string_view path, std::string_view skipIf = {}) {
    return {.kind = K::Drop, .path = path, .item = item, .skipIf = skipIf};
}
constexpr Action dials() {
    return {.kind = K::Dials};
}
constexpr Action wait(int ms) {
    return {.kind = K::Wait, .ms = ms};
}
// A click that has no flag of its own: done once the close-up has left `frame`.
constexpr Action clickOnFrame(std::string_view path, int frame) {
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
        {.id = "take_bottle", .view = "main", .sets = {"bottle_taken"}, .actions = {click("bottle")},
         .what = N_("A bottle stands on the floor"), .exact = N_("Take the bottle from the floor of the Entrance hall")},
        {.id = "take_paper", .view = "main", .sets = {"paper_taken"}, .actions = {click("paper")},
         .what = N_("A sheet of paper lies on the floor"), .exact = N_("Take the paper from the floor of the Entrance hall")},
        {.id = "look_painting", .view = "main", .zone = 1, .sets = {"hint1"}, .actions = {wait(100)},
         .what = N_("The painting hides a code"), .exact = N_("Look closely at the painting: 6 4 5 3")},
        {.id = "open_dresser", .view = "main", .zone = 3, .sets = {"click1"}, .actions = {click("box.cc")},
         .what = N_("The dresser has a drawer that opens"), .exact = N_("Open the dresser's drawer")},
        {.id = "take_scissors", .view = "main", .zone = 3, .needs = {"click1"}, .sets = {"sissor_taken"},
         .actions = {click("box.sissor")},
         .what = N_("The open drawer holds scissors"), .exact = N_("Take the scissors from the dresser's drawer")},

        // ---- Living room
        {.id = "take_opener", .view = "f1", .sets = {"opener_taken"}, .actions = {click("opener")},
         .what = N_("An opener lies in the room"), .exact = N_("Take the opener in the Living room")},
        {.id = "take_cell", .view = "f1", .sets = {"cell_taken"}, .actions = {click("cell")},
         .what = N_("A phone cell lies in the room"), .exact = N_("Take the cell in the Living room")},
        {.id = "pull_lever", .view = "f1", .zone = 3, .sets = {"click8"}, .actions = {click("lever.cc")},
         .what = N_("The wall safe has a lever beside it"), .exact = N_("Pull the lever beside the wall safe")},
        {.id = "turn_crank", .view = "f1", .zone = 4, .sets = {"click2"}, .actions = {click("box.cc")},
         .what = N_("The marble run has a crank"), .exact = N_("Turn the crank of the marble run")},

        // ---- Kitchen
        {.id = "take_battery", .view = "f2", .sets = {"battery_taken"}, .actions = {click("battery")},
         .what = N_("A battery lies in the room"), .exact = N_("Take the battery in the Kitchen")},
        {.id = "open_drawer", .view = "f2", .zone = 4, .needs = {"hint1"}, .sets = {"num6453"},
         .actions = {dials()}, .lock = "CutterLock", .clue = N_("The painting in the Entrance hall")},
        {.id = "take_cutter", .view = "f2", .zone = 4, .needs = {"num6453"}, .sets = {"cutter_taken"},
         .actions = {click("box.cutter")},
         .what = N_("The open drawer holds a cutter"), .exact = N_("Take the cutter from the kitchen drawer")},
        {.id = "read_notice_board", .view = "f2", .zone = 5, .sets = {"hint5"}, .actions = {wait(100)},
         .what = N_("The notice board shows pictures"), .exact = N_("Look closely at the notice board")},
        {.id = "lift_notes", .view = "f2", .zone = 5, .needs = {"hint5"}, .sets = {"hint6", "hint7"},
         .actions = {click("click5.cc", "hint6"), click("click6.cc", "hint7")},
         .what = N_("Two notes on the notice board can be lifted"), .exact = N_("Lift both notes on the notice board")},
        {.id = "open_oven", .view = "f2", .zone = 6, .sets = {"click3"}, .actions = {click("box.cc")},
         .what = N_("The oven opens"), .exact = N_("Open the oven")},
        {.id = "take_tablet", .view = "f2", .zone = 6, .needs = {"click3"}, .sets = {"tablet_taken"},
         .actions = {click("box.tablet")},
         .what = N_("The oven holds a tablet"), .exact = N_("Take the tablet from the oven")},
        {.id = "take_card", .view = "f2", .zone = 6, .needs = {"click3"}, .sets = {"clue4_taken"},
         .actions = {click("box.clue4")},
         .what = N_("The oven holds a card"), .exact = N_("Take the card from the oven")},
        {.id = "read_card", .view = "f2", .examine = {45}, .needs = {"clue4_taken"}, .sets = {"hint2"},
         .actions = {},
         .what = N_("The card from the oven has a code on it"), .exact = N_("Look at the card from the oven in your bag: 2 4 9 6")},
        {.id = "open_fridge", .view = "f2", .zone = 2, .needs = {"hint2"}, .sets = {"num2496"},
         .actions = {dials()}, .lock = "RoundSymbolLock", .clue = N_("The card from the oven")},
        {.id = "take_blades_and_symbols", .view = "f2", .zone = 2, .needs = {"num2496"},
         .sets = {"round1", "round2", "round3", "symbol1", "symbol2", "symbol3"},
         .actions = {click("box.round_1", "round1"), click("box.round_2", "round2"),
                     click("box.symbol_2", "symbol2"), click("box.symbol_3", "symbol3"),
                     click("box.round_3", "round3"), click("box.symbol_1", "symbol1")},
         .what = N_("The open fridge holds three blades and three silver symbols"),
         .exact = N_("Take the six pieces from the fridge")},

        // ---- Study
        {.id = "take_brush", .view = "f3", .sets = {"brush_taken"}, .actions = {click("brush")},
         .what = N_("A brush lies in the room"), .exact = N_("Take the brush in the Study")},
        {.id = "take_clue", .view = "f3", .sets = {"clue3_taken"}, .actions = {click("clue3")},
         .what = N_("A blank-looking paper lies in the room"), .exact = N_("Take the blank paper in the Study")},
        {.id = "take_cloth", .view = "f3", .sets = {"cloth1_taken"}, .actions = {click("cloth1")},
         .what = N_("A cloth lies in the room"), .exact = N_("Take the cloth in the Study")},
        {.id = "take_knotted_cloth", .view = "f3", .sets = {"cloth2_taken"}, .actions = {click("cloth2")},
         .what = N_("A knotted cloth lies in the room"), .exact = N_("Take the knotted cloth in the Study")},
        {.id = "read_bookshelf", .view = "f3", .zone = 4, .sets = {"hint8"}, .actions = {wait(100)},
         .what = N_("The bookshelf shows four pictures"), .exact = N_("Look closely at the bookshelf")},
        {.id = "cut_wardrobe_wire", .view = "f3", .zone = 3, .needs = {"cutter_taken"}, .sets = {"cutter_hit"},
         .actions = {drop(18, "box.hit")},
         .what = N_("A wire holds the wardrobe shut; the kitchen drawer has a cutter"),
         .exact = N_("Drop the cutter on the wardrobe")},
        {.id = "take_key_piece", .view = "f3", .zone = 3, .needs = {"cutter_hit"}, .sets = {"piece_taken"},
         .actions = {click("box.piece")},
         .what = N_("The open wardrobe holds a key piece"), .exact = N_("Take the key piece from the wardrobe")},

        // ---- Workshop
        {.id = "take_board", .view = "f4", .sets = {"board_taken"}, .actions = {click("board")},
         .what = N_("A board stands in the room"), .exact = N_("Take the board in the Workshop")},
        {.id = "open_cabinet", .view = "f4", .zone = 2, .sets = {"arrowdone"}, .actions = {dials()},
         .lock = "CombusLock", .clue = N_("The pictures on the Workshop wall")},
        {.id = "take_lighter", .view = "f4", .zone = 2, .needs = {"arrowdone"}, .sets = {"combus_taken"},
         .actions = {click("box.combus")},
         .what = N_("The open cabinet holds a lighter"), .exact = N_("Take the lighter from the cabinet")},
        {.id = "read_jar_shelf", .view = "f4", .zone = 4, .sets = {"hint11"}, .actions = {wait(100)},
         .what = N_("The jar shelf shows four pictures"), .exact = N_("Look closely at the jar shelf")},

        // ---- Attic
        {.id = "take_charger", .view = "f5", .sets = {"charger_taken"}, .actions = {click("charger")},
         .what = N_("A charger lies in the room"), .exact = N_("Take the charger in the Attic")},
        {.id = "take_bowl", .view = "f5", .sets = {"bowl_taken"}, .actions = {click("bowl")},
         .what = N_("A bowl stands in the room"), .exact = N_("Take the bowl in the Attic")},
        {.id = "take_cup", .view = "f5", .sets = {"cup_taken"}, .actions = {click("cup")},
         .what = N_("A cup stands in the room"), .exact = N_("Take the cup in the Attic")},
        {.id = "read_computer", .view = "f5", .zone = 1, .sets = {"hint9"}, .actions = {wait(100)},
         .what = N_("The old computer shows four pictures"), .exact = N_("Look closely at the old computer")},
        {.id = "open_trunk", .view = "f5", .zone = 5, .needs = {"hint8"}, .sets = {"colordone1"},
         .actions = {dials()}, .lock = "ConeLock", .clue = N_("The bookshelf in the Study")},
        {.id = "take_cone", .view = "f5", .zone = 5, .needs = {"colordone1"}, .sets = {"cone_taken"},
         .actions = {click("box.cone")},
         .what = N_("The open trunk holds a cone"), .exact = N_("Take the cone from the trunk")},
        {.id = "light_stand", .view = "f5", .zone = 3, .needs = {"cone_taken"}, .sets = {"cone_hit"},
         .actions = {drop(37, "box.hit")},
         .what = N_("The stand is waiting for the cone from the trunk"), .exact = N_("Drop the cone on the stand")},
        {.id = "open_chest", .view = "f5", .zone = 4, .needs = {"hint11"}, .sets = {"movedone"},
         .actions = {dials()}, .lock = "LiquidLock", .clue = N_("The jar shelf in the Workshop")},
        {.id = "take_liquid", .view = "f5", .zone = 4, .needs = {"movedone"}, .sets = {"liquid_taken"},
         .actions = {click("box.liquid")},
         .what = N_("The open chest holds a liquid"), .exact = N_("Take the liquid from the chest")},
        {.id = "open_liquid", .view = "f5", .examine = {39}, .needs = {"liquid_taken"}, .sets = {"click7"},
         .actions = {click("box.cc")},
         .what = N_("The liquid from the chest has a cap"), .exact = N_("Look at the liquid in your bag and open its cap")},
        {.id = "take_small_bottle", .view = "f5", .examine = {39}, .needs = {"click7"}, .sets = {"bottle1_taken"},
         .actions = {click("box.bottle1")},
         .what = N_("The opened liquid holds a small bottle"), .exact = N_("Take the small bottle out of the liquid")},

        // ---- Study again
        {.id = "light_clue", .view = "f3", .examine = {44}, .needs = {"clue3_taken", "combus_taken"},
         .sets = {"combus_hit"}, .actions = {drop(34, "box.hit")},
         .what = N_("The blank paper shows writing over a flame; the cabinet has a lighter"),
         .exact = N_("Look at the blank paper in your bag and drop the lighter on it: 1 3 5")},
        {.id = "open_desk_drawer", .view = "f3", .zone = 5, .needs = {"combus_hit"}, .sets = {"num135"},
         .actions = {dials()}, .lock = "KnifeLock", .clue = N_("The blank paper, once the lighter warms it")},
        {.id = "take_knife", .view = "f3", .zone = 5, .needs = {"num135"}, .sets = {"knife_taken"},
         .actions = {click("box.knife")},
         .what = N_("The open desk drawer holds a knife"), .exact = N_("Take the knife from the desk drawer")},
        {.id = "open_laptop_case", .view = "f3", .zone = 6, .needs = {"hint9"}, .sets = {"symboldone1"},
         .actions = {dials()}, .lock = "LaptopLock", .clue = N_("The old computer in the Attic")},
        {.id = "take_laptop", .view = "f3", .zone = 6, .needs = {"symboldone1"}, .sets = {"laptop_taken"},
         .actions = {click("box.laptop")},
         .what = N_("The open case holds a laptop"), .exact = N_("Take the laptop from its case")},
        {.id = "cut_knotted_cloth", .view = "f3", .examine = {29}, .needs = {"cloth2_taken", "knife_taken"},
         .sets = {"knife2_hit"}, .actions = {drop(31, "box.hit")},
         .what = N_("The knotted cloth needs a blade; the desk drawer has a knife"),
         .exact = N_("Look at the knotted cloth in your bag and drop the knife on it")},
        {.id = "take_cloth_strip", .view = "f3", .examine = {29}, .needs = {"knife2_hit"}, .sets = {"cloth3_taken"},
         .actions = {click("box.cloth3")},
         .what = N_("The cut cloth leaves a strip"), .exact = N_("Take the cloth strip from the cut cloth")},
        {.id = "open_board_flap", .view = "f3", .examine = {55}, .needs = {"board_taken"}, .sets = {"click14"},
         .actions = {click("box.cc")},
         .what = N_("The board from the Workshop has a flap"), .exact = N_("Look at the board in your bag and open its flap")},
        {.id = "wipe_board", .view = "f3", .examine = {55}, .needs = {"click14", "cloth3_taken"}, .sets = {"cut_hit"},
         .actions = {drop(47, "box.hit")},
         .what = N_("The board is dusty; the cloth strip would wipe it"),
         .exact = N_("Drop the cloth strip on the open board: 3 5 7 9")},

        // ---- Entrance hall again
        {.id = "open_box", .view = "main", .zone = 5, .needs = {"cut_hit"}, .sets = {"num3579"},
         .actions = {dials()}, .lock = "BoxLock", .clue = N_("The board, once wiped with the cloth strip")},
        {.id = "take_box", .view = "main", .zone = 5, .needs = {"num3579"}, .sets = {"box_taken"},
         .actions = {click("box.box")},
         .what = N_("The opened case holds a box"), .exact = N_("Take the box from the locked case")},
        {.id = "open_wall_cabinet", .view = "main", .zone = 4, .needs = {"cone_hit"}, .sets = {"colordone"},
         .actions = {dials()}, .lock = "TapeWireLock", .clue = N_("The stand in the Attic, once the cone is on it")},
        {.id = "take_tape_and_wire", .view = "main", .zone = 4, .needs = {"colordone"},
         .sets = {"tape_taken", "wire_taken"}, .actions = {click("box.tape", "tape_taken"), click("box.wire", "wire_taken")},
         .what = N_("The open wall cabinet holds tape and a wire"), .exact = N_("Take the tape and the wire from the wall cabinet")},
        {.id = "cut_box", .view = "main", .examine = {5}, .needs = {"box_taken", "knife_taken"}, .sets = {"knife1_hit"},
         .actions = {drop(31, "box.hit")},
         .what = N_("The box needs a blade; the desk drawer has a knife"),
         .exact = N_("Look at the box in your bag and drop the knife on it")},
        {.id = "take_sheet", .view = "main", .examine = {5}, .needs = {"knife1_hit"}, .sets = {"sheet_taken"},
         .actions = {click("box.sheet")},
         .what = N_("The cut box holds a sheet"), .exact = N_("Take the sheet from the cut box")},
        {.id = "cut_sheet", .view = "main", .examine = {40}, .needs = {"sheet_taken", "knife_taken"},
         .sets = {"knife3_hit"}, .actions = {drop(31, "box.hit")},
         .what = N_("The sheet needs a blade; the desk drawer has a knife"),
         .exact = N_("Look at the sheet in your bag and drop the knife on it")},
        {.id = "take_nails", .view = "main", .examine = {40}, .needs = {"knife3_hit"}, .sets = {"nail1", "nail2", "nail3"},
         .actions = {click("box.nail_1", "nail1"), click("box.nail_3", "nail3"), click("box.nail_2", "nail2")},
         .what = N_("The cut sheet holds three nails"), .exact = N_("Take the three nails from the cut sheet")},
        {.id = "cut_tape", .view = "main", .examine = {3}, .needs = {"tape_taken", "sissor_taken"},
         .sets = {"sissor2_hit"}, .actions = {drop(6, "box.hit")},
         .what = N_("The tape needs cutting; the dresser has scissors"),
         .exact = N_("Look at the tape in your bag and drop the scissors on it")},
        {.id = "take_tape_strip", .view = "main", .examine = {3}, .needs = {"sissor2_hit"}, .sets = {"celos_taken"},
         .actions = {click("box.celos")},
         .what = N_("The cut tape leaves a strip"), .exact = N_("Take the tape strip")},
        {.id = "cut_tablet", .view = "main", .examine = {20}, .needs = {"tablet_taken", "sissor_taken"},
         .sets = {"sissor1_hit"}, .actions = {drop(6, "box.hit")},
         .what = N_("The tablet's wrapping needs cutting; the dresser has scissors"),
         .exact = N_("Look at the tablet in your bag and drop the scissors on it")},
        {.id = "take_tab", .view = "main", .examine = {20}, .needs = {"sissor1_hit"}, .sets = {"tab_taken"},
         .actions = {click("box.tab")},
         .what = N_("The cut tablet holds a tab"), .exact = N_("Take the tab from the tablet")},
        {.id = "fill_bowl", .view = "main", .examine = {42}, .needs = {"bowl_taken", "bottle1_taken"},
         .sets = {"bottle1_hit"}, .actions = {drop(50, "box.hit")},
         .what = N_("The bowl from the Attic wants the small bottle's liquid"),
         .exact = N_("Look at the bowl in your bag and drop the small bottle on it")},
        {.id = "free_sticks", .view = "main", .examine = {42}, .needs = {"bottle1_hit", "nail1", "nail2", "nail3"},
         .sets = {"sheet1_hit", "stick1", "sheet2_hit", "stick2", "sheet3_hit", "stick3"},
         .actions = {drop(48, "box.hit", "sheet1_hit"), click("box.stick_1", "stick1"),
                     drop(48, "box.hit", "sheet2_hit"), click("box.stick_2", "stick2"),
                     drop(48, "box.hit", "sheet3_hit"), click("box.stick_3", "stick3")},
         .what = N_("Each nail dropped in the filled bowl frees a wooden stick"),
         .exact = N_("Drop a nail in the bowl and take the stick, three times")},
        {.id = "build_tool", .view = "main", .examine = {21, 56},
         .needs = {"stick1", "stick2", "stick3", "round1", "round2", "round3", "symbol1", "symbol2", "symbol3",
                   "celos_taken", "wire_taken"},
         .sets = {"wood1_hit", "silver1_hit", "blade1_hit", "wood2_hit", "silver2_hit", "blade2_hit",
                  "wood3_hit", "silver3_hit", "blade3_hit", "tape_hit", "wire_hit"},
         .actions = {drop(21, "box.hit", "wood1_hit"), drop(10, "box.hit", "silver1_hit"), drop(9, "box.hit", "blade1_hit"),
                     drop(21, "box.hit", "wood2_hit"), drop(10, "box.hit", "silver2_hit"), drop(9, "box.hit", "blade2_hit"),
                     drop(21, "box.hit", "wood3_hit"), drop(10, "box.hit", "silver3_hit"), drop(9, "box.hit", "blade3_hit"),
                     drop(54, "box.hit", "tape_hit"), drop(4, "box.hit", "wire_hit")},
         .what = N_("The sticks, silver symbols and blades build a tool, bound with tape strip and wire"),
         .exact = N_("Look at a stick and drop stick, symbol, blade three times, then the tape strip and the wire")},
        {.id = "take_tool_battery", .view = "main", .examine = {21, 56}, .needs = {"wire_hit"},
         .sets = {"battery1_taken"}, .actions = {click("box.battery")},
         .what = N_("The finished tool holds a battery"), .exact = N_("Take the battery from the finished tool")},
        {.id = "power_cell", .view = "main", .examine = {11}, .needs = {"cell_taken", "charger_taken", "battery1_taken"},
         .sets = {"pin_hit", "battery_hit"}, .actions = {drop(46, "box.hit", "pin_hit"), drop(51, "box.hit", "battery_hit")},
         .what = N_("The cell needs the charger and the tool's battery"),
         .exact = N_("Look at the cell in your bag and drop the charger and the battery on it")},
        {.id = "take_phone", .view = "main", .examine = {11}, .needs = {"pin_hit", "battery_hit"}, .sets = {"mobile_taken"},
         .actions = {click("box.mobile")},
         .what = N_("The powered cell gives a phone"), .exact = N_("Take the phone from the cell")},

        // ---- Living room again
        {.id = "open_wall_safe", .view = "f1", .zone = 3, .needs = {"click8", "mobile_taken"}, .sets = {"num9847"},
         .actions = {dials()}, .lock = "ClovesLock", .clue = N_("The phone from the cell")},
        {.id = "take_cloves", .view = "f1", .zone = 3, .needs = {"num9847"}, .sets = {"cloves1_taken", "cloves2_taken"},
         .actions = {click("box.cloves1", "cloves1_taken"), click("box.cloves2", "cloves2_taken")},
         .what = N_("The open wall safe holds cloves"), .exact = N_("Take both cloves from the wall safe")},

        // ---- Entrance hall, the plant pot
        {.id = "water_plant", .view = "main", .zone = 2, .needs = {"cloves1_taken", "cloves2_taken", "bottle_taken"},
         .sets = {"cloves1_hit", "cloves2_hit", "cloves_hit", "handwash_hit"},
         .actions = {drop(13, "box.hit", "cloves1_hit"), drop(14, "box.hit", "cloves2_hit"),
                     drop(7, "box.hit", "handwash_hit")},
         .what = N_("The plant pot wants both cloves, then the bottle"),
         .exact = N_("Drop both cloves on the plant pot, then the bottle")},
        {.id = "take_hand", .view = "main", .zone = 2, .needs = {"handwash_hit"}, .sets = {"hand_taken"},
         .actions = {click("box.hand")},
         .what = N_("The plant pot gives a hand"), .exact = N_("Take the hand from the plant pot")},
        {.id = "read_hand", .view = "main", .examine = {2}, .needs = {"hand_taken"}, .sets = {"hint3"},
         .actions = {},
         .what = N_("The hand from the plant pot has a code on it"), .exact = N_("Look at the hand in your bag: 7 8 9 4")},

        // ---- Kitchen again
        {.id = "open_keypad_cupboard", .view = "f2", .zone = 1, .needs = {"hint3"}, .sets = {"num7894"},
         .actions = {dials()}, .lock = "RemoteLock", .clue = N_("The hand from the plant pot")},
        {.id = "take_remote", .view = "f2", .zone = 1, .needs = {"num7894"}, .sets = {"remote_taken"},
         .actions = {click("box.remote")},
         .what = N_("The open cupboard holds a remote"), .exact = N_("Take the remote from the keypad cupboard")},
        {.id = "mend_remote", .view = "f2", .examine = {16}, .needs = {"remote_taken", "battery_taken", "tab_taken"},
         .sets = {"click9", "click10", "remote1_hit", "tab_hit", "click12", "click11"},
         .actions = {click("box.cc", "click9"), click("box.cc1", "click10"), drop(17, "box.hit", "remote1_hit"),
                     drop(53, "box.hit", "tab_hit"), click("box.cc3", "click12"), click("box.cc4", "click11")},
         .what = N_("The remote needs a new battery and the tab"),
         .exact = N_("Open the remote's cover, take out the old battery, fit the battery and the tab, close it, switch it on")},
        {.id = "take_working_remote", .view = "f2", .examine = {16}, .needs = {"click11"}, .sets = {"remote1_taken"},
         .actions = {click("box.tv")},
         .what = N_("The mended remote is ready"), .exact = N_("Take the working remote")},
        {.id = "switch_on_tv", .view = "f2", .zone = 3, .needs = {"remote1_taken"}, .sets = {"remote_hit"},
         .actions = {drop(52, "box.hit")},
         .what = N_("The TV wants the working remote"), .exact = N_("Drop the working remote on the TV")},
        {.id = "take_torn_note", .view = "f2", .zone = 3, .needs = {"remote_hit"}, .sets = {"paper1_taken"},
         .actions = {click("box.paper1")},
         .what = N_("The TV gives a torn note"), .exact = N_("Take the torn note from the TV")},
        {.id = "read_torn_note", .view = "f2", .examine = {19}, .needs = {"paper1_taken"}, .sets = {"hint10"},
         .actions = {},
         .what = N_("The torn note from the TV shows four pictures"),
         .exact = N_("Look at the torn note in your bag: moon, house, fish, bell")},

        // ---- Workshop again
        {.id = "open_toolbox", .view = "f4", .zone = 3, .needs = {"hint10"}, .sets = {"temp"},
         .actions = {dials()}, .lock = "BubbleLock", .clue = N_("The torn note from the TV")},
        {.id = "take_bubble", .view = "f4", .zone = 3, .needs = {"temp"}, .sets = {"bubble_taken"},
         .actions = {click("box.bubble")},
         .what = N_("The open toolbox holds bubble wrap"), .exact = N_("Take the bubble wrap from the toolbox")},
        {.id = "pop_bubbles", .view = "f4", .examine = {35}, .needs = {"bubble_taken", "opener_taken"},
         .sets = {"click4", "bobble1_hit", "bobble2_hit", "bobble3_hit"},
         .actions = {click("box.d1.cc", "click4"), drop(15, "box.d1.hit", "bobble1_hit"),
                     drop(15, "box.d2.hit", "bobble2_hit"), drop(15, "box.d3.hit", "bobble3_hit")},
         .what = N_("The bubbles hide digits; the opener pops them"),
         .exact = N_("Tap the first bubble, then drop the opener on each bubble: 5 3 6")},

        // ---- Living room, the aquarium
        {.id = "open_aquarium_cabinet", .view = "f1", .zone = 1, .needs = {"bobble1_hit", "bobble2_hit", "bobble3_hit"},
         .sets = {"num536"}, .actions = {dials()}, .lock = "NetLock", .clue = N_("The bubbles, once all three are popped")},
        {.id = "take_net", .view = "f1", .zone = 1, .needs = {"num536"}, .sets = {"net_taken"},
         .actions = {click("box.net")},
         .what = N_("The open cabinet holds a net"), .exact = N_("Take the net from the aquarium cabinet")},

        // ---- Workshop, the barrel
        {.id = "fish_barrel", .view = "f4", .zone = 1, .needs = {"net_taken"}, .sets = {"net_hit"},
         .actions = {drop(8, "box.hit")},
         .what = N_("Something lies at the bottom of the barrel; the net would reach it"),
         .exact = N_("Drop the net on the water barrel")},
        {.id = "take_small_key", .view = "f4", .zone = 1, .needs = {"net_hit"}, .sets = {"key1_taken"},
         .actions = {click("box.key1")},
         .what = N_("The net brought up a small key"), .exact = N_("Take the small key from the barrel")},
        {.id = "fit_key_piece", .view = "f4", .examine = {26}, .needs = {"piece_taken", "key1_taken"},
         .sets = {"keypiece_hit"}, .actions = {drop(33, "box.hit")},
         .what = N_("The key piece from the wardrobe fits the small key"),
         .exact = N_("Look at the key piece in your bag and drop the small key on it")},
        {.id = "take_whole_key", .view = "f4", .examine = {26}, .needs = {"keypiece_hit"}, .sets = {"key3_taken"},
         .actions = {click("box.key3")},
         .what = N_("The two pieces make a whole key"), .exact = N_("Take the whole key")},

        // ---- Study, the wardrobe compartment
        {.id = "unlock_wardrobe", .view = "f3", .zone = 3, .needs = {"cutter_hit", "key3_taken"}, .sets = {"key_hit"},
         .actions = {drop(49, "box.hit")},
         .what = N_("The wardrobe has a locked compartment for the whole key"),
         .exact = N_("Drop the whole key on the wardrobe")},
        {.id = "take_handle", .view = "f3", .zone = 3, .needs = {"key_hit"}, .sets = {"handle_taken"},
         .actions = {click("box.handle")},
         .what = N_("The compartment holds a handle"), .exact = N_("Take the handle from the wardrobe")},

        // ---- Attic, the cupboard
        {.id = "open_plank_cupboard", .view = "f5", .zone = 2, .needs = {"handle_taken", "cloth1_taken"},
         .sets = {"handle_hit", "cloth1_hit"},
         .actions = {drop(27, "box.hit", "handle_hit"), drop(28, "box.hit", "cloth1_hit")},
         .what = N_("The cupboard wants the handle, then the cloth"),
         .exact = N_("Drop the handle on the cupboard, then the cloth")},
        {.id = "take_food", .view = "f5", .zone = 2, .needs = {"cloth1_hit"}, .sets = {"food_taken"},
         .actions = {click("box.food")},
         .what = N_("The cupboard holds food"), .exact = N_("Take the food from the cupboard")},

        // ---- Study, the toy chest
        {.id = "open_toy_chest", .view = "f3", .zone = 1, .needs = {"hint5", "hint6", "hint7"}, .sets = {"symboldone"},
         .actions = {dials()}, .lock = "ColourBallsLock", .clue = N_("The notice board in the Kitchen, with both notes lifted")},
        {.id = "take_balls", .view = "f3", .zone = 1, .needs = {"symboldone"},
         .sets = {"blue_taken", "red_taken", "yellow_taken"},
         .actions = {click("box.blue", "blue_taken"), click("box.red", "red_taken"), click("box.yellow", "yellow_taken")},
         .what = N_("The open toy chest holds three balls"), .exact = N_("Take the red, yellow and blue balls from the toy chest")},

        // ---- Living room, the marble run and the sideboard
        {.id = "roll_balls", .view = "f1", .zone = 4, .needs = {"click2", "red_taken", "blue_taken", "yellow_taken"},
         .sets = {"redball_hit", "blueball_hit", "yellowball_hit"},
         .actions = {drop(24, "box.hit", "redball_hit"), drop(23, "box.hit", "blueball_hit"),
                     drop(25, "box.hit", "yellowball_hit")},
         .what = N_("The marble run wants the red, yellow and blue balls from the toy chest"),
         .exact = N_("Drop the red, yellow and blue balls on the marble run"),
         .missing = N_("The marble run in the Living room is missing something")},
        {.id = "open_sideboard", .view = "f1", .zone = 2, .needs = {"click2", "redball_hit", "blueball_hit", "yellowball_hit"},
         .sets = {"nmz"}, .actions = {dials()}, .lock = "PlateLock", .clue = N_("The marble run, once its crank is turned")},
        {.id = "take_plate", .view = "f1", .zone = 2, .needs = {"nmz"}, .sets = {"plate_taken"},
         .actions = {click("box.plate")},
         .what = N_("The open sideboard holds a plate"), .exact = N_("Take the plate from the sideboard")},

        // ---- Study, the easel and the laptop
        {.id = "paint_print", .view = "f3", .zone = 2, .needs = {"plate_taken", "brush_taken", "paper_taken"},
         .sets = {"plate_hit", "brush_hit", "paper_hit"},
         .actions = {drop(12, "box.hit", "plate_hit"), drop(30, "box.hit", "brush_hit"), drop(1, "box.hit", "paper_hit")},
         .what = N_("The easel wants the plate, the brush and the paper, in that order"),
         .exact = N_("Drop the plate, then the brush, then the paper on the easel")},
        {.id = "take_print", .view = "f3", .zone = 2, .needs = {"paper_hit"}, .sets = {"fingerpaper_taken"},
         .actions = {click("box.fingerpaper")},
         .what = N_("The easel gives a print"), .exact = N_("Take the print from the easel")},
        {.id = "scan_print", .view = "f3", .examine = {32}, .needs = {"laptop_taken", "fingerpaper_taken"},
         .sets = {"fingerprint_hit"}, .actions = {clickOnFrame("box.cc", 1), drop(22, "box.hit")},
         .what = N_("The laptop's scanner wants the print from the easel"),
         .exact = N_("Look at the laptop in your bag, open its lid, drop the print on it: 2 6 9 9 8")},

        // ---- Workshop, the safe
        {.id = "open_safe", .view = "f4", .zone = 5, .needs = {"fingerprint_hit"}, .sets = {"num29"},
         .actions = {dials()}, .lock = "FinalKeyLock", .clue = N_("The laptop, once it has scanned the print")},
        {.id = "take_final_key", .view = "f4", .zone = 5, .needs = {"num29"}, .sets = {"finalkey_taken"},
         .actions = {click("box.finalkey")},
         .what = N_("The open safe holds the final key"), .exact = N_("Take the final key from the safe")},

        // ---- Living room, the front door
        {.id = "open_front_door", .view = "f1", .zone = 5, .needs = {"finalkey_taken"}, .sets = {"finalkey_hit"},
         .actions = {drop(36, "box.hit")},
         .what = N_("The front door wants the final key"), .exact = N_("Drop the final key on the front door")},
    };
    // clang-format on
}

#pragma GCC diagnostic pop

struct Room {
    std::string_view view;
    std::string_view name;
    std::array<std::string_view, 6> zones;
};

constexpr Room kRooms[] = {
    {"main",
     N_("Entrance hall"),
     {N_("painting"), N_("plant pot"), N_("dresser"), N_("wall cabinet"), N_("locked case"), ""}},
    {"f1",
     N_("Living room"),
     {N_("aquarium cabinet"), N_("sideboard"), N_("wall safe"), N_("marble run"), N_("front door"), ""}},
    {"f2", N_("Kitchen"), {N_("keypad cupboard"), N_("fridge"), N_("TV"), N_("drawer"), N_("notice board"), N_("oven")}},
    {"f3", N_("Study"), {N_("toy chest"), N_("easel"), N_("wardrobe"), N_("bookshelf"), N_("desk drawer"), N_("laptop case")}},
    {"f4", N_("Workshop"), {N_("water barrel"), N_("cabinet"), N_("toolbox"), N_("jar shelf"), N_("safe"), ""}},
    {"f5", N_("Attic"), {N_("old computer"), N_("cupboard"), N_("stand"), N_("chest"), N_("trunk"), ""}},
};

struct NamedItem {
    int item;
    std::string_view name;
};

// The items whose examine view holds a step.
constexpr NamedItem kItemNames[] = {
    {2, N_("hand")},       {3, N_("tape")},           {5, N_("box")},     {11, N_("cell")},
    {16, N_("remote")},    {19, N_("torn note")},     {20, N_("tablet")}, {21, N_("wooden stick")},
    {26, N_("key piece")}, {29, N_("knotted cloth")}, {32, N_("laptop")}, {35, N_("bubble wrap")},
    {39, N_("liquid")},    {40, N_("sheet")},         {42, N_("bowl")},   {44, N_("blank paper")},
    {45, N_("card")},      {55, N_("board")},         {56, N_("tool")},
};

constexpr std::string_view kPictures[] = {N_("star"), N_("heart"), N_("moon"), N_("sun"),   N_("tree"), N_("fish"),
                                          N_("key"),  N_("bell"),  N_("leaf"), N_("house"), N_("drop"), N_("flower")};

}  // namespace

std::span<const Step> steps() {
    static const std::vector<Step> table = makeSteps();
    return table;
}

const Step* stepById(std::string_view id) {
    for (const Step& s : steps()) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

const Step& finalStep() {
    return steps().back();
}

std::string_view roomName(std::string_view view) {
    for (const Room& r : kRooms) {
        if (r.view == view) return r.name;
    }
    return {};
}

std::string_view zoneName(std::string_view view, int zone) {
    for (const Room& r : kRooms) {
        if (r.view == view && zone >= 1 && zone <= 6)
            return r.zones[static_cast<std::size_t>(zone - 1)];
    }
    return {};
}

std::string_view itemName(int item) {
    for (const NamedItem& n : kItemNames) {
        if (n.item == item) return n.name;
    }
    return {};
}

std::string_view pictureName(int picture) {
    if (picture < 1 || picture > static_cast<int>(std::size(kPictures))) return {};
    return kPictures[picture - 1];
}

std::string codeText(const Step& step, const platform::Texts& texts) {
    const scenes::LockRow* lock = scenes::lockBySymbol(step.lock);
    if (!lock) return {};
    bool digits = lock->dialSymbol == "DigitDial";
    std::string out;
    for (int target : lock->targets) {
        if (!out.empty()) out += digits ? " " : ", ";
        if (digits) {
            out += std::to_string(target - 1);
        } else {
            out += texts.tr(pictureName(target));
        }
    }
    return out;
}

}  // namespace escape::guide
