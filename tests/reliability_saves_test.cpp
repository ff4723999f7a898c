// Damaged and hostile saves: the headless runner is started as a child process on prepared
// save files. Whatever the file holds, the game starts and plays; a file it cannot read is kept
// aside byte for byte and a new game begins; readable values are taken as they are, in range or
// not; a save it cannot write still lets the player play; a second copy of the game is refused
// and the running one loses nothing.
//
// In order: the scripts played and the helpers that run the game on a save and read what it
// left; damaged files, databases that are not a save and a torn write-ahead log; values, rows
// and triggers another program wrote; a read-only save; a full disk; a second copy of the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "platform/SqliteStore.h"
#include "scenes/GameSession.h"
#include "support/ChildProcess.h"
#include "tools/script/Monkey.h"

namespace turf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Earnings, the game closed and opened again, one more earning, then the store.
constexpr std::string_view kPlayOn =
    "press GameManager.EarnMoney\n"
    "press GameManager.EarnMoney\n"
    "press GameManager.EarnMoney\n"
    "restart\n"
    "wait 7\n"
    "press GameManager.EarnMoney\n"
    "store\n";
constexpr int kFirstRunEarnings = 4;

// A new player's first minute: the splash, the first loading run, a name, the welcome.
const std::string kFirstRun = std::string(
                                  "wait 2.1\n"
                                  "wait 4.8\n"
                                  "type nametxt Tony\n"
                                  "press AskForName.checkname\n"
                                  "wait 2.1\n"
                                  "press continueBtn\n"
                                  "wait 4.8\n") +
                              std::string(kPlayOn);

// A returning player: straight to the home panel.
const std::string kReturning = "wait 2.1\nwait 4.8\n" + std::string(kPlayOn);

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs the game headless on `save` with `script`; the last `store` answer is parsed.
struct GameRun {
  testing::ChildEnd result;
  json store;  // null when the script printed none
};

GameRun PlayScript(const fs::path& save, const std::string& script,
                   std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  // Beside the test's directory, not the save: the save's filesystem may be full.
  const fs::path scriptFile =
      fs::temp_directory_path() / ("turf-script-" + std::to_string(::getpid()) + ".txt");
  WriteBytes(scriptFile, script);
  struct Remove {
    const fs::path& file;
    ~Remove() { fs::remove(file); }
  } remove{scriptFile};
  testing::ChildProcess child =
      testing::ChildProcess::Run({TURF_SCRIPT_BIN, "--store", save.string(), scriptFile.string()},
                                 {.environment = {}, .fileSizeLimit = fileSizeLimit});
  GameRun run;
  run.result = child.Wait();
  std::istringstream lines(run.result.out);
  for (std::string line; std::getline(lines, line);) {
    const json j = json::parse(line, nullptr, false);
    if (j.is_object() && !j.contains("error") && !j.contains("pressed") && !j.contains("typed") &&
        !j.contains("restarted") && !j.contains("refused")) {
      run.store = j;
    }
  }
  return run;
}

std::string Explain(const GameRun& run) {
  return "exit " + std::to_string(run.result.exitCode) + ", signal " +
         std::to_string(run.result.signal) + "\nstderr: " + run.result.err +
         "\nstdout: " + run.result.out.substr(0, 3000);
}

// Entries of a save as the game reads them; fails the test when it does not open cleanly.
std::vector<std::pair<std::string, StoredValue>> LoadSave(const fs::path& save) {
  SaveOpenResult opened = OpenSaveFile(save.string());
  EXPECT_EQ(opened.status, SaveOpenResult::Status::Ok) << opened.message;
  EXPECT_EQ(opened.movedAsidePath, "") << opened.message;
  if (opened.status != SaveOpenResult::Status::Ok) return {};
  return opened.backend->LoadAll();
}

void Sql(const fs::path& db, const std::string& statements) {
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(handle, statements.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "") << " in " << statements;
  sqlite3_free(error);
  sqlite3_close(handle);
}

std::vector<fs::path> KeptAside(const fs::path& save) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(save.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(save.filename().string() + ".damaged-", 0) == 0 &&
        name.find("-wal") == std::string::npos && name.find("-journal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      out.push_back(entry.path());
    }
  }
  return out;
}

class SavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("turf-saves-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    save = dir / "save.db";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // A save of a game under way, written by the game's own store, spread over many pages.
  void MakeGameSave(const fs::path& path, int extraKeys = 300) {
    SaveOpenResult opened = OpenSaveFile(path.string());
    ASSERT_EQ(opened.status, SaveOpenResult::Status::Ok) << opened.message;
    PreferenceStore store(std::move(opened.backend));
    store.SetInt("firsttime", 1);
    store.SetString("MyName", "Tony");
    store.SetInt("CurrentMoney", 1234);
    for (int i = 0; i < extraKeys; ++i) {
      store.SetString("filler" + std::to_string(i),
                      std::string(100, static_cast<char>('a' + i % 26)));
    }
  }

  // A run on a file the game may not be able to read. Either it reads it, and then every value
  // of `intact` is there; or it keeps the bytes aside, says so, and plays a new game.
  void ExpectIntactOrKeptAside(const std::string& label, const std::string& original,
                               const std::map<std::string, StoredValue>& intact) {
    // Which of the two it will be, asked of a copy so the file under test stays untouched.
    const fs::path probeDir = dir / "probe";
    fs::create_directories(probeDir);
    WriteBytes(probeDir / "save.db", original);
    const bool readable = OpenSaveFile((probeDir / "save.db").string()).movedAsidePath.empty();
    fs::remove_all(probeDir);

    const GameRun run = PlayScript(save, readable ? kReturning : kFirstRun);
    EXPECT_EQ(run.result.exitCode, 0) << label << ": " << Explain(run);
    ASSERT_TRUE(run.store.is_object()) << label << ": " << Explain(run);
    const auto aside = KeptAside(save);
    if (readable) {
      EXPECT_TRUE(aside.empty()) << label;
      std::string lost;
      int lostCount = 0;
      for (const auto& [key, value] : intact) {
        if (key == "CurrentMoney") continue;
        const json expected = std::holds_alternative<std::int32_t>(value)
                                  ? json{{"int", std::get<std::int32_t>(value)}}
                                  : json{{"string", std::get<std::string>(value)}};
        if (run.store[key] != expected) {
          ++lostCount;
          if (lostCount <= 8) lost += " " + key;
        }
      }
      EXPECT_EQ(lostCount, 0) << label
                              << ": the file was taken as readable, but values are lost:" << lost
                              << (lostCount > 8 ? " ..." : "");
      return;
    }
    ASSERT_EQ(aside.size(), 1u) << label << ": the damaged file was not kept aside\n"
                                << Explain(run);
    EXPECT_EQ(ReadBytes(aside.front()), original)
        << label << ": the kept file is not the damaged one";
    EXPECT_NE(run.result.err.find("not readable"), std::string::npos)
        << label << ": " << run.result.err;
    EXPECT_NE(run.result.err.find(aside.front().filename().string()), std::string::npos)
        << label << ": stderr does not say where the file went: " << run.result.err;
    EXPECT_EQ(run.store["CurrentMoney"]["int"], 700 + kFirstRunEarnings) << label;
    EXPECT_EQ(run.store["MyName"]["string"], "Tony") << label;
    // The new save holds the new game.
    const auto entries = LoadSave(save);
    const std::map<std::string, StoredValue> found(entries.begin(), entries.end());
    EXPECT_EQ(
        found.count("CurrentMoney") == 1 ? std::get<std::int32_t>(found.at("CurrentMoney")) : -1,
        700 + kFirstRunEarnings)
        << label;
  }

  fs::path dir;
  fs::path save;
};

TEST_F(SavesTest, AFileTheGameCannotReadIsKeptAsideByteForByteAndANewGameStarts) {
  const fs::path good = dir / "good.db";
  MakeGameSave(good);
  const std::string whole = ReadBytes(good);
  ASSERT_GT(whole.size(), 20000u);
  const auto goodEntries = LoadSave(good);
  const std::map<std::string, StoredValue> intact(goodEntries.begin(), goodEntries.end());

  std::mt19937 rng(7);
  auto random = [&](std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
  };
  struct Case {
    std::string label;
    std::string bytes;
  };
  std::vector<Case> cases;
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{10}, std::size_t{100}, std::size_t{1000}, std::size_t{1024},
        std::size_t{1500}, whole.size() / 2, whole.size() - 1}) {
    cases.push_back({"truncated to " + std::to_string(size) + " bytes", whole.substr(0, size)});
  }
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{100}, std::size_t{4096}, std::size_t{65536}}) {
    cases.push_back({std::to_string(size) + " random bytes", random(size)});
  }
  cases.push_back(
      {"a database header over random pages", whole.substr(0, 100) + random(whole.size() - 100)});
  {
    std::string flipped = whole;
    for (std::size_t i = 2048; i < flipped.size(); i += 997)
      flipped[i] = static_cast<char>(~flipped[i]);
    cases.push_back({"a save with bytes flipped in its pages", flipped});
  }
  {
    // The page size is in the header, big-endian at offset 16.
    const std::size_t page =
        (static_cast<unsigned char>(whole[16]) << 8) | static_cast<unsigned char>(whole[17]);
    ASSERT_GE(whole.size(), 3 * page);
    std::string zeroed = whole;
    std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(page),
              zeroed.begin() + static_cast<std::ptrdiff_t>(2 * page), '\0');
    cases.push_back({"a save with its second page zeroed", zeroed});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path() != good) fs::remove(entry.path());
    }
    WriteBytes(save, c.bytes);
    ExpectIntactOrKeptAside(c.label, c.bytes, intact);
  }
}

TEST_F(SavesTest, ADatabaseThatIsNotASaveIsKeptAsideAndANewGameStarts) {
  struct Case {
    std::string label;
    std::string sql;
  };
  const Case cases[] = {
      {"a database with another table",
       "CREATE TABLE scores(name TEXT, points INT); "
       "INSERT INTO scores VALUES('Tony', 5);"},
      {"a prefs table with other columns",
       "CREATE TABLE prefs(name TEXT, amount INT); "
       "INSERT INTO prefs VALUES('CurrentMoney', 5);"},
      {"a prefs table not keyed by key",
       "CREATE TABLE prefs(key TEXT, type TEXT, value); "
       "INSERT INTO prefs VALUES('CurrentMoney', 'int', 5);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    Sql(save, c.sql);
    ExpectIntactOrKeptAside(c.label, ReadBytes(save), {});
  }
}

TEST_F(SavesTest, ATornWriteAheadLogBesideAGoodSaveLosesNothingOfTheSave) {
  MakeGameSave(save, 20);
  std::mt19937 rng(11);
  std::string garbage(40000, '\0');
  for (char& c : garbage) c = static_cast<char>(rng());
  WriteBytes(save.string() + "-wal", garbage);
  const GameRun run = PlayScript(save, kReturning);
  EXPECT_EQ(run.result.exitCode, 0) << Explain(run);
  EXPECT_TRUE(KeptAside(save).empty()) << Explain(run);
  ASSERT_TRUE(run.store.is_object()) << Explain(run);
  EXPECT_EQ(run.store["CurrentMoney"]["int"], 1234 + 4);
  EXPECT_EQ(run.store["filler19"]["string"], std::string(100, 't'));
}

// Values the game never writes itself, put in by hand or by another program: taken as they
// are, and the game plays on them.
TEST_F(SavesTest, ReadableValuesAreTakenAsTheyAreInRangeOrNot) {
  struct Case {
    std::string label;
    std::string sql;
    std::string key;
    json after;  // the value under `key` after the returning player's run (4 earnings)
  };
  const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {"text under CurrentMoney",
       "UPDATE prefs SET type='string', value='lots' WHERE key='CurrentMoney'", "CurrentMoney",
       json{{"int", 4}}},
      {"a balance of -5", "UPDATE prefs SET value=-5 WHERE key='CurrentMoney'", "CurrentMoney",
       json{{"int", -1}}},
      {"the largest balance",
       "UPDATE prefs SET value=" + std::to_string(kMax) + " WHERE key='CurrentMoney'",
       "CurrentMoney", json{{"int", kMax}}},
      {"the smallest balance",
       "UPDATE prefs SET value=" + std::to_string(kMin) + " WHERE key='CurrentMoney'",
       "CurrentMoney", json{{"int", kMin + 4}}},
      {"level 99", "INSERT INTO prefs VALUES('NAmerica1Seeds', 'int', 99)", "NAmerica1Seeds",
       json{{"int", 99}}},
      {"level -3", "INSERT INTO prefs VALUES('Europe2Cars', 'int', -3)", "Europe2Cars",
       json{{"int", -3}}},
      {"progress 7", "INSERT INTO prefs VALUES('N1progressamount', 'int', 7)", "N1progressamount",
       json{{"int", 7}}},
      {"progress -1", "INSERT INTO prefs VALUES('SA2progressamount', 'int', -1)",
       "SA2progressamount", json{{"int", -1}}},
      {"continent 7", "INSERT INTO prefs VALUES('MySelection', 'int', 7)", "MySelection",
       json{{"int", 7}}},
      {"continent -1", "INSERT INTO prefs VALUES('MySelection', 'int', -1)", "MySelection",
       json{{"int", -1}}},
      {"territory 5", "INSERT INTO prefs VALUES('Continent', 'int', 5)", "Continent",
       json{{"int", 5}}},
      {"a conquest marker that is not done",
       "INSERT INTO prefs VALUES('E1Conquered', 'string', 'maybe')", "E1Conquered",
       json{{"string", "maybe"}}},
      {"a level stored as text", "INSERT INTO prefs VALUES('SAmerica2Vans', 'string', 'six')",
       "SAmerica2Vans", json{{"string", "six"}}},
      {"a name with control characters and invalid bytes",
       "UPDATE prefs SET value=CAST(X'546f0a6e79ff00' AS TEXT) WHERE key='MyName'", "CurrentMoney",
       json{{"int", 1234 + 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    MakeGameSave(save, 0);
    Sql(save, c.sql);
    const GameRun run = PlayScript(save, kReturning);
    EXPECT_EQ(run.result.exitCode, 0) << Explain(run);
    EXPECT_TRUE(KeptAside(save).empty()) << "a readable save was taken for damaged\n"
                                         << Explain(run);
    if (!run.store.is_object()) {
      ADD_FAILURE() << "no store answer\n" << Explain(run);
      continue;
    }
    EXPECT_EQ(run.store[c.key], c.after) << Explain(run);

    // And deeper play on the same values must not crash: random play in a child, so a crash
    // is a failure of this case and not of the whole test program.
    const auto entries = LoadSave(save);
    testing::ChildProcess play = testing::ChildProcess::Fork([&]() -> int {
      GameSession session(monkey::MakeMemoryStore(entries), 3);
      monkey::Player player(session, 3, nullptr);
      for (int i = 0; i < 3000; ++i) player.Apply(player.Next());
      _exit(0);
    });
    const testing::ChildEnd played = play.Wait();
    EXPECT_TRUE(played.ExitedWith(0))
        << "random play on this save ended with " << played.Describe() << "\n"
        << played.err;
  }
}

// Rows another program wrote in a shape the game cannot use: the game says which, keeps the
// rest, and plays.
TEST_F(SavesTest, UnreadableRowsAreReportedAndTheRestOfTheSaveIsKept) {
  Sql(save,
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) "
      "WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('firsttime', 'int', 1), ('MyName', 'string', 'Tony'),"
      " ('CurrentMoney', 'int', 50), ('NAmerica1Seeds', 'int', 'three'), ('NAmerica1Water', 'int', "
      "4.5),"
      " ('NAmerica1Plant', 'int', 99999999999), ('Continent', 'float', 1), ('MySelection', "
      "'string', 2);");
  const GameRun run = PlayScript(save, kReturning);
  EXPECT_EQ(run.result.exitCode, 0) << Explain(run);
  EXPECT_TRUE(KeptAside(save).empty()) << Explain(run);
  EXPECT_NE(run.result.err.find("unreadable"), std::string::npos) << run.result.err;
  EXPECT_NE(run.result.err.find("NAmerica1Seeds"), std::string::npos) << run.result.err;
  ASSERT_TRUE(run.store.is_object()) << Explain(run);
  EXPECT_EQ(run.store["CurrentMoney"]["int"], 54);
  EXPECT_EQ(run.store["MyName"]["string"], "Tony");
  EXPECT_FALSE(run.store.contains("NAmerica1Seeds"));
}

// A save another program has added triggers to: whatever they would do, what the game writes
// is what the save holds.
TEST_F(SavesTest, TriggersInASaveCannotChangeWhatTheGameWrites) {
  MakeGameSave(save, 5);
  Sql(save,
      "CREATE TRIGGER wipe_on_update AFTER UPDATE ON prefs BEGIN DELETE FROM prefs WHERE key <> "
      "NEW.key; END;"
      "CREATE TRIGGER wipe_on_insert AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key <> "
      "NEW.key; END;"
      "CREATE TRIGGER rewrite AFTER UPDATE ON prefs WHEN NEW.key = 'CurrentMoney' BEGIN "
      "  UPDATE prefs SET value = 0 WHERE key = 'CurrentMoney'; END;");
  const GameRun run = PlayScript(save, kReturning + "call Loading.MapActive(1)\n");
  EXPECT_EQ(run.result.exitCode, 0) << Explain(run);
  const auto entries = LoadSave(save);
  const std::map<std::string, StoredValue> found(entries.begin(), entries.end());
  EXPECT_EQ(found.size(), 9u) << "three keys of the game, five of filler and MySelection";
  ASSERT_EQ(found.count("CurrentMoney"), 1u);
  EXPECT_EQ(std::get<std::int32_t>(found.at("CurrentMoney")), 1234 + 4);
  ASSERT_EQ(found.count("MySelection"), 1u);
  EXPECT_EQ(std::get<std::int32_t>(found.at("MySelection")), 1);
}

// Sets or clears (`flag` "+i" or "-i") the immutable attribute; false where it cannot.
bool Chattr(const char* flag, const fs::path& file) {
  return testing::ChildProcess::Run({"chattr", flag, file.string()}).Wait().ExitedWith(0);
}

// Makes `file` impossible to write for a while, by the strongest means this machine allows.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const fs::path& file) : file_(file) {
    if (Chattr("+i", file)) {
      // chattr succeeds on some filesystems that ignore the flag: check that it holds.
      const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
      if (fd < 0) {
        how_ = "chattr +i";
        return;
      }
      ::close(fd);
      Chattr("-i", file);
    }
    const fs::path dir = file.parent_path();
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0) {
      if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
        how_ = "a read-only bind mount";
        mounted_ = dir;
        return;
      }
      ::umount(dir.c_str());
    }
  }
  ~ReadOnlyFile() {
    if (how_ == "chattr +i") Chattr("-i", file_);
    if (!mounted_.empty()) ::umount(mounted_.c_str());
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  const std::string& how() const { return how_; }

 private:
  fs::path file_;
  fs::path mounted_;
  std::string how_;
};

TEST_F(SavesTest, AReadOnlySaveStillLetsThePlayerPlayAndIsLeftAsItWas) {
  MakeGameSave(save, 10);
  const std::string before = ReadBytes(save);
  GameRun run;
  std::string how;
  {
    ReadOnlyFile readOnly(save);
    how = readOnly.how();
    if (how.empty()) {
      // Without root's means, a file size limit of 0 at least stops every write that grows a file.
      how = "RLIMIT_FSIZE 0";
      run = PlayScript(save, kReturning, 0);
    } else {
      run = PlayScript(save, kReturning);
    }
  }
  SCOPED_TRACE("made read-only by " + how);
  EXPECT_EQ(run.result.exitCode, 0) << "the game must start and play on a save it cannot write\n"
                                    << Explain(run);
  EXPECT_FALSE(run.result.err.empty()) << "the player must be told the game is not being saved";
  EXPECT_TRUE(KeptAside(save).empty()) << Explain(run);
  if (how != "RLIMIT_FSIZE 0") {
    EXPECT_EQ(ReadBytes(save), before) << "a read-only save was changed";
  }
  if (run.store.is_object()) {
    EXPECT_EQ(run.store["CurrentMoney"]["int"], 1234 + 4);
  }
  const auto entries = LoadSave(save);
  EXPECT_EQ(entries.size(), 13u);
}

TEST_F(SavesTest, AFullDiskLetsThePlayerPlayAndLeavesTheSaveReadable) {
  // A small filesystem of its own when root may mount one; else a file size limit.
  const fs::path small = dir / "small";
  fs::create_directories(small);
  const bool mounted = ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") == 0;
  struct Unmount {
    const fs::path& at;
    bool active;
    ~Unmount() {
      if (active) ::umount(at.c_str());
    }
  } unmount{small, mounted};
  const fs::path full = mounted ? small / "save.db" : save;
  MakeGameSave(full, mounted ? 20 : 0);
  std::optional<rlim_t> limit;
  if (mounted) {
    // Fill what is left of it.
    std::string block(4096, 'x');
    std::ofstream filler(small / "filler", std::ios::binary);
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
  } else {
    limit = static_cast<rlim_t>(fs::file_size(full));
  }
  SCOPED_TRACE(mounted ? "a full 64 KiB tmpfs" : "RLIMIT_FSIZE at the save's size");

  std::string script = "wait 2.1\nwait 4.8\n";
  for (int i = 0; i < 400; ++i) script += "press GameManager.EarnMoney\n";
  script += "restart\nwait 7\npress GameManager.EarnMoney\nstore\n";
  const GameRun run = PlayScript(full, script, limit);
  EXPECT_EQ(run.result.exitCode, 0) << Explain(run);
  ASSERT_TRUE(run.store.is_object()) << Explain(run);
  EXPECT_EQ(run.store["CurrentMoney"]["int"], 1234 + 401) << "play goes on in memory";
  EXPECT_NE(run.result.err.find("could not save"), std::string::npos) << run.result.err;

  // With room again the save opens cleanly: nothing torn, nothing older than its start.
  if (mounted) fs::remove(small / "filler");
  const auto entries = LoadSave(full);
  const std::map<std::string, StoredValue> found(entries.begin(), entries.end());
  ASSERT_EQ(found.count("CurrentMoney"), 1u);
  const std::int32_t balance = std::get<std::int32_t>(found.at("CurrentMoney"));
  EXPECT_GE(balance, 1234);
  EXPECT_LE(balance, 1234 + 401);
  EXPECT_EQ(found.count("MyName"), 1u);
}

TEST_F(SavesTest, ASecondCopyIsRefusedClearlyAndTheRunningCopyLosesNothing) {
  MakeGameSave(save, 0);
  testing::ChildProcess first =
      testing::ChildProcess::Run({TURF_SCRIPT_BIN, "--store", save.string()});
  first.Send("wait 7\nstate\n");
  ASSERT_NE(first.ReadLine().find("frame"), std::string::npos) << "the first copy did not start";
  first.Send("press GameManager.EarnMoney\n");
  ASSERT_NE(first.ReadLine().find("pressed"), std::string::npos);

  const GameRun second = PlayScript(save, kReturning);
  EXPECT_NE(second.result.exitCode, 0) << Explain(second);
  EXPECT_EQ(second.result.signal, 0) << Explain(second);
  EXPECT_NE(second.result.err.find("in use by another running copy"), std::string::npos)
      << second.result.err;
  EXPECT_TRUE(KeptAside(save).empty()) << "a save in use was taken for damaged";

  first.Send("press GameManager.EarnMoney\nstore\n");
  ASSERT_NE(first.ReadLine().find("pressed"), std::string::npos);
  const json store = json::parse(first.ReadLine(), nullptr, false);
  const testing::ChildEnd done = first.Wait();
  EXPECT_EQ(done.exitCode, 0) << done.err;
  ASSERT_TRUE(store.is_object());
  EXPECT_EQ(store["CurrentMoney"]["int"], 1236);

  const auto entries = LoadSave(save);
  const std::map<std::string, StoredValue> found(entries.begin(), entries.end());
  ASSERT_EQ(found.count("CurrentMoney"), 1u);
  EXPECT_EQ(std::get<std::int32_t>(found.at("CurrentMoney")), 1236);
  EXPECT_EQ(found.size(), 3u);
}

}  // namespace
}  // namespace turf
