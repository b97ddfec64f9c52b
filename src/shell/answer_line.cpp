#include "shell/answer_line.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/stage.h"

namespace escape::shell {

using platform::Clip;

int AnswerLine::showMsFor(std::string_view shown) {
    int characters = 0;
    for (const char ch : shown) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return std::max(kShowMs, characters * kReadMsPerChar);
}

void AnswerLine::show(std::string_view line, std::string_view shown) {
    if (line.empty()) return;
    stage_.log().write("answer: " + std::string(line));
    Clip* root = stage_.root();
    Clip* text = root ? root->child(kText) : nullptr;
    if (!text) return;
    stage_.say(line, shown.empty() ? stage_.texts().tr(line) : shown);
    if (shown.empty()) {
        text->setText(std::string(line));
    } else {
        text->setText(std::string(line), std::string(shown));
    }
    // Only words: presses go to whatever lies beneath, as under the hint.
    for (Clip* c : {text, root->child(kPlate)}) {
        if (!c) continue;
        c->setVisible(true);
        c->setMouseEnabled(false);
        c->setMouseChildren(false);
    }
    // The hint stands in the same strip: two lines over each other read as neither, and
    // the answer is about what was just done, so the hint makes way.
    for (const char* name : {"hintText", "hintPlate"}) {
        if (Clip* c = root->child(name)) c->setVisible(false);
    }
    stage_.sound(platform::Sound::Answer);
    // A repeating timer that ends itself: play (and a script's `idle`) never waits for an
    // answer to fade. It belongs to the text, so a screen without one never hears it.
    if (hideTimer_) stage_.timers().clear(hideTimer_);
    hideTimer_ = stage_.timers().setInterval(showMsFor(text->shownText()), [this] { hide(); }, text->ref());
}

void AnswerLine::hide() {
    if (hideTimer_) stage_.timers().clear(hideTimer_);
    hideTimer_ = 0;
    Clip* root = stage_.root();
    if (!root) return;
    for (const char* name : {kText, kPlate}) {
        if (Clip* c = root->child(name)) c->setVisible(false);
    }
}

bool AnswerLine::showing() const {
    const Clip* root = stage_.root();
    const Clip* text = root ? root->child(kText) : nullptr;
    return text && text->visible();
}

std::vector<platform::SymbolExpectation> answerLineArtExpectations() {
    return {{"AnswerPlate", 1, {}, {}}, {"Root", 10, {}, {AnswerLine::kText, AnswerLine::kPlate}}};
}

}  // namespace escape::shell
