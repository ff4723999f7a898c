// What reaches standard error: the debug log's echo and the store's default report of a save
// that failed, each one whole line, the text as it was given (no format string reads it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/PreferenceStore.h"
#include "platform/Services.h"

namespace turf {
namespace {

class RefusingBackend : public StoreBackend {
 public:
  std::vector<std::pair<std::string, StoredValue>> LoadAll() override { return {}; }
  bool Write(const std::vector<std::pair<std::string, StoredValue>>&, std::string& error) override {
    error = "disk full at 100%s";
    return false;
  }
};

TEST(ErrorLine, TheLogEchoesEachLineAsItIsWithANewline) {
  DebugLog log(/*echo=*/true);
  testing::internal::CaptureStderr();
  log.Write("100% of %d bosses");
  log.Write("");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "100% of %d bosses\n\n");
}

TEST(ErrorLine, AQuietLogWritesNothing) {
  DebugLog log;
  testing::internal::CaptureStderr();
  log.Write("kept, not echoed");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ErrorLine, AStoreWithoutASinkReportsAFailedSaveOnOneLine) {
  PreferenceStore store(std::make_unique<RefusingBackend>());
  testing::internal::CaptureStderr();
  store.SetInt("CurrentMoney", 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "turf-empire: could not save \"CurrentMoney\" (disk full at 100%s); 1 value(s) kept in "
            "memory and written again at the next save\n");
}

}  // namespace
}  // namespace turf
