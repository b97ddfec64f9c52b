// The headless runner: plays a script against the game on the virtual clock.
#pragma once

#include "app/command_line.h"

namespace escape::app {

// Exit code: 0 when every line held, 1 when one failed, 2 when the script could not be read
// or the game could not start.
int runHeadless(const Options& options);

}  // namespace escape::app
