// Every action reaches the save whole: the sets one press or one frame's rules make come to
// the save file in one write, so a kill between two of them cannot leave half an action (a
// name entry's "firsttime" without the name, money paid without the level bought).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "scenes/GameSession.h"
#include "tools/script/ScriptRunner.h"

namespace turf {
namespace {

using Entries = std::vector<std::pair<std::string, StoredValue>>;

// A save file that takes every write and keeps each one as it came.
class RecordingBackend : public StoreBackend {
 public:
  explicit RecordingBackend(std::vector<Entries>& writes) : writes_(writes) {}
  Entries LoadAll() override { return {}; }
  bool Write(const Entries& values, std::string&) override {
    writes_.push_back(values);
    return true;
  }

 private:
  std::vector<Entries>& writes_;
};

const StoredValue* Find(const Entries& batch, const std::string& key) {
  for (const auto& [k, v] : batch) {
    if (k == key) return &v;
  }
  return nullptr;
}

// A new boss names himself, opens North America 1 and buys product levels.
constexpr const char* kNameAndPurchases =
    "wait 2.1\nwait 4.8\ntype nametxt Tony\npress AskForName.checkname\nwait 2.1\n"
    "press continueBtn\nwait 4.8\npress Loading.MapActive(0)\nwait 4.8\n"
    "press ContinentMap.SetContinent(0)\nwait 4.8\n"
    "press NAmericaone_product.IncraseSeeds\npress NAmericaone_product.IncraseWater\n"
    "press NAmericaone_product.IncrasePlant\npress NAmericaone_product.IncraseSeeds\n";

TEST(SaveActionsTest, ANameEntryAndEachPurchaseReachTheSaveInOneWrite) {
  std::vector<Entries> writes;
  {
    GameSession session(
        std::make_unique<PreferenceStore>(std::make_unique<RecordingBackend>(writes)), 1);
    std::ostringstream out;
    ScriptRunner runner(session, out);
    std::istringstream script(kNameAndPurchases);
    ASSERT_EQ(runner.RunStream(script), 0) << out.str();
  }

  std::map<std::string, StoredValue> saved;
  int nameEntries = 0, purchases = 0;
  for (const Entries& batch : writes) {
    if (Find(batch, "firsttime") != nullptr) {
      ++nameEntries;
      EXPECT_NE(Find(batch, "MyName"), nullptr) << "the name came in a write of its own";
      EXPECT_TRUE(Find(batch, "CurrentMoney") != nullptr || saved.count("CurrentMoney") == 1)
          << "the starting money came in a write of its own";
    }
    for (const auto& [key, value] : batch) {
      const bool level = key.rfind("NAmerica1", 0) == 0;
      const auto before = saved.find(key);
      if (level && before != saved.end() &&
          std::get<std::int32_t>(value) > std::get<std::int32_t>(before->second)) {
        ++purchases;
        const StoredValue* money = Find(batch, "CurrentMoney");
        ASSERT_NE(money, nullptr) << key << " was raised in a write without its payment";
        EXPECT_LT(std::get<std::int32_t>(*money), std::get<std::int32_t>(saved["CurrentMoney"]));
      }
    }
    for (const auto& [key, value] : batch) saved.insert_or_assign(key, value);
  }
  EXPECT_EQ(nameEntries, 1);
  EXPECT_EQ(purchases, 4);
  EXPECT_EQ(std::get<std::int32_t>(saved["NAmerica1Seeds"]), 5);
}

// Outside the engine's frames the store still writes each set through, and a batch held open
// by hand writes once, at its end, with reads seeing every set at once.
TEST(SaveActionsTest, ABatchWritesItsSetsOnceAtItsEndAndReadsSeeThemAtOnce) {
  std::vector<Entries> writes;
  PreferenceStore store(std::make_unique<RecordingBackend>(writes));
  store.SetInt("a", 1);
  ASSERT_EQ(writes.size(), 1u);
  {
    PreferenceStore::Batch outer(&store);
    store.SetInt("b", 2);
    {
      PreferenceStore::Batch inner(&store);
      store.SetString("c", "x");
      store.SetInt("b", 3);
    }
    EXPECT_EQ(store.GetInt("b"), 3);
    EXPECT_EQ(writes.size(), 1u) << "an inner batch's end writes nothing";
  }
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[1], (Entries{{"c", std::string("x")}, {"b", 3}}))
      << "each key once, in the order of its latest set";
}

}  // namespace
}  // namespace turf
