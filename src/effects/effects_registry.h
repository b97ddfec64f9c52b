// Hooks the effects into the game: their behaviours by symbol name, and what their art
// must hold, checked at start with the rest of the library.
#pragma once

#include <vector>

#include "platform/art.h"

namespace escape::platform {
class Stage;
}

namespace escape::effects {

void registerEffectBehaviours(platform::Stage& stage);
std::vector<platform::SymbolExpectation> effectArtExpectations();

}  // namespace escape::effects
