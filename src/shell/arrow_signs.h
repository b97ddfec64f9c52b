// What the arrows tell before they are pressed: each one that leads somewhere from this
// view carries the name of the room it leads to (`Right_btn.label` ...), as that room's
// own label reads; one that leads nowhere here is drawn dimmed. Neither changes whether
// an arrow shows or where a press leads (navigation.h).
#pragma once

#include <string_view>
#include <vector>

#include "platform/art.h"
#include "platform/clip.h"

namespace escape::platform {
class Clip;
}

namespace escape::shell {

inline constexpr float kDimmedArrowAlpha = platform::kDimmedControlAlpha;

// Signs the three arrows of `root` for the view `label`.
void signArrows(platform::Clip& root, std::string_view label);

std::vector<platform::SymbolExpectation> arrowSignArtExpectations();

}  // namespace escape::shell
