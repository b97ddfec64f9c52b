#include "effects/effects_registry.h"

#include <memory>
#include <string>

#include "effects/snow.h"
#include "platform/stage.h"

namespace escape::effects {

void registerEffectBehaviours(platform::Stage& stage) {
    stage.registerBehaviour(kSnowSymbol, [](platform::Clip&) { return std::make_unique<SnowEffect>(); });
}

std::vector<platform::SymbolExpectation> effectArtExpectations() {
    // The effect loops over two frames, one update each; it snows on the splash, the
    // title and the end screen.
    return {
        {kSnowSymbol, 2, {}, {}},
        {"Splash", 1, {}, {"snow"}},
        {"TitleScreen", 1, {}, {"snow"}},
        {"EndScreen", 1, {}, {"snow"}},
    };
}

}  // namespace escape::effects
