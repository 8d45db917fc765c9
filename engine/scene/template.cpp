/*
 * Copies object trees and puts the copies into the current world. Copying takes two passes: the
 * first builds the objects and components and records which original became which copy, the second
 * lets each registered field redirect its references through that record. The forms of Instantiate
 * lead to the one that takes an object and a position, which names and places the copy while it is
 * still outside the world and attaches it last.
 */
#include "engine/scene/template.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/load_context.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::shared_ptr<GameObject> CopyNode(const GameObject& src, CloneMap& map,
                                     std::vector<std::pair<Component*, const TypeInfo*>>& copies) {
  auto dst = std::make_shared<GameObject>(src.name());
  dst->transform().SetLocalPosition(src.transform().localPosition());
  dst->transform().SetLocalEulerAngles(src.transform().localEulerAngles());
  dst->transform().SetLocalScale(src.transform().localScale());
  dst->SetActive(src.activeSelf());
  map.objects[&src] = dst.get();
  for (const auto& c : src.components()) {
    const TypeInfo& t = c->type();
    std::shared_ptr<Component> copy = t.clone ? t.clone(*c) : nullptr;
    // A type that cannot be copied costs just this component; the rest of the tree is still
    // copied.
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
    c->SetParent(dst.get(), false);
  }
  return dst;
}

}  // namespace

std::shared_ptr<GameObject> CloneTree(const GameObject& original) {
  CloneMap map;
  std::vector<std::pair<Component*, const TypeInfo*>> copies;
  auto root = CopyNode(original, map, copies);
  // Waits until the whole tree is copied, since a field may refer to an object that comes later in
  // the walk.
  for (auto& [comp, type] : copies) {
    for (const auto& f : type->fields) {
      if (f.remap) f.remap(*comp, map);
    }
  }
  return root;
}

GameObject* Instantiate(GameObject* original, const Vec3& position, const Vec3& eulerAngles, GameObject* parent) {
  if (!original) {
    Log::Error("Instantiate of nothing");
    return nullptr;
  }
  World* w = World::Current();
  if (!w) {
    Log::Error("Instantiate without a world");
    return nullptr;
  }
  auto copy = CloneTree(*original);
  copy->SetName(original->name() + "(Clone)");
  copy->transform().SetLocalPosition(position);
  copy->transform().SetLocalEulerAngles(eulerAngles);
  GameObject* raw = copy.get();
  if (parent && parent->inWorld()) {
    // Parent first, so Awake already sees the final place in the hierarchy.
    raw->SetParent(parent, true);
  } else {
    // The world's list shares ownership from here, so raw outlives the local copy pointer.
    w->AddRoot(copy);
  }
  return raw;
}

GameObject* Instantiate(GameObject* original) {
  if (!original) return Instantiate(original, {}, {});
  // World values are used because the copy gets no parent: an original at local (1, 0) under an
  // unturned, unscaled parent at (5, 0) is copied to (6, 0).
  return Instantiate(original, original->transform().position(), original->transform().eulerAngles());
}

GameObject* Instantiate(const Template& tmpl, const Vec3& position, const Vec3& eulerAngles, GameObject* parent) {
  return Instantiate(tmpl.root.get(), position, eulerAngles, parent);
}

GameObject* Instantiate(const TemplateRef& tmpl, const Vec3& position, const Vec3& eulerAngles, GameObject* parent) {
  if (!tmpl) {
    Log::Error("Instantiate of a missing template");
    return nullptr;
  }
  return Instantiate(*tmpl, position, eulerAngles, parent);
}

}  // namespace engine
