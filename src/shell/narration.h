// The spoken lines of one game: every line its clips said, the last of them, and the
// front end's voice they go to while speech is on (--speak, the setting, the page).
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/speech.h"

namespace escape::shell {

class Narration : public platform::SpeechCues {
public:
    static constexpr std::size_t kKeptLines = 64;  // lines kept for `expect-said`

    void say(std::string_view english, std::string_view shown, std::string_view language,
             platform::LineKind kind) override;

    // The voice lines go to; null: none (headless), they are only kept.
    void setOutput(platform::SpeechOutput* output) { output_ = output; }
    void setSpeaking(bool on) { speaking_ = on; }
    bool speaking() const { return speaking_; }

    // The last line as the player heard it.
    const std::string& lastLine() const { return last_; }
    // True when a line said since the previous call contains `text` (in English, as the
    // scripts write it, whatever the language in use); the lines said so far are
    // forgotten either way. `heard` lists them, for the message of a failed check.
    bool takeSaid(std::string_view text, std::string& heard);

private:
    platform::SpeechOutput* output_ = nullptr;
    bool speaking_ = false;
    std::string last_;
    std::deque<std::string> since_;  // since the last takeSaid, at most kKeptLines
};

}  // namespace escape::shell
