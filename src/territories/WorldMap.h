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
class WorldMap : public Component {
 public:
  // Region star bars and labels of North America, South America and Europe.
  FillBar* starimgfill = nullptr;
  FillBar* SAstaringFill = nullptr;
  FillBar* EurostaringFill = nullptr;
  Label* starvaluetxt = nullptr;
  Label* SAstarvaluetxt = nullptr;
  Label* Eustarvaluetxt = nullptr;
  // The conquered tick, and the tick places of the six territories.
  Picture yesmark;
  PictureElement* N1YesNo = nullptr;
  PictureElement* N2YesNo = nullptr;
  PictureElement* SA1YesNo = nullptr;
  PictureElement* SA2YesNo = nullptr;
  PictureElement* Europ1YesNo = nullptr;
  PictureElement* Europ2YesNo = nullptr;

  std::string_view TypeName() const override { return "WorldMap"; }
  void DescribeFields(FieldList& f) const override;

 protected:
  void OnShown() override;

 private:
  static constexpr std::int32_t kStarsPerTerritory = 3;
  static constexpr float kStarFill = 0.5f;

  // Conquests made in this run only: each counts 3 for its continent.
  std::int32_t northareaprogress = 0;
  std::int32_t Southareaprogress = 0;
  std::int32_t europareaprogress = 0;
};

// The region stars of each continent: bar and label, with the fields' names.
struct WorldRegion {
  FillBar* WorldMap::*bar;
  std::string_view barName;
  Label* WorldMap::*label;
  std::string_view labelName;
};

inline constexpr std::array<WorldRegion, territory::kContinents> kWorldRegions{{
    {&WorldMap::starimgfill, "starimgfill", &WorldMap::starvaluetxt, "starvaluetxt"},
    {&WorldMap::SAstaringFill, "SAstaringFill", &WorldMap::SAstarvaluetxt, "SAstarvaluetxt"},
    {&WorldMap::EurostaringFill, "EurostaringFill", &WorldMap::Eustarvaluetxt, "Eustarvaluetxt"},
}};

// Tick places in territory order.
struct WorldTickPlace {
  PictureElement* WorldMap::*place;
  std::string_view name;
};

inline constexpr std::array<WorldTickPlace, territory::kTerritories> kWorldTickPlaces{{
    {&WorldMap::N1YesNo, "N1YesNo"},
    {&WorldMap::N2YesNo, "N2YesNo"},
    {&WorldMap::SA1YesNo, "SA1YesNo"},
    {&WorldMap::SA2YesNo, "SA2YesNo"},
    {&WorldMap::Europ1YesNo, "Europ1YesNo"},
    {&WorldMap::Europ2YesNo, "Europ2YesNo"},
}};

}  // namespace turf
