// The settings that let every player escape: less motion (the snow stands still, the
// animations run in a quarter of their time), the spoken lines read aloud, and the text
// size (the captions, the hints and the answer line up to half as large again). Kept
// beside the saved game, which they never touch, and set on the title and in the pause
// overlay by `accessCtl` (its toggles `motion`, `speech` and `textSize`), by pointer or by
// keyboard; each change is said.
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
// Kept in percent of the art's size, one of kTextSizes.
inline constexpr std::string_view kTextSizeKey = "textSize";

// The text sizes in percent, in the order the toggle steps through them.
inline constexpr int kTextSizes[] = {100, 125, 150};
bool textSizeOffered(int percent);

class AccessSettings {
public:
    AccessSettings(services::KeptValues& kept, platform::Stage& stage, Narration& narration)
        : kept_(kept), stage_(stage), narration_(narration) {}

    // At start: the player's kept choices, else the defaults (the page's
    // prefers-reduced-motion, speech on where the front end speaks by itself, the art's
    // text size). `--speak` turns speech on whatever was kept; a kept value this game
    // does not offer is logged and the default used.
    void load(bool lessMotionByDefault, bool speechByDefault, bool speakAsked);

    bool lessMotion() const { return stage_.lessMotion(); }
    bool speaking() const { return narration_.speaking(); }
    int textSize() const;  // percent
    void toggleMotion();
    void toggleSpeech();
    // The next of kTextSizes, round to the first.
    void nextTextSize();
    // For this run only (--text-size), leaving the kept choice as it was; `percent` must
    // be one of kTextSizes.
    void useTextSize(int percent);

private:
    // Says the toggle's label as it now stands.
    void sayLabel(std::string_view toggle);

    services::KeptValues& kept_;
    platform::Stage& stage_;
    Narration& narration_;
};

// The toggles' behaviour on the symbol `AccessControls`.
void registerAccessControls(platform::Stage& stage, AccessSettings& settings);
std::vector<platform::SymbolExpectation> accessArtExpectations();

}  // namespace escape::shell
