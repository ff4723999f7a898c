#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Picture.h"

namespace turf {

class Component;
class GameObject;

// A component's fields, named once, as an engine inspector shows them. Tools (the runner's
// `get`, a debug overlay) read values through these references; nothing in the game does.
struct FieldRef {
  using ComponentList = std::function<std::vector<const Component*>()>;
  using ObjectList = std::function<std::vector<const GameObject*>()>;
  using Value =
      std::variant<const std::int32_t*, const float*, const std::string*, const bool*,
                   const Picture*, const std::vector<Picture>*, std::function<const Component*()>,
                   std::function<const GameObject*()>, ComponentList, ObjectList>;
  std::string_view name;
  Value value;
};

class FieldList {
 public:
  void Add(std::string_view name, const std::int32_t& v) { Push(name, &v); }
  void Add(std::string_view name, const float& v) { Push(name, &v); }
  void Add(std::string_view name, const std::string& v) { Push(name, &v); }
  void Add(std::string_view name, const bool& v) { Push(name, &v); }
  void Add(std::string_view name, const Picture& v) { Push(name, &v); }
  void Add(std::string_view name, const std::vector<Picture>& v) { Push(name, &v); }

  template <class T>
  void Add(std::string_view name, T* const& element) {
    if constexpr (std::is_base_of_v<GameObject, T>) {
      Push(name, std::function<const GameObject*()>([&element] { return element; }));
    } else {
      Push(name,
           std::function<const Component*()>([&element]() -> const Component* { return element; }));
    }
  }

  template <class T>
  void Add(std::string_view name, const std::vector<T*>& list) {
    if constexpr (std::is_base_of_v<GameObject, T>) {
      Push(name, FieldRef::ObjectList(
                     [&list] { return std::vector<const GameObject*>(list.begin(), list.end()); }));
    } else {
      Push(name, FieldRef::ComponentList([&list] {
             std::vector<const Component*> out;
             for (T* e : list) out.push_back(e);
             return out;
           }));
    }
  }

  const std::vector<FieldRef>& fields() const { return fields_; }
  const FieldRef* Find(std::string_view name) const {
    for (const auto& f : fields_) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }

 private:
  void Push(std::string_view name, FieldRef::Value v) { fields_.push_back({name, std::move(v)}); }
  std::vector<FieldRef> fields_;
};

// A component's public operations, as buttons bind them: no argument or one integer.
struct Operation {
  std::string_view name;
  bool takesInt = false;
  std::function<void(int)> run;
};

class OperationList {
 public:
  void Add(std::string_view name, std::function<void()> op) {
    ops_.push_back({name, false, [op = std::move(op)](int) { op(); }});
  }
  void AddWithInt(std::string_view name, std::function<void(int)> op) {
    ops_.push_back({name, true, std::move(op)});
  }
  // A member operation of `self`; whether it takes the integer follows from its signature.
  template <class C>
  void Add(std::string_view name, C* self, void (C::*op)()) {
    Add(name, [self, op] { (self->*op)(); });
  }
  template <class C>
  void Add(std::string_view name, C* self, void (C::*op)(int)) {
    AddWithInt(name, [self, op](int n) { (self->*op)(n); });
  }
  const Operation* Find(std::string_view name) const {
    for (const auto& o : ops_) {
      if (o.name == name) return &o;
    }
    return nullptr;
  }
  const std::vector<Operation>& operations() const { return ops_; }

 private:
  std::vector<Operation> ops_;
};

}  // namespace turf
