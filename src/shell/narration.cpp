/*
 * Keeps spoken lines in English for the scripts' checks and the last one as shown to the player,
 * and voices them only while speech is on.
 */
#include "shell/narration.h"

namespace escape::shell {

void Narration::say(std::string_view english, std::string_view shown, std::string_view language,
                    platform::LineKind kind) {
    if (english.empty()) return;
    last_.assign(shown);
    since_.emplace_back(english);
    if (since_.size() > kKeptLines) since_.pop_front();
    if (speaking_ && output_) output_->speak(shown, language, kind);
}

bool Narration::takeSaid(std::string_view text, std::string& heard) {
    bool found = false;
    heard.clear();
    for (const std::string& line : since_) {
        // No early stop at a match: heard has to list every line.
        found = found || line.find(text) != std::string::npos;
        heard += (heard.empty() ? "\"" : ", \"") + line + "\"";
    }
    since_.clear();
    return found;
}

}  // namespace escape::shell
