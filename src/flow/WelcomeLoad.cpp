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

void WelcomeLoad::DescribeFields(FieldList& f) const {
  f.Add("welcomepanel", welcomepanel);
  f.Add("loadingbar", loadingbar);
  f.Add("waittime", waittime);
}

}  // namespace turf
