#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "territories/Territories.h"

namespace turf {

class FillBar;
class GameObject;
class Label;

// The continent map: where finished upgrades turn into territory progress. Every showing
// reads all 54 levels and counts each category of each territory whose three levels are all
// at the top, once (its completion marker keeps it from counting again), whatever continent
// is selected; then it names the rulers, shows the selected continent's backdrop and asks for
// an advertisement. Its two territory controls store the territory number.
class ContinentMap final : public Component {
 public:
  // Progress bars and labels, then ruler labels, of North America 1, North America 2, South
  // America 1, South America 2, Europe 1 and Europe 2; the backdrops, one per continent index.
  FillBar* NoneProgessimg = nullptr;
  FillBar* Ntwoprogressimg = nullptr;
  FillBar* SProgessimg = nullptr;
  FillBar* Stwoprogressimg = nullptr;
  FillBar* EProgessimg = nullptr;
  FillBar* Etwoprogressimg = nullptr;
  Label* NoneProgesstxt = nullptr;
  Label* Ntwoprogresstxt = nullptr;
  Label* SProgesstxt = nullptr;
  Label* Stwoprogresstxt = nullptr;
  Label* EProgesstxt = nullptr;
  Label* Etwoprogresstxt = nullptr;
  Label* N1rulename = nullptr;
  Label* N2rulername = nullptr;
  Label* S1rulename = nullptr;
  Label* S2rulername = nullptr;
  Label* E1rulename = nullptr;
  Label* E2rulername = nullptr;
  std::vector<GameObject*> envPanels;
  void SetContinent(int continentnum);
  void DescribeOperations(OperationList& ops) override {
    ops.Add("SetContinent", this, &ContinentMap::SetContinent);
  }

  std::string_view TypeName() const override { return "ContinentMap"; }
  void DescribeFields(FieldList& f) const override;

 protected:
  void OnShown() override;

 private:
  static constexpr float kProgressStep = 0.34f;

  // Bars and labels as far as the saved counters stand: once a run, at its first showing.
  void ShowSavedProgress();
  bool showedSavedProgress_ = false;

  // One category of one territory number on all three continents: reads its nine levels,
  // then checks the three continents in order.
  void CheckCategory(int number, int category);
  void SetRulerName();
  void EnvActive(int myInt);

  // Working copies, reloaded at every showing: the 54 levels in the order N1seed … E2cars
  // (territory number, category, continent, stat) and the counters in territory order.
  std::array<std::int32_t,
             territory::kTerritoryNumbers * territory::kCategories * territory::kSlots>
      levels_{};
  std::array<std::int32_t, territory::kTerritories> counters_{};
};

// The screen elements of each territory, in territory order, and the name tools know its
// working copy of the progress counter by.
struct ContinentMapTerritory {
  FillBar* ContinentMap::*bar;
  Label* ContinentMap::*progress;
  Label* ContinentMap::*ruler;
  std::string_view counterName;
};

inline constexpr std::array<ContinentMapTerritory, territory::kTerritories>
    kContinentMapTerritories{{
        {&ContinentMap::NoneProgessimg, &ContinentMap::NoneProgesstxt, &ContinentMap::N1rulename,
         "N1progressamount"},
        {&ContinentMap::Ntwoprogressimg, &ContinentMap::Ntwoprogresstxt, &ContinentMap::N2rulername,
         "N2progressamount"},
        {&ContinentMap::SProgessimg, &ContinentMap::SProgesstxt, &ContinentMap::S1rulename,
         "S1progressamount"},
        {&ContinentMap::Stwoprogressimg, &ContinentMap::Stwoprogresstxt, &ContinentMap::S2rulername,
         "S2progressamount"},
        {&ContinentMap::EProgessimg, &ContinentMap::EProgesstxt, &ContinentMap::E1rulename,
         "E1progressamount"},
        {&ContinentMap::Etwoprogressimg, &ContinentMap::Etwoprogresstxt, &ContinentMap::E2rulername,
         "E2progressamount"},
    }};

}  // namespace turf
