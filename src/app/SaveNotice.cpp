/*
 * Turns the outcome of save writes into one line drawn over the frame. Failed puts up a warning,
 * and Update, seeing nothing unsaved, swaps it for a recovery line with a deadline. Once that
 * passes, the lasting line returns, or nothing if it is empty. AppendTo only reads this state.
 */
#include "app/SaveNotice.h"

#include <iostream>

#include "platform/Geometry.h"
#include "platform/PreferenceStore.h"

namespace turf::app {

namespace {

constexpr Color kBack{24, 24, 28, 225};
constexpr Color kWarning{255, 214, 102, 255};
constexpr Color kGood{170, 236, 170, 255};
constexpr float kTextSize = 26;
// 64 high and starting 96 above the bottom edge, so 32 units stay free below it.
constexpr Rect kBox{16, kReferenceHeight - 96, kReferenceWidth - 32, 64};

bool Has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

std::string ShortReason(std::string_view why) {
  // Case-sensitive, first match wins: "No space left on device" gives the full disk, and unmatched
  // text falls to the general reason.
  if (Has(why, "full") || Has(why, "too large") || Has(why, "No space")) return "the disk is full";
  if (Has(why, "read-only") || Has(why, "readonly") || Has(why, "Permission denied")) {
    return "the save file is read-only";
  }
  return "the save file cannot be written";
}

SaveNotice::SaveNotice(std::string lasting) : lasting_(std::move(lasting)) {
  line_ = lasting_;
}

void SaveNotice::Failed(const std::string& why) {
  if (!failing_) std::cerr << "turf-empire: the save failed: " << why << "\n";
  failing_ = true;
  // Drops a running "saved again" deadline, so goesAt gives infinity while the failure lasts.
  savedAgainUntil_ = -1;
  Show("Not saved: " + ShortReason(why) + ". Play on; it saves when it can.");
}

void SaveNotice::Update(const PreferenceStore& store, double now) {
  if (failing_ && store.UnsavedCount() == 0) {
    failing_ = false;
    std::cerr << "turf-empire: saving again; every change so far is in the save\n";
    savedAgainUntil_ = now + kSavedAgainSeconds;
    Show("Saved again: your progress is kept.");
  } else if (!failing_ && savedAgainUntil_ >= 0 && now >= savedAgainUntil_) {
    savedAgainUntil_ = -1;
    Show(lasting_);
  }
}

void SaveNotice::Show(std::string text) {
  line_ = std::move(text);
}

void SaveNotice::AppendTo(std::vector<DrawnItem>& out) const {
  if (line_.empty()) return;
  // Green only while a recovery deadline is pending; failures and the lasting line both have none,
  // so they get the warning colour.
  const Color color = failing_ || savedAgainUntil_ < 0 ? kWarning : kGood;
  // The text's storage tells one line from the next, as a label's revision does.
  const auto revision = static_cast<std::uint64_t>(std::hash<std::string>{}(line_));
  // Painters key what they keep by element and never read through it: the notice is none of
  // the scene's elements, so its own address keys it.
  const auto* key = reinterpret_cast<const Component*>(this);
  out.push_back(DrawnItem{kBox, key, 0, PanelLook{kBack, 12, {}}});
  out.push_back(
      DrawnItem{kBox, key, revision, LabelLook{line_, kTextSize, color, Label::Align::Center}});
}

}  // namespace turf::app
