#include "scenes/Scenes.h"

namespace turf {

// Filled in by the battle screens.
void BuildBattleScreens(GameplayContext& /*context*/) {}

}  // namespace turf
