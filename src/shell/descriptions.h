// What a player who cannot see the screen learns from it: the texts and pictures a clip
// shows on its present frame, and a short name for the control the keyboard focus is on.
// Read on a key press only, never per frame.
#pragma once

#include <string>
#include <vector>

namespace escape::platform {
class Clip;
class Texts;
}  // namespace escape::platform

namespace escape::shell {

// Everything `clip` and its shown children show, in drawing order, joined by ", ": a
// symbol's `describe` from the art stands for the whole of it (a picture's name, a clue
// told in a sentence); otherwise its text shapes on this frame and its text fields, in
// the language in use. Empty when it shows nothing of the kind.
std::string describeShown(const platform::Clip& clip, const platform::Texts& texts);
// The parts joined by ", ".
std::string joinParts(const std::vector<std::string>& parts);
// The same parts one by one; `out` is cleared first.
void shownParts(const platform::Clip& clip, const platform::Texts& texts, std::vector<std::string>& out);

// The name of a control as the player meets it with the keyboard: its `describe`, the
// piece of furniture a zone is, the item an icon or a loose item is, the room an arrow
// leads to, a button's own words; else what it shows, else its instance name.
std::string focusName(const platform::Clip& clip, const platform::Texts& texts);

}  // namespace escape::shell
