// What the service glue (ad schedule, walkthrough offer, rating and links) works with.
// Owned by the game; the controller hands it to each part.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ad_services.h"
#include "platform/log.h"

namespace escape::platform {
class Stage;
class Clip;
}  // namespace escape::platform

namespace escape::state {
struct RunValues;
class MyVar;
}

namespace escape::services {

class AdServiceSet;
struct Settings;

struct ServiceContext {
    platform::Stage& stage;
    state::RunValues& values;  // the controller's per-run values
    state::MyVar& record;      // the world record: the service flags live there
    AdServiceSet& services;
    const Settings& settings;
    platform::DebugLog& log;
    platform::AddressOpener& opener;
};

// The one way the advertising and rating glue writes to the debug log: every line with
// the same tag in front, so they can be told from the game's own lines.
inline constexpr std::string_view kAdLogTag = "[ads] ";
inline void adLog(platform::DebugLog& log, std::string_view line) { log.write(std::string(kAdLogTag) + std::string(line)); }

}  // namespace escape::services
