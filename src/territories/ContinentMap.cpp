#include "territories/ContinentMap.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/Engine.h"
#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/ListEntry.h"
#include "platform/Numbers.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

using namespace territory;

namespace {

// The counter fields are declared first territories first (N1, S1, E1, N2, S2, E2).
constexpr std::array<int, kTerritories> kCounterOrder{
    TerritoryIndex(kNorthAmerica, 0), TerritoryIndex(kSouthAmerica, 0), TerritoryIndex(kEurope, 0),
    TerritoryIndex(kNorthAmerica, 1), TerritoryIndex(kSouthAmerica, 1), TerritoryIndex(kEurope, 1)};

constexpr int LevelIndex(int number, int category, int slot) {
  return (number * kCategories + category) * kSlots + slot;
}

}  // namespace

void ContinentMap::ShowSavedProgress() {
  // The bars and labels move only when a category is counted, once in the whole game, so a
  // new run would show every count at the scene's zero: to a player, progress lost. The first
  // showing of each run starts them where the saved counters stand, as the steps of earlier
  // runs left them. Nothing is counted or written here. (Not at creation: created calls leave
  // alone what the scene set.)
  for (int t = 0; t < kTerritories; ++t) {
    const std::int32_t counted = store().GetInt(kTerritoryKeys[t].progress);
    if (counted <= 0) continue;
    FillBar* bar = this->*kContinentMapTerritories[t].bar;
    for (std::int32_t step = 0; step < std::min(counted, kCategories); ++step) {
      bar->SetFill(bar->fill() + kProgressStep);
    }
    (this->*kContinentMapTerritories[t].progress)->SetText(NumberText(counted, "/3"));
  }
}

void ContinentMap::OnShown() {
  if (!showedSavedProgress_) {
    ShowSavedProgress();
    showedSavedProgress_ = true;
  }
  for (int t = 0; t < kTerritories; ++t) counters_[t] = store().GetInt(kTerritoryKeys[t].progress);
  for (int number = 0; number < kTerritoryNumbers; ++number) {
    for (int category = 0; category < kCategories; ++category) CheckCategory(number, category);
  }
  SetRulerName();
  EnvActive(store().GetInt(keys::kMySelection));
  // Last, so an advertisement that fails or never comes changes nothing else here.
  engine().ads().ShowInterstitialIfReady();
}

void ContinentMap::CheckCategory(int number, int category) {
  for (int slot = 0; slot < kSlots; ++slot) {
    levels_[LevelIndex(number, category, slot)] =
        store().GetInt(kLevelKeys[number][category][slot].view());
  }
  for (int continent = 0; continent < kContinents; ++continent) {
    bool complete = true;
    for (int stat = 0; stat < kStatsPerCategory; ++stat) {
      complete =
          complete && levels_[LevelIndex(number, category, Slot(continent, stat))] >= kTopLevel;
    }
    const std::string_view marker = kCompletionMarkers[number][category][continent];
    if (!complete || store().Contains(marker)) continue;

    const int t = TerritoryIndex(continent, number);
    store().SetString(marker, kCompletionValue);
    // A counter the game wrote is at most 3; a tampered one at the top must not wrap.
    if (counters_[t] < std::numeric_limits<std::int32_t>::max()) ++counters_[t];
    store().SetInt(kTerritoryKeys[t].progress, counters_[t]);
    FillBar* bar = this->*kContinentMapTerritories[t].bar;
    bar->SetFill(bar->fill() + kProgressStep);
    (this->*kContinentMapTerritories[t].progress)->SetText(NumberText(counters_[t], "/3"));
    Outcome counted(Outcome::Kind::CategoryCounted);
    counted.territory = t;
    counted.category = category;
    counted.level = counters_[t];
    Report(counted);
    if (counters_[t] == kCategories) {
      counted.kind = Outcome::Kind::TerritoryConquered;
      counted.name = store().GetString(keys::kMyName);
      Report(std::move(counted));
    }
  }
}

void ContinentMap::SetRulerName() {
  for (int t = 0; t < kTerritories; ++t) {
    (this->*kContinentMapTerritories[t].ruler)
        ->SetText(counters_[t] >= kCategories ? std::string_view(store().GetString(keys::kMyName))
                                              : kStreetRuler);
  }
}

void ContinentMap::EnvActive(int myInt) {
  // A continent index from a tampered save may have no backdrop; then none is shown.
  ShowOnly(envPanels, myInt);
}

void ContinentMap::SetContinent(int continentnum) {
  store().SetInt(keys::kContinent, continentnum);
}

void ContinentMap::DescribeFields(FieldList& f) const {
  for (int number = 0; number < kTerritoryNumbers; ++number) {
    for (int category = 0; category < kCategories; ++category) {
      for (int slot = 0; slot < kSlots; ++slot) {
        f.Add(kMapLevelNames[number][category][slot].view(),
              levels_[LevelIndex(number, category, slot)]);
      }
    }
  }
  f.Add("NoneProgessimg", NoneProgessimg);
  f.Add("Ntwoprogressimg", Ntwoprogressimg);
  f.Add("SProgessimg", SProgessimg);
  f.Add("Stwoprogressimg", Stwoprogressimg);
  f.Add("EProgessimg", EProgessimg);
  f.Add("Etwoprogressimg", Etwoprogressimg);
  f.Add("NoneProgesstxt", NoneProgesstxt);
  f.Add("Ntwoprogresstxt", Ntwoprogresstxt);
  f.Add("SProgesstxt", SProgesstxt);
  f.Add("Stwoprogresstxt", Stwoprogresstxt);
  f.Add("EProgesstxt", EProgesstxt);
  f.Add("Etwoprogresstxt", Etwoprogresstxt);
  for (int t : kCounterOrder) f.Add(kContinentMapTerritories[t].counterName, counters_[t]);
  f.Add("N1rulename", N1rulename);
  f.Add("N2rulername", N2rulername);
  f.Add("S1rulename", S1rulename);
  f.Add("S2rulername", S2rulername);
  f.Add("E1rulename", E1rulename);
  f.Add("E2rulername", E2rulername);
  f.Add("envPanels", envPanels);
}

}  // namespace turf
