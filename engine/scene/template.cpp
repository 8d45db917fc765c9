/*
 * Copies object trees in two passes and places the result in the current world. The first pass
 * rebuilds objects and components outside any world while recording which original became which
 * copy; the second uses that map to let fields referring into the tree be remapped. Only then does
 * the finished copy join a parent or the root list, so it is never activated half built. The other
 * Clone overloads end in the one that takes an object and a place.
 */
#include "engine/scene/template.h"

#include "engine/core/log.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::shared_ptr<SceneObject> CopyNode(const SceneObject& src, CloneMap& map,
                                      std::vector<std::pair<Component*, const TypeInfo*>>& copies) {
  auto dst = std::make_shared<SceneObject>(src.name());
  dst->transform().SetLocalPosition(src.transform().localPosition());
  dst->transform().SetLocalRotation(src.transform().localRotation());
  dst->transform().SetLocalScale(src.transform().localScale());
  // The copy has no world yet, so this only stores the flag.
  dst->SetActive(src.active());
  map.objects[&src] = dst.get();
  for (const auto& c : src.components()) {
    const TypeInfo& t = c->type();
    std::shared_ptr<Component> copy = t.clone ? t.clone(*c) : nullptr;
    // A component that cannot be copied is logged and left out; the rest of the tree is still
    // cloned.
    if (!copy) {
      Log::Error("cannot copy component " + t.name + " of \"" + src.name() + "\"");
      continue;
    }
    map.components[c.get()] = copy.get();
    copies.emplace_back(copy.get(), &t);
    dst->AttachComponent(std::move(copy));
  }
  for (const auto& child : src.children()) {
    auto c = CopyNode(*child, map, copies);
    // Local values were copied already; keeping the world position would recompute them from the
    // new parent.
    c->SetParent(dst.get(), false);
  }
  return dst;
}

}  // namespace

std::shared_ptr<SceneObject> CloneTree(const SceneObject& original) {
  CloneMap map;
  std::vector<std::pair<Component*, const TypeInfo*>> copies;
  auto root = CopyNode(original, map, copies);
  // Waits for the whole tree, because a field may refer to an object that is copied later than its
  // own component.
  for (auto& [comp, type] : copies) {
    for (const auto& f : type->fields) {
      if (f.remap) f.remap(*comp, map);
    }
  }
  return root;
}

SceneObject* Clone(SceneObject* original, const Vec3& position, const Vec3& rotation, SceneObject* parent) {
  if (!original) {
    Log::Error("Clone of nothing");
    return nullptr;
  }
  World* w = World::Current();
  if (!w) {
    Log::Error("Clone without a world");
    return nullptr;
  }
  auto copy = CloneTree(*original);
  copy->SetName(original->name() + " copy");
  // Set while the copy has no parent, so local and world values are the same; SetParent below then
  // preserves them as world values.
  copy->transform().SetLocalPosition(position);
  copy->transform().SetLocalRotation(rotation);
  SceneObject* raw = copy.get();
  if (parent && parent->inWorld()) {
    // Parent first, so OnCreate already sees the final place in the tree.
    raw->SetParent(parent, true);
  } else {
    w->AddRoot(copy);
  }
  return raw;
}

SceneObject* Clone(SceneObject* original) {
  // The typed null picks the object overload, which logs and returns null.
  if (!original) return Clone(original, {}, {});
  return Clone(original, original->transform().position(), original->transform().rotation());
}

SceneObject* Clone(const Template& tmpl, const Vec3& position, const Vec3& rotation, SceneObject* parent) {
  return Clone(tmpl.root.get(), position, rotation, parent);
}

SceneObject* Clone(const TemplateRef& tmpl, const Vec3& position, const Vec3& rotation, SceneObject* parent) {
  if (!tmpl) {
    Log::Error("Clone of a missing template");
    return nullptr;
  }
  return Clone(*tmpl, position, rotation, parent);
}

}  // namespace engine
