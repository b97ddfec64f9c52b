// What the game shell, the views and their zones need from the art library. Checked at
// start so a missing frame, label or named child stops the program with its name
// instead of failing later when a script reaches for it.
#pragma once

#include <vector>

#include "platform/art.h"

namespace escape::shell {

std::vector<platform::SymbolExpectation> shellArtExpectations();

}  // namespace escape::shell
