// The makers' state inspector: what the game holds now (the root label, the open zone,
// the bar, the record's fields that changed since the run began, the clock and the ad
// countdown), and commands that move it on (give an item, set a field, jump to a view,
// save), each through the operation play itself uses, so that the game's own rules hold
// after them. Reached with --dev only: the runner's `give`/`set`/`goto`, the window's F1.
#pragma once

#include <string>
#include <vector>

#include "shell/game.h"

namespace escape::harness {

class DevTools {
public:
    // Remembers the record as it stands now, the start of the run it reports changes of.
    explicit DevTools(shell::Game& game);

    // The state, one fact a line, as the runner's `dump` prints it and the overlay shows it.
    std::vector<std::string> dump() const;

    // Runs `give ITEM`, `set FIELD VALUE`, `goto LABEL` or `save`; false with the reason
    // when the command is unknown, malformed, or not possible in the game's state now.
    bool run(const std::string& command, std::string& error);

private:
    bool give(const std::string& item, std::string& error);
    bool set(const std::string& field, const std::string& value, std::string& error);
    bool jump(const std::string& label, std::string& error);
    bool save(std::string& error);
    // In play on a house view, nothing in hand, input free; else false with what stands in
    // the way.
    bool inPlay(const char* command, std::string& error) const;

    shell::Game& game_;
    std::vector<int> start_;  // every field of MyVar at the start, in table order
};

}  // namespace escape::harness
