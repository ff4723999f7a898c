#include "battle/BattlePanel.h"

#include "battle/ContinentLists.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

void BattlePanel::Start() { EnvActive(store().GetInt(keys::kMySelection)); }

void BattlePanel::EnvActive(int myInt) { battle::ShowOnlyBackdrop(envPanels, myInt); }

}  // namespace turf
