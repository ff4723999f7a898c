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
class TerritoryPanel : public Component {
 public:
  // Every page; nothing reads it.
  std::vector<GameObject*> allcontinents;
  // First- and second-territory pages, one per continent index.
  std::vector<GameObject*> firstcontinents;
  std::vector<GameObject*> Secondcontinents;

  std::string_view TypeName() const override { return "TerritoryPanel"; }
  void DescribeFields(FieldList& f) const override;

 protected:
  void OnShown() override;

 private:
  std::int32_t continentnum = 0;
  std::int32_t Selection = 0;
};

// The tabs of three territory pages (one per continent): the open tab is shown and its
// button shows the open-tab picture and cannot be pressed. A switch touches only the entries
// of the selected continent.
class TerritoryTabs : public Component {
 public:
  std::vector<GameObject*> producttab;
  std::vector<GameObject*> deliverytab;
  std::vector<GameObject*> securitytab;
  Picture productenable;
  Picture productdisable;
  Picture deliveryenable;
  Picture deliverydisbale;
  Picture securityenable;
  Picture securitydisable;
  // Each element carries the button whose pressable state follows the open tab.
  std::vector<PictureElement*> productbtn;
  std::vector<PictureElement*> deliverybtn;
  std::vector<PictureElement*> securitybtn;

  void OpenProductTab();
  void OpenDeliveryTab();
  void OpenSecurityTab();

  void DescribeFields(FieldList& f) const override;
  void DescribeOperations(OperationList& ops) override;

 private:
  void Open(int tab);
};

// The tab switcher of the first-territory pages.
class NAmericaOne : public TerritoryTabs {
 public:
  std::string_view TypeName() const override { return "NAmericaOne"; }
};

// The tab switcher of the second-territory pages.
class NAmericatwo : public TerritoryTabs {
 public:
  std::string_view TypeName() const override { return "NAmericatwo"; }
};

}  // namespace turf
