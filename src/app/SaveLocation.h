#pragma once

#include <string>

#include "platform/SqliteStore.h"

namespace turf::app {

// The folder the save lives in: `chosen` when given, else the per-user data folder SDL names
// for the game (on Linux ~/.local/share/turf-empire/turf-empire/). Created when missing,
// readable by its owner only. Empty with `error` set when it cannot be had.
std::string SaveFolder(const std::string& chosen, std::string& error);

// Opens `folder`/save.db. A save held by another running copy comes back Locked, untouched.
SaveOpenResult OpenGameSave(const std::string& folder);

}  // namespace turf::app
