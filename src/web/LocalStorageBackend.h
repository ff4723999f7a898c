#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PreferenceStore.h"
#include "web/SavedItems.h"

namespace turf::web {

// The browser's save: the page's localStorage, one item per key (see SavedValue.h) and a
// journal that makes each write whole (see SavedItems.h). Its writes are synchronous, so a set
// has reached storage before it returns and a reload or a closed tab right after it loses
// nothing, which IndexedDB's asynchronous writes could not promise; the page mirrors the items
// to IndexedDB as well, for a browser that is killed before it wrote localStorage to disk.
// While storage is blocked (private mode, a site setting) or full, writes fail with a reason;
// the store keeps those values in memory and writes them again at the next set.
class LocalStorageBackend : public StoreBackend, private ItemStorage {
 public:
  LocalStorageBackend() : items_(*this) {}

  // Reads every item of the game; false (with openProblem() saying why) when storage cannot
  // be read at all.
  bool Open();
  // What Open read.
  std::vector<std::pair<std::string, StoredValue>> LoadAll() override;
  bool Write(const std::vector<std::pair<std::string, StoredValue>>& values,
             std::string& error) override;

  // After Open: why storage could not be read at all ("" when it could), and the items
  // skipped because they hold no value of the game (left in storage until a write goes over
  // them, and then kept aside).
  const std::string& openProblem() const { return openProblem_; }
  const std::vector<std::string>& skipped() const { return items_.skipped(); }

 private:
  std::string Set(std::string_view name, std::string_view text) override;

  SavedItems items_;
  std::vector<std::pair<std::string, StoredValue>> loaded_;
  std::string openProblem_;
};

}  // namespace turf::web
