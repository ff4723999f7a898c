#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PreferenceStore.h"

namespace turf::cli {

// The save a tool plays on: none (an in-memory store) without a path, else the save file at
// `path`. Whatever opening the file had to say goes to standard error after the program's
// name; a file that cannot be used gives nothing, and the tool exits with status 3.
std::optional<std::unique_ptr<StoreBackend>> OpenToolStore(const std::string& path,
                                                           std::string_view program);

}  // namespace turf::cli
