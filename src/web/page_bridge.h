// What the game asks of the page it runs in: its address's options, opening an address
// in a new tab, telling the page how things stand.
#pragma once

#include <string>
#include <vector>

namespace escape::web {

// One option of the page's address (`index.html?script=URL&ads=none`); empty when absent.
std::string pageOption(const std::string& name);
// The browser's languages in order of preference (navigator.languages: "de-DE", "en").
std::vector<std::string> browserLanguages();
// Opens `address` in a new browsing context with no way back to the game's page. Where the
// browser would block it (not opened from the player's own click, but from a timer after
// it), the page offers a button that opens it instead.
void openInNewTab(const std::string& address);
// Keeps the screen on while `on` (a run is under way), where the page can.
void keepScreenAwake(bool on);
// A message for the player over the canvas (an empty one takes it away), also in the console.
void showPageMessage(const std::string& text);
// The page's title: how a script ended.
void setPageTitle(const std::string& title);

}  // namespace escape::web
