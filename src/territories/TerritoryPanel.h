#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace turf {

class GameObject;
class PictureElement;

// The territory panel: each showing brings up the page of the chosen territory number and
// continent, resets the battle strength and asks for an advertisement.
class TerritoryPanel final : public Component {
 public:
  // Every page (nothing reads it); the first- and second-territory pages, one per continent
  // index; the territory number and continent read at the latest showing.
  std::vector<GameObject*> allcontinents;
  std::vector<GameObject*> firstcontinents;
  std::vector<GameObject*> Secondcontinents;
  void DescribeFields(FieldList& f) const override;

 private:
  std::int32_t continentnum = 0;
  std::int32_t Selection = 0;

 public:
  std::string_view TypeName() const override { return "TerritoryPanel"; }

 protected:
  void OnShown() override;
};

// The tabs of three territory pages (one per continent): the open tab is shown and its
// button shows the open-tab picture and cannot be pressed. A switch touches only the entries
// of the selected continent.
class TerritoryTabs : public Component {
 public:
  using FoundAs = ComponentClasses<TerritoryTabs>;  // whichever of the two a page has
  // The tab views and the open- and closed-tab pictures per category; each element of the
  // button lists carries the button whose pressable state follows the open tab.
  std::vector<GameObject*> producttab;
  std::vector<GameObject*> deliverytab;
  std::vector<GameObject*> securitytab;
  Picture productenable;
  Picture productdisable;
  Picture deliveryenable;
  Picture deliverydisbale;
  Picture securityenable;
  Picture securitydisable;
  std::vector<PictureElement*> productbtn;
  std::vector<PictureElement*> deliverybtn;
  std::vector<PictureElement*> securitybtn;
  void DescribeFields(FieldList& f) const override;

  void OpenProductTab();
  void OpenDeliveryTab();
  void OpenSecurityTab();
  void DescribeOperations(OperationList& ops) override {
    ops.Add("OpenProductTab", this, &TerritoryTabs::OpenProductTab);
    ops.Add("OpenDeliveryTab", this, &TerritoryTabs::OpenDeliveryTab);
    ops.Add("OpenSecurityTab", this, &TerritoryTabs::OpenSecurityTab);
  }

 private:
  void Open(int tab);
};

// The tab switcher of the first-territory pages.
class NAmericaOne final : public TerritoryTabs {
 public:
  std::string_view TypeName() const override { return "NAmericaOne"; }
};

// The tab switcher of the second-territory pages.
class NAmericatwo final : public TerritoryTabs {
 public:
  std::string_view TypeName() const override { return "NAmericatwo"; }
};

}  // namespace turf
