// The makers' overlay in a window (--dev): F1 shows the inspector's facts over the game
// and a one-line prompt that takes the runner's maker commands (`give 12`, `set hint1
// true`, `goto f3`) and `save`; `continue` or F1 again hides it. The front end hands it
// the keys and typed text while it shows and draws what it collects on top of the game.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/dev_tools.h"
#include "platform/draw_list.h"

namespace escape::harness {

class DevOverlay {
public:
    explicit DevOverlay(DevTools& tools) : tools_(tools) {}

    bool shown() const { return shown_; }
    void toggle();
    // Typed text, while it shows.
    void type(std::string_view text);
    void erase();
    // Runs the prompt's command; the outcome shows under it.
    void enter();
    // Called with every command that changed the game, as it was typed.
    void onApplied(std::function<void(const std::string&)> fn) { applied_ = std::move(fn); }

    const std::string& prompt() const { return prompt_; }
    const std::string& message() const { return message_; }
    // Appends the overlay's drawing, when it shows, over what is in `out` already.
    void collect(platform::DrawList& out);

    static constexpr std::size_t kLongestPrompt = 80;

private:
    DevTools& tools_;
    bool shown_ = false;
    std::string prompt_;
    std::string message_;
    std::vector<std::string> lines_;  // the texts drawn: kept alive for the draw list
    std::function<void(const std::string&)> applied_;
};

}  // namespace escape::harness
