#include "flow/TopBar.h"

#include "flow/Loading.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

void TopBar::ClosePanel() {
  const int noted = Loading::instance->screennum;
  loading->SetShown(true);
  // The victory panel goes straight home; the home panel has nowhere further back, so the
  // index stays inside the panel list.
  Loading::instance->screennum =
      (noted == kVictoryScreen || noted <= kHomeScreen) ? kHomeScreen : noted - 1;
}

void TopBar::OnCreated() {
  if (earnCaption != nullptr) openCaption_ = earnCaption->color;
}

void TopBar::Tick(float /*dt*/) {
  const std::uint64_t revision = store().revision();
  if (shownRevision_ == revision) return;
  shownRevision_ = revision;
  totalMoney->SetText(NumberText(store().GetInt(keys::kCurrentMoney), ""));
  OfferEarning();
}

void TopBar::OfferEarning() {
  // A save that already holds a balance keeps it; only the tap is not offered before a name.
  const bool named = store().GetInt(keys::kFirstTime) != 0;
  if (earnBtn != nullptr) earnBtn->pressable = named;
  if (earnCaption != nullptr) earnCaption->color = named ? openCaption_ : closedCaption;
}

void TopBar::DescribeFields(FieldList& f) const {
  f.Add("loading", loading);
  f.Add("totalMoney", totalMoney);
}

}  // namespace turf
