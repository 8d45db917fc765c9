#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_source.h"
#include "engine/core/status.h"
#include "engine/scene/template.h"

namespace engine {

class SceneObject;

// Reads scenes (a list of root objects) and templates (one root object) from
// JSON. Any fault fails the whole load with one error text naming the file and
// the item; nothing half-built escapes.
class SceneLoader {
 public:
  using Roots = std::vector<std::shared_ptr<SceneObject>>;

  // What a scene's components load once the scene before it has gone (its
  // pictures), so the two scenes' pixels never share the memory.
  using AfterRelease = std::vector<std::function<void()>>;

  // Missing when there is no such scene file. With afterRelease, the loads
  // that wait for the old scene's release are handed over to be run then;
  // without it they run before this returns.
  static Result<Roots> LoadScene(const std::string& sceneName, AfterRelease* afterRelease = nullptr);
  static Result<Roots> ParseScene(std::string_view text, const std::string& file,
                                  std::shared_ptr<AssetSource> source, AfterRelease* afterRelease = nullptr);
  // Missing when the source has no such template.
  static Result<TemplateRef> LoadTemplate(const std::string& path, std::shared_ptr<AssetSource> source,
                                          int depth = 0);
  static Result<std::shared_ptr<Template>> ParseTemplate(std::string_view text, const std::string& file,
                                                         std::shared_ptr<AssetSource> source, int depth = 0);
  static void ClearCache();

  // The atlas sprites of a scene's active objects (components naming an
  // "atlas" and a "spriteName"), read from its file without building it: what
  // its first frame draws. Empty when the scene cannot be read.
  struct SpriteUse {
    std::string atlas, sprite;
  };
  static std::vector<SpriteUse> AtlasSpritesOf(const std::string& sceneName);
};

}  // namespace engine
