#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace turf {

struct SaveOptions {
  // false: a completed set survives the game being killed at any instant, but the last sets
  // before a power cut may be lost (commits reach the OS, not the platter). true: every set is
  // fsynced before it returns, so it survives a power cut too, at many times the cost.
  bool syncEveryWrite = false;
};

// The save file: one SQLite database with one table of key, type and value, written through
// on every set. Opened only with OpenSaveFile, which holds the file locked for as long as the
// backend lives, so a second running copy of the game cannot write to the same save.
class SqliteStoreBackend : public StoreBackend {
 public:
  ~SqliteStoreBackend() override;
  SqliteStoreBackend(const SqliteStoreBackend&) = delete;
  SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

  // The entries read when the file was opened (later calls read the table again).
  std::vector<std::pair<std::string, StoredValue>> LoadAll() override;
  // One transaction for the whole batch: either every value reached the file or none did.
  // While the file can't be written, each call first tries to open it for writing again.
  bool Write(const std::vector<std::pair<std::string, StoredValue>>& values,
             std::string& error) override;

 private:
  friend struct SaveFileOpener;
  SqliteStoreBackend(sqlite3* db, std::string path, SaveOptions options, bool readOnly);
  bool RegainWriting(std::string& error);
  bool TryWrite(const std::vector<std::pair<std::string, StoredValue>>& values, std::string& error);
  // Checkpoints the WAL and truncates it, after a write found no room; false when even that
  // could not be done.
  bool MakeRoom();

  sqlite3* db_;
  std::string path_;
  SaveOptions options_;
  bool readOnly_;
  int checkpointFrames_;  // the WAL's frames at which it is folded into the file
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* keepUnreadable_ = nullptr;  // prepared at the first write over such a row
  // Text keys of rows the game could not read and has not written over yet.
  std::set<std::string> unreadable_;
  bool loadedOnce_ = false;
  std::vector<std::pair<std::string, StoredValue>> loaded_;
};

struct SaveOpenResult {
  enum class Status {
    Ok,        // backend is ready; `message` may still report a damaged file, skipped entries or
               // a file that can't be written (then every write fails until it can)
    Locked,    // another running copy holds the save; nothing was touched
    InMemory,  // the save can be neither written nor read whole: no backend, the game plays
               // in memory only and the file is left as it is; `message` says why
    Failed,    // could not open or create the save at all; `message` says why
  };
  Status status = Status::Failed;
  std::unique_ptr<StoreBackend> backend;
  std::string message;
  // Set when the file at the path was not a readable save: it was kept here, untouched, and a
  // new empty save was started in its place.
  std::string movedAsidePath;
};

// Opens the save at `path`, creating it (mode 0600) when missing.
SaveOpenResult OpenSaveFile(const std::string& path, const SaveOptions& options = {});

}  // namespace turf
