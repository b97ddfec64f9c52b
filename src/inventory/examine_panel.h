// The examine panel's own clips: the panel (one item view per frame, the clue views
// that record a seen clue), the assembly view of the combined tool with its twelve
// stages, and the picture of the tool whose parts follow the world record.
#pragma once

#include <array>

#include "platform/clip.h"
#include "state/my_var.h"

namespace escape::inventory {

// Panel frames the logic addresses.
struct PanelFrames {
    static constexpr int kClosed = 1;
    static constexpr int kAssembly = 13;
    static constexpr int kHandClue = 20;   // item 2: the remote's code
    static constexpr int kNoteClue = 21;   // item 45: the round-symbol lock's code
    static constexpr int kPaperClue = 23;  // item 19: the bubble lock's pictures
};

// The clue mark that showing panel frame `frame` sets, or null.
state::FlagRef clueMarkOf(int frame);

class ExaminePanel : public platform::Behaviour {
public:
    void onFrame(int frame) override;
};

// The close-up of panel frame 13. Frame k is the tool after k - 1 parts; each frame
// moves on by itself when the part that follows is already in, so a fresh showing
// lands on the stage reached. Frame 12 holds the battery that ends the building.
class AssemblyCloseUp : public platform::Behaviour {
public:
    static constexpr int kStages = 12;
    void onFrame(int frame) override;
    // The flag that moves frame `frame` on; null for the last frame.
    static state::FlagRef stageFlag(int frame);
    // Click on `battery`: the tool is spent and the battery goes to the bar.
    void batteryFun();
};

// The combined item's picture (the drag token's frame 56): its five part layers show
// the parts fitted so far, read from the record whenever the picture is made.
class ToolPicture : public platform::Behaviour {
public:
    void onFrame(int frame) override;
};

// The five part layers of the combined item and the flag each one shows; shared by
// the bar icon md56 and the tool's picture.
struct ToolLayer {
    const char* name;
    state::FlagRef flag;
};
const std::array<ToolLayer, 5>& toolLayers();
void showToolLayers(const state::MyVar& world, platform::Clip& picture);

}  // namespace escape::inventory
