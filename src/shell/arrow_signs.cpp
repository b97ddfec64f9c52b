/*
 * One table drives both halves: signArrows writes the signs on the live clips, and
 * arrowSignArtExpectations asks the art for the children it writes to.
 */
#include "shell/arrow_signs.h"

#include <string>

#include "guide/steps.h"
#include "platform/clip.h"
#include "shell/navigation.h"

namespace escape::shell {

using platform::Clip;

namespace {

struct ArrowSign {
    const char* control;
    const char* symbol;
    Arrow arrow;
};
constexpr ArrowSign kArrows[] = {
    {"Right_btn", "ArrowRight", Arrow::Right},
    {"Left_btn", "ArrowLeft", Arrow::Left},
    {"Up_btn", "ArrowUp", Arrow::Up},
};

}  // namespace

// Sets text, visibility and alpha both ways on each call, so nothing of the previous view's sign
// lingers.
void signArrows(Clip& root, std::string_view label) {
    for (const ArrowSign& a : kArrows) {
        Clip* arrow = root.child(a.control);
        if (!arrow) continue;
        const std::string_view target = arrowTarget(label, a.arrow);
        // With no target the room stays empty, which hides words and plate below.
        const std::string_view room = target.empty() ? std::string_view{} : guide::roomName(target);
        arrow->setAlpha(target.empty() ? kDimmedArrowAlpha : 1.0f);
        // The sign is only words on the arrow: a press on it reaches what lies beneath.
        if (Clip* text = arrow->child("label")) {
            // Emptied as well as hidden, since roomParts takes an empty label text to mean the
            // arrow leads nowhere.
            text->setText(std::string(room));
            text->setVisible(!room.empty());
            text->setMouseEnabled(false);
        }
        if (Clip* plate = arrow->child("labelPlate")) {
            plate->setVisible(!room.empty());
            plate->setMouseEnabled(false);
            plate->setMouseChildren(false);
        }
    }
}

std::vector<platform::SymbolExpectation> arrowSignArtExpectations() {
    std::vector<platform::SymbolExpectation> out;
    // Demanded here because signArrows skips a missing child silently.
    for (const ArrowSign& a : kArrows) out.push_back({a.symbol, 1, {}, {"label", "labelPlate"}});
    out.push_back({"ArrowLabelPlate", 1, {}, {}});
    return out;
}

}  // namespace escape::shell
