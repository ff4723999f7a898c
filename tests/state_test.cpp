// The game manager singleton and the text rules the name entry leans on.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/TextInput.h"
#include "platform/Utf8.h"
#include "state/GameManager.h"

namespace turf {
namespace {

// The builder puts a different manager in scene 0 and scene 1, so loading scene 1 brings a rival
// for the static instance.
TEST(GameManagerTest, TheFirstCreatedStaysTheInstanceAndSurvivesLoads) {
  PreferenceStore store;
  Random random{1};
  DebugLog log;
  Advertising ads;
  GameManager* first = nullptr;
  GameManager* second = nullptr;
  Engine engine(Services{&store, &random, &log, &ads}, [&](int index, Scene& s) {
    if (index == 0) {
      first = s.AddRoot("First")->Add<GameManager>();
    } else {
      second = s.AddRoot("Second")->Add<GameManager>();
      // A marker value: reading 99 through the instance would mean that the newcomer had taken
      // over.
      second->preparationpoints = 99;
    }
  });
  engine.StartRun();
  ASSERT_EQ(GameManager::instance, first);
  first->preparationpoints = 43;
  engine.LoadScene(1);
  engine.RunFrame(0.02);
  EXPECT_EQ(GameManager::instance, first);
  EXPECT_EQ(GameManager::instance->preparationpoints, 43);
  // The first manager's object is now found under the Survivors root, which outlives the scene it
  // was built in.
  EXPECT_NE(engine.FindObject("Survivors/First"), nullptr);
  engine.EndRun();
  EXPECT_EQ(GameManager::instance, nullptr) << "a new run registers its own game manager";
}

// A save file that refuses writes while `failing` is set and records what reached it.
class FlakyBackend : public StoreBackend {
 public:
  bool failing = false;
  // A log in order of arrival, not a map: a key written twice appears twice.
  std::vector<std::pair<std::string, StoredValue>> written;
  std::vector<std::pair<std::string, StoredValue>> LoadAll() override { return {}; }
  bool Write(const std::vector<std::pair<std::string, StoredValue>>& values,
             std::string& error) override {
    // Refuses the whole call before recording anything, so a failed write leaves no partial trace.
    if (failing) {
      error = "disk full";
      return false;
    }
    written.insert(written.end(), values.begin(), values.end());
    return true;
  }
};

TEST(PreferenceStoreTest, AFailedWriteIsReportedKeptAndWrittenWithTheNextSetOrAtFlush) {
  auto owned = std::make_unique<FlakyBackend>();
  // The reference is taken before ownership moves into the store; it stays usable as long as the
  // store keeps the backend alive.
  FlakyBackend& backend = *owned;
  std::vector<std::string> errors;
  PreferenceStore store(std::move(owned), [&](const std::string& m) { errors.push_back(m); });
  backend.failing = true;
  EXPECT_FALSE(store.SetInt("CurrentMoney", 5));
  EXPECT_FALSE(store.SetString("MyName", "Tony"));
  EXPECT_EQ(store.GetInt("CurrentMoney"), 5) << "the game plays on with the value in memory";
  EXPECT_EQ(store.UnsavedCount(), 2u);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("disk full"), std::string::npos);

  backend.failing = false;
  EXPECT_TRUE(store.SetInt("CurrentMoney", 6));
  EXPECT_EQ(store.UnsavedCount(), 0u);
  // The successful set also carries the pending name. The balance appears once, as 6: the failed 5
  // was superseded in memory and never reaches the backend.
  EXPECT_EQ(backend.written, (std::vector<std::pair<std::string, StoredValue>>{
                                 {"MyName", std::string("Tony")}, {"CurrentMoney", 6}}));

  backend.failing = true;
  // Fails on purpose, leaving one unsaved value that Flush must write without another set to
  // prompt it.
  store.SetInt("firsttime", 1);
  backend.failing = false;
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(backend.written.back(), (std::pair<std::string, StoredValue>{"firsttime", 1}));
  EXPECT_EQ(store.UnsavedCount(), 0u);
}

// A value of the other type is not converted: the int 700 reads as an empty string, and the name
// reads as 0.
TEST(PreferenceStoreTest, MissingKeysAndKeysOfTheOtherTypeReadTheDefault) {
  PreferenceStore store;
  store.SetString("MyName", "Tony");
  store.SetInt("CurrentMoney", 700);
  EXPECT_EQ(store.GetInt("nothing"), 0);
  EXPECT_EQ(store.GetString("nothing"), "");
  EXPECT_EQ(store.GetInt("MyName"), 0);
  EXPECT_EQ(store.GetString("CurrentMoney"), "");
  EXPECT_TRUE(store.Contains("MyName"));
  EXPECT_FALSE(store.Contains("nothing"));
}

TEST(TextInputTest, KeepsValidTextWithinTheLimitInUtf16Units) {
  struct Case {
    std::size_t limit;
    std::string typed;
    std::string kept;
  };
  // Limits count UTF-16 units, not bytes: the emoji is four bytes in UTF-8 but two units, so "ab"
  // plus the emoji fills a limit of 4 and the "c" is dropped. Literals are split after a hex
  // escape because a following "b" or "c" would be read as another hex digit. The last case passes
  // its length, since a plain literal would end at the NUL.
  const Case cases[] = {
      {5, "abcdefg", "abcde"},
      {3, "ab\xF0\x9F\x98\x80", "ab"},  // the emoji would need units 3 and 4: dropped whole
      {4,
       "ab\xF0\x9F\x98\x80"
       "c",
       "ab\xF0\x9F\x98\x80"},
      {20,
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                                         // invalid byte becomes U+FFFD
      {20, "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong form is not text
      {20, "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // lone surrogate
      {20, std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    TextInput input;
    input.limit = c.limit;
    input.Type(c.typed);
    EXPECT_EQ(input.text(), c.kept) << c.typed;
    // Checked on the result, so replacement characters count toward the limit too.
    EXPECT_LE(Utf16Length(input.text()), c.limit);
  }
}

TEST(TextInputTest, BackspaceRemovesAWholeCharacter) {
  TextInput input;
  // Seven bytes but three characters, of one, four and two bytes; each Backspace must remove one
  // whole character and never leave half a sequence.
  input.Type("a\xF0\x9F\x98\x80\xC3\xA9");
  input.Backspace();
  EXPECT_EQ(input.text(), "a\xF0\x9F\x98\x80");
  input.Backspace();
  EXPECT_EQ(input.text(), "a");
  input.Backspace();
  // The text is already empty here, so this extra press must do nothing.
  input.Backspace();
  EXPECT_EQ(input.text(), "");
}

}  // namespace
}  // namespace turf
