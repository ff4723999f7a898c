#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace turf {

class GameObject;
class PictureElement;

// Every page (nothing reads it); the first- and second-territory pages, one per continent
// index; the territory number and continent read at the latest showing.
#define TURF_TERRITORY_PANEL_FIELDS(X)                      \
  X(public, std::vector<GameObject*>, allcontinents, {})    \
  X(public, std::vector<GameObject*>, firstcontinents, {})  \
  X(public, std::vector<GameObject*>, Secondcontinents, {}) \
  X(private, std::int32_t, continentnum, 0)                 \
  X(private, std::int32_t, Selection, 0)

// The territory panel: each showing brings up the page of the chosen territory number and
// continent, resets the battle strength and asks for an advertisement.
class TerritoryPanel : public Component {
 public:
  TURF_FIELDS(TURF_TERRITORY_PANEL_FIELDS)

  std::string_view TypeName() const override { return "TerritoryPanel"; }

 protected:
  void OnShown() override;
};

// The tab views and the open- and closed-tab pictures per category; each element of the
// button lists carries the button whose pressable state follows the open tab.
#define TURF_TERRITORY_TABS_FIELDS(X)                      \
  X(public, std::vector<GameObject*>, producttab, {})      \
  X(public, std::vector<GameObject*>, deliverytab, {})     \
  X(public, std::vector<GameObject*>, securitytab, {})     \
  X(public, Picture, productenable, {})                    \
  X(public, Picture, productdisable, {})                   \
  X(public, Picture, deliveryenable, {})                   \
  X(public, Picture, deliverydisbale, {})                  \
  X(public, Picture, securityenable, {})                   \
  X(public, Picture, securitydisable, {})                  \
  X(public, std::vector<PictureElement*>, productbtn, {})  \
  X(public, std::vector<PictureElement*>, deliverybtn, {}) \
  X(public, std::vector<PictureElement*>, securitybtn, {})

#define TURF_TERRITORY_TABS_OPERATIONS(X) \
  X(OpenProductTab)                       \
  X(OpenDeliveryTab)                      \
  X(OpenSecurityTab)

// The tabs of three territory pages (one per continent): the open tab is shown and its
// button shows the open-tab picture and cannot be pressed. A switch touches only the entries
// of the selected continent.
class TerritoryTabs : public Component {
 public:
  TURF_FIELDS(TURF_TERRITORY_TABS_FIELDS)
  TURF_OPERATIONS(TURF_TERRITORY_TABS_OPERATIONS)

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
