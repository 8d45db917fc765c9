#pragma once

#include "engine/scene/scene_object.h"

namespace game {

// A button that opens a built-in level scene by its index in levelNames.
class LevelBtnControl : public engine::Component {
  TS_COMPONENT(LevelBtnControl)
 public:
  int levelIdx = 1;
  std::string levelName;

  void GoToLevel();
  void SetNoClick();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
