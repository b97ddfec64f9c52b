// Binds the dial locks and the lock-state displays to their art, and says what the code
// expects of that art so that a broken library is refused at start with a name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/art.h"
#include "scenes/lock_table.h"

namespace escape::platform {
class Stage;
}

namespace escape::scenes {

// Every lock symbol gets a DialLock over its table row, every display symbol a
// LockStateDisplay.
void registerLockBehaviours(platform::Stage& stage);

// The locks' frames, rest label and children (`cc`, `d1` .. `dN`, the rewards and the
// counted pieces), the dial symbols' frames, the displays' frames and children, and
// where they stand: each lock as `box` in its zone, each display in its view's content.
std::vector<platform::SymbolExpectation> lockArtExpectations();

// Instance name of the display that stands on zone `zone` of its view ("state_m5").
std::string displayInstanceName(const DisplayRow& row);
// Art symbol of zone `zone` of the view labelled `view` ("ZoneMainM5"); empty if unknown.
std::string zoneSymbol(std::string_view view, std::string_view zone);
// Dot path from the root to zone `zone` of the view labelled `view` ("dor1.dor.m5").
std::string zonePath(std::string_view view, std::string_view zone);

}  // namespace escape::scenes
