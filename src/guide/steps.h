// The solution of the house as data: every step a player takes, where it is taken,
// what must hold before it and which world flags record that it is done. The planner,
// the hints, the walkthrough page and the autoplayer all read this one table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_catalogue.h"

#include "state/my_var.h"

namespace escape::guide {

// What a step does, one pointer gesture (or a wait) at a time. Paths are relative to
// the step's place: `dorN.dor.` for a loose item, `dorN.dor.mK.` in a close-up,
// `panel.` in an examine view.
enum class ActionKind {
    Click,  // click `path`
    Drop,   // drag the bar icon of `item` onto `path`
    Dials,  // show the dials of the step's lock and turn each to its code
    Wait,   // let `ms` of game time pass (a clue that plays on by itself)
};

struct Action {
    ActionKind kind;
    std::string_view path = {};
    int item = 0;
    state::FieldRef skipIf = {};   // world field: the action is already done when it is set
    int atFrame = 0;               // Click only while the place's `box` shows this frame; 0: any
    int ms = 0;
};

struct Step {
    std::string_view id;
    std::string_view view;  // root label of the room it belongs to ("main" .. "f5")
    int zone = 0;           // close-up m<zone> it is done in; 0: the room itself or an examine view
    std::vector<int> examine;  // done in the examine view of the first of these items in the bar
    std::vector<state::FieldRef> needs;  // world fields that must be set (nonzero) before it
    std::vector<state::FieldRef> sets;   // world fields it sets; done once all are set
    std::vector<Action> actions;
    std::string_view lock = {};  // dial lock symbol it opens (codes come from the lock table)
    std::string_view clue = {};  // for a lock: what shows its code, as a player says it
    std::string_view what = {};  // the second hint: what to use or find
    std::string_view exact =
        {};  // the third hint and the page's line; a lock's is made from its code
    std::string_view missing = {};  // first hint when a lock set to its code waits for this step
};

std::span<const Step> steps();
const Step* stepById(std::string_view id);

// The step that ends the game (the front door).
const Step& finalStep();

// Names a player reads, in English: look them up in the language in use.
std::string_view roomName(std::string_view view);            // "Kitchen"
std::string_view zoneName(std::string_view view, int zone);  // "fridge"
std::string_view itemName(int item);                         // "code card", as the bar labels it
std::string_view pictureName(int picture);                   // "house"

// The code of a step's lock as a player sets it: "2 4 9 6" or "house, heart, tree",
// the pictures named in the language of `texts`.
std::string codeText(const Step& step, const platform::Texts& texts = platform::Texts::english());

}  // namespace escape::guide
