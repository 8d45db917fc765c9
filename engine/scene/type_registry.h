/*
 * Describes component types at run time, so that objects can be built, copied and called by name.
 * Slot holds one static table per type, which registration fills and TypeOf reads; the registry
 * itself just lists the tables that were registered.
 */
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The types components declare their fields with come along; the JSON
// reading of them lives in field_codec.h, for registration code only.
#include "engine/core/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/core/status.h"
#include "engine/scene/component.h"
#include "engine/scene/enum_traits.h"
#include "engine/scene/load_context.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "engine/scene/value.h"

namespace engine {

template <class T>
class TypeBuilder;

using Json = nlohmann::ordered_json;

// One member of a component, reached without knowing its type: apply reads it from JSON, and remap
// runs after a tree was copied to turn references to originals into references to their copies.
struct FieldInfo {
  Name name;
  std::string label;
  std::function<Status(Component&, const Json&, LoadContext&)> apply;
  std::function<void(Component&, const CloneMap&)> remap;
};

struct MethodInfo {
  Name name;
  std::function<void(Component&, const Value&)> call;
};

class TypeInfo {
 public:
  std::string name;
  Name id;
  std::function<std::shared_ptr<Component>()> create;
  // May give null, for a type without a copy constructor.
  std::function<std::shared_ptr<Component>(const Component&)> clone;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  bool safeForDownload = false;

  // The result points into the vector, so registering the type again makes it invalid.
  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(Name method) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  // Defined in type_builder.h, which registration code includes.
  template <class T>
  TypeBuilder<T> Type();

  const TypeInfo* Find(std::string_view typeName) const;
  std::vector<const TypeInfo*> All() const { return types_; }

  template <class T>
  static TypeInfo& Slot() {
    // Lives as long as the program, so pointers to it stay good. Name and id are set on first use,
    // so TypeOf also works for a type not yet registered, whose tables are then empty.
    static TypeInfo info = [] {
      TypeInfo i;
      i.name = T::kTypeName;
      i.id = Name(T::kTypeName);
      return i;
    }();
    return info;
  }

 private:
  void Add(TypeInfo* info);
  // Not owned; these are the statics inside Slot.
  std::vector<const TypeInfo*> types_;
};

template <class T>
const TypeInfo& TypeOf() {
  return TypeRegistry::Slot<T>();
}

}  // namespace engine
