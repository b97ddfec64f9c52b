// The services' clips: behaviours by symbol, and what the services expect of the art.
// The controller registers the behaviours once it has made the services they call.
#pragma once

#include <vector>

#include "platform/art.h"

namespace escape::platform {
class Stage;
}

namespace escape::services {

class AdSchedule;
class Rating;
class WalkthroughOffer;

void registerServiceBehaviours(platform::Stage& stage, AdSchedule& schedule, WalkthroughOffer& offer, Rating& rating);
std::vector<platform::SymbolExpectation> servicesArtExpectations();

}  // namespace escape::services
