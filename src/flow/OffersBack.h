#pragma once

#include "platform/Component.h"

namespace turf {

class GameObject;

// Offers the back button each time its panel is shown: for a panel outside the panel list,
// which no routing brings up and so no routing shows back on, such as the battle-lost panel.
// Back there must take the panel away too; the scene binds that to the back button.
class OffersBack : public Component {
 public:
  GameObject* backBtn = nullptr;
  void DescribeFields(FieldList& f) const override;

  std::string_view TypeName() const override { return "OffersBack"; }

 protected:
  void OnShown() override;
};

}  // namespace turf
