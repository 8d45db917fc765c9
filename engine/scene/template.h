#pragma once

#include <memory>
#include <string>

#include "engine/core/asset_source.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

// A stored object hierarchy that is cloned into the scene. Its prototype is
// never awake and belongs to no world.
class Template {
 public:
  std::shared_ptr<GameObject> root;
  std::string source;
  std::shared_ptr<AssetSource> assets;
};

using TemplateRef = std::shared_ptr<const Template>;

// Deep copy of a template or an object, root named "<name>(Clone)"; references
// inside the copy point into the copy. Placed at the top of the world, or
// under parent.
GameObject* Instantiate(const Template& tmpl, const Vec3& position, const Vec3& eulerAngles,
                        GameObject* parent = nullptr);
GameObject* Instantiate(const TemplateRef& tmpl, const Vec3& position, const Vec3& eulerAngles,
                        GameObject* parent = nullptr);
GameObject* Instantiate(GameObject* original, const Vec3& position, const Vec3& eulerAngles,
                        GameObject* parent = nullptr);
GameObject* Instantiate(GameObject* original);

// The copy itself, outside any world; used by Instantiate and the loader.
std::shared_ptr<GameObject> CloneTree(const GameObject& original);

}  // namespace engine
