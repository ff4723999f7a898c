#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DrawnFrame.h"

namespace turf {
class PreferenceStore;
}

namespace turf::app {

// What the window says about the save, drawn over the game like the browser's notice: while
// saving fails, a line saying so (and why, in a word); a short "saved again" once a write
// gets through; for a whole run, why progress is not kept at all when the game plays on a
// save it must not write. Standard error hears the first failure of a run of them and the
// recovery, not every failed write.
class SaveNotice {
 public:
  static constexpr double kSavedAgainSeconds = 3.0;

  // `lasting`: why this run's progress is not kept (""), shown for as long as the game runs.
  explicit SaveNotice(std::string lasting = {});

  // The store's error sink.
  void Failed(const std::string& why);
  // After every frame: follows whether everything set has reached the save.
  void Update(const PreferenceStore& store, double now);
  // The notice's items (none when there is nothing to say), appended to `out`.
  void AppendTo(std::vector<DrawnItem>& out) const;

  // When the line shown now goes by itself ("Saved again" after a while); infinity when it
  // stays, so a loop sleeping on a still frame wakes to take it down.
  double goesAt() const {
    return savedAgainUntil_ >= 0 ? savedAgainUntil_ : std::numeric_limits<double>::infinity();
  }

  // The line shown now, "" for none.
  std::string_view line() const { return line_; }

 private:
  void Show(std::string text);

  std::string lasting_;
  std::string line_;
  bool failing_ = false;
  double savedAgainUntil_ = -1;
};

// The few words a player is told for a failed write's reason.
std::string ShortReason(std::string_view why);

}  // namespace turf::app
