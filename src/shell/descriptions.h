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
// symbol's `describe` from the art for its frame stands for its drawing and its unnamed
// children (a picture's name, a clue told in a sentence), while named children still say
// what they show; otherwise its text shapes on this frame and its text fields, in the
// language in use. An item's picture says the item; a dial lock counts its dials before
// the first. Empty when it shows nothing of the kind.
std::string describeShown(const platform::Clip& clip, const platform::Texts& texts);
// The parts joined by ", " (a part ending in a colon leads into the next with a space).
std::string joinParts(const std::vector<std::string>& parts);
// The same parts one by one; `out` is cleared first.
void shownParts(const platform::Clip& clip, const platform::Texts& texts, std::vector<std::string>& out);

// The line of a room as the player enters it: its name, the furniture and the items that
// lie there by name, anything drawn in the room for itself told whole (a poster), then
// where the arrows lead. `content` is a view's content clip (`dorN.dor`); `out` is cleared
// first. Empty for any other clip.
void roomParts(const platform::Clip& content, const platform::Texts& texts, std::vector<std::string>& out);

// What a screen shows as the player comes to it: a view's content as its room's line, the
// root as the screen it shows (the title, the instructions, the end screen with its
// score), anything else (a close-up, the examine view) as shownParts() reads it.
void screenParts(const platform::Clip& shown, const platform::Texts& texts, std::vector<std::string>& out);

// The name of a control as the player meets it with the keyboard: a piece of furniture as
// it looks in its view (its `describe` and what its room shows of it), else its
// `describe`, the item an icon or a loose item is, the way an arrow turns and the room it
// leads to, a button's own words; else what it shows, else its instance name.
std::string focusName(const platform::Clip& clip, const platform::Texts& texts);

}  // namespace escape::shell
