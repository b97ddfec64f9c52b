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
// Opens `address` in a new browsing context with no way back to the game's page.
void openInNewTab(const std::string& address);
// A message for the player over the canvas (an empty one takes it away), also in the console.
void showPageMessage(const std::string& text);
// The page's title: how a script ended.
void setPageTitle(const std::string& title);

}  // namespace escape::web
