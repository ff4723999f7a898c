/*
 * Turns the back button on at each showing; hiding it is left to others.
 */
#include "flow/OffersBack.h"

#include "platform/GameObject.h"

namespace turf {

void OffersBack::OnShown() {
  backBtn->SetShown(true);
}

void OffersBack::DescribeFields(FieldList& f) const {
  f.Add("backBtn", backBtn);
}

}  // namespace turf
