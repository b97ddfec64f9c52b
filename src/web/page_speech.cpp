#include "web/page_speech.h"

#include <emscripten.h>

#include <string>

namespace escape::web {

namespace {

// clang-format off
EM_JS(void, js_say, (const char* line), {
    if (window.houseEscapeSpeech) window.houseEscapeSpeech.say(UTF8ToString(line));
});
// clang-format on

}  // namespace

void PageSpeech::speak(std::string_view line) { js_say(std::string(line).c_str()); }

}  // namespace escape::web
