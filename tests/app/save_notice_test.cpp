// The window's word on the save: said while saving fails, said again once it works, and for a
// whole run when the game plays without its save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SaveNotice.h"
#include "platform/PreferenceStore.h"

namespace turf::app {
namespace {

// Stands in for the save file: it loads nothing and keeps nothing, and its writes succeed or fail
// as the test sets the flag.
class SwitchableBackend : public StoreBackend {
 public:
  bool failing = false;
  std::vector<std::pair<std::string, StoredValue>> LoadAll() override { return {}; }
  bool Write(const std::vector<std::pair<std::string, StoredValue>>&, std::string& error) override {
    // A raw message with path and cause; the test expects the notice to shorten it to "the disk is
    // full".
    if (failing) error = "could not write save file /s/save.db: database or disk is full";
    return !failing;
  }
};

TEST(SaveNoticeTest, AFailingSaveIsShownUntilAWriteGetsThroughAndThatIsShownToo) {
  SaveNotice notice;
  auto owned = std::make_unique<SwitchableBackend>();
  // Taken before the move below, which leaves the unique_ptr null. The store then owns the
  // backend, so this reference is good while the store lives.
  SwitchableBackend& backend = *owned;
  // The callback holds the notice by reference, so the notice is declared first and outlives the
  // store.
  PreferenceStore store(std::move(owned), [&](const std::string& e) { notice.Failed(e); });
  std::vector<DrawnItem> items;
  notice.AppendTo(items);
  EXPECT_TRUE(items.empty()) << "nothing to say while the save works";

  backend.failing = true;
  store.SetInt("CurrentMoney", 1);
  notice.Update(store, 1.0);
  EXPECT_NE(notice.line().find("Not saved: the disk is full"), std::string::npos) << notice.line();
  notice.AppendTo(items);
  ASSERT_EQ(items.size(), 2u) << "a box and its line, over the game";
  EXPECT_EQ(items[1].kind(), ElementKind::Label);
  EXPECT_EQ(items[1].as<ElementKind::Label>().text, notice.line());

  backend.failing = false;
  store.SetInt("CurrentMoney", 2);
  notice.Update(store, 2.0);
  EXPECT_NE(notice.line().find("Saved again"), std::string::npos) << notice.line();
  // The good news came at 2.0, so at exactly 2.0 plus the constant it is already gone: the end of
  // the span is not included.
  notice.Update(store, 2.0 + SaveNotice::kSavedAgainSeconds);
  EXPECT_EQ(notice.line(), "");
}

TEST(SaveNoticeTest, AGameWithoutItsSaveSaysWhyForTheWholeRun) {
  SaveNotice notice("Progress is not kept: the save cannot be read whole.");
  // No backend is given here, and the later Update must leave the opening reason standing.
  PreferenceStore store;
  store.SetInt("CurrentMoney", 1);
  notice.Update(store, 100.0);
  EXPECT_EQ(notice.line(), "Progress is not kept: the save cannot be read whole.");
}

TEST(SaveNoticeTest, AReasonIsToldInAFewWords) {
  // Two different wordings, this one and the "disk is full" message above, come down to the same
  // short reason.
  EXPECT_EQ(ShortReason("disk I/O error: File too large"), "the disk is full");
  EXPECT_EQ(ShortReason("save file x cannot be written (read-only)"), "the save file is read-only");
  EXPECT_EQ(ShortReason("disk I/O error: Input/output error"), "the save file cannot be written");
}

}  // namespace
}  // namespace turf::app
