/*
 * Holds the list of registered types and the linear lookups by name over types, fields, methods
 * and components. Lookups that find nothing return null.
 */
#include "engine/scene/type_registry.h"

#include "engine/core/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_object.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name.str() == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(Name method) const {
  for (const auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(TypeInfo* info) {
  for (const TypeInfo* t : types_) {
    // A type registered again keeps its TypeInfo address, so comparing pointers is enough to list
    // it once.
    if (t == info) return;
  }
  types_.push_back(info);
}

const TypeInfo* TypeRegistry::Find(std::string_view typeName) const {
  for (const TypeInfo* t : types_)
    if (t->name == typeName) return t;
  return nullptr;
}

void LogBadArgument(const TypeInfo& type, Name method) {
  Log::Error("call " + type.name + "." + method.str() + ": argument of the wrong type");
}

Status ResolveReference(const std::string& text, LoadContext& ctx, SceneObject*& object,
                        std::string& typeName) {
  // Drops a one-character prefix, so text must not be empty: substr(1) would throw. After it,
  // "A/B#Door" splits into path "A/B" and typeName "Door"; without a '#', typeName keeps what the
  // caller put in it.
  std::string path = text.substr(1);
  const size_t hash = path.find('#');
  if (hash != std::string::npos) {
    typeName = path.substr(hash + 1);
    path = path.substr(0, hash);
  }
  object = ctx.ResolvePath(path);
  if (!object) return Status::Error("no object at " + text);
  return Status::Ok();
}

Component* FindComponentByTypeName(SceneObject* object, std::string_view typeName) {
  if (!object) return nullptr;
  // With several components of the same type, the first in the object's list wins.
  for (const auto& c : object->components()) {
    if (c->type().name == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace engine
