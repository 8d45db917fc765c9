#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/content/json_text.h"

namespace game {

// Builds a downloaded level's difference objects and their two marks from the
// level layout text.
class CreateSceneDataControl : public engine::Component {
  TS_COMPONENT(CreateSceneDataControl)
 public:
  engine::TemplateRef quan_Template;
  engine::Ref<engine::SceneObject> middleCenter;
  std::string levelName;
  std::string configData;
  std::vector<std::string> groupItem;
  OrderedJson item = OrderedJson::object();

  // Both return the first fault of the layout, or none; objects built before
  // the fault stay in the scene.
  std::optional<std::string> InitSceneFromNetData(const std::string& level_Data);
  std::optional<std::string> InitScene();
  engine::SceneObject* CreateQuanObject(const engine::Vec3& pos, const std::string& obj_name,
                                        engine::SceneObject* parentObject);
  void CreateQuanChildObject(const std::string& obj_name, engine::SceneObject* quanObject,
                             const engine::Vec3& pos, int idx, int groupId,
                             const engine::Vec3& colliderBoxSize);
  // The authoring scenes read nothing back.
  void InitSceneFromEditor() {}

  static void Register(engine::TypeRegistry& r);
};

// Whether a scene is one of the four authoring scenes, where marks are shown opaque.
bool IsAuthoringScene(const std::string& sceneName);

}  // namespace game
