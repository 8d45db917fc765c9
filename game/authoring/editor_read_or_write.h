#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/scene_object.h"

namespace game {

enum class NeedReadOrWrite { Read = 0, Write = 1 };

// The authoring switch: Write mode exports the hand-placed layout, Read mode
// leaves the scene builder active instead.
class EditorReadOrWrite : public engine::Component {
  TS_COMPONENT(EditorReadOrWrite)
 public:
  engine::Ref<engine::SceneObject> editorReadData;
  engine::Ref<engine::SceneObject> createSceneDataControl;
  std::string levelName;
  int needFindCount = 1;
  NeedReadOrWrite needReadOrWrite = NeedReadOrWrite::Read;

  void Action();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game

namespace engine {
template <>
struct EnumTraits<game::NeedReadOrWrite> {
  static std::span<const std::pair<std::string_view, game::NeedReadOrWrite>> Values();
};
}  // namespace engine
