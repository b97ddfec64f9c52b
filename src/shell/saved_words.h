// What each key of the saved game holds, in the player's words: the title's repair
// message names what could not be read by these ("the play clock", "the items in your
// bag"), never by the keys' own names.
#pragma once

#include <optional>
#include <string_view>

namespace escape::shell {

// The player's words (English, as the catalogue looks them up) for what the saved key
// `key` holds; empty for a key that holds nothing the player made (a timer's handle, a
// value the game never reads back); nothing for a key the table does not know.
std::optional<std::string_view> savedKeyWords(std::string_view key);

}  // namespace escape::shell
