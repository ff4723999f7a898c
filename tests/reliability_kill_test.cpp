// The save survives the game being killed at any instant: a child plays on a save file and
// reports every write around it (one write per action: each frame's sets together), the parent
// kills it with SIGKILL at a random moment, or the child kills itself just before or just after
// a chosen write, and the parent reopens the save. Every write the child finished (its
// action's commit returned) is there with its value, nothing else changed, and the one write
// under way when it died is there whole or not at all. And every write is a whole action, so
// the save only ever holds what whole actions reach: a first run either not begun or complete
// (the name, the flag and the starting money together), every level paid for in the write that
// raised it. Every few rounds the child starts from an empty save, so first runs are killed too.
//
// TURF_KILL_COUNT sets the number of kills (default 100); TURF_KILL_SEED the seed of the
// kill moments and of the play.
//
// In order: the child's side (hex records of each write, ReportingBackend, PlayUntilKilled); the
// parent's reading of the report; the model of whole actions the save is checked against;
// reading the file as the kill left it; the test's rounds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "platform/SqliteStore.h"
#include "scenes/GameSession.h"
#include "support/ChildProcess.h"
#include "territories/Territories.h"
#include "tools/script/Monkey.h"

namespace turf {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, StoredValue>>;
using Model = std::map<std::string, StoredValue>;

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 10);
}

std::string Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += kHex[static_cast<unsigned char>(c) >> 4];
    out += kHex[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

std::string Unhex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return out;
}

// The record of a batch: "I <key> <i|s> <value> ... \n" in hex, sent in one write() before the
// batch goes to the file; "C\n" after the file took it. One write of a few hundred bytes into
// a pipe arrives whole or not at all.
std::string IntentRecord(const Entries& values) {
  std::string out = "I";
  for (const auto& [key, value] : values) {
    out += ' ' + Hex(key);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      out += " i " + std::to_string(*i);
    } else {
      out += " s " + Hex(std::get<std::string>(value));
      out += 'x';  // keeps an empty string a word of its own
    }
  }
  return out + "\n";
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) _exit(4);  // the parent is gone
    done += static_cast<std::size_t>(n);
  }
}

// Where a child kills itself, when it does: at its `write`-th write, just before the write
// begins or just after it returned (before it reports it finished).
struct SelfKill {
  std::uint64_t write = 0;  // 0: the parent kills it
  bool afterWrite = false;
};

// The child's save: the real one, with each batch reported before and after its write.
class ReportingBackend : public StoreBackend {
 public:
  ReportingBackend(std::unique_ptr<StoreBackend> inner, int fd, SelfKill kill)
      : inner_(std::move(inner)), fd_(fd), kill_(kill) {}
  Entries LoadAll() override { return inner_->LoadAll(); }
  bool Write(const Entries& values, std::string& error) override {
    const bool killHere = ++writes_ == kill_.write;
    if (killHere && !kill_.afterWrite) ::raise(SIGKILL);
    WriteAll(fd_, IntentRecord(values));
    const bool ok = inner_->Write(values, error);
    if (killHere) ::raise(SIGKILL);
    WriteAll(fd_, ok ? "C\n" : "F\n");
    return ok;
  }

 private:
  std::unique_ptr<StoreBackend> inner_;
  int fd_;
  SelfKill kill_;
  std::uint64_t writes_ = 0;
};

[[noreturn]] void PlayUntilKilled(const std::string& path, int fd, std::uint64_t seed,
                                  SelfKill kill) {
  SaveOpenResult opened = OpenSaveFile(path);
  if (opened.status != SaveOpenResult::Status::Ok || !opened.message.empty()) {
    WriteAll(fd, "X " + Hex(opened.message) + "\n");
    _exit(3);
  }
  WriteAll(fd, "O\n");
  {
    GameSession session(std::make_unique<PreferenceStore>(std::make_unique<ReportingBackend>(
                            std::move(opened.backend), fd, kill)),
                        static_cast<std::uint32_t>(seed));
    monkey::Player player(session, seed, nullptr);
    // Far more than fits between two kills; reaching the end is a finding of its own.
    for (int i = 0; i < 5'000'000; ++i) player.Apply(player.Next());
  }
  WriteAll(fd, "D\n");
  _exit(0);
}

struct ChildReport {
  bool opened = false;
  std::string refused;  // the open message when the child could not open the save
  bool finished = false;
  std::vector<Entries> committed;
  std::optional<Entries> inFlight;  // the batch reported but not confirmed
  bool failedWrite = false;
};

std::optional<Entries> ParseIntent(const std::string& line) {
  std::vector<std::string> words;
  std::size_t start = 2;
  while (start <= line.size()) {
    const std::size_t space = line.find(' ', start);
    words.push_back(
        line.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  if (words.size() % 3 != 0) return std::nullopt;
  Entries out;
  for (std::size_t i = 0; i < words.size(); i += 3) {
    if (words[i + 1] == "i") {
      out.emplace_back(Unhex(words[i]), static_cast<std::int32_t>(std::stol(words[i + 2])));
    } else {
      std::string value = words[i + 2];
      if (value.empty() || value.back() != 'x') return std::nullopt;
      value.pop_back();
      out.emplace_back(Unhex(words[i]), Unhex(value));
    }
  }
  return out;
}

ChildReport ParseReport(const std::string& stream) {
  ChildReport r;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = stream.find('\n', start);
    if (end == std::string::npos) break;  // a record cut short: its write never began
    const std::string line = stream.substr(start, end - start);
    start = end + 1;
    if (line == "O") {
      r.opened = true;
    } else if (line == "D") {
      r.finished = true;
    } else if (line.rfind("X ", 0) == 0) {
      r.refused = Unhex(line.substr(2));
    } else if (line.rfind("I ", 0) == 0) {
      r.inFlight = ParseIntent(line);
      if (!r.inFlight) ADD_FAILURE() << "unreadable record: " << line;
    } else if (line == "C" || line == "F") {
      if (!r.inFlight) {
        ADD_FAILURE() << "a write confirmed without its record";
        continue;
      }
      if (line == "C") {
        r.committed.push_back(std::move(*r.inFlight));
      } else {
        r.failedWrite = true;
      }
      r.inFlight.reset();
    } else {
      ADD_FAILURE() << "unknown record: " << line;
    }
  }
  return r;
}

bool IsLevelKey(const std::string& key) {
  for (const auto& perNumber : territory::kLevelKeys) {
    for (const auto& perCategory : perNumber) {
      for (const auto& name : perCategory) {
        if (name.view() == key) return true;
      }
    }
  }
  return false;
}

// Why `batch`, written over `before`, is not one whole action of the game ("" when it is):
// a level raised without its payment in the same write, or a first run's sets apart.
std::string NotAWholeAction(const Model& before, const Entries& batch) {
  std::map<std::string, const StoredValue*> in;
  for (const auto& [key, value] : batch) in[key] = &value;
  const auto intOf = [](const StoredValue* v) {
    const auto* i = v != nullptr ? std::get_if<std::int32_t>(v) : nullptr;
    return i != nullptr ? *i : 0;
  };
  const auto was = [&](const std::string& key) {
    const auto it = before.find(key);
    return it == before.end() ? nullptr : &it->second;
  };
  for (const auto& [key, value] : batch) {
    if (!IsLevelKey(key) || was(key) == nullptr || intOf(&value) <= intOf(was(key))) continue;
    const auto money = in.find("CurrentMoney");
    if (money == in.end() || intOf(money->second) >= intOf(was("CurrentMoney"))) {
      return key + " raised to " + std::to_string(intOf(&value)) + " without its payment";
    }
  }
  if (in.count("firsttime") != 0 && (in.count("MyName") == 0 || (in.count("CurrentMoney") == 0 &&
                                                                 was("CurrentMoney") == nullptr))) {
    return "a first run's flag without its name or its starting money";
  }
  if (in.count("MyName") != 0 && in.count("firsttime") == 0 && was("firsttime") == nullptr) {
    return "a first run's name without its flag";
  }
  return "";
}

Model Apply(Model model, const Entries& batch) {
  for (const auto& [key, value] : batch) model.insert_or_assign(key, value);
  return model;
}

Model ToModel(const Entries& entries) {
  return Model(entries.begin(), entries.end());
}

std::string Describe(const Model& m) {
  std::string out;
  for (const auto& [key, value] : m) {
    out += key + "=";
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      out += std::to_string(*i);
    } else {
      out += "\"" + std::get<std::string>(value) + "\"";
    }
    out += " ";
  }
  return out;
}

// Full integrity check and a plain read of a copy of the save as the kill left it, so that
// nothing the game does at its next start can hide damage.
Model ReadCopyAsLeft(const fs::path& save, const fs::path& scratch) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path copy = scratch / save.filename();
  if (!fs::exists(save)) return {};  // a new player killed before the save was made
  fs::copy_file(save, copy);
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path sibling = save.string() + suffix;
    if (fs::exists(sibling)) fs::copy_file(sibling, copy.string() + suffix);
  }
  sqlite3* db = nullptr;
  Model raw;
  EXPECT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  EXPECT_STREQ(verdict != nullptr ? verdict : "(none)", "ok") << "PRAGMA integrity_check";
  sqlite3_finalize(stmt);
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      if (type == "int") {
        raw.emplace(key, static_cast<std::int32_t>(sqlite3_column_int64(stmt, 2)));
      } else {
        raw.emplace(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return raw;
}

TEST(KillTest, EveryFinishedWriteSurvivesSigkillAtAnyMoment) {
  const std::uint64_t kills = EnvNumber("TURF_KILL_COUNT", 100);
  const std::uint64_t seed = EnvNumber("TURF_KILL_SEED", 20240611);
  std::mt19937_64 rng(seed);

  const fs::path dir = fs::temp_directory_path() / ("turf-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path save = dir / "save.db";

  Model known;  // what the save holds, as last verified
  std::uint64_t rounds = 0, writes = 0, inFlightKills = 0, inFlightKept = 0, openKills = 0;
  std::uint64_t selfKills = 0, freshStarts = 0, firstRunsCut = 0;
  const auto began = std::chrono::steady_clock::now();
  for (std::uint64_t round = 0; round < kills && !::testing::Test::HasFailure();
       ++round, ++rounds) {
    // Every fourth round a new player: the first run is where a half action wedges a save.
    const bool fresh = round % 4 == 0;
    if (fresh) {
      for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(save.string() + suffix);
      }
      known.clear();
      ++freshStarts;
    }
    // Every third round the child dies at one of its first writes, just before or just after
    // it: the name entry's write on a new save, a purchase's on a played one.
    SelfKill selfKill;
    if (round % 3 == 1) {
      selfKill.write = 1 + rng() % (fresh ? 4 : 40);
      selfKill.afterWrite = rng() % 2 == 0;
      ++selfKills;
    }
    // The child reports on its standard output.
    testing::ChildProcess child = testing::ChildProcess::Fork(
        [&]() -> int { PlayUntilKilled(save.string(), STDOUT_FILENO, seed + round, selfKill); });

    // Mostly while playing, sometimes while the save is still being opened; a new player's
    // name entry comes within the first milliseconds of play. A child that kills itself is
    // given a long while to get there.
    std::uint64_t micros = rng() % 8 == 0 ? rng() % 3000 : 2000 + rng() % 60000;
    if (fresh && rng() % 2 == 0) micros = 500 + rng() % 8000;
    if (selfKill.write != 0) micros = 2'000'000;
    // The output is drained while the child plays, so it never blocks on a full pipe.
    child.CollectUntil(std::chrono::steady_clock::now() + std::chrono::microseconds(micros));
    child.Kill(SIGKILL);
    const std::string stream = child.Wait().out;

    const ChildReport report = ParseReport(stream);
    ASSERT_TRUE(report.refused.empty())
        << "round " << round << ": the child could not open the save: " << report.refused;
    ASSERT_FALSE(report.finished) << "the child played to its end before the kill";
    ASSERT_FALSE(report.failedWrite) << "round " << round << ": a write failed on a healthy disk";
    if (!report.opened) ++openKills;
    Model expected = known;
    for (const Entries& batch : report.committed) {
      const std::string why = NotAWholeAction(expected, batch);
      ASSERT_EQ(why, "") << "round " << round << ": a write that is not a whole action";
      expected = Apply(std::move(expected), batch);
    }
    writes += report.committed.size();
    if (report.inFlight) {
      const std::string why = NotAWholeAction(expected, *report.inFlight);
      ASSERT_EQ(why, "") << "round " << round << ": a write that is not a whole action";
    }

    const Model asLeft = ReadCopyAsLeft(save, dir / "copy");

    SaveOpenResult reopened = OpenSaveFile(save.string());
    ASSERT_EQ(reopened.status, SaveOpenResult::Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.message, "") << "round " << round;
    EXPECT_EQ(reopened.movedAsidePath, "") << "round " << round;
    const Model found = ToModel(reopened.backend->LoadAll());
    reopened.backend.reset();
    EXPECT_EQ(asLeft, found) << "round " << round
                             << ": the file as the kill left it differs from "
                                "what the game reads at its next start";

    if (report.inFlight) {
      ++inFlightKills;
      const Model withLast = Apply(expected, *report.inFlight);
      if (found == withLast && found != expected) ++inFlightKept;
      ASSERT_TRUE(found == expected || found == withLast)
          << "round " << round << ", killed during a write\nfound:    " << Describe(found)
          << "\nexpected: " << Describe(expected) << "\nor:       " << Describe(withLast);
    } else {
      ASSERT_EQ(found, expected) << "round " << round << "\nfound:    " << Describe(found)
                                 << "\nexpected: " << Describe(expected);
    }
    // A first run either not begun or complete.
    EXPECT_EQ(found.count("firsttime"), found.count("MyName"))
        << "round " << round << ": " << Describe(found);
    if (found.count("firsttime") != 0) {
      EXPECT_EQ(found.count("CurrentMoney"), 1u) << "round " << round;
    }
    if (fresh && found.count("firsttime") == 0) ++firstRunsCut;
    known = found;
  }
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
        << "a save was taken for damaged: " << entry.path();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::cout << "[kill] " << rounds << " kills in " << seconds << " s: " << writes
            << " finished writes all kept, " << inFlightKills << " kills during a write ("
            << inFlightKept << " of those writes landed), " << openKills
            << " kills before the save was open; " << selfKills
            << " children killed themselves at a write, " << freshStarts << " new saves, "
            << firstRunsCut << " first runs killed before their name entry; the save holds "
            << known.size() << " keys\n";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace turf
