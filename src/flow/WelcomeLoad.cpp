#include "flow/WelcomeLoad.h"

#include "platform/FillBar.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

Routine WelcomeLoad::Run() {
  // waittime is not reset when the bar completes, so a second showing ends here at once.
  while (waittime <= kFull) {
    co_await WaitSeconds{kStepSeconds};
    waittime += kStep;
    loadingbar->SetFill(waittime);
    if (waittime >= kFull) {
      gameObject().SetActive(false);
      welcomepanel->SetActive(true);
    }
  }
}

void MessageOne::OnEnable() { bossname->SetText(store().GetString(keys::kMyName) + " !"); }

}  // namespace turf
