#include "flow/OffersBack.h"

#include "platform/GameObject.h"

namespace turf {

void OffersBack::OnShown() {
  backBtn->SetShown(true);
}

TURF_DEFINE_FIELDS(OffersBack, TURF_OFFERS_BACK_FIELDS)

}  // namespace turf
