/*
 * Builds the run-time description of a component type: how to create and clone it, which fields
 * can be read from JSON and which methods can be called by name. TypeRegistry::Type resets the
 * type's slot and returns a builder, whose chained calls append entries to that slot. Each entry
 * wraps a typed member pointer in a lambda taking a plain Component, so callers need not know the
 * concrete type.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/name.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/value.h"

namespace engine {

// Returns false, leaving out untouched, when the held type has no conversion to A; an empty value
// therefore never converts. Numbers and bools convert into one another in part: there is no path
// between float and bool.
template <class A>
bool ConvertValue(const Value& v, A& out) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>) {
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    if (auto* f = std::get_if<float>(&v)) {
      // Casting a float outside int's range is undefined, so it is refused first. The negated test
      // also refuses NaN, for which both comparisons are false. In range, 2.9 becomes 2.
      if (!(*f >= -2147483648.0f && *f < 2147483648.0f)) return false;
      return out = static_cast<int>(*f), true;
    }
    if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
  } else if constexpr (std::is_same_v<D, float>) {
    if (auto* f = std::get_if<float>(&v)) return out = *f, true;
    if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
  } else if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
  } else if constexpr (std::is_same_v<D, SceneObject*>) {
    if (auto* g = std::get_if<SceneObject*>(&v)) return out = *g, true;
  }
  return false;
}

void LogBadArgument(const TypeInfo& type, Name method);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class V, class C>
  TypeBuilder& Field(const char* fieldName, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = Name(fieldName);
    f.label = FieldCodec<V>::Label();
    f.apply = [member](Component& c, const Json& j, LoadContext& ctx) {
      // The cast relies on the entry being used with a component that really is a T; nothing
      // checks it at run time.
      return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    f.remap = [member](Component& c, const CloneMap& map) {
      FieldCodec<V>::Remap(static_cast<T&>(c).*member, map);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class C>
  TypeBuilder& Method(const char* methodName, R (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods.push_back(
        {Name(methodName), [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  template <class R, class C, class A>
  TypeBuilder& Method(const char* methodName, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    Name n(methodName);
    info_.methods.push_back({n, [fn, n](Component& c, const Value& v) {
                               // Decaying A gives the lambda its own value to fill, so a method
                               // taking a const std::string& gets a reference that lives until the
                               // call returns.
                               std::decay_t<A> arg{};
                               if (!ConvertValue(v, arg)) {
                                 LogBadArgument(c.type(), n);
                                 return;
                               }
                               (static_cast<T&>(c).*fn)(arg);
                             }});
    return *this;
  }

  // Inherits the fields and methods registered for a base component type.
  template <class B>
  TypeBuilder& Base();

  // Allowed in templates that come from downloaded bundles.
  TypeBuilder& SafeForDownload() {
    info_.safeForDownload = true;
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Type() {
  TypeInfo& info = Slot<T>();
  // Every run registers again: start the tables afresh so they never double.
  info.fields.clear();
  info.methods.clear();
  info.safeForDownload = false;
  info.create = []() -> std::shared_ptr<Component> {
    // Types without a default constructor can still be registered; creating one through the
    // registry then yields null.
    if constexpr (std::is_default_constructible_v<T>) {
      return std::make_shared<T>();
    } else {
      return nullptr;
    }
  };
  info.clone = [](const Component& c) -> std::shared_ptr<Component> {
    if constexpr (std::is_copy_constructible_v<T>) {
      return std::make_shared<T>(static_cast<const T&>(c));
    } else {
      return nullptr;
    }
  };
  Add(&info);
  return TypeBuilder<T>(info);
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>);
  const TypeInfo& base = TypeOf<B>();
  // Copies what the base's tables hold at this moment, so the base has to be registered first.
  // Inherited entries go in front, and as lookups return the first match, they are found before an
  // entry of the same name added here. The download flag is not copied.
  info_.fields.insert(info_.fields.begin(), base.fields.begin(), base.fields.end());
  info_.methods.insert(info_.methods.begin(), base.methods.begin(), base.methods.end());
  return *this;
}

}  // namespace engine
