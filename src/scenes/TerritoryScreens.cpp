#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "flow/Loading.h"
#include "platform/GameObject.h"
#include "scenes/Art.h"
#include "scenes/Continents.h"
#include "scenes/Layout.h"
#include "scenes/Palette.h"
#include "scenes/Scenes.h"
#include "scenes/TabCaption.h"
#include "scenes/Tuning.h"
#include "territories/ContinentMap.h"
#include "territories/Territories.h"
#include "territories/TerritoryPanel.h"
#include "territories/UpgradePanels.h"
#include "territories/WorldMap.h"

namespace turf {

namespace {

using namespace territory;
using layout::kFullScreen;
using layout::MakeBar;
using layout::MakeButton;
using layout::MakeCard;
using layout::MakeLabel;
using layout::MakePanel;
using layout::MakePicture;
using layout::Node;
using layout::Pin;

constexpr std::array<std::string_view, kContinents> kContinentObjects{"NorthAmerica",
                                                                      "SouthAmerica", "Europe"};
constexpr std::array<std::string_view, kCategories> kCategoryNames{"Product", "Delivery",
                                                                   "Security"};
constexpr std::array<std::string_view, kCategories> kTabObjects{"producttab", "deliverytab",
                                                                "securitytab"};
constexpr std::array<std::string_view, kCategories> kTabButtonObjects{"productbtn", "deliverybtn",
                                                                      "securitybtn"};

// Where every screen of this part puts its heading: over the panel's own title.
constexpr Rect kHeading{0, layout::kTopBarHeight + 10, 720, 70};
constexpr float kHeadingSize = 52;

std::string TerritoryName(int continent, int number) {
  return std::string(continents::kNames[continent]) + " " + std::to_string(number + 1);
}

// A continent control or territory control: choose, then show the loading screen.
void LeadsOn(Button* button, GameplayContext& c, Screen screen) {
  RouteTo(*button, *c.loading, screen).Show(*c.loadingObject);
}

// --- World map ------------------------------------------------------------------------------

void BuildWorldMap(GameplayContext& c) {
  GameObject* panel = c.panels[kHomeScreen];
  auto* map = panel->Add<WorldMap>();
  map->yesmark = layout::PictureNamed(art::kTick);
  // The title at the top, the hints at the foot, the map and the cards in the middle of what
  // a tall screen adds.
  Pin(Anchor::Centre, MakePicture(panel, "WorldPicture", Rect{160, 222, 400, 300}, art::kWorld));

  for (int continent = 0; continent < kContinents; ++continent) {
    const float top = 530 + 226 * static_cast<float>(continent);
    GameObject* card =
        Pin(Anchor::Centre, MakeCard(panel, kContinentObjects[continent], Rect{30, top, 660, 214}));
    MakeLabel(card, "Name", Rect{20, 12, 430, 52}, continents::kNames[continent], 40,
              palette::kBrass, Label::Align::Left);
    MakePicture(card, "StarIcon", Rect{20, 72, 44, 44}, art::kStar);
    map->*kWorldRegions[continent].bar =
        MakeBar(card, "stars", Rect{74, 80, 300, 28}, palette::kBrass);
    map->*kWorldRegions[continent].label = MakeLabel(card, "starsText", Rect{384, 68, 80, 52},
                                                     "0/6", 30, palette::kText, Label::Align::Left);
    for (int number = 0; number < kTerritoryNumbers; ++number) {
      GameObject* row = Node(card, "Territory" + std::to_string(number + 1),
                             Rect{20, 124 + 44 * static_cast<float>(number), 430, 40});
      map->*kWorldTickPlaces[TerritoryIndex(continent, number)] =
          MakePicture(row, "tick", Rect{0, 0, 40, 40}, art::kNotYet);
      MakeLabel(row, "Name", Rect{52, 0, 378, 40}, TerritoryName(continent, number), 28,
                palette::kText, Label::Align::Left);
    }
    Button* open = MakeButton(card, "openBtn", Rect{470, 60, 170, 100}, "Open", 36);
    open->On(ActionName("Loading.MapActive", continent),
             [loading = c.loading, continent] { loading->MapActive(continent); });
    LeadsOn(open, c, kContinentsScreen);
  }
  // What the stars count: a conquest is a territory with every category at the top.
  Pin(Anchor::Bottom,
      MakeLabel(panel, "StarsHint", Rect{0, 1204, 720, 34},
                "Stars: conquered territories, all categories maxed", 24, palette::kTextDim));
  Pin(Anchor::Bottom, MakeLabel(panel, "Hint", Rect{0, 1242, 720, 34},
                                "Tap +1 up top to earn money.", 26, palette::kTextDim));
}

// --- Continent maps -------------------------------------------------------------------------

void BuildContinentMaps(GameplayContext& c) {
  GameObject* panel = c.panels[kContinentsScreen];
  auto* map = panel->Add<ContinentMap>();
  for (int continent = 0; continent < kContinents; ++continent) {
    GameObject* backdrop = MakePanel(panel, "Backdrop" + std::string(kContinentObjects[continent]),
                                     kFullScreen, palette::kNight, continent == kNorthAmerica);
    backdrop->Get<Panel>()->picture = layout::PictureNamed(art::kBackdrop[continent]);
    map->envPanels.push_back(backdrop);
  }

  for (int continent = 0; continent < kContinents; ++continent) {
    GameObject* view = Node(panel, std::string(kContinentObjects[continent]) + "Map", kFullScreen,
                            continent == kNorthAmerica);
    c.loading->ContinentMaps.push_back(view);
    MakeLabel(view, "Heading", kHeading, continents::kNames[continent], kHeadingSize,
              palette::kBrass);
    MakeLabel(view, "Hint", Rect{0, 218, 720, 44}, "Pick a territory to build up.", 28,
              palette::kText);
    for (int number = 0; number < kTerritoryNumbers; ++number) {
      const ContinentMapTerritory& fields =
          kContinentMapTerritories[TerritoryIndex(continent, number)];
      GameObject* card =
          Pin(Anchor::Centre, MakeCard(view, "Territory" + std::to_string(number + 1),
                                       Rect{40, 272 + 440 * static_cast<float>(number), 640, 400}));
      MakeLabel(card, "Name", Rect{28, 20, 584, 60}, TerritoryName(continent, number), 44,
                palette::kBrass, Label::Align::Left);
      MakeLabel(card, "RulerCaption", Rect{28, 96, 150, 48}, "Ruler", 30, palette::kTextDim,
                Label::Align::Left);
      map->*fields.ruler = MakeLabel(card, "ruler", Rect{178, 96, 434, 48}, kStreetRuler, 34,
                                     palette::kText, Label::Align::Left);
      MakeLabel(card, "ProgressCaption", Rect{28, 160, 400, 44}, "Categories maxed out", 28,
                palette::kTextDim, Label::Align::Left);
      map->*fields.bar = MakeBar(card, "progress", Rect{28, 212, 480, 40}, palette::kMint);
      map->*fields.progress =
          MakeLabel(card, "progressText", Rect{520, 204, 92, 56}, "0/3", 36, palette::kText);
      Button* enter = MakeButton(card, "enterBtn", Rect{160, 286, 320, 100}, "Enter", 38);
      enter->On(ActionName("ContinentMap.SetContinent", number),
                [map, number] { map->SetContinent(number); });
      // The territory panel brings up the chosen number's page and leaves the other number's
      // pages as they were, so a page of the other number shown on an earlier visit would stay
      // drawn over the chosen one (second-territory pages lie above the first) and take its
      // touches. Entering hides them first.
      for (int otherNumber = 0; otherNumber < kTerritoryNumbers; ++otherNumber) {
        if (otherNumber == number) continue;
        for (int other = 0; other < kContinents; ++other) {
          enter->Hide(
              *c.territoryPages[static_cast<std::size_t>(otherNumber * kContinents + other)]);
        }
      }
      LeadsOn(enter, c, kTerritoryScreen);
    }
  }
}

// --- Territory pages ------------------------------------------------------------------------

// The bars and labels of one category of one territory number: the nine slots that every
// upgrade panel of that category and number points at, spread over three pages.
struct CategoryElements {
  std::array<FillBar*, kSlots> bars{};
  std::array<Label*, kSlots> labels{};
};

// What a page hands to the upgrade panels and tab switchers once every page is built.
struct PageParts {
  GameObject* page = nullptr;
  std::array<GameObject*, kCategories> views{};
  std::array<PictureElement*, kCategories> tabButtons{};
  std::array<std::array<Button*, kStatsPerCategory>, kCategories> buy{};
};

// The tabs and the rows below them sit in the middle of what a tall screen adds, the battle
// control at the foot.
constexpr Rect kTabView{0, 326, 720, 744};
constexpr float kRowHeight = 236;
constexpr float kRowStride = 250;

PageParts BuildPage(GameplayContext& c, int continent, int number,
                    std::array<CategoryElements, kCategories>& elements) {
  PageParts parts;
  const std::string name = std::string(kContinentObjects[continent]) + std::to_string(number + 1);
  parts.page = MakePanel(c.panels[kTerritoryScreen], name, kFullScreen, palette::kNight, false);
  parts.page->Get<Panel>()->picture = layout::PictureNamed(art::kBackdrop[continent]);
  MakeLabel(parts.page, "Heading", kHeading, TerritoryName(continent, number), kHeadingSize,
            palette::kBrass);

  // The product tab is open when the scene starts.
  for (int k = 0; k < kCategories; ++k) {
    GameObject* tab =
        Pin(Anchor::Centre, Node(parts.page, kTabButtonObjects[k],
                                 Rect{18 + 234 * static_cast<float>(k), 220, 216, 96}));
    auto* picture = tab->Add<PictureElement>();
    picture->picture = layout::PictureNamed(k == kProduct ? art::kTabOpen : art::kTabClosed);
    auto* button = tab->Add<Button>();
    button->pressable = k != kProduct;
    button->color = kClear;
    button->hoverColor = Color{255, 255, 255, 28};
    button->pressedColor = Color{0, 0, 0, 60};
    button->disabledColor = kClear;
    auto* caption =
        MakeLabel(tab, "Text", Rect{0, 0, 216, 96}, kCategoryNames[k], 32, palette::kText);
    auto* readable = tab->Add<TabCaption>();
    readable->face = picture;
    readable->caption = caption;
    readable->openFace = layout::PictureNamed(art::kTabOpen);
    readable->openColor = palette::kNight;
    readable->closedColor = palette::kText;
    parts.tabButtons[k] = picture;
  }

  auto* offers = parts.page->Add<OfferFollower>();
  for (int k = 0; k < kCategories; ++k) {
    GameObject* view =
        Pin(Anchor::Centre, MakePanel(parts.page, kTabObjects[k], kTabView, kClear, k == kProduct));
    parts.views[k] = view;
    for (int s = 0; s < kStatsPerCategory; ++s) {
      const int slot = Slot(continent, s);
      GameObject* row = MakeCard(view, kStats[k][s].key,
                                 Rect{24, kRowStride * static_cast<float>(s), 672, kRowHeight});
      MakeLabel(row, "Name", Rect{24, 12, 380, 56}, kStats[k][s].key, 40, palette::kBrass,
                Label::Align::Left);
      elements[k].labels[slot] = MakeLabel(row, "level", Rect{448, 12, 200, 56}, "", 40,
                                           palette::kText, Label::Align::Right);
      elements[k].bars[slot] = MakeBar(row, "bar", Rect{24, 76, 624, 40}, palette::kNeon);
      MakeLabel(row, "price", Rect{24, 146, 380, 60},
                "$" + std::to_string(tuning::kUpgradePrices[number][k][s]) + " a level", 32,
                palette::kTextDim, Label::Align::Left);
      parts.buy[k][s] = MakeButton(row, "buyBtn", Rect{428, 128, 220, 96}, "Buy", 36);
      offers->cues.push_back(layout::Cue(parts.buy[k][s]));
    }
  }
  return parts;
}

// Gives one upgrade panel its prices, the nine bars and labels of its category and number, and
// the view's three buy buttons bound to the purchases of its continent. Not a template: the six
// panel types share all of it.
void BindUpgradePanel(UpgradePanel* panel, int continent, const CategoryElements& elements,
                      const std::array<Button*, kStatsPerCategory>& buy) {
  const int number = panel->number();
  const int k = panel->category();
  for (int s = 0; s < kStatsPerCategory; ++s)
    panel->prices[s] = tuning::kUpgradePrices[number][k][s];
  panel->bars = elements.bars;
  panel->labels = elements.labels;
  for (int s = 0; s < kStatsPerCategory; ++s) {
    const int slot = Slot(continent, s);
    const std::string_view purchase = StatLevelOf(number, k, slot).purchase;
    buy[s]->On(std::string(panel->TypeName()) + "." + std::string(purchase),
               [panel, slot] { panel->Buy(slot); });
    // The caption reads what the purchase itself checks.
    TapCue* cue = buy[s]->gameObject().Get<TapCue>();
    cue->price = &panel->prices[s];
    cue->level = &panel->Level(slot);
    cue->top = &territory::kTopLevel;
  }
}

// Puts one upgrade panel of type UpgradeT on a tab view and binds it.
template <class UpgradeT>
void AddUpgradePanel(GameObject* view, int continent, const CategoryElements& elements,
                     const std::array<Button*, kStatsPerCategory>& buy) {
  auto* panel = view->Add<UpgradeT>();
  BindUpgradePanel(panel, continent, elements, buy);
  if constexpr (std::is_same_v<UpgradeT, NAmericatwo_delivery>) {
    // Never read; kept at the common prices so they say what the purchases charge.
    panel->Spackagecost = panel->Epackagecost = panel->prices[0];
    panel->Scookcost = panel->Ecookcost = panel->prices[1];
    panel->Svancost = panel->Evancost = panel->prices[2];
  }
}

using UpgradeAdder = void (*)(GameObject*, int, const CategoryElements&,
                              const std::array<Button*, kStatsPerCategory>&);
constexpr UpgradeAdder kUpgradeAdders[kTerritoryNumbers][kCategories] = {
    {&AddUpgradePanel<NAmericaone_product>, &AddUpgradePanel<NAmericaone_delivery>,
     &AddUpgradePanel<NAmericaone_security>},
    {&AddUpgradePanel<NAmericatwo_product>, &AddUpgradePanel<NAmericatwo_delivery>,
     &AddUpgradePanel<NAmericatwo_security>},
};

void ServeTabs(TerritoryTabs& tabs, const std::array<PageParts, kContinents>& pages) {
  tabs.productenable = tabs.deliveryenable = tabs.securityenable =
      layout::PictureNamed(art::kTabOpen);
  tabs.productdisable = tabs.deliverydisbale = tabs.securitydisable =
      layout::PictureNamed(art::kTabClosed);
  const std::array<std::vector<GameObject*>*, kCategories> views{
      &tabs.producttab, &tabs.deliverytab, &tabs.securitytab};
  const std::array<std::vector<PictureElement*>*, kCategories> buttons{
      &tabs.productbtn, &tabs.deliverybtn, &tabs.securitybtn};
  struct TabOpener {
    std::string_view name;
    void (TerritoryTabs::*open)();
  };
  constexpr std::array<TabOpener, kCategories> kOpen{{
      {"OpenProductTab", &TerritoryTabs::OpenProductTab},
      {"OpenDeliveryTab", &TerritoryTabs::OpenDeliveryTab},
      {"OpenSecurityTab", &TerritoryTabs::OpenSecurityTab},
  }};
  for (const PageParts& page : pages) {
    for (int k = 0; k < kCategories; ++k) {
      views[k]->push_back(page.views[k]);
      buttons[k]->push_back(page.tabButtons[k]);
      page.tabButtons[k]->gameObject().Get<Button>()->On(
          std::string(tabs.TypeName()) + "." + std::string(kOpen[k].name),
          [&tabs, open = kOpen[k].open] { (tabs.*open)(); });
    }
  }
}

void BuildTerritoryPages(GameplayContext& c) {
  GameObject* panel = c.panels[kTerritoryScreen];
  auto* territoryPanel = panel->Add<TerritoryPanel>();
  std::array<TerritoryTabs*, kTerritoryNumbers> switchers{panel->Add<NAmericaOne>(),
                                                          panel->Add<NAmericatwo>()};
  for (int number = 0; number < kTerritoryNumbers; ++number) {
    std::array<CategoryElements, kCategories> elements;
    std::array<PageParts, kContinents> pages;
    for (int continent = 0; continent < kContinents; ++continent) {
      pages[continent] = BuildPage(c, continent, number, elements);
    }
    // Every page of this number is built, so each panel can point at all nine of its slots.
    for (int continent = 0; continent < kContinents; ++continent) {
      for (int k = 0; k < kCategories; ++k) {
        kUpgradeAdders[number][k](pages[continent].views[k], continent, elements[k],
                                  pages[continent].buy[k]);
      }
      GameObject* page = pages[continent].page;
      (number == kFirstTerritory ? territoryPanel->firstcontinents
                                 : territoryPanel->Secondcontinents)
          .push_back(page);
      territoryPanel->allcontinents.push_back(page);
      c.territoryPages[static_cast<std::size_t>(number * kContinents + continent)] = page;
    }
    ServeTabs(*switchers[number], pages);
  }
  // Below the three stat rows, the same on every page.
  c.battleControlRect = Rect{110, 1084, 500, 120};
}

}  // namespace

void BuildTerritoryScreens(GameplayContext& c) {
  BuildWorldMap(c);
  // The pages first: the continent maps' territory controls hide some of them.
  BuildTerritoryPages(c);
  BuildContinentMaps(c);
}

}  // namespace turf
