// The SQLite save file, in this order: the table's statements and the page and checkpoint sizes;
// helpers (error texts, time stamps, moving a damaged file aside, reading a row); the backend's
// reads and writes, with MakeRoom for a full disk; SaveFileOpener, which tells what the file on
// disk is and opens it (for writing, read-only in place or from a copy, or refused as locked or
// damaged); RegainWriting; OpenSaveFile.
#include "platform/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <random>
#include <set>

#include "platform/SqliteFrameWriter.h"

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

constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

// REPLACE rather than an upsert: same result on this table, and the cheaper statement to run.
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)";
// A table with columns of its own beyond the three (a later version's, another tool's) keeps
// them: its rows are updated in place, not replaced.
constexpr const char* kUpsertKeepingColumns =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// A row the game could not read is copied here before the game's first write over it, so
// nothing another program or a later version wrote is lost.
constexpr const char* kCreateUnreadable =
    "CREATE TABLE IF NOT EXISTS prefs_unreadable("
    " key NOT NULL, type, value, replaced TEXT NOT NULL)";
constexpr const char* kKeepUnreadable =
    "INSERT INTO prefs_unreadable(key, type, value, replaced)"
    " SELECT key, type, value, strftime('%Y-%m-%dT%H:%M:%SZ', 'now') FROM prefs WHERE key = ?1";

// A set rewrites one page, and the whole page goes to the WAL: small pages make that write,
// and the data a checkpoint must fsync, small. A preference table stays a few levels deep.
// (Measured: 512-byte pages cost less per set than 1 KiB, and 4 KiB cost about twice as much.)
constexpr int kPageSize = 512;
// Each checkpoint fsyncs the WAL and the file; fewer of them would each cost more, and SQLite's
// lookup of the newest copy of a page slows down as its WAL grows. Measured best near 1000.
constexpr int kWalCheckpointFrames = 1000;
// How long one attempt at opening waits for a lock another connection holds.
constexpr int kBusyTimeoutMs = 30;
// Two copies started at the same instant can each take the file's shared lock and then wait,
// both, for the other's to go: neither gets the save. So an open that finds the save locked
// closes everything, waits a random moment and tries again; whoever comes back first takes
// the lock, and a save truly held by a running copy is still refused, within half a second.
constexpr int kLockedAttempts = 8;
constexpr int kLockedBackoffMaxUs = 30'000;
// How many skipped keys the open message lists by name.
constexpr int kSkippedNamesShown = 5;

const char* const kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, StoredValue>>;

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// The message of the connection's last error, with the OS reason when it was an I/O failure.
std::string SqliteError(sqlite3* db) {
  std::string text = sqlite3_errmsg(db);
  const int primary = sqlite3_extended_errcode(db) & 0xff;
  int sys = sqlite3_system_errno(db);
  if (sys == 0) sys = FrameWriterLastErrno(db);
  if (sys != 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                   primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)) {
    text += ": " + ErrnoText(sys);
  }
  return text;
}

// Runs a statement to completion and frees it; `rows` gets the first column of every row
// (what a PRAGMA answers).
int ExecOnce(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (rows != nullptr) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      rows->emplace_back(text != nullptr ? text : "");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first row's answer, or "" when there was none.
std::string First(const std::vector<std::string>& rows) {
  return rows.empty() ? "" : rows[0];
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
    std::string target = n == 1 ? base : base + "-" + std::to_string(n);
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

// A text column as bytes: keys and strings may hold any byte, NUL included.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text != nullptr
             ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
             : std::string();
}

// Why a row can't become a value, or "" when it can.
std::string ReadRow(sqlite3_stmt* stmt, Entries& out) {
  if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return "key is not text";
  std::string key = ColumnText(stmt, 0);
  const std::string type = ColumnText(stmt, 1);
  const int valueType = sqlite3_column_type(stmt, 2);
  if (type == "int") {
    if (valueType != SQLITE_INTEGER)
      return "\"" + key + "\": type int but the value is not an integer";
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
    out.emplace_back(std::move(key), ColumnText(stmt, 2));
    return "";
  }
  return "\"" + key + "\": unknown type \"" + type + "\"";
}

// Reads every row; returns an SQLite error code, with unreadable rows listed in `skipped` and
// the text keys among them in `unreadableKeys` (when given).
int ReadAll(sqlite3_stmt* stmt, Entries& out, std::vector<std::string>& skipped,
            std::set<std::string>* unreadableKeys = nullptr) {
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string why = ReadRow(stmt, out);
    if (why.empty()) continue;
    skipped.push_back(std::move(why));
    if (unreadableKeys != nullptr && sqlite3_column_type(stmt, 0) == SQLITE_TEXT) {
      unreadableKeys->insert(ColumnText(stmt, 0));
    }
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

SqliteStoreBackend::SqliteStoreBackend(sqlite3* db, std::string path, SaveOptions options,
                                       bool readOnly)
    : db_(db),
      path_(std::move(path)),
      options_(options),
      readOnly_(readOnly),
      checkpointFrames_(kWalCheckpointFrames) {}

SqliteStoreBackend::~SqliteStoreBackend() {
  for (sqlite3_stmt* stmt : {upsert_, begin_, commit_, rollback_, selectAll_, keepUnreadable_}) {
    sqlite3_finalize(stmt);
  }
  // Checkpoints the WAL into the file and removes it, then drops the lock.
  sqlite3_close(db_);
}

std::vector<std::pair<std::string, StoredValue>> SqliteStoreBackend::LoadAll() {
  if (selectAll_ == nullptr) return loaded_;  // read from a copy, or an empty file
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
  FrameWriterClearErrno(db_);
  if (readOnly_ && !RegainWriting(error)) return false;
  if (TryWrite(values, error)) return true;
  // The WAL grows until the next checkpoint, and on a small disk it may fill what is left
  // long before: then no write ends and no checkpoint ever comes. Folding the WAL into the
  // file and cutting it to nothing makes the room back, and the write is tried again; the
  // checkpoints come sooner from then on, at half the frames the WAL held when it ran out.
  if (!MakeRoom()) return false;
  FrameWriterClearErrno(db_);
  return TryWrite(values, error);
}

bool SqliteStoreBackend::MakeRoom() {
  int walFrames = 0, checkpointed = 0;
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &walFrames,
                                &checkpointed) != SQLITE_OK) {
    return false;
  }
  if (walFrames > 1) {
    checkpointFrames_ = std::max(1, std::min(checkpointFrames_, walFrames / 2));
    sqlite3_wal_autocheckpoint(db_, checkpointFrames_);
  }
  return true;
}

bool SqliteStoreBackend::TryWrite(const std::vector<std::pair<std::string, StoredValue>>& values,
                                  std::string& error) {
  // Rows the game could not read that this write replaces: copied aside in the same
  // transaction, so they are kept exactly when they are written over.
  std::vector<const std::string*> replacing;
  if (!unreadable_.empty()) {
    for (const auto& entry : values) {
      if (unreadable_.count(entry.first) != 0) replacing.push_back(&entry.first);
    }
  }
  // A lone statement is its own transaction; BEGIN/COMMIT would only cost two more steps.
  const bool explicitTransaction = values.size() > 1 || !replacing.empty();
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
  if (!replacing.empty()) {
    if (keepUnreadable_ == nullptr &&
        (ExecOnce(db_, kCreateUnreadable) != SQLITE_OK ||
         sqlite3_prepare_v3(db_, kKeepUnreadable, -1, SQLITE_PREPARE_PERSISTENT, &keepUnreadable_,
                            nullptr) != SQLITE_OK)) {
      return fail("keep the unreadable rows of");
    }
    for (const std::string* key : replacing) {
      sqlite3_bind_text(keepUnreadable_, 1, key->data(), static_cast<int>(key->size()),
                        SQLITE_STATIC);
      if (!run(keepUnreadable_)) return fail("keep an unreadable row of");
    }
  }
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
  for (const std::string* key : replacing) unreadable_.erase(*key);
  return true;
}

// ---------------------------------------------------------------------------------------------

struct SaveFileOpener {
  enum class Verdict { Ok, Locked, Damaged, Failed, InMemory };

  SaveFileOpener(const std::string& file, const SaveOptions& settings)
      : path(file), options(settings) {}

  const std::string& path;
  const SaveOptions& options;

  // Filled by an attempt.
  std::string reason;
  std::unique_ptr<SqliteStoreBackend> backend;
  std::vector<std::string> skipped;
  bool extraColumns = false;  // the prefs table has columns beyond the three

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
      reason = "cannot create it (" + ErrnoText(errno) + ")";
      return false;
    }
    const bool ok = ::fchmod(fd, 0600) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok) reason = "cannot make it private (" + ErrnoText(err) + ")";
    return ok;
  }

  // Says why the schema isn't ours, or "" when it is; `empty` is true for a brand-new database.
  int CheckSchema(sqlite3* db, bool& empty, std::string& problem, bool& moreColumns) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    StmtHandle objects(raw);
    bool hasPrefs = false;
    std::string others;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
      const std::string type = ColumnText(objects.get(), 0);
      const std::string name = ColumnText(objects.get(), 1);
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
    // The three columns are read by name: more of them are kept, not a reason to start over.
    std::string found;
    bool keyIsPrimary = false, otherKey = false;
    int ours = 0, columnCount = 0;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
      const std::string name = ColumnText(columns.get(), 0);
      const int pk = sqlite3_column_int(columns.get(), 1);
      const bool isKey = sqlite3_stricmp(name.c_str(), "key") == 0;
      if (isKey || sqlite3_stricmp(name.c_str(), "type") == 0 ||
          sqlite3_stricmp(name.c_str(), "value") == 0) {
        ++ours;
      }
      keyIsPrimary = keyIsPrimary || (isKey && pk == 1);
      otherKey = otherKey || (!isKey && pk > 0);
      ++columnCount;
      found += (found.empty() ? "" : ", ") + name;
    }
    if (rc != SQLITE_DONE) return rc;
    if (ours != 3 || !keyIsPrimary || otherKey) {
      problem = "its prefs table has columns (" + found +
                ") without (key, type, value) keyed by key alone";
    }
    moreColumns = columnCount > 3;
    return SQLITE_OK;
  }

  // Opens `file` with the settings every connection of ours gets.
  Verdict Connect(const std::string& file, DbHandle& db,
                  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, FrameWriterVfsName());
    db.reset(raw);
    if (rc != SQLITE_OK) return Fail(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold a WAL into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Triggers another program added to the table would run on our writes and could change or
    // delete other rows; what the game writes must be what the save holds.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return Verdict::Ok;
  }

  // Reads `file` through `db` and says whether it is a save we can use; `empty` is true for a
  // brand-new database. `lock` takes and keeps the exclusive lock.
  Verdict Examine(sqlite3* db, const std::string& file, bool lock, bool& empty) {
    int rc;
    // Exclusive: the locks taken are kept until close, so no other process can read or write
    // the save meanwhile, and the WAL index lives in our heap instead of a -shm file.
    if (lock && (rc = ExecOnce(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) {
      return Fail(db, rc);
    }
    // The first read takes the lock, so a second copy of the game stops here, having changed
    // nothing. Rows that break the table's CHECKs or NOT NULLs are left to the row-by-row read,
    // which skips them: the check here is for the file's structure.
    std::vector<std::string> problems;
    if ((rc = ExecOnce(db, "PRAGMA ignore_check_constraints=ON")) != SQLITE_OK ||
        (rc = ExecOnce(db, "PRAGMA integrity_check(100)", &problems)) != SQLITE_OK ||
        (rc = ExecOnce(db, "PRAGMA ignore_check_constraints=OFF")) != SQLITE_OK) {
      return Fail(db, rc);
    }
    std::erase_if(problems, [](const std::string& line) {
      return line == "ok" || line.rfind("NULL value in ", 0) == 0;
    });
    if (!problems.empty()) {
      reason = "integrity check failed: " + problems[0];
      return Verdict::Damaged;
    }
    // SQLite only ever writes whole pages, and reads a missing tail as zeros: a file cut short
    // inside its last page passes the check above with that row's bytes silently changed.
    std::vector<std::string> answer;
    if ((rc = ExecOnce(db, "PRAGMA page_size", &answer)) != SQLITE_OK) return Fail(db, rc);
    const std::string pageSize = First(answer);
    const long long pageBytes = std::strtoll(pageSize.c_str(), nullptr, 10);
    struct stat st {};
    if (pageBytes > 0 && ::stat(file.c_str(), &st) == 0 && st.st_size % pageBytes != 0) {
      reason = "cut short: " + std::to_string(st.st_size) + " bytes is not a whole number of " +
               pageSize + "-byte pages";
      return Verdict::Damaged;
    }
    std::string problem;
    if ((rc = CheckSchema(db, empty, problem, extraColumns)) != SQLITE_OK) return Fail(db, rc);
    if (!problem.empty()) {
      reason = problem;
      return Verdict::Damaged;
    }
    return Verdict::Ok;
  }

  // Sets up a save we may write: WAL, the sync level, the table, and the statements.
  Verdict OpenForWriting(DbHandle db, bool empty) {
    int rc;
    if (empty) {
      // Only takes effect before the first table exists.
      ExecOnce(db.get(), ("PRAGMA page_size=" + std::to_string(kPageSize)).c_str());
    }
    std::vector<std::string> answer;
    if ((rc = ExecOnce(db.get(), "PRAGMA journal_mode=WAL", &answer)) != SQLITE_OK) {
      return Fail(db.get(), rc);
    }
    if (First(answer) != "wal") {
      reason = "cannot switch it to write-ahead logging (it stays in " + First(answer) + " mode)";
      return Verdict::Failed;
    }
    const char* sync =
        options.syncEveryWrite ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = ExecOnce(db.get(), sync)) != SQLITE_OK) return Fail(db.get(), rc);
    const std::string checkpoint =
        "PRAGMA wal_autocheckpoint=" + std::to_string(kWalCheckpointFrames);
    if ((rc = ExecOnce(db.get(), checkpoint.c_str())) != SQLITE_OK) return Fail(db.get(), rc);
    if (empty && (rc = ExecOnce(db.get(), kCreateTable)) != SQLITE_OK) return Fail(db.get(), rc);
    // In WAL mode with exclusive locking SQLite holds the file's exclusive lock by now; an
    // empty write transaction makes sure of it, so a second copy is turned away at its open
    // and not at our first set.
    if ((rc = ExecOnce(db.get(), "BEGIN IMMEDIATE")) != SQLITE_OK ||
        (rc = ExecOnce(db.get(), "COMMIT")) != SQLITE_OK) {
      return Fail(db.get(), rc);
    }

    // The backend owns the connection from here on; dropping it on a failure below closes the
    // connection without a checkpoint, as above.
    auto store = std::unique_ptr<SqliteStoreBackend>(
        new SqliteStoreBackend(db.release(), path, options, false));
    const struct {
      const char* sql;
      sqlite3_stmt** stmt;
    } statements[] = {
        {extraColumns ? kUpsertKeepingColumns : kUpsert, &store->upsert_},
        {"BEGIN IMMEDIATE", &store->begin_},
        {"COMMIT", &store->commit_},
        {"ROLLBACK", &store->rollback_},
        {kSelectAll, &store->selectAll_},
    };
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(store->db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return Fail(store->db_, rc);
    }
    if ((rc = ReadAll(store->selectAll_, store->loaded_, skipped, &store->unreadable_)) !=
        SQLITE_OK) {
      return Fail(store->db_, rc);
    }
    sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    backend = std::move(store);
    return Verdict::Ok;
  }

  // A backend holding what `db` reads, whose writes fail until the file can be written again.
  // `keep` leaves the connection to the backend, for reading the table again later.
  Verdict OpenReadOnly(DbHandle db, bool empty, bool keep) {
    Entries rows;
    if (!empty) {
      sqlite3_stmt* select = nullptr;
      int rc =
          sqlite3_prepare_v3(db.get(), kSelectAll, -1, SQLITE_PREPARE_PERSISTENT, &select, nullptr);
      if (rc == SQLITE_OK) rc = ReadAll(select, rows, skipped);
      if (rc != SQLITE_OK) {
        sqlite3_finalize(select);
        return Fail(db.get(), rc);
      }
      if (keep) {
        backend.reset(new SqliteStoreBackend(db.release(), path, options, true));
        backend->selectAll_ = select;
      } else {
        sqlite3_finalize(select);
      }
    }
    if (!backend) backend.reset(new SqliteStoreBackend(nullptr, path, options, true));
    backend->loaded_ = std::move(rows);
    return Verdict::Ok;
  }

  // A read-only save without WAL content: read in place as a file nothing can change, so
  // SQLite neither locks it nor leaves WAL files next to it.
  Verdict ReadInPlace() {
    std::string uri = "file:";
    for (const unsigned char c : path) {
      if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
        uri += static_cast<char>(c);
      } else {
        static const char kHex[] = "0123456789ABCDEF";
        uri += {'%', kHex[c >> 4], kHex[c & 15]};
      }
    }
    uri += "?immutable=1";
    DbHandle db;
    bool empty = false;
    Verdict verdict =
        Connect(uri, db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
    if (verdict == Verdict::Ok) verdict = Examine(db.get(), path, false, empty);
    if (verdict == Verdict::Ok) verdict = OpenReadOnly(std::move(db), empty, true);
    return verdict;
  }

  // A read-only save with committed sets still in its WAL (the game was killed): SQLite could
  // only read that in place by making a -shm file beside it, which a read-only folder forbids.
  // A copy elsewhere is read with its WAL, and removed after.
  Verdict ReadFromCopy() {
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "turf-read-XXXXXX").string();
    if (ec || ::mkdtemp(folder.data()) == nullptr) {
      reason = "cannot make a folder to read a copy of it in";
      return Verdict::Failed;
    }
    const std::string copy = (fs::path(folder) / "save.db").string();
    Verdict verdict = Verdict::Failed;
    // The copies take the save's mode; a read-only copy could not be opened with its WAL.
    auto copied = [&ec](const std::string& from, const std::string& to) {
      if (!fs::copy_file(from, to, ec)) return false;
      fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                      ec);
      return !ec;
    };
    if (copied(path, copy) && (!Exists(path + "-wal") || copied(path + "-wal", copy + "-wal"))) {
      DbHandle db;
      bool empty = false;
      verdict = Connect(copy, db);
      if (verdict == Verdict::Ok) verdict = Examine(db.get(), copy, true, empty);
      if (verdict == Verdict::Ok) verdict = OpenReadOnly(std::move(db), empty, false);
    } else {
      reason = "cannot copy it to read (" + ec.message() + ")";
    }
    fs::remove_all(folder, ec);
    return verdict;
  }

  Verdict Attempt() {
    reason.clear();
    skipped.clear();
    backend.reset();
    if (!CreateIfMissing()) return Verdict::Failed;

    DbHandle db;
    if (Verdict v = Connect(path, db); v != Verdict::Ok) return v;
    // SQLite falls back to reading when the file can't be opened for writing (read-only file,
    // immutable flag, read-only mount): the game still plays on what it holds. A read-only
    // descriptor can't take the write lock, and there is nothing to guard then.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
      db.reset();
      struct stat wal {};
      const bool walHasSets = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
      const Verdict read = walHasSets ? ReadFromCopy() : ReadInPlace();
      // What cannot be read whole must never be written over, not even once the file can be
      // written again: the game plays in memory and leaves the file as it is.
      return read == Verdict::Failed ? Verdict::InMemory : read;
    }
    bool empty = false;
    if (Verdict v = Examine(db.get(), path, true, empty); v != Verdict::Ok) return v;
    return OpenForWriting(std::move(db), empty);
  }

  // An attempt, made again while another connection holds the lock (see kLockedAttempts).
  Verdict AttemptPastRaces() {
    std::minstd_rand backoff(static_cast<std::uint_fast32_t>(::getpid()) ^
                             static_cast<std::uint_fast32_t>(std::time(nullptr)));
    Verdict verdict = Attempt();
    for (int retry = 1; verdict == Verdict::Locked && retry < kLockedAttempts; ++retry) {
      backend.reset();
      ::usleep(static_cast<useconds_t>(backoff() % kLockedBackoffMaxUs));
      verdict = Attempt();
    }
    return verdict;
  }

  SaveOpenResult Open() {
    SaveOpenResult result;
    for (int attempt = 0; attempt < 2; ++attempt) {
      switch (AttemptPastRaces()) {
        case Verdict::Ok:
          result.status = SaveOpenResult::Status::Ok;
          if (backend->readOnly_) {
            if (!result.message.empty()) result.message += "; ";
            result.message += "save file " + path +
                              " cannot be written (read-only): the game plays on, and saves "
                              "again once the file can be written";
          }
          result.backend = std::move(backend);
          if (!skipped.empty()) {
            if (!result.message.empty()) result.message += "; ";
            result.message += "skipped " + std::to_string(skipped.size()) + " unreadable entr" +
                              (skipped.size() == 1 ? "y" : "ies") + " in save file " + path +
                              " (kept in the file, and copied to its table prefs_unreadable before "
                              "the game writes over one): ";
            for (std::size_t i = 0; i < skipped.size() && i < kSkippedNamesShown; ++i) {
              result.message += (i == 0 ? "" : "; ") + skipped[i];
            }
            if (skipped.size() > kSkippedNamesShown) result.message += "; ...";
          }
          return result;
        case Verdict::InMemory:
          result.status = SaveOpenResult::Status::InMemory;
          if (!result.message.empty()) result.message += "; ";
          result.message += "save file " + path + " cannot be written and cannot be read whole (" +
                            reason +
                            "): the game plays without it, keeps nothing of this run, and leaves "
                            "the file as it is";
          return result;
        case Verdict::Locked:
          result.status = SaveOpenResult::Status::Locked;
          result.message =
              "save file " + path +
              " is in use by another running copy of the game; close that one first (" + reason +
              ")";
          return result;
        case Verdict::Failed:
          result.status = SaveOpenResult::Status::Failed;
          result.message += (result.message.empty() ? "" : "; ") +
                            std::string("could not open save file ") + path + ": " + reason;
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
      result.message = "save file " + path + " was not readable (" + reason + "); it was kept as " +
                       aside + " and a new empty save was started";
    }
    result.status = SaveOpenResult::Status::Failed;
    result.message += "; the new save could not be read either: " + reason;
    return result;
  }
};

bool SqliteStoreBackend::RegainWriting(std::string& error) {
  SaveFileOpener opener(path_, options_);
  const SaveFileOpener::Verdict verdict = opener.Attempt();
  if (verdict == SaveFileOpener::Verdict::Ok && !opener.backend->readOnly_) {
    // Take over the new connection; the read-only one closes with `opener`.
    SqliteStoreBackend& fresh = *opener.backend;
    std::swap(db_, fresh.db_);
    std::swap(upsert_, fresh.upsert_);
    std::swap(begin_, fresh.begin_);
    std::swap(commit_, fresh.commit_);
    std::swap(rollback_, fresh.rollback_);
    std::swap(selectAll_, fresh.selectAll_);
    std::swap(keepUnreadable_, fresh.keepUnreadable_);
    std::swap(unreadable_, fresh.unreadable_);
    std::swap(readOnly_, fresh.readOnly_);
    return true;
  }
  error = "save file " + path_ + " cannot be written (read-only)";
  if (verdict != SaveFileOpener::Verdict::Ok) error += ": " + opener.reason;
  return false;
}

SaveOpenResult OpenSaveFile(const std::string& path, const SaveOptions& options) {
  // A save reached through a link is opened where it really is: SQLite keeps its WAL beside
  // the real file, and that is where a WAL must be looked for, moved aside or read.
  std::string real = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  return SaveFileOpener(real, options).Open();
}

}  // namespace turf
