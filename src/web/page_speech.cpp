#include "web/page_speech.h"

#include <emscripten.h>

#include <string>

namespace escape::web {

namespace {

// clang-format off
EM_JS(void, js_say, (const char* line, int focus, const char* language), {
    if (window.houseEscapeSpeech) window.houseEscapeSpeech.say(UTF8ToString(line), focus != 0, UTF8ToString(language));
});
EM_JS(int, js_prefers_less_motion, (), {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
// clang-format on

}  // namespace

bool prefersLessMotion() { return js_prefers_less_motion() != 0; }

// The live region orders the lines and reads them in `language` (web/speech.js).
void PageSpeech::speak(std::string_view line, std::string_view language, platform::LineKind kind) {
    js_say(std::string(line).c_str(), kind == platform::LineKind::Focus ? 1 : 0, std::string(language).c_str());
}

}  // namespace escape::web
