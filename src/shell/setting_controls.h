// A settings control on the title and in the pause overlay: a clip whose named children
// are its buttons. Each press changes its setting, shows the settings as they now stand
// on every control of that kind, and is heard after the change (so a press of the volume
// says how loud it is now, and nothing once all sound is off).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clip.h"
#include "platform/stage.h"

namespace escape::shell {

struct SettingButton {
    std::string child;              // the button's instance name in the control
    std::function<void()> pressed;  // what a press changes
};

class SettingControls final : public platform::Behaviour {
public:
    // Puts the settings on every control of this kind on the stage now.
    using Show = std::function<void(platform::Stage&)>;

    SettingControls(std::vector<SettingButton> buttons, Show show)
        : buttons_(std::move(buttons)), show_(std::move(show)) {}

    // Frame 1 makes every button the art gives react (a missing one is named by the
    // art's check at start) and shows the settings.
    void onFrame(int frame) override;

private:
    std::vector<SettingButton> buttons_;
    Show show_;
};

}  // namespace escape::shell
