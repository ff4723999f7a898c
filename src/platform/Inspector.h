#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Picture.h"

namespace turf {

class Component;
class GameObject;

// A field holding a pointer to an element of some component class T, read as a Component
// through a plain function made once per T: the listing carries no function object per field.
struct ElementRef {
  const void* field;  // the T* itself
  const Component* (*read)(const void* field);
  const Component* get() const { return read(field); }
};

// A field holding a list of pointers to elements of some component class T, read the same way.
struct ElementListRef {
  const void* field;  // the std::vector<T*> itself
  std::size_t (*count)(const void* field);
  const Component* (*at)(const void* field, std::size_t index);
  std::size_t size() const { return count(field); }
  const Component* operator[](std::size_t index) const { return at(field, index); }
};

// A component's fields, named once, as an engine inspector shows them. Tools (the runner's
// `get`, a debug overlay) read values through these references; nothing in the game does, yet
// every component's listing is in the player's module, so it is kept to a name and a pointer.
struct FieldRef {
  using Value = std::variant<const std::int32_t*, const float*, const std::string*, const bool*,
                             const Picture*, const std::vector<Picture>*, ElementRef,
                             ElementListRef, GameObject* const*, const std::vector<GameObject*>*>;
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
  void Add(std::string_view name, GameObject* const& object) { Push(name, &object); }
  void Add(std::string_view name, const std::vector<GameObject*>& list) { Push(name, &list); }

  template <class T>
  void Add(std::string_view name, T* const& element) {
    Push(name, ElementRef{&element, &ReadElement<T>});
  }
  template <class T>
  void Add(std::string_view name, const std::vector<T*>& list) {
    Push(name, ElementListRef{&list, &CountElements<T>, &ReadElementAt<T>});
  }

  const std::vector<FieldRef>& fields() const { return fields_; }
  const FieldRef* Find(std::string_view name) const;

 private:
  template <class T>
  static const Component* ReadElement(const void* field) {
    return *static_cast<T* const*>(field);
  }
  template <class T>
  static std::size_t CountElements(const void* field) {
    return static_cast<const std::vector<T*>*>(field)->size();
  }
  template <class T>
  static const Component* ReadElementAt(const void* field, std::size_t index) {
    return (*static_cast<const std::vector<T*>*>(field))[index];
  }

  void Push(std::string_view name, FieldRef::Value value);
  std::vector<FieldRef> fields_;
};

// A component's public operations, as buttons bind them: no argument or one integer. The
// member is called on its component directly, so an operation costs no function object.
struct Operation {
  std::string_view name;
  bool takesInt = false;
  Component* self = nullptr;
  void (Component::*withoutArgument)() = nullptr;
  void (Component::*withInt)(int) = nullptr;
  // The integer a listing fixes for a member that takes one (a purchase of one slot).
  int boundArgument = 0;

  // `argument` is the caller's integer where the operation takes one, and ignored otherwise.
  void Run(int argument) const;
};

class OperationList {
 public:
  // A member operation of `self`; whether it takes the integer follows from its signature.
  template <class C>
  void Add(std::string_view name, C* self, void (C::*op)()) {
    ops_.push_back({name, false, self, static_cast<void (Component::*)()>(op)});
  }
  template <class C>
  void Add(std::string_view name, C* self, void (C::*op)(int)) {
    ops_.push_back({name, true, self, nullptr, static_cast<void (Component::*)(int)>(op)});
  }
  // A member of `self` that takes an integer, called with `argument`: the operation takes none.
  template <class C>
  void Add(std::string_view name, C* self, void (C::*op)(int), int argument) {
    ops_.push_back(
        {name, false, self, nullptr, static_cast<void (Component::*)(int)>(op), argument});
  }
  const Operation* Find(std::string_view name) const;
  const std::vector<Operation>& operations() const { return ops_; }

 private:
  std::vector<Operation> ops_;
};

}  // namespace turf
