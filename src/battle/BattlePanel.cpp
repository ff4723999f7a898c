/*
 * Picks the battle's backdrop by the stored continent selection, which is read once, when the
 * panel first becomes active.
 */
#include "battle/BattlePanel.h"

#include "platform/ListEntry.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

void BattlePanel::OnFirstActive() {
  EnvActive(store().GetInt(keys::kMySelection));
}

void BattlePanel::EnvActive(int myInt) {
  ShowOnly(envPanels, myInt);
}

void BattlePanel::DescribeFields(FieldList& f) const {
  f.Add("envPanels", envPanels);
}

}  // namespace turf
