/*
 * Keeps a one-line prompt and draws it with the game's facts in a panel over the right half of the
 * picture. Typed characters gather in the prompt until enter hands them to DevTools, whose outcome
 * becomes the message. collect rebuilds the text lines each time it draws, and the draw list
 * points into them. While hidden, the overlay ignores typing, erasing and entering, and draws
 * nothing.
 */
#include "harness/dev_overlay.h"

namespace escape::harness {

namespace {

constexpr platform::Rect kPanel{400, 0, 400, 480};
constexpr float kMargin = 10;
constexpr float kLineHeight = 20;
constexpr float kFontSize = 14;
constexpr platform::Color kBackdrop{10, 14, 24, 240};
constexpr platform::Color kText{235, 240, 250, 255};
constexpr platform::Color kPromptText{255, 220, 120, 255};
constexpr std::size_t kCharsPerLine = 50;  // what fits in the panel at kFontSize

// Appends `fact` to `lines`, broken at spaces into lines that fit the panel.
void appendWrapped(std::vector<std::string>& lines, const std::string& fact) {
    std::size_t start = 0;
    while (fact.size() - start > kCharsPerLine) {
        // The search starts at the 50th character past start, so a space right after a full line
        // still counts.
        std::size_t cut = fact.rfind(' ', start + kCharsPerLine);
        // A word too long for a line is cut in the middle: 60 characters without a space become 50
        // and 10. Without this, cut could lie before start and the loop would not advance.
        if (cut == std::string::npos || cut <= start) cut = start + kCharsPerLine;
        lines.push_back((start ? "  " : "") + fact.substr(start, cut - start));
        start = cut + (fact[cut] == ' ' ? 1 : 0);
    }
    lines.push_back((start ? "  " : "") + fact.substr(start));
}

}  // namespace

void DevOverlay::toggle() {
    shown_ = !shown_;
    if (shown_) message_ = "give ITEM, set FIELD VALUE, goto LABEL, save, continue";
}

void DevOverlay::type(std::string_view text) {
    if (!shown_) return;
    for (char c : text) {
        // One line of plain text: the commands' words are plain too.
        if (c >= ' ' && c <= '~' && prompt_.size() < kLongestPrompt) prompt_ += c;
    }
}

void DevOverlay::erase() {
    if (shown_ && !prompt_.empty()) prompt_.pop_back();
}

void DevOverlay::enter() {
    if (!shown_) return;
    // Taken out before it runs, so a refused command leaves an empty prompt as well.
    std::string command = std::move(prompt_);
    prompt_.clear();
    if (command == "continue") {
        shown_ = false;
        return;
    }
    std::string error;
    if (!tools_.run(command, error)) {
        message_ = error;
        return;
    }
    message_ = "done: " + command;
    // Saving does not change the game, so it is not passed on.
    if (applied_ && command != "save") applied_(command);
}

void DevOverlay::collect(platform::DrawList& out) {
    if (!shown_) return;
    lines_.clear();
    lines_.push_back("Maker's tools (F1 or Escape hides)");
    for (const std::string& fact : tools_.dump()) appendWrapped(lines_, fact);
    const std::size_t promptLine = lines_.size();
    lines_.push_back("> " + prompt_ + "_");
    appendWrapped(lines_, message_);
    platform::DrawCommand backdrop;
    backdrop.kind = platform::ShapeKind::Rect;
    backdrop.box = kPanel;
    backdrop.hasFill = true;
    backdrop.fill = kBackdrop;
    out.commands.push_back(backdrop);
    float y = kPanel.y + kMargin;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        platform::DrawCommand text;
        text.kind = platform::ShapeKind::Text;
        text.box = {kPanel.x + kMargin, y, kPanel.w - 2 * kMargin, kLineHeight};
        // Points into lines_, so all lines must be in place before this loop, and the list must be
        // drawn before the next collect clears them.
        text.text = &lines_[i];
        text.fontSize = kFontSize;
        text.hasFill = true;
        text.fill = i >= promptLine ? kPromptText : kText;
        text.clipped = true;
        text.clip = kPanel;
        out.commands.push_back(text);
        y += kLineHeight;
    }
}

}  // namespace escape::harness
