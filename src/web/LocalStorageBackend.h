#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/PreferenceStore.h"

namespace turf::web {

// The browser's save: the page's localStorage, one item per key (see SavedValue.h). Its writes
// are synchronous, so a set has reached storage before it returns and a reload or a closed tab
// right after it loses nothing, which IndexedDB's asynchronous writes could not promise.
// While storage is blocked (private mode, a site setting) or full, writes fail with a reason;
// the store keeps those values in memory and writes them again at the next set.
class LocalStorageBackend : public StoreBackend {
 public:
  // Reads every item of the game; false (with openProblem() saying why) when storage cannot
  // be read at all.
  bool Open();
  // What Open read.
  std::vector<std::pair<std::string, StoredValue>> LoadAll() override;
  bool Write(const std::vector<std::pair<std::string, StoredValue>>& values,
             std::string& error) override;

  // After Open: why storage could not be read at all ("" when it could), and the items
  // skipped because they hold no value of the game (left in storage untouched).
  const std::string& openProblem() const { return openProblem_; }
  const std::vector<std::string>& skipped() const { return skipped_; }

 private:
  std::vector<std::pair<std::string, StoredValue>> loaded_;
  std::string openProblem_;
  std::vector<std::string> skipped_;
};

}  // namespace turf::web
