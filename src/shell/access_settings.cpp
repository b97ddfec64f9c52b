/*
 * Lets the player change motion, speech and text size, and keeps three things in step: the live
 * state, the kept value and the label. The live state belongs to the stage and the narration, and
 * the getters read it there, so no second copy can drift. At start the kept values are applied to
 * it; after that each toggle changes the live state, stores the result and says the new label, in
 * that order. One table of toggles feeds the buttons, the labels and the art expectations.
 */
#include "shell/access_settings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/text_catalogue.h"
#include "shell/setting_controls.h"

namespace escape::shell {

using platform::Clip;

namespace {

constexpr const char* kControlsSymbol = "AccessControls";
// The controls can stand in two places, on the root and inside the pause overlay; showLabels skips
// whichever is absent.
constexpr const char* kControlPaths[] = {"accessCtl", "pauseBg.accessCtl"};

constexpr std::string_view kMotionFull = platform::N_("Motion: full");
constexpr std::string_view kMotionLess = platform::N_("Less motion");
constexpr std::string_view kSpeechOff = platform::N_("Speech: off");
constexpr std::string_view kSpeechOn = platform::N_("Speech: on");

struct TextSizeRow {
    int percent;
    std::string_view label;
};
constexpr TextSizeRow kTextSizeRows[] = {
    {100, platform::N_("Text size: 100%")},
    {125, platform::N_("Text size: 125%")},
    {150, platform::N_("Text size: 150%")},
};
// Only the counts are compared. The percents must match those of kTextSizes too, because
// nextTextSize picks from that list while the labels are looked up in this one.
static_assert(std::size(kTextSizeRows) == std::size(kTextSizes), "a label for every text size");

// Null when no row has exactly this percent; textSizeOffered is built on that.
const TextSizeRow* textSizeRow(int percent) {
    const auto* row = std::find_if(std::begin(kTextSizeRows), std::end(kTextSizeRows),
                                   [percent](const TextSizeRow& r) { return r.percent == percent; });
    return row == std::end(kTextSizeRows) ? nullptr : row;
}

// The stage takes a factor, so 125 percent becomes 1.25; textSize() turns it back.
void applyTextSize(platform::Stage& stage, int percent) { stage.setTextScale(static_cast<float>(percent) / 100.0f); }

// Every toggle of the controls: its child, what a press does and its label now.
struct Toggle {
    const char* child;
    void (AccessSettings::*press)();
    std::string_view (*label)(const AccessSettings&);
};
// A new setting needs one row here and a child of the same name in the art. The text size label
// uses its row without a null check, so the stage's scale must match a row; load, nextTextSize and
// useTextSize apply only such sizes.
constexpr Toggle kToggles[] = {
    {"motion", &AccessSettings::toggleMotion,
     [](const AccessSettings& s) { return s.lessMotion() ? kMotionLess : kMotionFull; }},
    {"speech", &AccessSettings::toggleSpeech,
     [](const AccessSettings& s) { return s.speaking() ? kSpeechOn : kSpeechOff; }},
    {"textSize", &AccessSettings::nextTextSize,
     [](const AccessSettings& s) { return textSizeRow(s.textSize())->label; }},
};

// An unknown child name gives an empty label.
std::string_view labelOf(const AccessSettings& settings, std::string_view child) {
    for (const Toggle& t : kToggles) {
        if (child == t.child) return t.label(settings);
    }
    return {};
}

void showLabels(platform::Stage& stage, const AccessSettings& settings) {
    for (const char* path : kControlPaths) {
        Clip* controls = stage.find(path);
        if (!controls) continue;
        for (const Toggle& t : kToggles) {
            Clip* toggle = controls->child(t.child);
            // Covers a missing toggle and a toggle without a label alike.
            if (Clip* label = toggle ? toggle->child("label") : nullptr) label->setText(std::string(t.label(settings)));
        }
    }
}

}  // namespace

bool textSizeOffered(int percent) { return textSizeRow(percent) != nullptr; }

void AccessSettings::load(bool lessMotionByDefault, bool speechByDefault, bool speakAsked) {
    const std::optional<std::int64_t> motion = kept_.number(kLessMotionKey);
    // A kept 0 is a choice and beats the default; the default counts only when nothing is kept.
    stage_.setLessMotion(motion ? *motion != 0 : lessMotionByDefault);
    const std::optional<std::int64_t> speech = kept_.number(kSpeechKey);
    // `speakAsked` wins over a kept 0 but isn't stored, so the kept choice holds again on the next
    // start without it.
    narration_.setSpeaking(speakAsked || (speech ? *speech != 0 : speechByDefault));
    int textSize = kTextSizes[0];
    if (const std::optional<std::int64_t> kept = kept_.number(kTextSizeKey)) {
        // The range is checked before the cast, since a 64-bit value can shrink into a valid size:
        // 4294967396 would become 100 in a 32-bit int.
        if (*kept >= 0 && *kept <= 1000 && textSizeOffered(static_cast<int>(*kept))) {
            textSize = static_cast<int>(*kept);
        } else {
            stage_.log().write("settings: the kept text size " + std::to_string(*kept) +
                               " is not one of 100, 125, 150; the text is shown at 100%");
        }
    }
    applyTextSize(stage_, textSize);
}

// Rounded so that the result compares as a whole percent with kTextSizes: 1.25 gives 125.
int AccessSettings::textSize() const { return static_cast<int>(std::lround(stage_.textScale() * 100.0f)); }

void AccessSettings::toggleMotion() {
    stage_.setLessMotion(!stage_.lessMotion());
    // Read back after the change, so what is kept is the new state, as the 1 or 0 that load tests.
    kept_.setNumber(kLessMotionKey, stage_.lessMotion() ? 1 : 0);
    sayLabel("motion");
}

void AccessSettings::toggleSpeech() {
    narration_.setSpeaking(!narration_.speaking());
    kept_.setNumber(kSpeechKey, narration_.speaking() ? 1 : 0);
    // Said whichever way it went: turned on it is heard, turned off the page's region
    // still shows the last word.
    sayLabel("speech");
}

void AccessSettings::nextTextSize() {
    const auto* at = std::find(std::begin(kTextSizes), std::end(kTextSizes), textSize());
    // 100 goes to 125, 125 to 150 and 150 back to 100; a size not in the list also goes to 100.
    // The step starts from the size on show, so after useTextSize(125) a press shows and keeps
    // 150.
    const int next = at == std::end(kTextSizes) || at + 1 == std::end(kTextSizes) ? kTextSizes[0] : *(at + 1);
    applyTextSize(stage_, next);
    kept_.setNumber(kTextSizeKey, next);
    sayLabel("textSize");
}

void AccessSettings::useTextSize(int percent) {
    // Any other percent is ignored without a log line, leaving the size as it was.
    if (textSizeOffered(percent)) applyTextSize(stage_, percent);
}

void AccessSettings::sayLabel(std::string_view toggle) {
    // Must run after the change, since the label is worked out from the live state. The stage gets
    // both the source text and its translation.
    const std::string_view label = labelOf(*this, toggle);
    stage_.say(label, stage_.texts().tr(label));
}

void registerAccessControls(platform::Stage& stage, AccessSettings& settings) {
    // The factory and the callbacks it makes hold `settings` by reference, so it must outlive the
    // registration and every control clip.
    stage.registerBehaviour(kControlsSymbol, [&settings](Clip&) {
        std::vector<SettingButton> buttons;
        for (const Toggle& t : kToggles) {
            buttons.push_back({t.child, [&settings, press = t.press] { (settings.*press)(); }});
        }
        return std::make_unique<SettingControls>(
            std::move(buttons), [&settings](platform::Stage& on) { showLabels(on, settings); });
    });
}

std::vector<platform::SymbolExpectation> accessArtExpectations() {
    std::vector<std::string> toggles;
    // Taken from the same table as the buttons, so a toggle added there is also expected of the
    // art.
    for (const Toggle& t : kToggles) toggles.emplace_back(t.child);
    return {
        {kControlsSymbol, 1, {}, std::move(toggles)},
        {"AccessToggle", 1, {}, {"label"}},
        {"Root", 10, {}, {"accessCtl"}},
        {"PauseOverlay", 1, {}, {"accessCtl"}},
    };
}

}  // namespace escape::shell
