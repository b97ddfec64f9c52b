#include "shell/setting_controls.h"

namespace escape::shell {

void SettingControls::onFrame(int frame) {
    if (frame != 1) return;
    platform::Clip& self = clip();
    self.stop();
    platform::Stage* stage = &self.stage();
    for (const SettingButton& button : buttons_) {
        platform::Clip* c = self.child(button.child);
        if (!c) continue;
        c->setButtonMode(true);
        // The listener keeps its own copies rather than this behaviour, which the clip
        // may have replaced by the time the button is pressed.
        c->addListener(platform::PointerEvent::Click, button.child,
                       [stage, pressed = button.pressed, show = show_] {
                           pressed();
                           show(*stage);
                           stage->sound(platform::Sound::Press);
                       });
    }
    show_(*stage);
}

}  // namespace escape::shell
