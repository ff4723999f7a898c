/*
 * Turns numbers saved in the store into which territory page and which tab is visible.
 * TerritoryPanel picks a page list by one number and a page in it by another; TerritoryTabs reads
 * that page number again at each tab press and changes just the entries at that index. The two
 * share no members, only the number under kMySelection, so it has to be stored before a showing or
 * a press. Where EntryAt gives null, that step is skipped.
 */
#include "territories/TerritoryPanel.h"

#include <array>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ListEntry.h"
#include "platform/PictureElement.h"
#include "platform/PreferenceStore.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "territories/Territories.h"

namespace turf {

void TerritoryPanel::OnShown() {
  continentnum = store().GetInt(keys::kContinent);
  Selection = store().GetInt(keys::kMySelection);
  // Any number but 0 is the second territory; the other list's pages keep their state.
  const std::vector<GameObject*>& pages = continentnum != 0 ? Secondcontinents : firstcontinents;
  // The whole list is hidden before one page is shown, so a null from EntryAt leaves no page of it
  // visible. The loop has no null check, so the list must hold real pages.
  for (GameObject* page : pages) page->SetShown(false);
  if (GameObject* page = EntryAt(pages, Selection)) page->SetShown(true);
  GameManager::instance->ResetStrength();
  // Last, so an advertisement that fails or never comes changes nothing else here.
  engine().ads().ShowInterstitialIfReady();
}

void TerritoryTabs::OpenProductTab() {
  Open(territory::kProduct);
}
void TerritoryTabs::OpenDeliveryTab() {
  Open(territory::kDelivery);
}
void TerritoryTabs::OpenSecurityTab() {
  Open(territory::kSecurity);
}

void TerritoryTabs::Open(int tab) {
  // This is the key OnShown loads into Selection, not kContinent, and it is read afresh so that a
  // press follows the latest choice.
  const std::int32_t continent = store().GetInt(keys::kMySelection);
  // Indexed by the category constants, as are the three arrays below, so the order product,
  // delivery, security must match the values of kProduct, kDelivery and kSecurity.
  const std::array<const std::vector<GameObject*>*, 3> tabs{&producttab, &deliverytab,
                                                            &securitytab};
  const std::array<const std::vector<PictureElement*>*, 3> buttons{&productbtn, &deliverybtn,
                                                                   &securitybtn};
  const std::array<const Picture*, 3> open{&productenable, &deliveryenable, &securityenable};
  const std::array<const Picture*, 3> closed{&productdisable, &deliverydisbale, &securitydisable};
  // The tabs go delivery, security, product; then the pictures, then the pressable states.
  for (int k : {territory::kDelivery, territory::kSecurity, territory::kProduct}) {
    if (GameObject* view = EntryAt(*tabs[k], continent)) view->SetShown(k == tab);
  }
  // With tab equal to kProduct, the product element gets productenable and the other two get
  // deliverydisbale and securitydisable.
  for (int k = 0; k < 3; ++k) {
    if (PictureElement* element = EntryAt(*buttons[k], continent)) {
      element->picture = k == tab ? *open[k] : *closed[k];
    }
  }
  for (int k = 0; k < 3; ++k) {
    if (PictureElement* element = EntryAt(*buttons[k], continent)) {
      element->gameObject().Get<Button>()->pressable = k != tab;
    }
  }
}

void TerritoryPanel::DescribeFields(FieldList& f) const {
  f.Add("allcontinents", allcontinents);
  f.Add("firstcontinents", firstcontinents);
  f.Add("Secondcontinents", Secondcontinents);
  f.Add("continentnum", continentnum);
  f.Add("Selection", Selection);
}

void TerritoryTabs::DescribeFields(FieldList& f) const {
  f.Add("producttab", producttab);
  f.Add("deliverytab", deliverytab);
  f.Add("securitytab", securitytab);
  f.Add("productenable", productenable);
  f.Add("productdisable", productdisable);
  f.Add("deliveryenable", deliveryenable);
  f.Add("deliverydisbale", deliverydisbale);
  f.Add("securityenable", securityenable);
  f.Add("securitydisable", securitydisable);
  f.Add("productbtn", productbtn);
  f.Add("deliverybtn", deliverybtn);
  f.Add("securitybtn", securitybtn);
}

}  // namespace turf
