// What the game needs from the art library. Checked at start so a missing frame, label
// or named child stops the program with its name instead of failing later when a script
// reaches for it, or leaving a run that can never be finished.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/art.h"

namespace escape::shell {

// The root's screens, the views' wrappers, contents and zones.
std::vector<platform::SymbolExpectation> shellArtExpectations();

// Every clip a rule table addresses, read from the tables themselves so that a new rule
// is checked as soon as it is written: the drag token's picture of each item, the
// examine panel's view of each item, the drop rules' places and drop areas, the zones and
// loose items of the views, the click targets and hand-outs of the scripted clips, the
// locks' dials and rewards and the root's controls. The ones the player clicks or drops
// on must show something at a scale above zero.
std::vector<platform::SymbolExpectation> ruleArtExpectations();

// Everything above and what each part of the game expects of its own symbols.
std::vector<platform::SymbolExpectation> gameArtExpectations();

// The fonts that ship in the art folder, as paths inside it. Every text of the game is
// drawn in the first; the second is its bold, made from the first when it is missing.
inline constexpr std::string_view kRegularFontFile = "fonts/DejaVuSans.ttf";
inline constexpr std::string_view kBoldFontFile = "fonts/DejaVuSans-Bold.ttf";

// Empty when the art folder `assets` holds the font the game draws its texts in, else what
// is missing, for the refusal to start.
std::string checkFonts(const std::string& assets);

}  // namespace escape::shell
