#include "platform/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

namespace turf {

namespace {

// WITHOUT ROWID keeps the rows in the key's own b-tree, so a set rewrites one page instead of
// a table page plus an index page. The CHECKs keep other tools from storing what we can't read.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'string')),"
    " value NOT NULL CHECK (CASE type"
    "   WHEN 'int' THEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
    "   ELSE typeof(value) = 'text' END)"
    ") WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Small pages make each commit's WAL frame small; a preference table stays a few pages deep.
constexpr int kPageSize = 1024;
// Checkpoints fsync, so they are spread thin: with 1 KiB pages the WAL stays near 4 MiB.
constexpr int kWalCheckpointFrames = 4000;
// Two copies started at the same instant both see the file unlocked; the loser backs off and
// this lets the winner finish taking its lock instead of failing too.
constexpr int kBusyTimeoutMs = 200;
// How many skipped keys the open message lists by name.
constexpr int kSkippedNamesShown = 5;

const char* const kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

using Entries = std::vector<std::pair<std::string, StoredValue>>;

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// The message of the connection's last error, with the OS reason when it was an I/O failure.
std::string SqliteError(sqlite3* db) {
  std::string text = sqlite3_errmsg(db);
  const int primary = sqlite3_extended_errcode(db) & 0xff;
  const int sys = sqlite3_system_errno(db);
  if (sys != 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                   primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)) {
    text += ": " + ErrnoText(sys);
  }
  return text;
}

// Runs a statement to completion and frees it; `firstText` gets the first column of the first
// row (what a PRAGMA answers).
int ExecOnce(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstText != nullptr) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      *firstText = text != nullptr ? text : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

// rename() that never replaces an existing file, so one kept-aside save can't bury another.
bool RenameNoReplace(const std::string& from, const std::string& to, int& err) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  err = errno;
  if (err != EINVAL && err != ENOSYS) return false;
  // The filesystem can't do it atomically; a check first is the best we have there.
  if (Exists(to)) {
    err = EEXIST;
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  err = errno;
  return false;
}

// Moves the file and its SQLite siblings to `<path>.damaged-<UTC time>` (plus a counter if that
// name is taken). Returns the new path, or "" with `error` set.
std::string MoveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".damaged-" + UtcStamp();
  for (int n = 1; n < 1000; ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = Exists(target);
    for (const char* suffix : kSiblingSuffixes) taken = taken || Exists(target + suffix);
    if (taken) continue;

    // Siblings first: a WAL left behind next to a fresh empty save would be deleted by SQLite.
    std::vector<const char*> moved;
    int err = 0;
    bool ok = true;
    for (const char* suffix : kSiblingSuffixes) {
      if (!Exists(path + suffix)) continue;
      if (!RenameNoReplace(path + suffix, target + suffix, err)) {
        error = "could not rename " + path + suffix + ": " + ErrnoText(err);
        ok = false;
        break;
      }
      moved.push_back(suffix);
    }
    if (ok && !RenameNoReplace(path, target, err)) {
      error = "could not rename " + path + ": " + ErrnoText(err);
      ok = false;
    }
    if (ok) return target;
    for (const char* suffix : moved) ::rename((target + suffix).c_str(), (path + suffix).c_str());
    if (err != EEXIST) return "";
  }
  error = "no free name to keep " + path + " aside";
  return "";
}

// Why a row can't become a value, or "" when it can.
std::string ReadRow(sqlite3_stmt* stmt, Entries& out) {
  if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return "key is not text";
  std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                  static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
  const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
  const std::string type = typeText != nullptr ? typeText : "";
  const int valueType = sqlite3_column_type(stmt, 2);
  if (type == "int") {
    if (valueType != SQLITE_INTEGER) return "\"" + key + "\": type int but the value is not an integer";
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      return "\"" + key + "\": integer " + std::to_string(v) + " does not fit 32 bits";
    }
    out.emplace_back(std::move(key), static_cast<std::int32_t>(v));
    return "";
  }
  if (type == "string") {
    if (valueType != SQLITE_TEXT) return "\"" + key + "\": type string but the value is not text";
    std::string value(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                      static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
    out.emplace_back(std::move(key), std::move(value));
    return "";
  }
  return "\"" + key + "\": unknown type \"" + type + "\"";
}

// Reads every row; returns an SQLite error code, with unreadable rows listed in `skipped`.
int ReadAll(sqlite3_stmt* stmt, Entries& out, std::vector<std::string>& skipped) {
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string why = ReadRow(stmt, out);
    if (!why.empty()) skipped.push_back(std::move(why));
  }
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

}  // namespace

// ---------------------------------------------------------------------------------------------

SqliteStoreBackend::SqliteStoreBackend(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)) {}

SqliteStoreBackend::~SqliteStoreBackend() {
  for (sqlite3_stmt* stmt : {upsert_, begin_, commit_, rollback_, selectAll_}) {
    sqlite3_finalize(stmt);
  }
  // Checkpoints the WAL into the file and removes it, then drops the lock.
  sqlite3_close(db_);
}

std::vector<std::pair<std::string, StoredValue>> SqliteStoreBackend::LoadAll() {
  if (!loadedOnce_) {
    loadedOnce_ = true;
    return std::move(loaded_);
  }
  Entries out;
  std::vector<std::string> skipped;
  ReadAll(selectAll_, out, skipped);
  return out;
}

bool SqliteStoreBackend::Write(const std::vector<std::pair<std::string, StoredValue>>& values,
                               std::string& error) {
  if (values.empty()) return true;
  // A lone statement is its own transaction; BEGIN/COMMIT would only cost two more steps.
  const bool explicitTransaction = values.size() > 1;
  // Resetting keeps the statement's error as the connection's error, for the message below.
  auto run = [](sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  };
  auto fail = [&](const char* what) {
    error = "could not " + std::string(what) + " save file " + path_ + ": " + SqliteError(db_);
    // Some errors roll the transaction back by themselves; the others leave it to us.
    if (sqlite3_get_autocommit(db_) == 0) run(rollback_);
    return false;
  };

  if (explicitTransaction && !run(begin_)) return fail("start writing");
  for (const auto& [key, value] : values) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
      sqlite3_bind_int(upsert_, 3, *i);
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_text(upsert_, 2, "string", 6, SQLITE_STATIC);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    if (!run(upsert_)) return fail("write");
  }
  if (explicitTransaction && !run(commit_)) return fail("commit");
  return true;
}

// ---------------------------------------------------------------------------------------------

struct SaveFileOpener {
  enum class Verdict { Ok, Locked, Damaged, Failed };

  const std::string& path;
  const SaveOptions& options;

  // Filled by an attempt.
  std::string reason;
  std::unique_ptr<SqliteStoreBackend> backend;
  std::vector<std::string> skipped;

  static Verdict FromCode(int rc) {
    switch (rc & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return Verdict::Locked;
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
        return Verdict::Damaged;
      default:
        return Verdict::Failed;
    }
  }

  Verdict Fail(sqlite3* db, int rc) {
    reason = SqliteError(db);
    return FromCode(rc);
  }

  // Creates the file ourselves so it is 0600 whatever the umask; SQLite's WAL copies its mode.
  // An existing file is never opened here: closing any descriptor of it would drop the locks
  // an SQLite connection of this process may hold on it.
  bool CreateIfMissing() {
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) return true;
      reason = "could not create " + path + ": " + ErrnoText(errno);
      return false;
    }
    const bool ok = ::fchmod(fd, 0600) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok) reason = "could not make " + path + " private: " + ErrnoText(err);
    return ok;
  }

  // Says why the schema isn't ours, or "" when it is; `empty` is true for a brand-new database.
  int CheckSchema(sqlite3* db, bool& empty, std::string& problem) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    StmtHandle objects(raw);
    bool hasPrefs = false;
    std::string others;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
      const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0));
      const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 1));
      if (type == "table" && sqlite3_stricmp(name.c_str(), "prefs") == 0) {
        hasPrefs = true;
      } else if (name.rfind("sqlite_", 0) != 0) {
        others += (others.empty() ? "" : ", ") + type + " " + name;
      }
    }
    if (rc != SQLITE_DONE) return rc;
    empty = !hasPrefs && others.empty();
    if (empty) return SQLITE_OK;
    if (!hasPrefs) {
      problem = "it is a database without a prefs table (" + others + ")";
      return SQLITE_OK;
    }
    // Other objects next to a good prefs table are left alone: they may be a later version's.
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &raw,
                            nullptr);
    if (rc != SQLITE_OK) return rc;
    StmtHandle columns(raw);
    std::string found;
    bool keyIsPrimary = false;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
      if (sqlite3_stricmp(name, "key") == 0 && sqlite3_column_int(columns.get(), 1) == 1) {
        keyIsPrimary = true;
      }
      found += (found.empty() ? "" : ", ") + std::string(name);
    }
    if (rc != SQLITE_DONE) return rc;
    if (sqlite3_stricmp(found.c_str(), "key, type, value") != 0 || !keyIsPrimary) {
      problem = "its prefs table has columns (" + found + ") instead of (key, type, value) keyed by key";
    }
    return SQLITE_OK;
  }

  Verdict Attempt() {
    reason.clear();
    skipped.clear();
    if (!CreateIfMissing()) return Verdict::Failed;

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) return Fail(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold a WAL into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Exclusive: the locks taken are kept until close, so no other process can read or write
    // the save meanwhile, and the WAL index lives in our heap instead of a -shm file.
    if ((rc = ExecOnce(db.get(), "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) {
      return Fail(db.get(), rc);
    }
    // The first read takes the lock, so a second copy of the game stops here, having changed
    // nothing.
    std::string verdict;
    if ((rc = ExecOnce(db.get(), "PRAGMA integrity_check(1)", &verdict)) != SQLITE_OK) {
      return Fail(db.get(), rc);
    }
    if (verdict != "ok") {
      reason = "integrity check failed: " + verdict;
      return Verdict::Damaged;
    }
    bool empty = false;
    std::string problem;
    if ((rc = CheckSchema(db.get(), empty, problem)) != SQLITE_OK) return Fail(db.get(), rc);
    if (!problem.empty()) {
      reason = problem;
      return Verdict::Damaged;
    }

    if (empty) {
      // Only takes effect before the first table exists.
      ExecOnce(db.get(), ("PRAGMA page_size=" + std::to_string(kPageSize)).c_str());
    }
    std::string mode;
    if ((rc = ExecOnce(db.get(), "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
      return Fail(db.get(), rc);
    }
    if (mode != "wal") {
      reason = "could not switch " + path + " to write-ahead logging (it stays in " + mode + ")";
      return Verdict::Failed;
    }
    const char* sync = options.syncEveryWrite ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = ExecOnce(db.get(), sync)) != SQLITE_OK) return Fail(db.get(), rc);
    const std::string checkpoint = "PRAGMA wal_autocheckpoint=" + std::to_string(kWalCheckpointFrames);
    if ((rc = ExecOnce(db.get(), checkpoint.c_str())) != SQLITE_OK) return Fail(db.get(), rc);
    if (empty && (rc = ExecOnce(db.get(), kCreateTable)) != SQLITE_OK) return Fail(db.get(), rc);
    // A write transaction takes the exclusive lock now rather than at the first set.
    if ((rc = ExecOnce(db.get(), "BEGIN IMMEDIATE")) != SQLITE_OK ||
        (rc = ExecOnce(db.get(), "COMMIT")) != SQLITE_OK) {
      return Fail(db.get(), rc);
    }

    auto store = std::unique_ptr<SqliteStoreBackend>(new SqliteStoreBackend(db.get(), path));
    const struct {
      const char* sql;
      sqlite3_stmt** stmt;
    } statements[] = {
        {kUpsert, &store->upsert_},
        {"BEGIN IMMEDIATE", &store->begin_},
        {"COMMIT", &store->commit_},
        {"ROLLBACK", &store->rollback_},
        {"SELECT key, type, value FROM prefs", &store->selectAll_},
    };
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(db.get(), s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) {
        reason = SqliteError(db.get());
        db.release();  // the backend's destructor closes it with its statements
        return FromCode(rc);
      }
    }
    db.release();  // owned by the backend from here on
    if ((rc = ReadAll(store->selectAll_, store->loaded_, skipped)) != SQLITE_OK) {
      reason = SqliteError(store->db_);
      return FromCode(rc);  // the backend closes without checkpointing
    }
    sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    backend = std::move(store);
    return Verdict::Ok;
  }

  SaveOpenResult Open() {
    SaveOpenResult result;
    for (int attempt = 0; attempt < 2; ++attempt) {
      switch (Attempt()) {
        case Verdict::Ok:
          result.status = SaveOpenResult::Status::Ok;
          result.backend = std::move(backend);
          if (!skipped.empty()) {
            if (!result.message.empty()) result.message += "; ";
            result.message += "skipped " + std::to_string(skipped.size()) +
                              " unreadable entr" + (skipped.size() == 1 ? "y" : "ies") +
                              " in save file " + path + " (left in the file): ";
            for (std::size_t i = 0; i < skipped.size() && i < kSkippedNamesShown; ++i) {
              result.message += (i == 0 ? "" : "; ") + skipped[i];
            }
            if (skipped.size() > kSkippedNamesShown) result.message += "; ...";
          }
          return result;
        case Verdict::Locked:
          result.status = SaveOpenResult::Status::Locked;
          result.message = "save file " + path +
                           " is in use by another running copy of the game; close that one first (" +
                           reason + ")";
          return result;
        case Verdict::Failed:
          result.status = SaveOpenResult::Status::Failed;
          result.message += (result.message.empty() ? "" : "; ") + std::string("could not open save file ") +
                            path + ": " + reason;
          return result;
        case Verdict::Damaged:
          break;
      }
      if (attempt > 0) break;
      std::string error;
      const std::string aside = MoveAside(path, error);
      if (aside.empty()) {
        result.status = SaveOpenResult::Status::Failed;
        result.message = "save file " + path + " is not readable (" + reason +
                         ") and could not be kept aside (" + error + ")";
        return result;
      }
      result.movedAsidePath = aside;
      result.message = "save file " + path + " was not readable (" + reason +
                       "); it was kept as " + aside + " and a new empty save was started";
    }
    result.status = SaveOpenResult::Status::Failed;
    result.message += "; the new save could not be read either: " + reason;
    return result;
  }
};

SaveOpenResult OpenSaveFile(const std::string& path, const SaveOptions& options) {
  return SaveFileOpener{path, options, {}, {}, {}}.Open();
}

}  // namespace turf
