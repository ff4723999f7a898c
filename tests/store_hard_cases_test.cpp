// The save file in the places a player's machine puts it: a small disk the WAL fills, a save
// reached through a link, a read-only save with a WAL beside it, values and columns the game
// cannot read, two copies of the game started at the same instant.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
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

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs SQL on a file with plain SQLite, the way another tool would.
void Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error != nullptr ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every row of the prefs table as text, whatever its columns: "key|type|value|...".
std::vector<std::string> RawRows(const fs::path& file, const std::string& table = "prefs") {
  sqlite3* db = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " ORDER BY 1").c_str(), -1, &stmt,
                         nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row += (c == 0 ? "" : "|") + std::string(text != nullptr ? text : "NULL");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

class HardSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("turf-hard-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "save.db";
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  Entries Reopened(const fs::path& at) {
    SaveOpenResult opened = OpenSaveFile(at.string());
    EXPECT_EQ(opened.status, Status::Ok) << opened.message;
    if (!opened.backend) return {};
    Entries all = opened.backend->LoadAll();
    std::sort(all.begin(), all.end());
    return all;
  }

  fs::path dir_;
  fs::path path_;
};

using testing::FileSizeLimit;

// --- a small disk ----------------------------------------------------------------------------

// A disk with room for the save and a WAL of 48 KiB, far less than the WAL grows to between
// two checkpoints: every set must still reach the file.
TEST_F(HardSaveTest, AWalThatFillsTheDiskIsFoldedIntoTheFileAndSavingGoesOn) {
  std::vector<std::string> errors;
  {
    SaveOpenResult opened = OpenSaveFile(path_.string());
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    PreferenceStore store(std::move(opened.backend),
                          [&](const std::string& message) { errors.push_back(message); });
    for (int key = 0; key < 40; ++key) store.SetInt("level" + std::to_string(key), 0);
    FileSizeLimit small(48 * 1024);
    int failed = 0;
    for (int i = 1; i <= 3000; ++i) {
      store.BeginBatch();  // one press: the balance and a level
      store.SetInt("CurrentMoney", i);
      store.SetInt("level" + std::to_string(i % 40), i);
      if (!store.EndBatch()) ++failed;
    }
    EXPECT_EQ(failed, 0) << (errors.empty() ? "" : errors.front());
    EXPECT_LE(fs::file_size(path_.string() + "-wal"), 48u * 1024);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  const Entries found = Reopened(path_);
  const std::map<std::string, StoredValue> values(found.begin(), found.end());
  EXPECT_EQ(values.at("CurrentMoney"), StoredValue(3000));
  EXPECT_EQ(values.at("level0"), StoredValue(3000));
}

// --- saves the game may read but not write ---------------------------------------------------

// Leaves sets of a game in the WAL beside `file`, as a kill does: the connection is never closed.
void KilledWithSetsInWal(const fs::path& file) {
  testing::ChildProcess game = testing::ChildProcess::Fork([&]() -> int {
    SaveOpenResult opened = OpenSaveFile(file.string());
    PreferenceStore store(std::move(opened.backend));
    store.SetInt("CurrentMoney", 685);
    store.SetString("MyName", "Ada");
    ::_exit(0);
  });
  game.Wait();
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// Runs `play` in a child as a user who may not write the save (root writes whatever the mode
// says); its exit status, 0 when every step held.
int AsAnotherUser(const std::function<int()>& play) {
  const testing::ChildEnd end =
      testing::ChildProcess::Fork([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
          return 100;
        }
        return play();
      }).Wait();
  return end.signal == 0 ? end.exitCode : 101;
}

struct LinkedCase {
  const char* name;
  bool linked;  // save.db is a link to real.db
};

class ReadOnlyWithWal : public HardSaveTest, public ::testing::WithParamInterface<LinkedCase> {};

// The folder stays writable; the save file alone is read-only, its WAL beside it holding the
// last sets. The game reads both, plays, and changes neither.
TEST_P(ReadOnlyWithWal, IsReadWithItsWalAndLeftAsItWas) {
  const fs::path real = GetParam().linked ? dir_ / "real.db" : path_;
  KilledWithSetsInWal(real);
  if (GetParam().linked) fs::create_symlink("real.db", path_);
  ASSERT_EQ(::chmod(real.c_str(), 0444), 0);
  ASSERT_EQ(::chmod((real.string() + "-wal").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  const std::string db = ReadBytes(real), wal = ReadBytes(real.string() + "-wal");

  const int step = AsAnotherUser([&] {
    SaveOpenResult opened = OpenSaveFile(path_.string());
    if (opened.status != Status::Ok) return 1;
    if (opened.message.find("read-only") == std::string::npos) return 2;
    PreferenceStore store(std::move(opened.backend), [](const std::string&) {});
    if (store.GetInt("CurrentMoney") != 685 || store.GetString("MyName") != "Ada") return 3;
    store.SetInt("CurrentMoney", 686);
    return store.UnsavedCount() == 1 ? 0 : 4;
  });
  EXPECT_EQ(step, 0) << "the game's side stopped at step " << step;
  EXPECT_EQ(ReadBytes(real), db);
  EXPECT_EQ(ReadBytes(real.string() + "-wal"), wal);
  EXPECT_FALSE(fs::exists(path_.string() + "-wal") && GetParam().linked)
      << "a WAL was made beside the link";
}

const LinkedCase kLinkedCases[] = {{"InPlace", false}, {"ThroughALink", true}};
INSTANTIATE_TEST_SUITE_P(Saves, ReadOnlyWithWal, ::testing::ValuesIn(kLinkedCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A WAL the game may not even read: the save cannot be read whole, so it is never written,
// not even once it can be: the game plays in memory and says so.
TEST_F(HardSaveTest, ASaveThatCannotBeReadWholeIsPlayedInMemoryAndNeverWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a WAL its reader cannot read: run as root";
  KilledWithSetsInWal(path_);
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  ASSERT_EQ(::chmod((path_.string() + "-wal").c_str(), 0600), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  const std::string db = ReadBytes(path_), wal = ReadBytes(path_.string() + "-wal");
  const int step = AsAnotherUser([&] {
    SaveOpenResult opened = OpenSaveFile(path_.string());
    if (opened.status != Status::InMemory || opened.backend) return 1;
    if (opened.message.find("keeps nothing") == std::string::npos) return 2;
    return 0;
  });
  EXPECT_EQ(step, 0) << "the game's side stopped at step " << step;
  EXPECT_EQ(ReadBytes(path_), db);
  EXPECT_EQ(ReadBytes(path_.string() + "-wal"), wal);
}

// --- what the game cannot read ---------------------------------------------------------------

// Values of the wrong kind, put in by hand or another program: skipped while they stay, and
// copied aside, whole, at the game's first write over each.
TEST_F(HardSaveTest, AnUnreadableValueIsCopiedAsideBeforeTheGameWritesOverIt) {
  { ASSERT_EQ(OpenSaveFile(path_.string()).status, Status::Ok); }
  Sql(path_,
      "PRAGMA ignore_check_constraints=ON;"
      "INSERT INTO prefs VALUES ('CurrentMoney', 'int', 12.5);"
      "INSERT INTO prefs VALUES ('MyName', 'int', 'Tony');"
      "INSERT INTO prefs VALUES ('N1progressamount', 'int', 9000000000);");
  {
    SaveOpenResult opened = OpenSaveFile(path_.string());
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    EXPECT_NE(opened.message.find("skipped 3"), std::string::npos) << opened.message;
    PreferenceStore store(std::move(opened.backend));
    EXPECT_FALSE(store.Contains("CurrentMoney"));
    {
      PreferenceStore::Batch press(&store);
      store.SetInt("CurrentMoney", 700);
      store.SetString("MyName", "Ada");
    }
    store.SetInt("CurrentMoney", 701);  // a second write over it copies nothing more
  }
  EXPECT_EQ(RawRows(path_), (std::vector<std::string>{"CurrentMoney|int|701", "MyName|string|Ada",
                                                      "N1progressamount|int|9000000000"}));
  std::vector<std::string> kept = RawRows(path_, "prefs_unreadable");
  for (std::string& row : kept) row = row.substr(0, row.rfind('|'));  // the time it was kept
  EXPECT_EQ(kept, (std::vector<std::string>{"CurrentMoney|int|12.5", "MyName|int|Tony"}));
}

// A prefs table with a column of another program's: the game reads its three by name, and
// leaves the other as it is, on the rows it writes too.
TEST_F(HardSaveTest, AColumnBeyondTheThreeIsKeptAndTheSaveIsPlayed) {
  Sql(path_,
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, note TEXT, type TEXT NOT NULL, value);"
      "INSERT INTO prefs VALUES ('CurrentMoney', 'from the shop', 'int', 1234);"
      "INSERT INTO prefs VALUES ('MyName', NULL, 'string', 'Tony');");
  {
    SaveOpenResult opened = OpenSaveFile(path_.string());
    ASSERT_EQ(opened.status, Status::Ok) << opened.message;
    EXPECT_EQ(opened.movedAsidePath, "") << opened.message;
    PreferenceStore store(std::move(opened.backend));
    EXPECT_EQ(store.GetInt("CurrentMoney"), 1234);
    EXPECT_EQ(store.GetString("MyName"), "Tony");
    EXPECT_TRUE(store.SetInt("CurrentMoney", 1235));
    EXPECT_TRUE(store.SetInt("firsttime", 1));
  }
  EXPECT_EQ(RawRows(path_),
            (std::vector<std::string>{"CurrentMoney|from the shop|int|1235",
                                      "MyName|NULL|string|Tony", "firsttime|NULL|int|1"}));
}

// --- two copies at once ---------------------------------------------------------------------

// Copies of the game started at the same instant, on a new save and on one with a game in it:
// exactly one plays, every other is told the save is in use. TURF_RACE_ROUNDS sets the rounds
// (default 8 of three copies each).
TEST_F(HardSaveTest, OfCopiesStartedAtTheSameInstantExactlyOnePlays) {
  const char* text = std::getenv("TURF_RACE_ROUNDS");
  const int rounds = text != nullptr && *text != '\0' ? std::atoi(text) : 8;
  constexpr int kCopies = 3;
  for (int round = 0; round < rounds; ++round) {
    fs::remove(path_);
    fs::remove(path_.string() + "-wal");
    if (round % 2 == 1) {
      PreferenceStore store(OpenSaveFile(path_.string()).backend);
      store.SetInt("CurrentMoney", round);
    }
    testing::StartingGate gate;
    std::vector<testing::ChildProcess> copies;
    for (int c = 0; c < kCopies; ++c) {
      copies.push_back(testing::ChildProcess::Fork([&] {
        if (!gate.AwaitOpening()) return 2;  // all start when the gate opens
        SaveOpenResult opened = OpenSaveFile(path_.string());
        char byte = opened.status == Status::Ok ? 'P' : opened.status == Status::Locked ? 'L' : 'F';
        if (::write(STDOUT_FILENO, &byte, 1) != 1) return 2;
        // The one that plays holds the save until every copy has answered.
        if (::read(STDIN_FILENO, &byte, 1) < 0) return 2;
        return 0;
      }));
    }
    gate.Open();
    std::string seen;
    for (testing::ChildProcess& copy : copies) seen += copy.Read(1);
    for (testing::ChildProcess& copy : copies) copy.CloseInput();
    for (testing::ChildProcess& copy : copies) copy.Wait();
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen, "LLP") << "round " << round << ": P played, L was refused, F failed";
  }
}

}  // namespace
}  // namespace turf
