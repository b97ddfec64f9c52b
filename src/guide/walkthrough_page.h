// The walkthrough page (docs/walkthrough.html, and walkthrough.de.html ... in the other
// languages) as the step table tells it: how to play,
// every code with where its clue is, then the way out and the rest of the house, room by
// room, in the order of the guide's route. The program make_walkthrough writes it; a test
// holds the page in the repository to it.
#pragma once

#include <string>

#include "platform/text_catalogue.h"

namespace escape::guide {

// The page in the language of `texts`.
std::string walkthroughPage(const platform::Texts& texts = platform::Texts::english());
// The page's file in docs/: walkthrough.html in English, walkthrough.CODE.html otherwise.
std::string walkthroughFileName(const std::string& code);

}  // namespace escape::guide
