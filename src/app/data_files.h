// Where the desktop game keeps its saved game and its debug log.
//
// The log goes into the folder of the store in use, so that a bug report made with
// `--store /tmp/bug.db` has its log in /tmp beside the saved game it describes, and a
// run on a scratch store never writes into the player's own data folder.
#pragma once

#include <string>

namespace escape::app {

// `requested` (from --store) when given, else the per-user data folder's tavrenkeep.db.
std::string storePathFor(const std::string& requested);

// house-escape.log in the folder that holds `storePath` (the current folder for a bare
// file name).
std::string logPathFor(const std::string& storePath);

}  // namespace escape::app
