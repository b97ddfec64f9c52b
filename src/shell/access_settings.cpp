#include "shell/access_settings.h"

#include <memory>

#include "platform/text_catalogue.h"

namespace escape::shell {

using platform::Clip;
using platform::PointerEvent;

namespace {

constexpr const char* kControlsSymbol = "AccessControls";
constexpr const char* kControlPaths[] = {"accessCtl", "pauseBg.accessCtl"};

constexpr std::string_view kMotionFull = platform::N_("Motion: full");
constexpr std::string_view kMotionLess = platform::N_("Less motion");
constexpr std::string_view kSpeechOff = platform::N_("Speech: off");
constexpr std::string_view kSpeechOn = platform::N_("Speech: on");

void showLabels(platform::Stage& stage, const AccessSettings& settings) {
    for (const char* path : kControlPaths) {
        Clip* controls = stage.find(path);
        if (!controls) continue;
        if (Clip* label = controls->find("motion.label")) label->setText(std::string(settings.lessMotion() ? kMotionLess : kMotionFull));
        if (Clip* label = controls->find("speech.label")) label->setText(std::string(settings.speaking() ? kSpeechOn : kSpeechOff));
    }
}

class AccessControls final : public platform::Behaviour {
public:
    explicit AccessControls(AccessSettings& settings) : settings_(settings) {}

    void onFrame(int frame) override {
        if (frame != 1) return;
        Clip& self = clip();
        self.stop();
        struct Row {
            const char* child;
            void (AccessSettings::*toggle)();
        };
        for (const Row& r : {Row{"motion", &AccessSettings::toggleMotion}, Row{"speech", &AccessSettings::toggleSpeech}}) {
            Clip* c = self.child(r.child);
            if (!c) continue;
            c->setButtonMode(true);
            // The listener keeps what it needs itself rather than `this`: GCC 12's
            // vptr sanitizer reports a pointer-to-member call through a captured `this`
            // as made on an object of the wrong type, though `this` is sound, and that
            // stops the sanitizer build.
            auto toggle = r.toggle;
            AccessSettings* settings = &settings_;
            platform::Stage* stage = &self.stage();
            c->addListener(PointerEvent::Click, r.child, [settings, stage, toggle] {
                (settings->*toggle)();
                showLabels(*stage, *settings);
                stage->sound(platform::Sound::Press);
            });
        }
        showLabels(self.stage(), settings_);
    }

private:
    AccessSettings& settings_;
};

}  // namespace

void AccessSettings::load(bool lessMotionByDefault, bool speechByDefault, bool speakAsked) {
    const std::optional<std::int64_t> motion = kept_.number(kLessMotionKey);
    stage_.setLessMotion(motion ? *motion != 0 : lessMotionByDefault);
    const std::optional<std::int64_t> speech = kept_.number(kSpeechKey);
    narration_.setSpeaking(speakAsked || (speech ? *speech != 0 : speechByDefault));
}

void AccessSettings::toggleMotion() {
    stage_.setLessMotion(!stage_.lessMotion());
    kept_.setNumber(kLessMotionKey, stage_.lessMotion() ? 1 : 0);
}

void AccessSettings::toggleSpeech() {
    narration_.setSpeaking(!narration_.speaking());
    kept_.setNumber(kSpeechKey, narration_.speaking() ? 1 : 0);
    // Said whichever way it went: turned on it is heard, turned off the page's region
    // still shows the last word.
    stage_.say(narration_.speaking() ? kSpeechOn : kSpeechOff,
               stage_.texts().tr(narration_.speaking() ? kSpeechOn : kSpeechOff));
}

void registerAccessControls(platform::Stage& stage, AccessSettings& settings) {
    stage.registerBehaviour(kControlsSymbol, [&settings](Clip&) { return std::make_unique<AccessControls>(settings); });
}

std::vector<platform::SymbolExpectation> accessArtExpectations() {
    return {
        {kControlsSymbol, 1, {}, {"motion", "speech"}},
        {"AccessToggle", 1, {}, {"label"}},
        {"Root", 10, {}, {"accessCtl"}},
        {"PauseOverlay", 1, {}, {"accessCtl"}},
    };
}

}  // namespace escape::shell
