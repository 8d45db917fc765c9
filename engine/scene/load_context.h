#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/asset_source.h"
#include "engine/core/status.h"

namespace engine {

class SceneObject;
class Component;
class Template;

// State of one scene or template load: where names resolve, and the
// references that are resolved once every object exists.
struct LoadContext {
  std::string file;
  std::string item;  // what is being read, for error lines
  std::vector<SceneObject*> roots;
  bool isTemplate = false;
  std::shared_ptr<AssetSource> source;
  std::vector<std::function<Status()>> deferred;
  // Set for a scene's load: what is to load once the old scene is released.
  std::vector<std::function<void()>>* afterRelease = nullptr;
  int depth = 0;

  // "@Root/Child" in a scene, "@Child/Grand" or "@." in a template.
  SceneObject* ResolvePath(std::string_view path) const;
  Result<std::shared_ptr<const Template>> LoadTemplate(const std::string& path);
};

// Where the objects and components of a copy came from, for remapping references.
struct CloneMap {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

}  // namespace engine
