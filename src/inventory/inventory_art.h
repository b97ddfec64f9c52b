// What the inventory needs from the art library, checked when the game starts.
#pragma once

#include <vector>

#include "platform/art.h"

namespace escape::inventory {

std::vector<platform::SymbolExpectation> inventoryArtExpectations();

}  // namespace escape::inventory
