// The settings that let every player escape: less motion (the snow stands still, the
// animations run in a quarter of their time) and the spoken lines read aloud. Kept beside
// the saved game, which they never touch, and set on the title and in the pause overlay
// by `accessCtl` (its toggles `motion` and `speech`), by pointer or by keyboard.
#pragma once

#include <string_view>
#include <vector>

#include "platform/art.h"
#include "platform/clip.h"
#include "platform/stage.h"
#include "services/kept_values.h"
#include "shell/narration.h"

namespace escape::shell {

inline constexpr std::string_view kLessMotionKey = "lessMotion";
inline constexpr std::string_view kSpeechKey = "speech";

class AccessSettings {
public:
    AccessSettings(services::KeptValues& kept, platform::Stage& stage, Narration& narration)
        : kept_(kept), stage_(stage), narration_(narration) {}

    // At start: the player's kept choices, else the defaults (the page's
    // prefers-reduced-motion, speech on where the front end speaks by itself). `--speak`
    // turns speech on whatever was kept.
    void load(bool lessMotionByDefault, bool speechByDefault, bool speakAsked);

    bool lessMotion() const { return stage_.lessMotion(); }
    bool speaking() const { return narration_.speaking(); }
    void toggleMotion();
    void toggleSpeech();

private:
    services::KeptValues& kept_;
    platform::Stage& stage_;
    Narration& narration_;
};

// The toggles' behaviour on the symbol `AccessControls`.
void registerAccessControls(platform::Stage& stage, AccessSettings& settings);
std::vector<platform::SymbolExpectation> accessArtExpectations();

}  // namespace escape::shell
