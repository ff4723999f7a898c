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
// in memory, so a backend is only read once, when the store opens, and written once per
// action: every set one action made (a press, a tick's rule; the engine makes each frame one
// batch) comes to Write in one call.
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  // Every saved entry; called once, when the store is created.
  virtual std::vector<std::pair<std::string, StoredValue>> LoadAll() = 0;
  // Writes the given values all or nothing: after a kill at any instant the save holds either
  // every one of them or none. Returns false (and says why in `error`) when they did not reach
  // the save; the store then keeps them and writes them again, with the next action's, at the
  // next write. Keys come in the order of their latest set; each key once.
  virtual bool Write(const std::vector<std::pair<std::string, StoredValue>>& values,
                     std::string& error) = 0;
};

// The game's preference store: get/set integer, get/set string, has-key.
// A missing key reads 0 or the empty string; a key read with the other type reads the same
// default. Reads never touch the disk and see every set at once. Outside a batch every set is
// written through before it returns; inside one, the batch's sets reach the save together when
// it ends, so a kill between two sets of one action cannot leave half of it in the save.
class PreferenceStore {
 public:
  using ErrorSink = std::function<void(const std::string&)>;

  // Holds a batch open for its lifetime (see BeginBatch); null holds nothing.
  class Batch {
   public:
    explicit Batch(PreferenceStore* store) : store_(store) {
      if (store_ != nullptr) store_->BeginBatch();
    }
    ~Batch() {
      if (store_ != nullptr) store_->EndBatch();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore* store_;
  };

  // Without a backend the store lives in memory only (tests, the runner without --store).
  explicit PreferenceStore(std::unique_ptr<StoreBackend> backend = nullptr,
                           ErrorSink onError = nullptr);

  std::int32_t GetInt(std::string_view key) const;
  // The stored string itself, to spare a copy on every read: valid until the next set.
  const std::string& GetString(std::string_view key) const;
  bool Contains(std::string_view key) const;

  // Both return true when the value reached the save file (always true without a backend);
  // inside a batch, true unless an earlier write is still failing (EndBatch tells the rest).
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetString(std::string_view key, std::string_view value);

  // From BeginBatch to the matching EndBatch, sets are held and written in one go at the end;
  // batches nest, and only the outermost end writes. EndBatch returns true when everything
  // set so far reached the save file.
  void BeginBatch() { ++batchDepth_; }
  bool EndBatch();

  // Rises with every set, so a reader that follows a value can skip the lookup while nothing
  // was set since it last read.
  std::uint64_t revision() const { return revision_; }

  // Keys whose latest value has not reached the save file yet.
  std::size_t UnsavedCount() const { return unsaved_.size(); }
  // Tries once more to write what an earlier failed write left unsaved (not an open batch's
  // sets: those wait for its end); the game calls it when it closes, so a disk that recovered
  // after the last set still gets every value.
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
  bool WriteUnsaved();

  std::unique_ptr<StoreBackend> backend_;
  ErrorSink onError_;
  Map values_;
  // Keys set since the save last took a write, in the order of their latest set: the open
  // batch's, and those a failed write left behind.
  std::vector<std::string> unsaved_;
  std::uint64_t revision_ = 0;
  int batchDepth_ = 0;
  bool failing_ = false;  // the last write failed
};

}  // namespace turf
