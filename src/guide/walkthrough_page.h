// The walkthrough page (docs/walkthrough.html) as the step table tells it: how to play,
// every code with where its clue is, then the way out and the rest of the house, room by
// room, in the order of the guide's route. The program make_walkthrough writes it; a test
// holds the page in the repository to it.
#pragma once

#include <string>

namespace escape::guide {

std::string walkthroughPage();

}  // namespace escape::guide
