/*
 * Asks the engine for focus on show; null input changes nothing.
 */
#include "scenes/FocusOnShow.h"

#include "platform/Engine.h"

namespace turf {

void FocusOnShow::OnShown() {
  if (input != nullptr) engine().SetFocus(input);
}

}  // namespace turf
