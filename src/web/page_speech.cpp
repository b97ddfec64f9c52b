#include "web/page_speech.h"

#include <emscripten.h>

#include <string>

namespace escape::web {

namespace {

// clang-format off
EM_JS(void, js_say, (const char* line), {
    if (window.houseEscapeSpeech) window.houseEscapeSpeech.say(UTF8ToString(line));
});
EM_JS(int, js_prefers_less_motion, (), {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
// clang-format on

}  // namespace

bool prefersLessMotion() { return js_prefers_less_motion() != 0; }

// The live region reads every line in order; the page's language is the document's.
void PageSpeech::speak(std::string_view line, std::string_view, platform::LineKind) { js_say(std::string(line).c_str()); }

}  // namespace escape::web
