#include "flow/WelcomeLoad.h"

#include "platform/FillBar.h"
#include "platform/GameObject.h"

namespace turf {

Routine WelcomeLoad::Run() {
  // waittime is not reset when the bar completes, so a second showing ends here at once.
  while (waittime <= kFull) {
    co_await WaitSeconds{kStepSeconds};
    waittime += kStep;
    loadingbar->SetFill(waittime);
    if (waittime >= kFull) {
      gameObject().SetShown(false);
      welcomepanel->SetShown(true);
    }
  }
}

TURF_DEFINE_FIELDS(WelcomeLoad, TURF_WELCOME_LOAD_FIELDS)

}  // namespace turf
