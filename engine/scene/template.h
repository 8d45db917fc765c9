#pragma once

#include <memory>
#include <string>

#include "engine/core/asset_source.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;

// A stored object tree that is cloned into the scene. Its prototype is
// never awake and belongs to no world.
class Template {
 public:
  std::shared_ptr<SceneObject> root;
  std::string source;
  std::shared_ptr<AssetSource> assets;
};

using TemplateRef = std::shared_ptr<const Template>;

// Deep copy of a template or an object, root named "<name> copy"; references
// inside the copy point into the copy. Placed at the top of the world, or
// under parent.
SceneObject* Clone(const Template& tmpl, const Vec3& position, const Vec3& rotation,
                   SceneObject* parent = nullptr);
SceneObject* Clone(const TemplateRef& tmpl, const Vec3& position, const Vec3& rotation,
                   SceneObject* parent = nullptr);
SceneObject* Clone(SceneObject* original, const Vec3& position, const Vec3& rotation,
                   SceneObject* parent = nullptr);
SceneObject* Clone(SceneObject* original);

// The copy itself, outside any world; used by Clone and the loader.
std::shared_ptr<SceneObject> CloneTree(const SceneObject& original);

}  // namespace engine
