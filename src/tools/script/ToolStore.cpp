#include "tools/script/ToolStore.h"

#include <iostream>

#include "platform/SqliteStore.h"

namespace turf::cli {

std::optional<std::unique_ptr<StoreBackend>> OpenToolStore(const std::string& path,
                                                           std::string_view program) {
  if (path.empty()) return std::unique_ptr<StoreBackend>();
  SaveOpenResult opened = OpenSaveFile(path);
  if (!opened.message.empty()) std::cerr << program << ": " << opened.message << "\n";
  // A save that can be neither written nor read whole is played in memory, left as it is.
  if (opened.status == SaveOpenResult::Status::InMemory) return std::unique_ptr<StoreBackend>();
  if (opened.status != SaveOpenResult::Status::Ok) return std::nullopt;
  return std::move(opened.backend);
}

}  // namespace turf::cli
