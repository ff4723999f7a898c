#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "web/SavedItems.h"
#include "web/SavedValue.h"

namespace turf::web {
namespace {

// The page's storage with a budget of sets: once it is spent every set is refused, which is a
// storage that is full, and also (for what it holds) a browser killed after that many sets.
struct FakeStorage : ItemStorage {
  std::map<std::string, std::string> items;
  int setsLeft = -1;  // -1: no end
  int sets = 0;

  std::string Set(std::string_view name, std::string_view text) override {
    ++sets;
    if (setsLeft == 0) return "the browser's storage for this site is full";
    if (setsLeft > 0) --setsLeft;
    items.insert_or_assign(std::string(name), std::string(text));
    return "";
  }
  SavedItems::Items All() const { return {items.begin(), items.end()}; }
};

using Values = SavedItems::Values;

std::map<std::string, StoredValue> AsMap(const Values& values) {
  return {values.begin(), values.end()};
}

// What a new visit reads from what the storage holds now.
std::map<std::string, StoredValue> Reopen(FakeStorage storage) {
  SavedItems again(storage);
  return AsMap(again.Load(storage.All()));
}

const Values kBefore = {{"CurrentMoney", StoredValue(700)}, {"Seeds", StoredValue(3)}};
const Values kPurchase = {{"CurrentMoney", StoredValue(685)}, {"Seeds", StoredValue(4)}};
const Values kFirstRun = {{"firsttime", StoredValue(1)},
                          {"MyName", StoredValue(std::string("Tony"))},
                          {"CurrentMoney", StoredValue(700)}};

// A write stopped after any number of its sets (storage full, or the browser killed) leaves a
// save that is the one before it or the one after it, never a mix.
TEST(SavedItemsTest, AWriteStoppedAtAnySetLeavesTheSaveBeforeOrAfterIt) {
  for (const auto& [before, write] :
       {std::pair{kBefore, kPurchase}, std::pair{Values{}, kFirstRun}}) {
    FakeStorage whole;
    {
      SavedItems items(whole);
      items.Load({});
      std::string error;
      if (!before.empty()) ASSERT_TRUE(items.Write(before, error)) << error;
    }
    std::map<std::string, StoredValue> after = AsMap(before);
    for (const auto& [key, value] : write) after.insert_or_assign(key, value);

    for (int room = 0; room <= static_cast<int>(write.size()) + 1; ++room) {
      FakeStorage storage = whole;
      SavedItems items(storage);
      ASSERT_EQ(AsMap(items.Load(storage.All())), AsMap(before));
      storage.setsLeft = room;
      std::string error;
      const bool saved = items.Write(write, error);
      const auto seen = Reopen(storage);
      EXPECT_TRUE(seen == AsMap(before) || seen == after) << "room for " << room << " set(s)";
      // Told saved exactly when the next visit sees the write.
      EXPECT_EQ(saved, seen == after) << "room for " << room << " set(s): " << error;
    }
  }
}

// Storage full after the journal: the write is kept, and its items follow with the next write
// that finds room, even a write of other keys.
TEST(SavedItemsTest, ItemsAJournalCouldNotStoreFollowWithTheNextWrite) {
  FakeStorage storage;
  SavedItems items(storage);
  items.Load({});
  std::string error;
  storage.setsLeft = 1;
  ASSERT_TRUE(items.Write(kFirstRun, error));
  EXPECT_FALSE(storage.items.contains("MyName"));
  storage.setsLeft = 1;
  ASSERT_TRUE(items.Write({{"MySelection", StoredValue(2)}}, error));
  storage.setsLeft = -1;
  ASSERT_TRUE(items.Write({{"Continent", StoredValue(1)}}, error));
  EXPECT_EQ(storage.items["MyName"], "sTony");
  EXPECT_EQ(storage.items["MySelection"], "i2");
  const auto seen = Reopen(storage);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.at("CurrentMoney"), StoredValue(700));
}

// A visit that starts with a journal its items lag behind stores what the journal holds.
TEST(SavedItemsTest, AStartAppliesAJournalLeftBehind) {
  FakeStorage storage;
  {
    SavedItems items(storage);
    items.Load({});
    std::string error;
    ASSERT_TRUE(items.Write(kBefore, error));
    storage.setsLeft = 1;  // the journal, then the browser dies
    ASSERT_TRUE(items.Write(kPurchase, error));
  }
  EXPECT_EQ(storage.items["CurrentMoney"], "i700");
  storage.setsLeft = -1;
  SavedItems items(storage);
  EXPECT_EQ(AsMap(items.Load(storage.All())), AsMap(kPurchase));
  EXPECT_EQ(storage.items["CurrentMoney"], "i685");
  EXPECT_EQ(storage.items["Seeds"], "i4");
  EXPECT_EQ(items.sequence(), 2u);
}

TEST(SavedItemsTest, ASaveWithoutAJournalLoadsAsItIs) {
  FakeStorage storage;
  storage.items = {{"firsttime", "i1"}, {"MyName", "sVito"}, {"CurrentMoney", "i702"}};
  SavedItems items(storage);
  const auto loaded = AsMap(items.Load(storage.All()));
  EXPECT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded.at("MyName"), StoredValue(std::string("Vito")));
  EXPECT_TRUE(items.skipped().empty());
  EXPECT_EQ(items.sequence(), 0u);
  EXPECT_EQ(storage.sets, 0);  // nothing written by a start
}

// An item the game cannot read is copied aside once, before the first write over it; the
// copy, once made, is never replaced.
TEST(SavedItemsTest, AnUnreadableItemIsKeptOnceBeforeAWriteGoesOverIt) {
  FakeStorage storage;
  storage.items = {{"CurrentMoney", "i1.5"}, {"MySelection", "x2"}, {"~kept/MySelection", "x1"}};
  SavedItems items(storage);
  const auto loaded = AsMap(items.Load(storage.All()));
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(items.skipped().size(), 2u);
  EXPECT_EQ(storage.sets, 0);

  std::string error;
  ASSERT_TRUE(items.Write({{"CurrentMoney", StoredValue(5)}}, error)) << error;
  EXPECT_EQ(storage.items["~kept/CurrentMoney"], "i1.5");
  EXPECT_EQ(storage.items["CurrentMoney"], "i5");
  ASSERT_TRUE(items.Write({{"CurrentMoney", StoredValue(6)}}, error)) << error;
  EXPECT_EQ(storage.items["~kept/CurrentMoney"], "i1.5");
  ASSERT_TRUE(items.Write({{"MySelection", StoredValue(3)}}, error)) << error;
  EXPECT_EQ(storage.items["~kept/MySelection"], "x1");
  EXPECT_EQ(Reopen(storage).size(), 2u);
}

// No room for the copy: the unreadable item is not written over, the write is refused.
TEST(SavedItemsTest, NoRoomToKeepAnUnreadableItemRefusesTheWrite) {
  FakeStorage storage;
  storage.items = {{"CurrentMoney", "i99999999999"}};
  SavedItems items(storage);
  items.Load(storage.All());
  storage.setsLeft = 0;
  std::string error;
  EXPECT_FALSE(items.Write({{"CurrentMoney", StoredValue(5)}}, error));
  EXPECT_NE(error.find("keep a copy"), std::string::npos) << error;
  EXPECT_EQ(storage.items["CurrentMoney"], "i99999999999");
  storage.setsLeft = -1;
  ASSERT_TRUE(items.Write({{"CurrentMoney", StoredValue(5)}}, error));
  EXPECT_EQ(storage.items["~kept/CurrentMoney"], "i99999999999");
}

// A journal that is not one of the game's is skipped and kept like any unreadable item.
TEST(SavedItemsTest, AJournalThatCannotBeReadIsSkippedAndKept) {
  FakeStorage storage;
  storage.items = {{"~journal", "7\n3 2\nabci"}, {"Seeds", "i2"}};
  SavedItems items(storage);
  EXPECT_EQ(AsMap(items.Load(storage.All())).size(), 1u);
  EXPECT_EQ(items.skipped().size(), 1u);
  std::string error;
  ASSERT_TRUE(items.Write({{"Seeds", StoredValue(3)}}, error));
  EXPECT_EQ(storage.items["~kept/~journal"], "7\n3 2\nabci");
  EXPECT_EQ(Reopen(storage).at("Seeds"), StoredValue(3));
}

TEST(SavedItemsTest, AJournalHoldsAnyKeyAndTextAndRefusesWhatIsNoJournal) {
  const SavedItems::Items entries = {{"a", "i1"},
                                     {"line\nbreak", "s1 2\n3"},
                                     {std::string("n\0l", 3), std::string("s\0", 2)},
                                     {"\xF0\x9F\x98\x80", "s\xC3\xA9"},
                                     {"", "s"}};
  std::uint64_t sequence = 0;
  SavedItems::Items read;
  ASSERT_TRUE(SavedItems::ParseJournal(SavedItems::EncodeJournal(42, entries), sequence, read));
  EXPECT_EQ(sequence, 42u);
  EXPECT_EQ(read, entries);
  for (const char* text : {"", "x", "-1", "1\n", "1\n2 2\nab", "1\n1 1\nab\n", "1 \n1 1\nab",
                           "1\n1 x\nab", "1\n99999999999999999999 1\nab"}) {
    EXPECT_FALSE(SavedItems::ParseJournal(text, sequence, read)) << text;
  }
}

}  // namespace
}  // namespace turf::web
