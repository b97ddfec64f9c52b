// The saved game: the 189 keys of the store "tavrenkeep", 24 from the controller's per-run
// values and 165 from the world record, written in a fixed order and read back with
// every value checked before it reaches the game.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local_store.h"
#include "platform/text_catalogue.h"
#include "state/my_var.h"
#include "state/run_values.h"

namespace escape::shell {

using state::RunValues;

class SavedGame {
public:
    SavedGame() = delete;

    // The store's name; the file is this name in the per-user data folder.
    static constexpr std::string_view kStoreName = "tavrenkeep";
    static constexpr std::size_t kControllerKeyCount = 24;
    // The version of the saved game this build writes. It stands in the store's side
    // table under kVersionKey, beside the 189 keys and not among them; a key added later
    // names the version that added it in the saved game's sync table, so a save of an
    // older version continues with that field at its initial value.
    static constexpr int kVersion = 1;
    static constexpr const char* kVersionKey = "savedGameVersion";

    // Every key of a full save, in writing order (controller keys first, then the
    // record's). `arr` is listed once though it is written twice.
    static std::span<const std::string_view> savedKeyOrder();

    // Writes every key from `run` and the world record into the working set; the caller
    // flushes. `counterInHand` is the stack counter (F::RoundCount ...) whose piece the
    // player is dragging, if any: that piece is saved as held.
    static void writeAll(platform::LocalStore& store, const state::MyVar& world, const RunValues& run,
                         state::FieldRef counterInHand = {});

    // Reads every key back into the world record and `run`, and `once` as well. A key that is
    // missing, of the wrong kind or out of range leaves its field at the field's initial
    // value; the last two are logged. The order list keeps its good ids and drops only
    // the bad ones; an item in it counts as taken. Values the game never uses again (timer
    // handles' placeholders, the drag token) are not restored beyond what `run` keeps.
    static void readAll(const platform::LocalStore& store, state::MyVar& world, RunValues& run,
                        const platform::LogSink& log);

    // The view frame (4..9) kept in the store's `lastFrame`, or 0 if missing or invalid;
    // but a damaged or lost `lastFrame` in a full save whose other keys are all good gives
    // the first view (4), so that the run goes on.
    static int savedLastFrame(const platform::LocalStore& store);
    // Continue is offered: the store holds something and a `lastFrame` that can be shown.
    static bool continueOffered(const platform::LocalStore& store);

    // What the player has done so far, as a full save would write it: the record's saved
    // values but the open view and close-up, and the bar's order list. Two equal
    // readings mean no progress between them. `out` is reused, so a steady reading
    // allocates nothing.
    static void readProgress(const state::MyVar& world, const RunValues& run, state::FieldRef counterInHand,
                             std::vector<int>& out);

    // The one line that tells the player what the store's open repaired, naming what
    // could not be read; empty when nothing was damaged.
    static std::string repairMessage(const platform::LocalStore& store,
                                     const platform::Texts& texts = platform::Texts::english());

    // The version a store's saved game was written in (1 for a store without a stamp).
    static int savedVersion(const platform::LocalStore& store);
    // Puts this build's version beside the saved game unless it is there already; false
    // when it could not be written (no storage).
    static bool stampVersion(platform::LocalStore& store);

    // The single-key write between full saves (no flush).
    static void writeLastFrame(platform::LocalStore& store, int lastFrame);
};

}  // namespace escape::shell
