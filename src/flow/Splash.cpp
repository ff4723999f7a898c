/*
 * Waits in a routine, then has the engine load the gameplay scene.
 */
#include "flow/Splash.h"

#include "platform/Engine.h"

namespace turf {

Routine Splash::WaitThenLoad() {
  co_await WaitSeconds{kSeconds};
  engine().LoadScene(kGameplayScene);
}

}  // namespace turf
