// The page's localStorage as the store's text slots; under node (the tests), one file per
// store; in a page that may keep nothing, no slots at all, so the game knows it cannot save.
#pragma once

#include "platform/browser_store.h"

namespace escape::web {

// The slots every store of this page shares.
platform::TextSlots& pageSlots();
// From now on every store of this page keeps to the memory of the process (a script's run,
// which must never touch the player's saved game).
void useMemoryStoreOnly();

}  // namespace escape::web
