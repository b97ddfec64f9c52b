// The page's voice: each spoken line goes to the page's live region (web/speech.js),
// which a screen reader reads out. Without web/speech.js nothing is said.
#pragma once

#include "platform/speech.h"

namespace escape::web {

// The browser's prefers-reduced-motion: the game starts with less motion unless the
// player chose otherwise.
bool prefersLessMotion();

class PageSpeech final : public platform::SpeechOutput {
public:
    void speak(std::string_view line, std::string_view language, platform::LineKind kind) override;
};

}  // namespace escape::web
