// The services' clips: behaviours by symbol, and what the services expect of the art.
#pragma once

#include <vector>

#include "platform/art.h"

namespace escape::platform {
class Stage;
}

namespace escape::services {

void registerServiceBehaviours(platform::Stage& stage);
std::vector<platform::SymbolExpectation> servicesArtExpectations();

}  // namespace escape::services
