#include "territories/WorldMap.h"

#include <array>

#include "platform/FillBar.h"
#include "platform/Label.h"
#include "platform/Numbers.h"
#include "platform/PictureElement.h"
#include "platform/PreferenceStore.h"
#include "state/GameManager.h"
#include "territories/Territories.h"

namespace turf {

using namespace territory;

void WorldMap::ShowSavedConquests() {
  // The region stars move only at a conquest, once in the whole game, so a new run would show
  // them at the scene's zero beside the conquered ticks. The first showing of each run starts
  // them, and the region counters that the next conquest adds to, from the conquests the save
  // already holds: the territories that show a tick. Nothing is written here. (Not at
  // creation: created calls leave alone what the scene set.)
  for (int t = 0; t < kTerritories; ++t) {
    if (store().GetString(kTerritoryKeys[t].conquered) == kConquestValue) Advance(t);
  }
}

void WorldMap::OnShown() {
  if (!showedSavedConquests_) {
    ShowSavedConquests();
    showedSavedConquests_ = true;
  }
  for (int t = 0; t < kTerritories; ++t) {
    const TerritoryKeys& keys = kTerritoryKeys[t];
    // Conquered once all three categories are counted, and only the first time.
    if (store().GetInt(keys.progress) < kCategories || store().Contains(keys.conquered)) continue;
    store().SetString(keys.conquered, kConquestValue);
    Advance(t);
  }
  // From the saved markers, so ticks survive restarts; a marker with another value shows none.
  for (int t = 0; t < kTerritories; ++t) {
    if (store().GetString(kTerritoryKeys[t].conquered) == kConquestValue) {
      (this->*kWorldTickPlaces[t])->picture = yesmark;
    }
  }
  GameManager::instance->ResetStrength();
}

void WorldMap::Advance(int territory) {
  const int continent = territory / kTerritoryNumbers;
  std::array<std::int32_t*, kContinents> regionCounters{&northareaprogress, &Southareaprogress,
                                                        &europareaprogress};
  std::int32_t& stars = *regionCounters[continent];
  stars += kStarsPerTerritory;  // at most twice a game: the marker makes each conquest once
  FillBar* bar = this->*kWorldRegions[continent].bar;
  bar->SetFill(bar->fill() + kStarFill);
  (this->*kWorldRegions[continent].label)->SetText(NumberText(stars, "/6"));
}

void WorldMap::DescribeFields(FieldList& f) const {
  f.Add("starimgfill", starimgfill);
  f.Add("SAstaringFill", SAstaringFill);
  f.Add("EurostaringFill", EurostaringFill);
  f.Add("starvaluetxt", starvaluetxt);
  f.Add("SAstarvaluetxt", SAstarvaluetxt);
  f.Add("Eustarvaluetxt", Eustarvaluetxt);
  f.Add("northareaprogress", northareaprogress);
  f.Add("Southareaprogress", Southareaprogress);
  f.Add("europareaprogress", europareaprogress);
  f.Add("yesmark", yesmark);
  f.Add("N1YesNo", N1YesNo);
  f.Add("N2YesNo", N2YesNo);
  f.Add("SA1YesNo", SA1YesNo);
  f.Add("SA2YesNo", SA2YesNo);
  f.Add("Europ1YesNo", Europ1YesNo);
  f.Add("Europ2YesNo", Europ2YesNo);
}

}  // namespace turf
