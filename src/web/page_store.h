// The page's localStorage as the store's text slots; where the page has none (node running
// the tests, or storage switched off), one file per slot (in a page, files in its memory).
#pragma once

#include "platform/browser_store.h"

namespace escape::web {

// The slots every store of this page shares.
platform::TextSlots& pageSlots();
// From now on every store of this page keeps to the memory of the process (a script's run,
// which must never touch the player's saved game).
void useMemoryStoreOnly();

}  // namespace escape::web
