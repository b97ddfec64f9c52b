// house-escape --check-dead-ends N [--seed S]: the dead-end check for longer runs.
#pragma once

#include "app/command_line.h"

namespace escape::app {

// Prints the states tried and those that could not be finished, each with its seed and
// the script that replays it (written to the current folder). 0 when none is a dead end.
int runDeadEndCheck(const Options& options);

}  // namespace escape::app
