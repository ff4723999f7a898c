// The SQLite save file's tests, in this order: file helpers and the SaveFileTest fixture; the
// store's rules without a file; what a save keeps (round trips, permissions, other tables,
// triggers, read-only saves); files that are not a readable save; opening errors; a second copy
// of the game; the game being killed; writes that fail.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "platform/SqliteStore.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"

namespace turf {
namespace {

namespace fs = std::filesystem;
using Status = SaveOpenResult::Status;
using Entries = std::vector<std::pair<std::string, StoredValue>>;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Like 20261222T231500Z.
bool IsUtcStamp(const std::string& s) {
  const std::string shape = "ddddddddTddddddZ";  // d: a digit
  if (s.size() != shape.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i]) {
      return false;
    }
  }
  return true;
}

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Runs SQL on a file with plain SQLite, the way another tool (or an older game) would.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A save written by the game itself: 300 territories and the player's name.
void WriteGoodSave(const std::string& path) {
  SaveOpenResult opened = OpenSaveFile(path);
  ASSERT_EQ(opened.status, Status::Ok) << opened.message;
  PreferenceStore store(std::move(opened.backend));
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(store.SetInt("territory." + std::to_string(i), i * 3));
  ASSERT_TRUE(store.SetString("player.name", "Commander"));
}

int CountRows(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr);
  const int count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return count;
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "turf-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A store on the save at `path_`, or a failed assertion when the open isn't Ok.
  std::unique_ptr<PreferenceStore> OpenStore(std::vector<std::string>* errors = nullptr) {
    SaveOpenResult opened = OpenSaveFile(path_);
    EXPECT_EQ(opened.status, Status::Ok) << opened.message;
    if (opened.status != Status::Ok) return nullptr;
    return std::make_unique<PreferenceStore>(std::move(opened.backend),
                                             [errors](const std::string& message) {
                                               if (errors != nullptr) errors->push_back(message);
                                             });
  }

  Entries Reopened() {
    auto store = OpenStore();
    return store ? store->Entries() : Entries{};
  }

  // Names in the save's directory other than the save itself and its -wal.
  std::vector<std::string> OtherFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "prefs.db" && name != "prefs.db-wal") names.push_back(name);
    }
    return names;
  }

  fs::path dir_;
  std::string path_;
};

// --- the store's rules, without a save file -------------------------------------------------

TEST(PreferenceStoreRules, MissingKeysAndKeysOfTheOtherTypeReadTheDefault) {
  PreferenceStore store;
  EXPECT_TRUE(store.SetInt("volume", 7));
  EXPECT_TRUE(store.SetString("name", "Ada"));

  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_FALSE(store.Contains("missing"));

  EXPECT_EQ(store.GetInt("volume"), 7);
  EXPECT_EQ(store.GetString("volume"), "");
  EXPECT_EQ(store.GetString("name"), "Ada");
  EXPECT_EQ(store.GetInt("name"), 0);
  EXPECT_TRUE(store.Contains("volume"));
  EXPECT_TRUE(store.Contains("name"));

  // A set replaces the type as well as the value.
  EXPECT_TRUE(store.SetString("volume", "loud"));
  EXPECT_EQ(store.GetInt("volume"), 0);
  EXPECT_EQ(store.GetString("volume"), "loud");
}

// --- what a save keeps ----------------------------------------------------------------------

class SaveRoundTrip : public SaveFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveRoundTrip, EveryValueReadsBackAfterReopening) {
  const Entries written = {
      {"int.max", INT32_MAX},
      {"int.min", INT32_MIN},
      {"int.minus_one", -1},
      {"int.zero", 0},
      {"str.empty", std::string()},
      {"str.long", std::string(5000, 'x') + "end"},  // longer than a page
      {"str.nul", std::string("a\0b", 3)},
      {"str.utf8", std::string("Z\xC3\xBCrich \xE2\x98\x83")},
      {std::string("key\0with nul", 12), 5},
      {std::string(300, 'k'), std::string("long key")},
      {"type.changed", std::string("now a string")},
  };
  {
    SaveOpenResult opened = OpenSaveFile(path_, SaveOptions{.syncEveryWrite = GetParam()});
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    EXPECT_EQ(opened.message, "");
    PreferenceStore store(std::move(opened.backend));
    EXPECT_TRUE(store.SetInt("type.changed", 12));
    for (const auto& [key, value] : written) {
      EXPECT_TRUE(std::holds_alternative<std::int32_t>(value)
                      ? store.SetInt(key, std::get<std::int32_t>(value))
                      : store.SetString(key, std::get<std::string>(value)));
    }
    EXPECT_TRUE(store.SetInt("int.zero", 99));  // overwritten, then back below
    EXPECT_TRUE(store.SetInt("int.zero", 0));
  }
  Entries expected = written;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Reopened(), expected);
  // A second reopen sees the same: opening doesn't disturb what is there.
  EXPECT_EQ(Reopened(), expected);
}

INSTANTIATE_TEST_SUITE_P(SyncModes, SaveRoundTrip, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "SyncEveryWrite" : "Normal"; });

TEST_F(SaveFileTest, ReadsOfTheReopenedStoreFollowTheStoreRules) {
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("volume", 7);
    store->SetString("name", "Ada");
  }
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("volume"), 7);
  EXPECT_EQ(store->GetString("volume"), "");
  EXPECT_EQ(store->GetString("name"), "Ada");
  EXPECT_EQ(store->GetInt("name"), 0);
  EXPECT_TRUE(store->Contains("name"));
  EXPECT_FALSE(store->Contains("missing"));
  EXPECT_EQ(store->UnsavedCount(), 0u);
}

TEST_F(SaveFileTest, NewSaveIsPrivateToTheUserWhateverTheUmask) {
  const mode_t old = ::umask(0);
  SaveOpenResult opened = OpenSaveFile(path_);
  ::umask(old);
  ASSERT_EQ(opened.status, Status::Ok) << opened.message;
  std::string error;
  ASSERT_TRUE(opened.backend->Write({{"volume", 3}}, error)) << error;

  for (const std::string& file : {path_, path_ + "-wal"}) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
  }
}

TEST_F(SaveFileTest, EmptyFileOpensAsAnEmptySave) {
  // What a crash right after creating the save leaves behind; there is nothing in it to keep.
  WriteBytes(path_, "");
  SaveOpenResult opened = OpenSaveFile(path_);
  ASSERT_EQ(opened.status, Status::Ok) << opened.message;
  EXPECT_EQ(opened.movedAsidePath, "");
  EXPECT_TRUE(opened.backend->LoadAll().empty());
  EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(SaveFileTest, TablesBesideAGoodPrefsTableAreKept) {
  WriteGoodSave(path_);
  RunSql(path_, "CREATE TABLE campaign(turn INTEGER); INSERT INTO campaign VALUES (12);");
  SaveOpenResult opened = OpenSaveFile(path_);
  ASSERT_EQ(opened.status, Status::Ok) << opened.message;
  EXPECT_EQ(opened.movedAsidePath, "");
  EXPECT_EQ(opened.backend->LoadAll().size(), 301u);
  opened.backend.reset();
  RunSql(path_, "SELECT turn FROM campaign");
}

TEST_F(SaveFileTest, TriggersAddedByAnotherProgramDoNotChangeWhatIsWritten) {
  WriteGoodSave(path_);
  RunSql(
      path_,
      "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key <> NEW.key; END;"
      "CREATE TRIGGER zero AFTER UPDATE ON prefs BEGIN UPDATE prefs SET value = 0; END;"
      "CREATE TRIGGER keep BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetInt("territory.7", 70));          // replaces a row
    EXPECT_TRUE(store->SetString("player.rank", "Major"));  // a new row
  }
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Entries().size(), 302u);
  EXPECT_EQ(store->GetInt("territory.7"), 70);
  EXPECT_EQ(store->GetInt("territory.8"), 24);
  EXPECT_EQ(store->GetString("player.rank"), "Major");
  store.reset();
  RunSql(path_, "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = 'wipe'");
}

struct ReadOnlyCase {
  const char* name;
  mode_t folderMode;
  bool killedWithSetsInWal;  // the game was killed before the file turned read-only
};

class ReadOnlySave : public SaveFileTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlySave, IsPlayableUntouchedAndSavesAgainOnceWritable) {
  if (GetParam().killedWithSetsInWal) {
    testing::ChildProcess::Fork([&]() -> int {
      SaveOpenResult opened = OpenSaveFile(path_);
      PreferenceStore store(std::move(opened.backend));
      store.SetInt("volume", 3);
      store.SetString("name", "Ada");
      ::_exit(0);  // no close: the sets stay in the WAL
    }).Wait();
    ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
  } else {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("volume", 3);
    store->SetString("name", "Ada");
  }
  // Root writes whatever the mode says, so the game runs as another user to meet a file it
  // may read but not write.
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  if (fs::exists(path_ + "-wal")) {
    ASSERT_EQ(::chmod((path_ + "-wal").c_str(), 0644), 0);
  }
  ASSERT_EQ(::chmod(dir_.c_str(), GetParam().folderMode), 0);
  const std::string dbBefore = ReadBytes(path_);
  const std::string walBefore = ReadBytes(path_ + "-wal");

  // Exits with the number of the step that went wrong; says on its output when it has met the
  // read-only save, and reads a byte once the save is writable again.
  testing::ChildProcess game = testing::ChildProcess::Fork([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    SaveOpenResult opened = OpenSaveFile(path_);
    if (opened.status != Status::Ok) return 11;
    if (opened.message.find("read-only") == std::string::npos) return 12;
    std::vector<std::string> errors;
    PreferenceStore store(std::move(opened.backend),
                          [&](const std::string& message) { errors.push_back(message); });
    if (store.GetInt("volume") != 3 || store.GetString("name") != "Ada") return 13;
    if (store.SetInt("volume", 4) || store.UnsavedCount() != 1) return 14;
    if (errors.size() != 1 || errors[0].find("read-only") == std::string::npos) return 15;
    char c = 'a';
    if (::write(STDOUT_FILENO, &c, 1) != 1 || ::read(STDIN_FILENO, &c, 1) != 1) return 16;
    if (!store.SetInt("music", 5) || store.UnsavedCount() != 0) return 17;
    return 0;
  });
  // A child that stops early ends the read.
  if (game.Read(1) == "a") {
    EXPECT_EQ(ReadBytes(path_), dbBefore);
    EXPECT_EQ(ReadBytes(path_ + "-wal"), walBefore);
    EXPECT_TRUE(OtherFiles().empty());
    EXPECT_EQ(::chmod(path_.c_str(), 0666), 0);
    if (fs::exists(path_ + "-wal")) {
      EXPECT_EQ(::chmod((path_ + "-wal").c_str(), 0666), 0);
    }
    EXPECT_EQ(::chmod(dir_.c_str(), 0777), 0);
    EXPECT_TRUE(game.Send("a"));
  }
  const testing::ChildEnd end = game.Wait();
  ASSERT_EQ(end.signal, 0) << end.Describe() << "\n" << end.err;
  ASSERT_EQ(end.exitCode, 0) << "the game's side stopped at step " << end.exitCode;

  EXPECT_EQ(Reopened(), (Entries{{"music", 5}, {"name", std::string("Ada")}, {"volume", 4}}));
}

const ReadOnlyCase kReadOnlyCases[] = {
    {"FolderWritable", 0777, false},
    {"FolderReadOnly", 0755, false},
    {"FolderReadOnlyWithSetsInWal", 0755, true},
};

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlySave, ::testing::ValuesIn(kReadOnlyCases),
                         [](const auto& test) { return std::string(test.param.name); });

// --- files that are not a readable save ------------------------------------------------------

struct DamagedCase {
  const char* name;
  // Leaves the unreadable file at `path`, alone in its directory.
  std::function<void(const std::string& path)> make;
};

class DamagedSave : public SaveFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSave, IsKeptAsideUntouchedAndAFreshSaveStarts) {
  GetParam().make(path_);
  // Every file there now is the damaged save's: keep the bytes of each to compare.
  std::map<std::string, std::string> before;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    before[entry.path().filename().string()] = ReadBytes(entry.path().string());
  }
  ASSERT_TRUE(before.count("prefs.db"));

  std::string aside;
  {
    SaveOpenResult opened = OpenSaveFile(path_);
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    aside = opened.movedAsidePath;
    const std::string prefix = path_ + ".damaged-";
    ASSERT_EQ(aside.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(IsUtcStamp(aside.substr(prefix.size()))) << aside;
    EXPECT_NE(opened.message.find(path_), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find(aside), std::string::npos) << opened.message;
    EXPECT_TRUE(opened.backend->LoadAll().empty());
    std::string error;
    EXPECT_TRUE(opened.backend->Write({{"fresh", 1}}, error)) << error;
  }

  for (const auto& [name, bytes] : before) {
    const std::string keptAs = aside + name.substr(std::string("prefs.db").size());
    EXPECT_EQ(ReadBytes(keptAs), bytes) << keptAs;
  }
  EXPECT_EQ(Reopened(), (Entries{{"fresh", 1}}));
}

const DamagedCase kDamagedCases[] = {
    {"RandomBytes", [](const std::string& p) { WriteBytes(p, RandomBytes(8192, 1)); }},
    {"TextFile", [](const std::string& p) { WriteBytes(p, "volume=7\nname=Ada\n"); }},
    {"HeaderOnly",
     [](const std::string& p) {
       WriteBytes(p, std::string("SQLite format 3\0", 16) + RandomBytes(84, 2));
     }},
    {"CutInHalf",
     [](const std::string& p) {
       WriteGoodSave(p);
       const std::string bytes = ReadBytes(p);
       WriteBytes(p, bytes.substr(0, bytes.size() / 2));
     }},
    {"LastByteMissing",
     [](const std::string& p) {
       WriteGoodSave(p);
       const std::string bytes = ReadBytes(p);
       WriteBytes(p, bytes.substr(0, bytes.size() - 1));
     }},
    {"PageOverwritten",
     [](const std::string& p) {
       WriteGoodSave(p);
       std::string bytes = ReadBytes(p);
       bytes.replace(3 * 512 + 8, 200, RandomBytes(200, 3));
       WriteBytes(p, bytes);
     }},
    {"PageNeverUsed",
     [](const std::string& p) {
       // Readable row by row, but the header counts a page that nothing refers to.
       WriteGoodSave(p);
       std::string bytes = ReadBytes(p) + std::string(512, '\0');
       const std::uint32_t pages = static_cast<std::uint32_t>(bytes.size() / 512);
       for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>(pages >> (24 - 8 * i));
       WriteBytes(p, bytes);
     }},
    {"PrefsTableWithOtherColumns",
     [](const std::string& p) {
       RunSql(p,
              "CREATE TABLE prefs(name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1);");
     }},
    {"PrefsTableKeyedByAnotherColumn",
     [](const std::string& p) {
       RunSql(p, "CREATE TABLE prefs(key TEXT, type TEXT, value PRIMARY KEY)");
     }},
    {"AnotherProgramsDatabase",
     [](const std::string& p) {
       RunSql(p,
              "CREATE TABLE highscores(name TEXT, score INTEGER);"
              "INSERT INTO highscores VALUES ('Ada', 900);");
     }},
    {"AnotherProgramsDatabaseWithItsWal",
     [](const std::string& p) {
       // Left by a program killed with commits still only in its WAL.
       testing::ChildProcess::Fork([&]() -> int {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db,
                      "PRAGMA journal_mode=WAL; CREATE TABLE highscores(name TEXT);"
                      "INSERT INTO highscores VALUES ('Ada');",
                      nullptr, nullptr, nullptr);
         ::_exit(0);  // no close: the rows stay in the -wal
       }).Wait();
       ASSERT_TRUE(fs::exists(p + "-wal"));
       ASSERT_GT(fs::file_size(p + "-wal"), 0u);
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedSave, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SaveFileTest, SecondDamagedSaveInTheSameSecondDoesNotReplaceTheFirst) {
  const std::string first = RandomBytes(4096, 10);
  const std::string second = RandomBytes(4096, 11);
  WriteBytes(path_, first);
  const std::string firstAside = OpenSaveFile(path_).movedAsidePath;
  WriteBytes(path_, second);
  const std::string secondAside = OpenSaveFile(path_).movedAsidePath;

  ASSERT_NE(firstAside, "");
  ASSERT_NE(secondAside, "");
  EXPECT_NE(firstAside, secondAside);
  EXPECT_EQ(ReadBytes(firstAside), first);
  EXPECT_EQ(ReadBytes(secondAside), second);
}

TEST_F(SaveFileTest, RowsOfTheWrongTypeAreSkippedAndTheFileKept) {
  WriteGoodSave(path_);
  // Other tools can get past the table's checks; the game must still open what it can.
  RunSql(path_,
         "PRAGMA ignore_check_constraints=ON;"
         "INSERT INTO prefs VALUES ('bad.text_int', 'int', 'seven');"
         "INSERT INTO prefs VALUES ('bad.too_big', 'int', 2147483648);"
         "INSERT INTO prefs VALUES ('bad.too_small', 'int', -2147483649);"
         "INSERT INTO prefs VALUES ('bad.real', 'int', 1.5);"
         "INSERT INTO prefs VALUES ('bad.int_string', 'string', 5);"
         "INSERT INTO prefs VALUES ('bad.blob', 'string', x'00ff');"
         "INSERT INTO prefs VALUES ('bad.type', 'float', '1.0');");

  SaveOpenResult opened = OpenSaveFile(path_);
  ASSERT_EQ(opened.status, Status::Ok) << opened.message;
  EXPECT_EQ(opened.movedAsidePath, "");
  EXPECT_NE(opened.message.find("skipped 7"), std::string::npos) << opened.message;
  EXPECT_NE(opened.message.find("bad.text_int"), std::string::npos) << opened.message;
  EXPECT_TRUE(OtherFiles().empty());

  {
    PreferenceStore store(std::move(opened.backend));
    EXPECT_EQ(store.Entries().size(), 301u);
    EXPECT_EQ(store.GetInt("territory.299"), 897);
    EXPECT_FALSE(store.Contains("bad.too_big"));
    // Setting a skipped key replaces its row with a good one.
    EXPECT_TRUE(store.SetInt("bad.too_big", 5));
  }

  EXPECT_EQ(CountRows(path_), 301 + 7);
  auto reopened = OpenStore();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetInt("bad.too_big"), 5);
}

// --- opening errors --------------------------------------------------------------------------

TEST_F(SaveFileTest, UnopenablePathFailsAndCreatesNothing) {
  const std::string missingDir = (dir_ / "no-such-dir" / "prefs.db").string();
  SaveOpenResult missing = OpenSaveFile(missingDir);
  EXPECT_EQ(missing.status, Status::Failed);
  EXPECT_EQ(missing.backend, nullptr);
  EXPECT_NE(missing.message.find(missingDir), std::string::npos) << missing.message;

  fs::create_directory(path_);  // a directory where the save should be
  SaveOpenResult directory = OpenSaveFile(path_);
  EXPECT_EQ(directory.status, Status::Failed) << directory.message;
  EXPECT_EQ(directory.movedAsidePath, "");
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_TRUE(OtherFiles().empty());
}

// --- a second copy of the game ---------------------------------------------------------------

TEST_F(SaveFileTest, SaveOpenInAnotherProcessIsReportedLockedAndLeftAlone) {
  // The running game: holds the save, then keeps writing after the second copy gave up.
  testing::ChildProcess game = testing::ChildProcess::Fork([&] {
    SaveOpenResult opened = OpenSaveFile(path_);
    if (opened.status != Status::Ok) return 10;
    PreferenceStore store(std::move(opened.backend));
    for (int i = 0; i < 50; ++i) {
      if (!store.SetInt("before." + std::to_string(i), i)) return 11;
    }
    char c = 'r';
    if (::write(STDOUT_FILENO, &c, 1) != 1 || ::read(STDIN_FILENO, &c, 1) != 1) return 12;
    if (!store.SetInt("after", 2) || store.GetInt("before.49") != 49) return 13;
    return 0;
  });
  // A child that stops early ends the read.
  ASSERT_EQ(game.Read(1), "r") << "the running copy could not start";
  const std::string dbBefore = ReadBytes(path_);
  const std::string walBefore = ReadBytes(path_ + "-wal");

  SaveOpenResult second = OpenSaveFile(path_);
  EXPECT_EQ(second.status, Status::Locked);
  EXPECT_EQ(second.backend, nullptr);
  EXPECT_NE(second.message.find("in use"), std::string::npos) << second.message;
  EXPECT_NE(second.message.find(path_), std::string::npos) << second.message;
  EXPECT_EQ(ReadBytes(path_), dbBefore);
  EXPECT_EQ(ReadBytes(path_ + "-wal"), walBefore);
  EXPECT_TRUE(OtherFiles().empty());

  ASSERT_TRUE(game.Send("r"));
  const testing::ChildEnd end = game.Wait();
  ASSERT_EQ(end.signal, 0) << end.Describe();
  EXPECT_EQ(end.exitCode, 0);

  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Entries().size(), 51u);
  EXPECT_EQ(store->GetInt("before.49"), 49);
  EXPECT_EQ(store->GetInt("after"), 2);
}

TEST_F(SaveFileTest, SaveOpenTwiceInOneProcessIsReportedLocked) {
  auto first = OpenStore();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->SetInt("volume", 1));

  SaveOpenResult second = OpenSaveFile(path_);
  EXPECT_EQ(second.status, Status::Locked) << second.message;
  EXPECT_EQ(second.backend, nullptr);

  EXPECT_TRUE(first->SetInt("volume", 2));
  EXPECT_TRUE(first->SetString("name", "Ada"));
  first.reset();
  EXPECT_EQ(Reopened(), (Entries{{"name", std::string("Ada")}, {"volume", 2}}));
}

// --- the game being killed -------------------------------------------------------------------

TEST_F(SaveFileTest, EveryCompletedSetSurvivesTheProcessBeingKilled) {
  // Each round runs a writer that reports every completed set, kills it, and reopens what it
  // left behind for the next round. Some kills land right after a report, the moment a set
  // still held back in memory would be lost; the others land wherever the writer is, a WAL
  // checkpoint included once enough sets have gone by.
  struct Round {
    int reports;
    bool stopAfterLastReport;
  };
  const Round rounds[] = {{1, true}, {700, false}, {1200, true}, {2500, false}, {3000, true}};
  int reported = 0;
  for (const Round& round : rounds) {
    // The writer reports each counter it set on its output.
    testing::ChildProcess writer = testing::ChildProcess::Fork([&]() -> int {
      SaveOpenResult opened = OpenSaveFile(path_);
      if (opened.status != Status::Ok) ::_exit(10);
      PreferenceStore store(std::move(opened.backend));
      const int first = store.GetInt("counter") + 1;
      for (int i = first;; ++i) {
        // The name runs one set ahead of the counter, the counter is what gets reported.
        if (!store.SetString("name", std::to_string(i)) || !store.SetInt("counter", i)) {
          ::_exit(11);
        }
        if (::write(STDOUT_FILENO, &i, sizeof i) != sizeof i) ::_exit(12);
        if (round.stopAfterLastReport && i == first + round.reports - 1) ::pause();
      }
    });
    auto valueAt = [](const std::string& bytes, std::size_t at) {
      int value = 0;
      std::memcpy(&value, bytes.data() + at, sizeof value);
      return value;
    };
    int received = 0;
    for (std::string report;
         received < round.reports && (report = writer.Read(sizeof(int))).size() == sizeof(int);) {
      reported = valueAt(report, 0);
      ++received;
    }
    ASSERT_EQ(received, round.reports) << "the writer stopped early";
    writer.Kill(SIGKILL);
    const testing::ChildEnd end = writer.Wait();
    // Reports that came after the last one read.
    if (end.out.size() >= sizeof(int)) {
      reported = valueAt(end.out, (end.out.size() / sizeof(int) - 1) * sizeof(int));
    }
    ASSERT_NE(end.signal, 0) << end.Describe();

    auto store = OpenStore();
    ASSERT_TRUE(store);
    const int counter = store->GetInt("counter");
    EXPECT_GE(counter, reported);
    EXPECT_LE(counter, reported + 1);  // completed, but killed before reporting it
    const std::string name = store->GetString("name");
    EXPECT_TRUE(name == std::to_string(counter) || name == std::to_string(counter + 1))
        << "counter " << counter << ", name " << name;
  }
}

// --- writes that fail ------------------------------------------------------------------------

using testing::FileSizeLimit;

TEST_F(SaveFileTest, FailedWriteIsReportedAndTheStoreCatchesUpAtTheNextSet) {
  std::vector<std::string> errors;
  auto store = OpenStore(&errors);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->SetInt("volume", 1));

  bool setInt = true;
  bool setString = true;
  {
    // Nothing at all can be written: not even a checkpoint makes room.
    FileSizeLimit full(0);
    setInt = store->SetInt("volume", 2);
    setString = store->SetString("name", "Ada");
  }
  EXPECT_FALSE(setInt);
  EXPECT_FALSE(setString);
  EXPECT_EQ(store->UnsavedCount(), 2u);
  EXPECT_EQ(store->GetInt("volume"), 2);  // still there for the game meanwhile
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find(path_), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("File too large"), std::string::npos) << errors[1];

  EXPECT_TRUE(store->SetInt("music", 3));
  EXPECT_EQ(store->UnsavedCount(), 0u);
  store.reset();
  EXPECT_EQ(Reopened(), (Entries{{"music", 3}, {"name", std::string("Ada")}, {"volume", 2}}));
}

TEST_F(SaveFileTest, FailedBatchLeavesNoneOfItsValuesInTheFile) {
  {
    SaveOpenResult opened = OpenSaveFile(path_);
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    std::string error;
    ASSERT_TRUE(opened.backend->Write({{"kept", 1}}, error)) << error;

    // Big enough that the batch spans several pages, so part of it could have been written.
    const Entries batch = {{"a", 1}, {"b", std::string(3000, 'b')}, {"c", 3}};
    bool written = true;
    {
      FileSizeLimit full(fs::file_size(path_ + "-wal") + 1024);
      written = opened.backend->Write(batch, error);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(error, "");
  }
  EXPECT_EQ(Reopened(), (Entries{{"kept", 1}}));
}

}  // namespace
}  // namespace turf
