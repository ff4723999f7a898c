#include "flow/MessageOne.h"

#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

void MessageOne::OnShown() {
  bossname->SetText(store().GetString(keys::kMyName) + " !");
}

TURF_DEFINE_FIELDS(MessageOne, TURF_MESSAGE_ONE_FIELDS)

}  // namespace turf
