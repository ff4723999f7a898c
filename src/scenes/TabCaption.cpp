/*
 * Each frame, picks the caption's colour by comparing picture names, once both elements are set.
 */
#include "scenes/TabCaption.h"

#include "platform/Label.h"
#include "platform/PictureElement.h"

namespace turf {

void TabCaption::Tick(float /*dt*/) {
  if (face == nullptr || caption == nullptr) return;
  caption->color = face->picture.name == openFace.name ? openColor : closedColor;
}

}  // namespace turf
