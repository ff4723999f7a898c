/*
 * Reads the stored name afresh at each showing, so a changed one appears: "Tony" gives "Tony !".
 */
#include "flow/MessageOne.h"

#include "platform/Label.h"
#include "platform/PreferenceStore.h"
#include "state/SaveKeys.h"

namespace turf {

void MessageOne::OnShown() {
  bossname->SetText(store().GetString(keys::kMyName) + " !");
}

void MessageOne::DescribeFields(FieldList& f) const {
  f.Add("bossname", bossname);
}

}  // namespace turf
