// What the examine panel and the counted pickups bring to the game: the behaviours of
// their symbols and what they need from the art library.
#pragma once

#include <vector>

#include "platform/art.h"

namespace escape::platform {
class Stage;
}

namespace escape::inventory {

void registerPanelBehaviours(platform::Stage& stage);
std::vector<platform::SymbolExpectation> panelArtExpectations();

}  // namespace escape::inventory
