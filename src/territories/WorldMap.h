#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/Picture.h"
#include "territories/Territories.h"

namespace turf {

class FillBar;
class Label;
class PictureElement;

// The world map, where territories become conquered. Every showing marks each territory whose
// progress counter has passed 2 as conquered, once (the marker is written only when missing),
// and advances its continent's region stars; then it ticks every territory whose marker says
// "done" and resets the battle strength.
class WorldMap final : public Component {
 public:
  // Region star bars and labels of North America, South America and Europe; the stars each
  // continent's conquests made in this run only have earned (3 a conquest); the conquered tick
  // and the tick places of the six territories.
  FillBar* starimgfill = nullptr;
  FillBar* SAstaringFill = nullptr;
  FillBar* EurostaringFill = nullptr;
  Label* starvaluetxt = nullptr;
  Label* SAstarvaluetxt = nullptr;
  Label* Eustarvaluetxt = nullptr;
  Picture yesmark;
  PictureElement* N1YesNo = nullptr;
  PictureElement* N2YesNo = nullptr;
  PictureElement* SA1YesNo = nullptr;
  PictureElement* SA2YesNo = nullptr;
  PictureElement* Europ1YesNo = nullptr;
  PictureElement* Europ2YesNo = nullptr;
  void DescribeFields(FieldList& f) const override;

 private:
  std::int32_t northareaprogress = 0;
  std::int32_t Southareaprogress = 0;
  std::int32_t europareaprogress = 0;

 public:
  std::string_view TypeName() const override { return "WorldMap"; }

 protected:
  void OnShown() override;

 private:
  static constexpr std::int32_t kStarsPerTerritory = 3;
  static constexpr float kStarFill = 0.5f;

  // Region stars as far as the saved conquests go: once a run, at its first showing.
  void ShowSavedConquests();
  bool showedSavedConquests_ = false;

  // A conquest of `territory` (in territory order) on its continent's region stars.
  void Advance(int territory);
};

// The region stars of each continent: bar and label.
struct WorldRegion {
  FillBar* WorldMap::*bar;
  Label* WorldMap::*label;
};

inline constexpr std::array<WorldRegion, territory::kContinents> kWorldRegions{{
    {&WorldMap::starimgfill, &WorldMap::starvaluetxt},
    {&WorldMap::SAstaringFill, &WorldMap::SAstarvaluetxt},
    {&WorldMap::EurostaringFill, &WorldMap::Eustarvaluetxt},
}};

// Tick places in territory order.
inline constexpr std::array<PictureElement * WorldMap::*, territory::kTerritories> kWorldTickPlaces{
    &WorldMap::N1YesNo,  &WorldMap::N2YesNo,     &WorldMap::SA1YesNo,
    &WorldMap::SA2YesNo, &WorldMap::Europ1YesNo, &WorldMap::Europ2YesNo};

}  // namespace turf
