#include "scenes/Scenes.h"

namespace turf {

// Filled in by the territory screens.
void BuildTerritoryScreens(GameplayContext& /*context*/) {}

}  // namespace turf
