// Hooks the close-ups of this folder into the game: their behaviours by symbol name,
// and what their art must hold, checked at start with the rest of the library.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/art.h"

namespace escape::platform {
class Stage;
}

namespace escape::scenes {

void registerSceneBehaviours(platform::Stage& stage);
std::vector<platform::SymbolExpectation> sceneArtExpectations();

// Where the art places a close-up, clue or picture clip: `child` of `holder` is a clip
// of `symbol`.
struct Placement {
    std::string_view holder;
    std::string_view child;
    std::string_view symbol;
};
std::span<const Placement> scenePlacements();

}  // namespace escape::scenes
