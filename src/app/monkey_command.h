// `house-escape --monkey SEED EVENTS`: the random player for long runs.
#pragma once

#include "app/command_line.h"

namespace escape::app {

// Exit code: 0 when every invariant held, 1 at the first broken one (the run is written
// as a replayable script and its path printed), 2 when the game could not start.
int runMonkey(const Options& options);

}  // namespace escape::app
