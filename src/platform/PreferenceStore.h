#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace turf {

// A saved value is either a 32-bit signed integer or a string.
using StoredValue = std::variant<std::int32_t, std::string>;

// Where the store's values go to outlive the process. The store itself keeps every value
// in memory, so a backend is only read once, when the store opens, and written on each set.
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  // Every saved entry; called once, when the store is created.
  virtual std::vector<std::pair<std::string, StoredValue>> LoadAll() = 0;
  // Writes the given values in one go. Returns false (and says why in `error`) when they did
  // not all reach the save file; the store then keeps them and tries again at the next set.
  virtual bool Write(const std::vector<std::pair<std::string, StoredValue>>& values,
                     std::string& error) = 0;
};

// The game's preference store: get/set integer, get/set string, has-key.
// A missing key reads 0 or the empty string; a key read with the other type reads the same
// default. Reads never touch the disk; every set is written through before it returns.
class PreferenceStore {
 public:
  using ErrorSink = std::function<void(const std::string&)>;

  // Without a backend the store lives in memory only (tests, the runner without --store).
  explicit PreferenceStore(std::unique_ptr<StoreBackend> backend = nullptr,
                           ErrorSink onError = nullptr);

  std::int32_t GetInt(std::string_view key) const;
  // The stored string itself, to spare a copy on every read: valid until the next set.
  const std::string& GetString(std::string_view key) const;
  bool Contains(std::string_view key) const;

  // Both return true when the value reached the save file (always true without a backend).
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetString(std::string_view key, std::string_view value);

  // Rises with every set, so a reader that follows a value can skip the lookup while nothing
  // was set since it last read.
  std::uint64_t revision() const { return revision_; }

  // Keys whose latest value has not reached the save file yet.
  std::size_t UnsavedCount() const { return unsaved_.size(); }
  // Tries once more to write what an earlier failed write left unsaved; the game calls it when
  // it closes, so a disk that recovered after the last set still gets every value.
  bool Flush();

  // Every entry, sorted by key, for tools and tests.
  std::vector<std::pair<std::string, StoredValue>> Entries() const;

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

  const StoredValue* Find(std::string_view key) const;
  bool Set(std::string_view key, StoredValue value);
  bool WriteThrough(const std::string* key);

  std::unique_ptr<StoreBackend> backend_;
  ErrorSink onError_;
  Map values_;
  std::vector<std::string> unsaved_;  // keys to write again at the next set
  std::uint64_t revision_ = 0;
};

}  // namespace turf
