// The territory screens on the real gameplay scene: upgrade panels, continent map, world map,
// territory panel and tabs. Each test shows the panels itself, with the loading screen out of
// the way, so it sees exactly one showing at a time.
//
// In order: the paths and fields the tests read and the TerritoryTest fixture; upgrade panels
// (purchases, seeding, bars, prices); the continent map (complete categories counted, rulers,
// backdrop, advertisements); the world map (conquests and stars); the territory panel and its
// tabs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "flow/Loading.h"
#include "platform/Button.h"
#include "platform/FillBar.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PictureElement.h"
#include "state/GameManager.h"
#include "support/GameFixture.h"
#include "territories/ContinentMap.h"
#include "territories/TerritoryPanel.h"
#include "territories/UpgradePanels.h"
#include "territories/WorldMap.h"

namespace turf {
namespace {

using territory::kEurope;
using territory::kNorthAmerica;
using territory::kSouthAmerica;
using testing::GameFixture;

// EnterGameplay hides this object, so the tests can show panels with nothing laid over them.
constexpr const char* kLoading = "Gameplay/Loading";
// Indexed by Screen, so the order has to match kHomeScreen, kContinentsScreen and
// kTerritoryScreen. The path helpers and ShowPanel both rely on it, and a swapped pair would send
// lookups to the wrong panel.
const char* const kPanels[] = {"Gameplay/Panels/World", "Gameplay/Panels/Continent",
                               "Gameplay/Panels/Territory"};
// Indexed by the continent number that the game stores under "MySelection". The names serve as
// they are for world map cards and as stems for the others: "Europe2" is a territory page and
// "EuropeMap" a group of map cards.
const char* const kContinentObjects[3] = {"NorthAmerica", "SouthAmerica", "Europe"};
// Indexed by category: 0 product, 1 delivery, 2 security. kTabButtons and kSeeded use the same
// index, so the three arrays have to stay in step.
const char* const kTabs[3] = {"producttab", "deliverytab", "securitytab"};
const char* const kTabButtons[3] = {"productbtn", "deliverybtn", "securitybtn"};
// The level a stat gets when its panel is first shown and the store has no entry for it, by
// category: 3 for product, 2 for delivery, 1 for security. With 6 as the top, that leaves 3, 4 and
// 5 purchases.
const std::int32_t kSeeded[3] = {3, 2, 1};

// `number` counts from 0, as the game stores it, while the scene's names count from 1. PagePath(2,
// 1) gives "Gameplay/Panels/Territory/Europe2".
std::string PagePath(int continent, int number) {
  return std::string(kPanels[kTerritoryScreen]) + "/" + kContinentObjects[continent] +
         std::to_string(number + 1);
}
std::string TabPath(int continent, int number, int category) {
  return PagePath(continent, number) + "/" + kTabs[category];
}
std::string TabButtonPath(int continent, int number, int category) {
  return PagePath(continent, number) + "/" + kTabButtons[category];
}
// MapCardPath(1, 0) gives "Gameplay/Panels/Continent/SouthAmericaMap/Territory1". The card's
// controls (progress, progressText, ruler, enterBtn) are looked up below this path.
std::string MapCardPath(int continent, int number) {
  return std::string(kPanels[kContinentsScreen]) + "/" + kContinentObjects[continent] +
         "Map/Territory" + std::to_string(number + 1);
}
std::string WorldCardPath(int continent) {
  return std::string(kPanels[kHomeScreen]) + "/" + kContinentObjects[continent];
}

// A field of a component as the inspector (and the runner's `get`) sees it, by its name.
const FieldRef::Value& FieldNamed(const Component& c, std::string_view name, FieldList& fields) {
  // The result refers into `fields`, which is why the caller supplies the list and has to keep it
  // alive while it uses the value.
  c.DescribeFields(fields);
  const FieldRef* ref = fields.Find(name);
  // A misspelt name in one of the tables ends the test with the name in the message instead of
  // dereferencing null.
  if (ref == nullptr) throw std::runtime_error("no field " + std::string(name));
  return ref->value;
}
// Copies the number out before the local list goes away. The field has to be a 32-bit integer,
// since std::get throws for any other kind. Each call describes the component anew, so a test can
// read the same field before and after a step.
std::int32_t IntField(const Component& c, std::string_view name) {
  FieldList fields;
  return *std::get<const std::int32_t*>(FieldNamed(c, name, fields));
}
// Gives the address of the element a field refers to. Tests compare it with the element found by
// path, which proves that the component is wired to that very bar, label or picture and not to one
// that merely looks the same.
const Component* ElementField(const Component& c, std::string_view name) {
  FieldList fields;
  return std::get<ElementRef>(FieldNamed(c, name, fields)).get();
}

using Saved = std::map<std::string, StoredValue>;

// Each test begins in the gameplay scene with the loading screen hidden. The helpers drive the
// game through the same two means the panels react to: values in the store and objects being
// shown. A test therefore stores its values first and shows the panel after.
class TerritoryTest : public GameFixture {
 protected:
  // The base class builds the session, and EnterGameplay runs frames on it, so the base has to
  // come first.
  void SetUp() override {
    GameFixture::SetUp();
    EnterGameplay();
  }

  // The gameplay scene with a named boss and no loading run under way.
  void EnterGameplay() {
    // The scene has to be reached before anything in it is looked up, because Object throws when a
    // path finds nothing.
    ToGameplay();
    Object(kLoading).SetShown(false);
    // These two entries are in each snapshot a test takes of the store, so a comparison also
    // notices if a panel changes them. "Tony" is the name the rulers show once a territory is
    // complete.
    store().SetInt("firsttime", 1);
    store().SetString("MyName", "Tony");
  }
  // Replaces the session, its store and its scene. References obtained from Get or Object before
  // this call are dangling afterwards, so the loops call it first and look up their elements again
  // in each round.
  void NewGame() {
    StartGame();
    EnterGameplay();
  }

  // What a routing does: every panel of the list hidden, then the one shown.
  void ShowPanel(Screen index) {
    // Hiding all three first makes the wanted panel go from hidden to shown even if it was already
    // up. Calling this twice with the same index is how the tests get a second showing.
    for (const char* panel : kPanels) Object(panel).SetShown(false);
    Object(kPanels[index]).SetShown(true);
  }
  // The key names mislead: "MySelection" holds the continent and "Continent" holds the territory
  // number. Both have to be stored before ShowPanel, since the panel chooses its page from them as
  // it is shown. Category 0 presses nothing, because a page starts on its product tab; on a page
  // left on another tab, it would stay there.
  void OpenTerritory(int continent, int number, int category = 0) {
    store().SetInt("MySelection", continent);
    store().SetInt("Continent", number);
    ShowPanel(kTerritoryScreen);
    if (category != 0) Press(TabButtonPath(continent, number, category));
  }
  // The upgrade panel on a tab view (the view also carries its panel look).
  // Whichever of the six classes it is, found as the base they share.
  UpgradePanel& UpgradeOn(int continent, int number, int category) {
    return Get<UpgradePanel>(TabPath(continent, number, category));
  }
  // A copy, so later writes don't reach it, and sorted by key, so two snapshots compare equal
  // whatever order the store lists its entries in. Comparing whole snapshots is how the tests
  // prove that no other key moved.
  Saved Store() {
    const auto entries = store().Entries();
    return Saved(entries.begin(), entries.end());
  }
  // Writes straight to the store, with no money taken and no panel told. A panel takes such levels
  // in at its next showing, so call this before showing one.
  void SetLevels(std::initializer_list<const char*> keys, std::int32_t level) {
    for (const char* key : keys) store().SetInt(key, level);
  }
};

// --- Upgrade panels -------------------------------------------------------------------------

struct PurchaseCase {
  const char* panel;
  // Joined to the panel name with a dot, this is the text of the buy button's single action, for
  // example "NAmericaone_product.IncraseSeeds".
  const char* op;
  // Built as region, territory digit and stat word, such as "SAmerica2Cooks". PlaceOf takes it
  // apart again, so a new row has to keep this form.
  const char* key;
  const char* level;
  const char* bar;
  const char* label;
  // Unlike the level, bar and label names, this one has no continent prefix: the rows for all
  // three continents name the same price field.
  const char* price;
  int slot;  // continent * 3 + stat, as the panel's Buy takes it
};

// Every purchase of the game: its panel, its name, the level key it raises and the fields
// that hold that level, its bar, its label and its price.
// clang-format off
const PurchaseCase kPurchases[] = {
    {"NAmericaone_product", "IncraseSeeds", "NAmerica1Seeds", "seedamount", "seedupgradeimg",
     "seedamounttxt", "seedcost", 0},
    {"NAmericaone_product", "IncraseWater", "NAmerica1Water", "wateramount", "waterupgradeimg",
     "wateramounttxt", "watercost", 1},
    {"NAmericaone_product", "IncrasePlant", "NAmerica1Plant", "plantamount", "plantupgradeimg",
     "plantamounttxt", "plantcost", 2},
    {"NAmericaone_product", "SIncraseSeeds", "SAmerica1Seeds", "Sseedamount", "Sseedupgradeimg",
     "Sseedamounttxt", "seedcost", 3},
    {"NAmericaone_product", "SIncraseWater", "SAmerica1Water", "Swateramount", "Swaterupgradeimg",
     "Swateramounttxt", "watercost", 4},
    {"NAmericaone_product", "SIncrasePlant", "SAmerica1Plant", "Splantamount", "Splantupgradeimg",
     "Splantamounttxt", "plantcost", 5},
    {"NAmericaone_product", "EIncraseSeeds", "Europe1Seeds", "Eseedamount", "Eseedupgradeimg",
     "Eseedamounttxt", "seedcost", 6},
    {"NAmericaone_product", "EIncraseWater", "Europe1Water", "Ewateramount", "Ewaterupgradeimg",
     "Ewateramounttxt", "watercost", 7},
    {"NAmericaone_product", "EIncrasePlant", "Europe1Plant", "Eplantamount", "Eplantupgradeimg",
     "Eplantamounttxt", "plantcost", 8},
    {"NAmericaone_delivery", "IncrasePackage", "NAmerica1Package", "packageamount", "packageupgradeimg",
     "packageamounttxt", "packagecost", 0},
    {"NAmericaone_delivery", "IncraseCook", "NAmerica1Cooks", "cookamount", "cookupgradeimg",
     "cookamounttxt", "cookcost", 1},
    {"NAmericaone_delivery", "IncraseVan", "NAmerica1Vans", "vanamount", "vanupgradeimg",
     "vanamounttxt", "vancost", 2},
    {"NAmericaone_delivery", "SIncrasePackage", "SAmerica1Package", "Spackageamount", "Spackageupgradeimg",
     "Spackageamounttxt", "packagecost", 3},
    {"NAmericaone_delivery", "SIncraseCook", "SAmerica1Cooks", "Scookamount", "Scookupgradeimg",
     "Scookamounttxt", "cookcost", 4},
    {"NAmericaone_delivery", "SIncraseVan", "SAmerica1Vans", "Svanamount", "Svanupgradeimg",
     "Svanamounttxt", "vancost", 5},
    {"NAmericaone_delivery", "EIncrasePackage", "Europe1Package", "Epackageamount", "Epackageupgradeimg",
     "Epackageamounttxt", "packagecost", 6},
    {"NAmericaone_delivery", "EIncraseCook", "Europe1Cooks", "Ecookamount", "Ecookupgradeimg",
     "Ecookamounttxt", "cookcost", 7},
    {"NAmericaone_delivery", "EIncraseVan", "Europe1Vans", "Evanamount", "Evanupgradeimg",
     "Evanamounttxt", "vancost", 8},
    {"NAmericaone_security", "IncraseArms", "NAmerica1Arms", "armsamount", "armupgradeimg",
     "armsamounttxt", "armcost", 0},
    {"NAmericaone_security", "IncraseGangsta", "NAmerica1Gangsta", "gangstaamount", "gangstaupgradeimg",
     "gangstaamounttxt", "gangstacost", 1},
    {"NAmericaone_security", "IncraseCars", "NAmerica1Cars", "carsamount", "carupgradeimg",
     "carsamounttxt", "carcost", 2},
    {"NAmericaone_security", "SIncraseArms", "SAmerica1Arms", "Sarmsamount", "Sarmupgradeimg",
     "Sarmsamounttxt", "armcost", 3},
    {"NAmericaone_security", "SIncraseGangsta", "SAmerica1Gangsta", "Sgangstaamount", "Sgangstaupgradeimg",
     "Sgangstaamounttxt", "gangstacost", 4},
    {"NAmericaone_security", "SIncraseCars", "SAmerica1Cars", "Scarsamount", "Scarupgradeimg",
     "Scarsamounttxt", "carcost", 5},
    {"NAmericaone_security", "EIncraseArms", "Europe1Arms", "Earmsamount", "Earmupgradeimg",
     "Earmsamounttxt", "armcost", 6},
    {"NAmericaone_security", "EIncraseGangsta", "Europe1Gangsta", "Egangstaamount", "Egangstaupgradeimg",
     "Egangstaamounttxt", "gangstacost", 7},
    {"NAmericaone_security", "EIncraseCars", "Europe1Cars", "Ecarsamount", "Ecarupgradeimg",
     "Ecarsamounttxt", "carcost", 8},
    {"NAmericatwo_product", "IncraseNtwoSeeds", "NAmerica2Seeds", "seedamount", "seedupgradeimg",
     "seedamounttxt", "seedcost", 0},
    {"NAmericatwo_product", "IncraseNtwoWater", "NAmerica2Water", "wateramount", "waterupgradeimg",
     "wateramounttxt", "watercost", 1},
    {"NAmericatwo_product", "IncraseNtwoPlant", "NAmerica2Plant", "plantamount", "plantupgradeimg",
     "plantamounttxt", "plantcost", 2},
    {"NAmericatwo_product", "SIncraseNtwoSeeds", "SAmerica2Seeds", "Sseedamount", "Sseedupgradeimg",
     "Sseedamounttxt", "seedcost", 3},
    {"NAmericatwo_product", "SIncraseNtwoWater", "SAmerica2Water", "Swateramount", "Swaterupgradeimg",
     "Swateramounttxt", "watercost", 4},
    {"NAmericatwo_product", "SIncraseNtwoPlant", "SAmerica2Plant", "Splantamount", "Splantupgradeimg",
     "Splantamounttxt", "plantcost", 5},
    {"NAmericatwo_product", "EIncraseNtwoSeeds", "Europe2Seeds", "Eseedamount", "Eseedupgradeimg",
     "Eseedamounttxt", "seedcost", 6},
    {"NAmericatwo_product", "EIncraseNtwoWater", "Europe2Water", "Ewateramount", "Ewaterupgradeimg",
     "Ewateramounttxt", "watercost", 7},
    {"NAmericatwo_product", "EIncraseNtwoPlant", "Europe2Plant", "Eplantamount", "Eplantupgradeimg",
     "Eplantamounttxt", "plantcost", 8},
    {"NAmericatwo_delivery", "IncraseNtwoPackage", "NAmerica2Package", "packageamount", "packageupgradeimg",
     "packageamounttxt", "packagecost", 0},
    {"NAmericatwo_delivery", "IncraseNtwoCook", "NAmerica2Cooks", "cookamount", "cookupgradeimg",
     "cookamounttxt", "cookcost", 1},
    {"NAmericatwo_delivery", "IncraseNtwoVan", "NAmerica2Vans", "vanamount", "vanupgradeimg",
     "vanamounttxt", "vancost", 2},
    {"NAmericatwo_delivery", "SIncraseNtwoPackage", "SAmerica2Package", "Spackageamount", "Spackageupgradeimg",
     "Spackageamounttxt", "packagecost", 3},
    {"NAmericatwo_delivery", "SIncraseNtwoCook", "SAmerica2Cooks", "Scookamount", "Scookupgradeimg",
     "Scookamounttxt", "cookcost", 4},
    {"NAmericatwo_delivery", "SIncraseNtwoVan", "SAmerica2Vans", "Svanamount", "Svanupgradeimg",
     "Svanamounttxt", "vancost", 5},
    {"NAmericatwo_delivery", "EIncraseNtwoPackage", "Europe2Package", "Epackageamount", "Epackageupgradeimg",
     "Epackageamounttxt", "packagecost", 6},
    {"NAmericatwo_delivery", "EIncraseNtwoCook", "Europe2Cooks", "Ecookamount", "Ecookupgradeimg",
     "Ecookamounttxt", "cookcost", 7},
    {"NAmericatwo_delivery", "EIncraseNtwoVan", "Europe2Vans", "Evanamount", "Evanupgradeimg",
     "Evanamounttxt", "vancost", 8},
    {"NAmericatwo_security", "IncraseNtwoArms", "NAmerica2Arms", "armsamount", "armupgradeimg",
     "armsamounttxt", "armcost", 0},
    {"NAmericatwo_security", "IncraseNtwoGangsta", "NAmerica2Gangsta", "gangstaamount", "gangstaupgradeimg",
     "gangstaamounttxt", "gangstacost", 1},
    {"NAmericatwo_security", "IncraseNtwoCars", "NAmerica2Cars", "carsamount", "carupgradeimg",
     "carsamounttxt", "carcost", 2},
    {"NAmericatwo_security", "SIncraseNtwoArms", "SAmerica2Arms", "Sarmsamount", "Sarmupgradeimg",
     "Sarmsamounttxt", "armcost", 3},
    {"NAmericatwo_security", "SIncraseNtwoGangsta", "SAmerica2Gangsta", "Sgangstaamount", "Sgangstaupgradeimg",
     "Sgangstaamounttxt", "gangstacost", 4},
    {"NAmericatwo_security", "SIncraseNtwoCars", "SAmerica2Cars", "Scarsamount", "Scarupgradeimg",
     "Scarsamounttxt", "carcost", 5},
    {"NAmericatwo_security", "EIncraseNtwoArms", "Europe2Arms", "Earmsamount", "Earmupgradeimg",
     "Earmsamounttxt", "armcost", 6},
    {"NAmericatwo_security", "EIncraseNtwoGangsta", "Europe2Gangsta", "Egangstaamount", "Egangstaupgradeimg",
     "Egangstaamounttxt", "gangstacost", 7},
    {"NAmericatwo_security", "EIncraseNtwoCars", "Europe2Cars", "Ecarsamount", "Ecarupgradeimg",
     "Ecarsamounttxt", "carcost", 8},
};
// clang-format on

// Where a purchase's stat stands in the scene, read from its key and panel name.
struct Place {
  int continent = 0;
  int number = 0;
  int category = 0;
  std::string stat;  // the key word, which also names the stat's row
};

// For "SAmerica2Cooks" on "NAmericatwo_delivery", the prefix gives continent 1 and leaves
// "2Cooks", '2' - '1' gives number 1, the rest is the stat "Cooks", and the panel's ending gives
// category 1. The continent has to come from the key, because the panel names begin with
// "NAmerica" on all continents.
Place PlaceOf(const PurchaseCase& row) {
  Place p;
  std::string_view key = row.key;
  const std::string_view regions[] = {"NAmerica", "SAmerica", "Europe"};
  for (int c = 0; c < 3; ++c) {
    // Once a prefix is removed the key begins with its digit, so no later region can match and
    // strip it again.
    if (key.starts_with(regions[c])) {
      p.continent = c;
      key.remove_prefix(regions[c].size());
    }
  }
  p.number = key.front() - '1';
  p.stat = std::string(key.substr(1));
  const std::string_view panel = row.panel;
  p.category = panel.ends_with("_product") ? 0 : panel.ends_with("_delivery") ? 1 : 2;
  return p;
}

// The object that holds one stat's bar, level label and buyBtn, for example
// "Gameplay/Panels/Territory/SouthAmerica2/deliverytab/Cooks".
std::string RowPath(const Place& p) {
  return TabPath(p.continent, p.number, p.category) + "/" + p.stat;
}

// Takes each of the 54 purchases through a refusal, a purchase by button and a purchase by direct
// call, in a new game each time so that no level or money carries over from the row before.
TEST_F(TerritoryTest, EveryPurchaseRaisesOnlyItsOwnLevelAndChargesItsPrice) {
  for (const PurchaseCase& row : kPurchases) {
    SCOPED_TRACE(row.op);
    NewGame();
    const Place p = PlaceOf(row);
    OpenTerritory(p.continent, p.number, p.category);
    UpgradePanel& panel = UpgradeOn(p.continent, p.number, p.category);
    // Stops here if the view holds another of the six panel classes, since the field names in the
    // row would then mean nothing.
    ASSERT_EQ(panel.TypeName(), row.panel);

    const std::string path = RowPath(p);
    auto& bar = Get<FillBar>(path + "/bar");
    auto& label = Get<Label>(path + "/level");
    auto& buy = Get<Button>(path + "/buyBtn");
    // Compares addresses: the panel's own references have to lead to the elements that stand in
    // this stat's row of the scene.
    EXPECT_EQ(ElementField(panel, row.bar), &bar);
    EXPECT_EQ(ElementField(panel, row.label), &label);
    ASSERT_EQ(buy.actions().size(), 1u);
    EXPECT_EQ(buy.actions()[0].text, std::string(row.panel) + "." + row.op);

    const std::int32_t start = kSeeded[p.category];
    // Nothing was stored by the test, so this level comes from the showing in OpenTerritory. The
    // field, the label and the bar then have to agree with it.
    EXPECT_EQ(store().GetInt(row.key), start);
    EXPECT_EQ(IntField(panel, row.level), start);
    EXPECT_EQ(label.text(), std::to_string(start) + "/6");
    // An exact comparison works because a showing sets the bar by this same division, 3/6 = 0.5
    // for a product. After a purchase the value is reached by another route, and the test allows
    // for rounding there.
    EXPECT_EQ(bar.fill(), static_cast<float>(start) / 6.0f);

    // One below the price buys nothing.
    const std::int32_t price = IntField(panel, row.price);
    // With a price of 0 the balance below would be -1, and the refusal would say nothing about
    // being one short.
    ASSERT_GT(price, 0);
    store().SetInt("CurrentMoney", price - 1);
    // Taken after the balance is set, so that the test's own write doesn't count as a change.
    Saved before = Store();
    Press(path + "/buyBtn");
    EXPECT_EQ(Store(), before);
    EXPECT_EQ(label.text(), std::to_string(start) + "/6");
    EXPECT_EQ(bar.fill(), static_cast<float>(start) / 6.0f);

    // The exact price buys one level and leaves nothing; no other key moves.
    store().SetInt("CurrentMoney", price);
    before = Store();
    Press(path + "/buyBtn");
    // The expected store is the old one with two entries edited. A purchase that also touched
    // another stat or continent would make the maps differ.
    before["CurrentMoney"] = 0;
    before[row.key] = start + 1;
    EXPECT_EQ(Store(), before);
    EXPECT_EQ(IntField(panel, row.level), start + 1);
    EXPECT_EQ(label.text(), std::to_string(start + 1) + "/6");
    // A purchase adds a fixed 0.167 to the bar instead of dividing the new level by 6. From level
    // 3 that gives 0.667, where 4/6 would be 0.66667, and EXPECT_FLOAT_EQ is strict enough to tell
    // the two apart.
    EXPECT_FLOAT_EQ(bar.fill(), static_cast<float>(start) / 6.0f + 0.167f);

    // The C++ member is the same purchase.
    store().SetInt("CurrentMoney", price);
    // No frame is needed here, as the call doesn't pass through the input step. The highest start
    // is 3, so this second purchase ends at 5 at most and never meets the limit of 6.
    panel.Buy(row.slot);
    EXPECT_EQ(store().GetInt(row.key), start + 2);
    EXPECT_EQ(store().GetInt("CurrentMoney"), 0);
  }
}

// A panel serves three continents, so one showing has to store nine levels although only one
// continent's page is visible, and it must leave the other 45 level keys absent.
TEST_F(TerritoryTest, OpeningAPanelStoresItsNineDefaultsAndNoOtherLevel) {
  // Used to pick the levels out of the store, which also holds the selection, the name and other
  // entries.
  std::set<std::string> allKeys;
  for (const PurchaseCase& row : kPurchases) allKeys.insert(row.key);
  const char* const panels[] = {"NAmericaone_product",  "NAmericaone_delivery",
                                "NAmericaone_security", "NAmericatwo_product",
                                "NAmericatwo_delivery", "NAmericatwo_security"};
  for (const char* name : panels) {
    SCOPED_TRACE(name);
    NewGame();
    std::map<std::string, std::int32_t> expected;
    Place place;
    for (const PurchaseCase& row : kPurchases) {
      if (std::string_view(row.panel) != name) continue;
      // Left at the last matching row, which is a Europe one. The nine rows of a panel share
      // number and category, so those two are right whichever row comes last.
      place = PlaceOf(row);
      expected[row.key] = kSeeded[place.category];
    }
    // The tab is switched while the page is hidden, so only this category's view is shown.
    store().SetInt("MySelection", place.continent);
    store().SetInt("Continent", place.number);
    // Both tab components sit on the territory panel's object, one for each territory number. The
    // casts give the two branches of the conditional their common base type.
    auto& tabs = place.number == 0
                     ? static_cast<TerritoryTabs&>(Get<NAmericaOne>(kPanels[kTerritoryScreen]))
                     : static_cast<TerritoryTabs&>(Get<NAmericatwo>(kPanels[kTerritoryScreen]));
    // Product needs no call because a page starts there. Switching after ShowPanel would show the
    // product view first, and its nine keys would be stored as well.
    if (place.category == 1) tabs.OpenDeliveryTab();
    if (place.category == 2) tabs.OpenSecurityTab();
    ShowPanel(kTerritoryScreen);

    std::map<std::string, std::int32_t> levels;
    for (const auto& [key, value] : store().Entries()) {
      if (allKeys.count(key) != 0) levels[key] = std::get<std::int32_t>(value);
    }
    // An exact match of the whole map fails on a missing default, a wrong one and an extra key
    // alike.
    EXPECT_EQ(levels, expected);
  }
}

// The panels are found and read while still hidden. Their fields then hold what they were created
// with, which isn't necessarily what a showing will store.
TEST_F(TerritoryTest, LevelFieldsHoldTheirCreationValueUntilTheFirstShowing) {
  struct Case {
    int number, category;
    const char* level;
    std::int32_t created;
  };
  // The product and delivery values equal their seeds in kSeeded. The security fields are created
  // as 2 but seeded as 1, so a security field is the one that can show the replacement.
  const Case cases[] = {{0, 0, "seedamount", 3},     {0, 1, "Evanamount", 2},
                        {0, 2, "Sgangstaamount", 2}, {1, 0, "Eplantamount", 3},
                        {1, 1, "Scookamount", 2},    {1, 2, "carsamount", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(IntField(UpgradeOn(0, c.number, c.category), c.level), c.created);
  }
  OpenTerritory(0, 0, 2);
  EXPECT_EQ(IntField(UpgradeOn(0, 0, 2), "Sgangstaamount"), 1) << "replaced by the stored level";
}

// Seeding goes by whether an entry exists, not by its value: a stored 0 stays 0 while the absent
// Plant gets 3. A level of 7 is also kept, shown as "7/6" with the bar held at 1, and cannot be
// bought any higher.
TEST_F(TerritoryTest, SeedingKeepsEveryExistingValueAndATooHighLevelIsNeverRaised) {
  store().SetInt("NAmerica1Seeds", 0);
  store().SetInt("NAmerica1Water", 7);
  OpenTerritory(kNorthAmerica, 0);
  EXPECT_EQ(store().GetInt("NAmerica1Seeds"), 0);
  EXPECT_EQ(store().GetInt("NAmerica1Water"), 7);
  EXPECT_EQ(store().GetInt("NAmerica1Plant"), 3);
  const std::string row = TabPath(kNorthAmerica, 0, 0) + "/";
  EXPECT_EQ(Get<Label>(row + "Seeds/level").text(), "0/6");
  EXPECT_EQ(Get<FillBar>(row + "Seeds/bar").fill(), 0.0f);
  EXPECT_EQ(Get<Label>(row + "Water/level").text(), "7/6");
  EXPECT_EQ(Get<FillBar>(row + "Water/bar").fill(), 1.0f);

  store().SetInt("CurrentMoney", 1000);
  // Refused because of the level. The Seeds purchase that follows goes through on the same
  // untouched balance of 1000.
  Press(row + "Water/buyBtn");
  EXPECT_EQ(store().GetInt("NAmerica1Water"), 7);
  EXPECT_EQ(store().GetInt("CurrentMoney"), 1000);
  Press(row + "Seeds/buyBtn");
  EXPECT_EQ(store().GetInt("NAmerica1Seeds"), 1);
  EXPECT_EQ(Get<Label>(row + "Seeds/level").text(), "1/6");
}

// Level 5 is stored before the panel opens, so seeding leaves it alone and the bar starts at 5/6.
// Adding 0.167 gives about 1.0003, which the bar holds at exactly 1. The second press has money
// left to spend and still changes nothing in the store.
TEST_F(TerritoryTest, TheLastLevelFillsTheBarAndAPurchaseAtTheTopTakesNoMoney) {
  store().SetInt("Europe2Arms", 5);
  OpenTerritory(kEurope, 1, 2);
  const std::string row = TabPath(kEurope, 1, 2) + "/Arms/";
  store().SetInt("CurrentMoney", 500);
  Press(row + "buyBtn");
  const std::int32_t price = IntField(UpgradeOn(kEurope, 1, 2), "armcost");
  EXPECT_EQ(store().GetInt("Europe2Arms"), 6);
  EXPECT_EQ(store().GetInt("CurrentMoney"), 500 - price);
  EXPECT_EQ(Get<FillBar>(row + "bar").fill(), 1.0f);
  EXPECT_EQ(Get<Label>(row + "level").text(), "6/6");
  const Saved before = Store();
  Press(row + "buyBtn");
  EXPECT_EQ(Store(), before);
}

TEST_F(TerritoryTest, DeliveryTakesFourPurchasesAndTheNextShowingPutsTheBarBackExactly) {
  OpenTerritory(kSouthAmerica, 0, 1);
  const std::string row = TabPath(kSouthAmerica, 0, 1) + "/Cooks/";
  auto& bar = Get<FillBar>(row + "bar");
  store().SetInt("CurrentMoney", 10000);
  // Adds up in float step by step, as the bar does. After three purchases this is about 0.8343,
  // not the 0.8333 that level 5 would give by division.
  float expected = 2.0f / 6.0f;
  for (int i = 0; i < 3; ++i) {
    Press(row + "buyBtn");
    expected += 0.167f;
  }
  EXPECT_FLOAT_EQ(bar.fill(), expected);
  EXPECT_EQ(Get<Label>(row + "level").text(), "5/6");
  Press(row + "buyBtn");
  EXPECT_EQ(bar.fill(), 1.0f) << "2/6 + 4 x 0.167 is just above 1";
  EXPECT_EQ(store().GetInt("SAmerica1Cooks"), 6);
  // A fifth press at level 6 is refused although the balance was set to 10000.
  Press(row + "buyBtn");
  EXPECT_EQ(store().GetInt("SAmerica1Cooks"), 6);

  // Away and back: the same bar and label, now from the stored level.
  Object(TabPath(kSouthAmerica, 0, 1)).SetShown(false);
  // Puts the bar out of place while the view is hidden. Without this it would already stand at 1,
  // and the check below would pass even if a showing did nothing to it.
  bar.SetFill(0.25f);
  Object(TabPath(kSouthAmerica, 0, 1)).SetShown(true);
  EXPECT_EQ(bar.fill(), 1.0f);
  EXPECT_EQ(Get<Label>(row + "level").text(), "6/6");
}

// Field order is part of what the inspector and the runner see. The second territory's delivery
// panel lists nine prices where the others list three, which moves whatever follows them by six
// places.
TEST_F(TerritoryTest, EveryPanelShowsItsFortyFieldsAndTheSecondDeliveryItsSixPricesMore) {
  for (int number = 0; number < 2; ++number) {
    for (int category = 0; category < 3; ++category) {
      const Component& panel = UpgradeOn(kNorthAmerica, number, category);
      SCOPED_TRACE(panel.TypeName());
      FieldList fields;
      panel.DescribeFields(fields);
      const bool more = number == 1 && category == 1;
      // Has to stop the test on a mismatch, because the list is indexed directly below.
      ASSERT_EQ(fields.fields().size(), more ? 46u : 40u);
      // Nine bars, then the prices, then the nine levels and the balance of the last attempt.
      const std::size_t levels = more ? 18 : 12;
      EXPECT_EQ(fields.fields()[levels + 9].name, "money");
    }
  }
  FieldList fields;
  UpgradeOn(kEurope, 1, 1).DescribeFields(fields);
  const char* const order[] = {"packagecost",  "cookcost",  "vancost",
                               "Spackagecost", "Scookcost", "Svancost",
                               "Epackagecost", "Ecookcost", "Evancost"};
  // The prices start at index 9, right after the nine bars: first the common three, then the South
  // American and the European three.
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(fields.fields()[9 + i].name, order[i]);
}

// This panel carries price fields with S and E prefixes, but a purchase there is charged at the
// common price. North America is left out because the unprefixed fields are the ones its purchases
// name anyway.
TEST_F(TerritoryTest, SecondDeliveryChargesTheCommonPricesOnEveryContinent) {
  for (int continent : {kSouthAmerica, kEurope}) {
    SCOPED_TRACE(continent);
    NewGame();
    OpenTerritory(continent, 1, 1);
    auto& panel = Get<NAmericatwo_delivery>(TabPath(continent, 1, 1));
    // Decoys on either side of the real price. If the 1 were charged, money would be left over; if
    // the 100000 were asked, the purchase would be refused. A balance of exactly 0 after each
    // purchase rules out both.
    panel.Spackagecost = panel.Epackagecost = 1;
    panel.Scookcost = panel.Ecookcost = 100000;
    const std::string row = TabPath(continent, 1, 1) + "/";
    const std::int32_t packagecost = panel.prices[0];
    const std::int32_t cookcost = panel.prices[1];
    store().SetInt("CurrentMoney", packagecost);
    Press(row + "Package/buyBtn");
    EXPECT_EQ(store().GetInt("CurrentMoney"), 0);
    store().SetInt("CurrentMoney", cookcost);
    Press(row + "Cooks/buyBtn");
    EXPECT_EQ(store().GetInt("CurrentMoney"), 0);
    // The seeded delivery level 2 plus the one purchase.
    EXPECT_EQ(store().GetInt(continent == kEurope ? "Europe2Cooks" : "SAmerica2Cooks"), 3);
  }
}

// Two orders are checked: within a territory, the cheapest price rises from one category to the
// next, and the cost of completing everything is higher in the second territory than in the first.
TEST_F(TerritoryTest, PricesRiseFromProductToSecurityAndFromTheFirstTerritoryToTheSecond) {
  const char* const prices[3][3] = {{"seedcost", "watercost", "plantcost"},
                                    {"packagecost", "cookcost", "vancost"},
                                    {"armcost", "gangstacost", "carcost"}};
  std::int32_t firstTotal = 0;
  for (int number = 0; number < 2; ++number) {
    std::int32_t total = 0;
    std::int32_t lastCheapest = 0;
    for (int category = 0; category < 3; ++category) {
      // A starting value above the prices, so the first one read replaces it.
      std::int32_t cheapest = 1 << 30;
      for (int continent = 0; continent < 3; ++continent) {
        for (int stat = 0; stat < 3; ++stat) {
          const std::int32_t price =
              IntField(UpgradeOn(continent, number, category), prices[category][stat]);
          EXPECT_EQ(price, IntField(UpgradeOn(0, number, category), prices[category][stat]))
              << "one price serves all three continents";
          cheapest = std::min(cheapest, price);
          // What it costs to bring this stat from its seed to 6: three purchases for a product,
          // four for delivery, five for security. The sum runs over all three continents.
          total += (6 - kSeeded[category]) * price;
        }
      }
      // lastCheapest starts at 0 for each territory, so the first round also requires product
      // prices above zero.
      EXPECT_GT(cheapest, lastCheapest);
      lastCheapest = cheapest;
    }
    // The first territory has nothing to be compared with; its round just records the total.
    if (number == 1) {
      EXPECT_GT(total, firstTotal);
    }
    firstTotal = total;
  }
}

// --- Continent map --------------------------------------------------------------------------

struct CategoryCase {
  int continent, number;
  // The category is complete when all three of these levels are at 6.
  const char* keys[3];
  // Store key set to "Done" when the category is counted. It is what keeps a later showing from
  // counting the same category again.
  const char* marker;
  // Store key of the territory's counter. Three rows share it: the product, delivery and security
  // rows of North America's first territory all add to "N1progressamount", which therefore ends at
  // 3.
  const char* progress;
  const char* bar;
  const char* label;
};

// The eighteen checks, in the order the map runs them.
// clang-format off
const CategoryCase kCategories[] = {
    {0, 0, {"NAmerica1Seeds", "NAmerica1Water", "NAmerica1Plant"}, "NPDone", "N1progressamount", "NoneProgessimg", "NoneProgesstxt"},
    {1, 0, {"SAmerica1Seeds", "SAmerica1Water", "SAmerica1Plant"}, "SPDone", "SA1progressamount", "SProgessimg", "SProgesstxt"},
    {2, 0, {"Europe1Seeds", "Europe1Water", "Europe1Plant"}, "EPDone", "E1progressamount", "EProgessimg", "EProgesstxt"},
    {0, 0, {"NAmerica1Package", "NAmerica1Cooks", "NAmerica1Vans"}, "NDDone", "N1progressamount", "NoneProgessimg", "NoneProgesstxt"},
    {1, 0, {"SAmerica1Package", "SAmerica1Cooks", "SAmerica1Vans"}, "SDDone", "SA1progressamount", "SProgessimg", "SProgesstxt"},
    {2, 0, {"Europe1Package", "Europe1Cooks", "Europe1Vans"}, "EDDone", "E1progressamount", "EProgessimg", "EProgesstxt"},
    {0, 0, {"NAmerica1Arms", "NAmerica1Gangsta", "NAmerica1Cars"}, "NSDone", "N1progressamount", "NoneProgessimg", "NoneProgesstxt"},
    {1, 0, {"SAmerica1Arms", "SAmerica1Gangsta", "SAmerica1Cars"}, "SSDone", "SA1progressamount", "SProgessimg", "SProgesstxt"},
    {2, 0, {"Europe1Arms", "Europe1Gangsta", "Europe1Cars"}, "ESDone", "E1progressamount", "EProgessimg", "EProgesstxt"},
    {0, 1, {"NAmerica2Seeds", "NAmerica2Water", "NAmerica2Plant"}, "NP2Done", "N2progressamount", "Ntwoprogressimg", "Ntwoprogresstxt"},
    {1, 1, {"SAmerica2Seeds", "SAmerica2Water", "SAmerica2Plant"}, "SP2Done", "SA2progressamount", "Stwoprogressimg", "Stwoprogresstxt"},
    {2, 1, {"Europe2Seeds", "Europe2Water", "Europe2Plant"}, "EP2Done", "E2progressamount", "Etwoprogressimg", "Etwoprogresstxt"},
    {0, 1, {"NAmerica2Package", "NAmerica2Cooks", "NAmerica2Vans"}, "ND2Done", "N2progressamount", "Ntwoprogressimg", "Ntwoprogresstxt"},
    {1, 1, {"SAmerica2Package", "SAmerica2Cooks", "SAmerica2Vans"}, "SD2Done", "SA2progressamount", "Stwoprogressimg", "Stwoprogresstxt"},
    {2, 1, {"Europe2Package", "Europe2Cooks", "Europe2Vans"}, "ED2Done", "E2progressamount", "Etwoprogressimg", "Etwoprogresstxt"},
    {0, 1, {"NAmerica2Arms", "NAmerica2Gangsta", "NAmerica2Cars"}, "NS2Done", "N2progressamount", "Ntwoprogressimg", "Ntwoprogresstxt"},
    {1, 1, {"SAmerica2Arms", "SAmerica2Gangsta", "SAmerica2Cars"}, "SS2Done", "SA2progressamount", "Stwoprogressimg", "Stwoprogresstxt"},
    {2, 1, {"Europe2Arms", "Europe2Gangsta", "Europe2Cars"}, "ES2Done", "E2progressamount", "Etwoprogressimg", "Etwoprogresstxt"},
};
// clang-format on

const char* const kRulers[3][2] = {
    {"N1rulename", "N2rulername"}, {"S1rulename", "S2rulername"}, {"E1rulename", "E2rulername"}};

// Adds lookups for what a territory's card shows. They search the scene on each call, so they stay
// valid across NewGame, where a kept reference would not.
class ContinentMapTest : public TerritoryTest {
 protected:
  ContinentMap& Map() { return Get<ContinentMap>(kPanels[kContinentsScreen]); }
  FillBar& Bar(int continent, int number) {
    return Get<FillBar>(MapCardPath(continent, number) + "/progress");
  }
  Label& Progress(int continent, int number) {
    return Get<Label>(MapCardPath(continent, number) + "/progressText");
  }
  Label& Ruler(int continent, int number) {
    return Get<Label>(MapCardPath(continent, number) + "/ruler");
  }
  void ShowMap() { ShowPanel(kContinentsScreen); }
};

// Covers three ways of having nothing complete: no levels at all, all 54 at their defaults, and
// each category at 6, 6 and 5. Comparing the store also shows that the map, unlike an upgrade
// panel, stores no defaults for missing levels.
TEST_F(ContinentMapTest, NothingIsCountedWhileNoCategoryIsComplete) {
  enum Setup { kNoLevels, kDefaults, kOneShort };
  for (Setup setup : {kNoLevels, kDefaults, kOneShort}) {
    SCOPED_TRACE(setup);
    NewGame();
    if (setup == kDefaults) {
      for (const PurchaseCase& row : kPurchases) {
        store().SetInt(row.key, kSeeded[PlaceOf(row).category]);
      }
    }
    if (setup == kOneShort) {
      for (const CategoryCase& c : kCategories) {
        // Two of three at the top is the nearest miss: a check that looked at fewer than all three
        // keys would count this category.
        SetLevels({c.keys[0], c.keys[1]}, 6);
        store().SetInt(c.keys[2], 5);
      }
    }
    const Saved before = Store();
    ShowMap();
    EXPECT_EQ(Store(), before);
    for (int continent = 0; continent < 3; ++continent) {
      for (int number = 0; number < 2; ++number) {
        EXPECT_EQ(Ruler(continent, number).text(), "19th Street");
        EXPECT_EQ(Bar(continent, number).fill(), 0.0f);
        EXPECT_EQ(Progress(continent, number).text(), "0/3");
      }
    }
  }
}

TEST_F(ContinentMapTest, EachCategoryCountsOnceForItsOwnTerritoryWhateverContinentIsSelected) {
  for (const CategoryCase& c : kCategories) {
    SCOPED_TRACE(c.marker);
    NewGame();
    SetLevels({c.keys[0], c.keys[1], c.keys[2]}, 6);
    // Selects a different continent on purpose, for example 0 for a Europe row. Counting goes by
    // the levels alone, so the result must not depend on it.
    store().SetInt("MySelection", (c.continent + 1) % 3);
    Saved expected = Store();
    ShowMap();
    // The capital matters: this map writes "Done", while the world map writes "done" under its own
    // keys, and the values are compared exactly.
    expected[c.marker] = std::string("Done");
    expected[c.progress] = 1;
    EXPECT_EQ(Store(), expected);
    EXPECT_EQ(ElementField(Map(), c.bar), &Bar(c.continent, c.number));
    EXPECT_EQ(ElementField(Map(), c.label), &Progress(c.continent, c.number));
    for (int continent = 0; continent < 3; ++continent) {
      for (int number = 0; number < 2; ++number) {
        const bool mine = continent == c.continent && number == c.number;
        // One counted category moves the bar by 0.34, a little over a third, so that three of them
        // reach the end. The other five territories have to stay at 0.
        EXPECT_FLOAT_EQ(Bar(continent, number).fill(), mine ? 0.34f : 0.0f);
        EXPECT_EQ(Progress(continent, number).text(), mine ? "1/3" : "0/3");
      }
    }
    // Counted once: the next showing writes nothing and moves nothing.
    ShowMap();
    EXPECT_EQ(Store(), expected);
    EXPECT_FLOAT_EQ(Bar(c.continent, c.number).fill(), 0.34f);
  }
}

// A save file that remembers the order of writes.
class WriteLog : public StoreBackend {
 public:
  // The list belongs to the caller, so the test can clear and read it while the store owns this
  // backend.
  explicit WriteLog(std::vector<std::string>& keys) : keys_(keys) {}
  // Loads nothing, so the game begins as it would without a save.
  std::vector<std::pair<std::string, StoredValue>> LoadAll() override { return {}; }
  bool Write(const std::vector<std::pair<std::string, StoredValue>>& values,
             std::string&) override {
    // Keeps the keys in the order they arrive and drops the values. Snapshots of the store
    // couldn't show this order.
    for (const auto& entry : values) keys_.push_back(entry.first);
    return true;
  }

 private:
  std::vector<std::string>& keys_;
};

TEST_F(ContinentMapTest, AllEighteenCountInTableOrderAndEveryTerritoryGetsItsRuler) {
  std::vector<std::string> writes;
  // StartGame builds its own store, so the session is put together here and replaces the one from
  // SetUp. The new one has to be brought to the gameplay scene again.
  session = std::make_unique<GameSession>(
      std::make_unique<PreferenceStore>(std::make_unique<WriteLog>(writes)), 1);
  EnterGameplay();
  for (const CategoryCase& c : kCategories) SetLevels({c.keys[0], c.keys[1], c.keys[2]}, 6);
  // Drops the writes from entering the scene and setting the levels, leaving just those of the
  // showing.
  writes.clear();
  ShowMap();
  std::vector<std::string> expected;
  for (const CategoryCase& c : kCategories) {
    expected.push_back(c.marker);
    expected.push_back(c.progress);
  }
  // For each of the 18 rows the marker is written first and the counter after it, 36 writes in the
  // order of kCategories.
  EXPECT_EQ(writes, expected);
  for (int continent = 0; continent < 3; ++continent) {
    for (int number = 0; number < 2; ++number) {
      EXPECT_EQ(Bar(continent, number).fill(), 1.0f) << "0.34 three times, held at 1";
      EXPECT_EQ(Progress(continent, number).text(), "3/3");
      EXPECT_EQ(Ruler(continent, number).text(), "Tony");
      EXPECT_EQ(ElementField(Map(), kRulers[continent][number]), &Ruler(continent, number));
    }
  }
  writes.clear();
  ShowMap();
  EXPECT_TRUE(writes.empty());
}

// Runs with a name and with an empty one. The ruler takes over whatever "MyName" holds, so the
// empty name has to replace "19th Street" too.
TEST_F(ContinentMapTest, TwoCategoriesCountTogetherAndTheThirdMakesTheBossTheRuler) {
  for (const char* name : {"Tony", ""}) {
    SCOPED_TRACE(name);
    NewGame();
    store().SetString("MyName", name);
    // Rows 9 and 12 are the product and delivery categories of North America's second territory.
    // Row 15, added further down, is its security category.
    for (int row : {9, 12})
      SetLevels({kCategories[row].keys[0], kCategories[row].keys[1], kCategories[row].keys[2]}, 6);
    ShowMap();
    // One showing counts both categories, so the counter goes from nothing to 2.
    EXPECT_EQ(store().GetInt("N2progressamount"), 2);
    EXPECT_FLOAT_EQ(Bar(0, 1).fill(), 0.34f + 0.34f);
    EXPECT_EQ(Progress(0, 1).text(), "2/3");
    EXPECT_EQ(Ruler(0, 1).text(), "19th Street");
    SetLevels({kCategories[15].keys[0], kCategories[15].keys[1], kCategories[15].keys[2]}, 6);
    // Moves the selection to Europe while the third North American category is counted, to show
    // once more that it plays no part.
    store().SetInt("MySelection", kEurope);
    ShowMap();
    EXPECT_EQ(store().GetInt("N2progressamount"), 3);
    EXPECT_EQ(Bar(0, 1).fill(), 1.0f);
    EXPECT_EQ(Progress(0, 1).text(), "3/3");
    EXPECT_EQ(Ruler(0, 1).text(), name);
    EXPECT_EQ(Ruler(0, 0).text(), "19th Street");
  }
}

// A run starts each progress bar and label where its saved counter stands, as the counted
// steps left them, and the next counted category goes on from there.
TEST_F(ContinentMapTest, ARunStartsTheProgressBarsAndLabelsFromTheSavedCounters) {
  store().SetInt("N1progressamount", 1);
  store().SetInt("SA2progressamount", 2);
  store().SetInt("E1progressamount", 3);
  // The store outlives the restart, while the scene is built again. No levels or markers were
  // stored, so the bars and labels below can have come from nothing but the counters.
  session->Restart();
  EnterGameplay();
  // Taken after EnterGameplay, which writes the two player entries itself.
  const auto entries = store().Entries();
  // From the first showing of the run: the showing counts nothing new, so writes nothing.
  ShowMap();
  EXPECT_EQ(store().Entries(), entries) << "nothing new was complete, so nothing is written";
  EXPECT_FLOAT_EQ(Bar(0, 0).fill(), 0.34f);
  EXPECT_EQ(Progress(0, 0).text(), "1/3");
  EXPECT_FLOAT_EQ(Bar(1, 1).fill(), 0.34f + 0.34f);
  EXPECT_EQ(Progress(1, 1).text(), "2/3");
  // Three steps of 0.34 make 1.02, which the bar holds at 1.
  EXPECT_EQ(Bar(2, 0).fill(), 1.0f);
  EXPECT_EQ(Progress(2, 0).text(), "3/3");
  EXPECT_EQ(Bar(0, 1).fill(), 0.0f);
  EXPECT_EQ(Progress(0, 1).text(), "0/3");
  ShowMap();
  EXPECT_EQ(store().Entries(), entries) << "nothing new was complete, so nothing is written";
  EXPECT_EQ(Progress(1, 1).text(), "2/3");

  // Row 13 is the delivery category of South America's second territory, whose counter was saved
  // as 2. Going on from there gives 3; starting over would give 1.
  SetLevels({kCategories[13].keys[0], kCategories[13].keys[1], kCategories[13].keys[2]}, 6);
  ShowMap();
  EXPECT_EQ(store().GetInt("SA2progressamount"), 3);
  EXPECT_EQ(Bar(1, 1).fill(), 1.0f);
  EXPECT_EQ(Progress(1, 1).text(), "3/3");
}

TEST_F(ContinentMapTest, TerritoryControlsStoreTheTerritoryNumberAndTheLastOneWins) {
  for (int continent = 0; continent < 3; ++continent) {
    for (int number = 0; number < 2; ++number) {
      const auto& actions = Get<Button>(MapCardPath(continent, number) + "/enterBtn").actions();
      // Between storing the number and routing, the other number's pages are hidden, so no
      // page of it shown on an earlier visit stays over the chosen one.
      ASSERT_EQ(actions.size(), 6u);
      EXPECT_EQ(actions[0].text, "ContinentMap.SetContinent(" + std::to_string(number) + ")");
      // The page names count from 1, so for number 0 the other territory's pages end in "2", and
      // for number 1 they end in "1". The SetContinent argument stays counted from 0.
      const std::string other = std::to_string(2 - number);
      EXPECT_EQ(actions[1].text, "hide Gameplay/Panels/Territory/NorthAmerica" + other);
      EXPECT_EQ(actions[2].text, "hide Gameplay/Panels/Territory/SouthAmerica" + other);
      EXPECT_EQ(actions[3].text, "hide Gameplay/Panels/Territory/Europe" + other);
      // The target screen is set before the loading screen is shown, as the list runs in this
      // order.
      EXPECT_EQ(actions[4].text, "Loading.setscreen(" + std::to_string(kTerritoryScreen) + ")");
      EXPECT_EQ(actions[5].text, "show Gameplay/Loading");
    }
  }
  Map().SetContinent(1);
  Map().SetContinent(0);
  EXPECT_EQ(store().GetInt("Continent"), 0);
  // Reading 0 alone doesn't prove that 0 was stored, so the entry itself is checked as well.
  EXPECT_TRUE(store().Contains("Continent"));
}

// All five selections run in one game, so each showing also has to hide the backdrop left by the
// one before. With 7 or -1 no index matches and all three must be hidden.
TEST_F(ContinentMapTest, TheBackdropFollowsTheSelectionAndAnIndexWithoutOneShowsNone) {
  for (int selection : {0, 1, 2, 7, -1}) {
    SCOPED_TRACE(selection);
    store().SetInt("MySelection", selection);
    ShowMap();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Map().envPanels[i]->shown(), i == selection);
    }
  }
}

TEST_F(ContinentMapTest, EveryShowingOfTheMapOrATerritoryPanelAsksForOneAdvertisement) {
  Advertising& ads = session->ads();
  // Requests may already have been made on the way to this scene, so the counts are taken relative
  // to this one.
  const int start = ads.requests();
  ShowMap();
  EXPECT_EQ(ads.requests(), start + 1);
  ShowPanel(kHomeScreen);
  EXPECT_EQ(ads.requests(), start + 1) << "the world map asks for none";
  // Opens on the product tab without a press, so this is a single showing of the territory panel.
  OpenTerritory(1, 1);
  EXPECT_EQ(ads.requests(), start + 2);
  ShowMap();
  EXPECT_EQ(ads.requests(), start + 3);
}

// --- World map ------------------------------------------------------------------------------

struct ConquestCase {
  int continent, number;
  // The counter that the continent map raises. The world map reads it and leaves it as it is,
  // which the store comparisons confirm.
  const char* progress;
  // Store key set to "done" when the territory is conquered. Only that exact value shows a tick or
  // counts toward the stars at the start of a run.
  const char* marker;
  const char* tick;
};

const ConquestCase kConquests[] = {
    {0, 0, "N1progressamount", "N1Conquered", "N1YesNo"},
    {0, 1, "N2progressamount", "N2Conquered", "N2YesNo"},
    {1, 0, "SA1progressamount", "SA1Conquered", "SA1YesNo"},
    {1, 1, "SA2progressamount", "SA2Conquered", "SA2YesNo"},
    {2, 0, "E1progressamount", "E1Conquered", "Europ1YesNo"},
    {2, 1, "E2progressamount", "E2Conquered", "Europ2YesNo"},
};

// Names of the world map's own fields, indexed by continent. Together with kStarLabels they let
// the tests check that each continent's card is the one the component writes to.
const char* const kStarBars[3] = {"starimgfill", "SAstaringFill", "EurostaringFill"};
const char* const kStarLabels[3] = {"starvaluetxt", "SAstarvaluetxt", "Eustarvaluetxt"};

class WorldMapTest : public TerritoryTest {
 protected:
  WorldMap& World() { return Get<WorldMap>(kPanels[kHomeScreen]); }
  FillBar& Stars(int continent) { return Get<FillBar>(WorldCardPath(continent) + "/stars"); }
  Label& StarText(int continent) { return Get<Label>(WorldCardPath(continent) + "/starsText"); }
  PictureElement& Tick(int continent, int number) {
    return Get<PictureElement>(WorldCardPath(continent) + "/Territory" +
                               std::to_string(number + 1) + "/tick");
  }
  void ShowWorld() {
    // A value other than 5, so that the check below can only pass if the showing set the points
    // back.
    GameManager::instance->preparationpoints = 40;
    ShowPanel(kHomeScreen);
    EXPECT_EQ(GameManager::instance->preparationpoints, 5);
  }
};

TEST_F(WorldMapTest, ACounterOfThreeConquersOnceAndFillsItsOwnContinentsStars) {
  for (const ConquestCase& c : kConquests) {
    SCOPED_TRACE(c.marker);
    NewGame();
    // Sets the counter without any levels. The world map judges by the counter alone and doesn't
    // look at what the continent map would need.
    store().SetInt(c.progress, 3);
    Saved expected = Store();
    ShowWorld();
    expected[c.marker] = std::string("done");
    EXPECT_EQ(Store(), expected);
    EXPECT_EQ(ElementField(World(), c.tick), &Tick(c.continent, c.number));
    EXPECT_EQ(ElementField(World(), kStarBars[c.continent]), &Stars(c.continent));
    EXPECT_EQ(ElementField(World(), kStarLabels[c.continent]), &StarText(c.continent));
    for (int continent = 0; continent < 3; ++continent) {
      const bool mine = continent == c.continent;
      // A conquered territory is worth three of the continent's six stars, and 3/6 is exactly 0.5
      // in float.
      EXPECT_EQ(Stars(continent).fill(), mine ? 0.5f : 0.0f);
      EXPECT_EQ(StarText(continent).text(), mine ? "3/6" : "0/6");
      for (int number = 0; number < 2; ++number) {
        EXPECT_EQ(Tick(continent, number).picture.name,
                  mine && number == c.number ? "tick" : "tick_empty");
      }
    }
    // Shown again: nothing more is written or counted; the tick is set again.
    Tick(c.continent, c.number).picture = Picture{"tick_empty"};
    ShowWorld();
    EXPECT_EQ(Store(), expected);
    EXPECT_EQ(Stars(c.continent).fill(), 0.5f);
    EXPECT_EQ(StarText(c.continent).text(), "3/6");
    EXPECT_EQ(Tick(c.continent, c.number).picture.name, "tick");
  }
}

// The highest counter that must not conquer: no marker is written and neither stars nor tick
// change.
TEST_F(WorldMapTest, ACounterOfTwoIsNotConquered) {
  store().SetInt("SA2progressamount", 2);
  const Saved before = Store();
  ShowWorld();
  EXPECT_EQ(Store(), before);
  EXPECT_EQ(StarText(1).text(), "0/6");
  EXPECT_EQ(Tick(1, 1).picture.name, "tick_empty");
}

TEST_F(WorldMapTest, BothTerritoriesOfAContinentInOneShowingFillItsStars) {
  store().SetInt("E1progressamount", 3);
  // A counter above 3 conquers as well and still adds three stars, not four: 3 + 3 gives the 6
  // checked below.
  store().SetInt("E2progressamount", 4);
  ShowWorld();
  EXPECT_EQ(IntField(World(), "europareaprogress"), 6);
  EXPECT_EQ(Stars(2).fill(), 1.0f);
  EXPECT_EQ(StarText(2).text(), "6/6");
  EXPECT_EQ(store().GetString("E2Conquered"), "done");
}

// The marker is neither empty nor "done". The map treats it as taken, so it writes nothing and
// counts nothing, but it doesn't accept it as a conquest, so the tick stays empty.
TEST_F(WorldMapTest, AMarkerHoldingAnotherValueIsSkippedAndShowsNoTick) {
  store().SetInt("N1progressamount", 3);
  store().SetString("N1Conquered", "Done");
  ShowWorld();
  EXPECT_EQ(store().GetString("N1Conquered"), "Done");
  EXPECT_EQ(IntField(World(), "northareaprogress"), 0);
  EXPECT_EQ(StarText(0).text(), "0/6");
  EXPECT_EQ(Tick(0, 0).picture.name, "tick_empty");
}

// A run starts the region stars from the conquests the save holds, and counts on from there.
TEST_F(WorldMapTest, StarsStartFromTheSavedConquestsAndTicksComeBackFromTheStore) {
  store().SetInt("SA1progressamount", 3);
  ShowWorld();
  // The marker written by the showing above is in the store by now. The new run has to start at 3
  // from it and must not count the counter of 3 a second time, which would give "6/6".
  session->Restart();
  EnterGameplay();
  ShowWorld();
  EXPECT_EQ(StarText(1).text(), "3/6");
  EXPECT_EQ(Stars(1).fill(), 0.5f);
  store().SetInt("SA2progressamount", 3);
  ShowWorld();
  EXPECT_EQ(Tick(1, 0).picture.name, "tick");
  EXPECT_EQ(Tick(1, 1).picture.name, "tick");
  EXPECT_EQ(StarText(1).text(), "6/6");
  EXPECT_EQ(Stars(1).fill(), 1.0f);
  EXPECT_EQ(StarText(0).text(), "0/6");
}

// Only markers that say "done", the ones that show a tick, count toward the starting stars.
TEST_F(WorldMapTest, AMarkerWithAnotherValueStartsNoStars) {
  // No counters are stored, so the stars can only come from the markers. One of the two has the
  // exact value, hence 3 of 6.
  store().SetString("E1Conquered", "Done");
  store().SetString("E2Conquered", "done");
  session->Restart();
  EnterGameplay();
  ShowWorld();
  EXPECT_EQ(StarText(2).text(), "3/6");
  EXPECT_EQ(Stars(2).fill(), 0.5f);
}

// --- Territory panel and tabs ---------------------------------------------------------------

// Which tab is shown on a page, the pictures of its tab buttons and whether they can be pressed.
struct TabState {
  bool shown[3];
  std::string pictures[3];
  bool pressable[3];
  // The defaulted comparison goes through the arrays element by element, so whole pages, and
  // vectors of them, compare in one EXPECT_EQ.
  bool operator==(const TabState&) const = default;
};

class TerritoryPanelTest : public TerritoryTest {
 protected:
  TabState Tabs(int continent, int number) {
    TabState s{};
    for (int k = 0; k < 3; ++k) {
      s.shown[k] = Object(TabPath(continent, number, k)).shown();
      s.pictures[k] = Get<PictureElement>(TabButtonPath(continent, number, k)).picture.name;
      s.pressable[k] = Get<Button>(TabButtonPath(continent, number, k)).pressable;
    }
    return s;
  }
  // The index of a page is number * 3 + continent, so South America's second territory is at 4.
  // PagesShown uses the same order, and the tests compute their expected positions from it.
  std::vector<TabState> AllTabs() {
    std::vector<TabState> all;
    for (int number = 0; number < 2; ++number) {
      for (int continent = 0; continent < 3; ++continent) all.push_back(Tabs(continent, number));
    }
    return all;
  }
  // Builds the state a page should be in with `tab` open. Nothing in the game is touched; Tabs
  // reads the real state to compare with it.
  TabState Open(int tab) {
    TabState s{};
    for (int k = 0; k < 3; ++k) {
      s.shown[k] = k == tab;
      s.pictures[k] = k == tab ? "tab_open" : "tab_closed";
      s.pressable[k] = k != tab;
    }
    return s;
  }
  std::vector<bool> PagesShown() {
    std::vector<bool> shown;
    for (int number = 0; number < 2; ++number) {
      for (int continent = 0; continent < 3; ++continent) {
        shown.push_back(Object(PagePath(continent, number)).shown());
      }
    }
    return shown;
  }
};

TEST_F(TerritoryPanelTest, TheTerritoryNumberPicksTheListAndTheSelectionThePage) {
  struct Case {
    bool stored;
    std::int32_t continent;
    int page;  // the number whose page shows: any value but 0 is the second territory
  };
  for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{true, 1, 1}, Case{true, 7, 1},
                        Case{true, -3, 1}}) {
    for (int selection = 0; selection < 3; ++selection) {
      SCOPED_TRACE(std::to_string(c.continent) + " on " + std::to_string(selection));
      NewGame();
      // Left out for the first case, which shows that a missing number opens the first territory
      // just as a stored 0 does.
      if (c.stored) store().SetInt("Continent", c.continent);
      store().SetInt("MySelection", selection);
      GameManager::instance->preparationpoints = 31;
      ShowPanel(kTerritoryScreen);
      std::vector<bool> expected(6, false);
      // Page 1 with selection 2 gives index 5, Europe's second territory. The other five have to
      // be hidden.
      expected[static_cast<std::size_t>(c.page * 3 + selection)] = true;
      EXPECT_EQ(PagesShown(), expected);
      EXPECT_EQ(GameManager::instance->preparationpoints, 5);
      const auto& panel = Get<TerritoryPanel>(kPanels[kTerritoryScreen]);
      // The field keeps the stored number as it is, such as 7 or -3, even though the page treats
      // any of these as the second territory.
      EXPECT_EQ(IntField(panel, "continentnum"), c.continent);
      EXPECT_EQ(IntField(panel, "Selection"), selection);
    }
  }
}

TEST_F(TerritoryPanelTest, ShowingASecondTerritoryLeavesTheFirstTerritoryPagesAlone) {
  OpenTerritory(kEurope, 0);
  OpenTerritory(kNorthAmerica, 1);
  // Europe's first page, index 2, is still shown next to North America's second, index 3. The
  // panel clears only the list it is choosing from, which is why the map's enter buttons hide the
  // other number's pages themselves.
  EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, true, true, false, false}));
  OpenTerritory(kSouthAmerica, 1);
  EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, true, false, true, false}));
}

TEST_F(TerritoryPanelTest, ATabSwitchTouchesOnlyTheSelectedContinentsPage) {
  EXPECT_EQ(AllTabs(), std::vector<TabState>(6, Open(0))) << "every page starts on its product";
  for (int number = 0; number < 2; ++number) {
    for (int continent = 0; continent < 3; ++continent) {
      for (int tab : {1, 2, 0}) {
        SCOPED_TRACE(std::to_string(number) + "/" + std::to_string(continent) + "/" +
                     std::to_string(tab));
        NewGame();
        OpenTerritory(continent, number);
        // Opens another tab first, so that going to tab 0 is a real switch too. For tab 2 this
        // press lands on the product button, which is already open and does nothing.
        Press(TabButtonPath(continent, number, (tab + 1) % 3));
        Press(TabButtonPath(continent, number, tab));
        std::vector<TabState> expected(6, Open(0));
        // One page changes and the other five stay on product, although the same tab component
        // serves all three continents of a territory number.
        expected[static_cast<std::size_t>(number * 3 + continent)] = Open(tab);
        EXPECT_EQ(AllTabs(), expected);
        // The open tab's button cannot be pressed; pressing it changes nothing.
        Press(TabButtonPath(continent, number, tab));
        EXPECT_EQ(AllTabs(), expected);
      }
    }
  }
}

TEST_F(TerritoryPanelTest, ASelectionWithoutAnEntryShowsNoPageAndSwitchesNoTab) {
  for (std::int32_t selection : {7, -1}) {
    SCOPED_TRACE(selection);
    NewGame();
    // Shows a valid page first, so the next showing has something to hide.
    OpenTerritory(kSouthAmerica, 0);
    store().SetInt("MySelection", selection);
    ShowPanel(kTerritoryScreen);
    EXPECT_EQ(PagesShown(), std::vector<bool>(6, false));
    const std::vector<TabState> before = AllTabs();
    // Called directly, since there is no page on screen whose buttons could be pressed. Both
    // components have to ignore a selection outside their three entries and leave all six pages as
    // they were.
    Get<NAmericaOne>(kPanels[kTerritoryScreen]).OpenSecurityTab();
    Get<NAmericatwo>(kPanels[kTerritoryScreen]).OpenDeliveryTab();
    EXPECT_EQ(AllTabs(), before);
  }
}

}  // namespace
}  // namespace turf
