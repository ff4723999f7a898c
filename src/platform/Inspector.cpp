#include "platform/Inspector.h"

#include "platform/Component.h"

namespace turf {

// Out of line so that a listing's every field is a call, not a copy of the vector's growth.
void FieldList::Push(std::string_view name, FieldRef::Value value) {
  fields_.push_back({name, value});
}

const FieldRef* FieldList::Find(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

void Operation::Run(int argument) const {
  if (withoutArgument != nullptr) {
    (self->*withoutArgument)();
  } else {
    (self->*withInt)(takesInt ? argument : boundArgument);
  }
}

const Operation* OperationList::Find(std::string_view name) const {
  for (const auto& o : ops_) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

}  // namespace turf
