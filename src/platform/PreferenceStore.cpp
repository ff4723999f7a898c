/*
 * Keeps the values in a hash map filled once from the backend, so a read is a plain lookup. A set
 * changes the map first and lists its key in unsaved_; a write then takes the current value of
 * every listed key. Only a successful write empties that list, so after a failure the values stay
 * in the map and the next write tries them again.
 */
#include "platform/PreferenceStore.h"

#include <algorithm>

#include "platform/ErrorLine.h"

namespace turf {

namespace {
// GetString returns a reference, so its default must be an object that outlives the call.
const std::string kEmpty;
}

PreferenceStore::PreferenceStore(std::unique_ptr<StoreBackend> backend, ErrorSink onError)
    : backend_(std::move(backend)), onError_(std::move(onError)) {
  if (!onError_) {
    onError_ = [](const std::string& message) { WriteErrorLine("turf-empire: " + message); };
  }
  if (backend_) {
    for (auto& [key, value] : backend_->LoadAll()) values_.insert_or_assign(key, std::move(value));
  }
}

const StoredValue* PreferenceStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::int32_t PreferenceStore::GetInt(std::string_view key) const {
  const StoredValue* v = Find(key);
  if (v == nullptr) return 0;
  // get_if gives null when the key holds the other type, where std::get would throw.
  const auto* i = std::get_if<std::int32_t>(v);
  return i != nullptr ? *i : 0;
}

const std::string& PreferenceStore::GetString(std::string_view key) const {
  const StoredValue* v = Find(key);
  if (v == nullptr) return kEmpty;
  const auto* s = std::get_if<std::string>(v);
  return s != nullptr ? *s : kEmpty;
}

bool PreferenceStore::Contains(std::string_view key) const {
  return Find(key) != nullptr;
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  return Set(key, StoredValue(value));
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  return Set(key, StoredValue(std::string(value)));
}

bool PreferenceStore::Set(std::string_view key, StoredValue value) {
  // Rises even when the new value equals the old one.
  ++revision_;
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  // Without a backend no key is ever listed, so EndBatch and Flush never get to WriteUnsaved,
  // which needs backend_.
  if (!backend_) return true;
  // Kept in the order of the latest sets, the order the game's rules made them in.
  if (auto at = std::find(unsaved_.begin(), unsaved_.end(), it->first); at != unsaved_.end()) {
    unsaved_.erase(at);
  }
  // With a and b unsaved, setting a again leaves b, a.
  unsaved_.push_back(it->first);
  if (batchDepth_ > 0) return !failing_;
  return WriteUnsaved();
}

bool PreferenceStore::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  if (batchDepth_ > 0) return !failing_ && unsaved_.empty();
  return unsaved_.empty() || WriteUnsaved();
}

bool PreferenceStore::Flush() {
  if (unsaved_.empty()) return true;
  // Inside an open batch this returns false without writing, so a half-done action stays out of
  // the save.
  return batchDepth_ == 0 && WriteUnsaved();
}

// Writes every unsaved value in one go: the latest action's sets together with any an earlier
// failed write left behind, so the save file catches up, whole, as soon as it takes writes.
bool PreferenceStore::WriteUnsaved() {
  std::vector<std::pair<std::string, StoredValue>> batch;
  batch.reserve(unsaved_.size());
  // The lookup finds every key: Set stores the value before listing its key, and nothing erases
  // from values_.
  for (const std::string& k : unsaved_) batch.emplace_back(k, values_.find(k)->second);

  std::string error;
  if (backend_->Write(batch, error)) {
    unsaved_.clear();
    failing_ = false;
    return true;
  }
  failing_ = true;
  onError_("could not save " +
           (batch.size() == 1 ? "\"" + batch[0].first + "\"" : std::string("the game")) + " (" +
           error + "); " + std::to_string(unsaved_.size()) +
           " value(s) kept in memory and written again at the next save");
  return false;
}

std::vector<std::pair<std::string, StoredValue>> PreferenceStore::Entries() const {
  std::vector<std::pair<std::string, StoredValue>> out(values_.begin(), values_.end());
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace turf
