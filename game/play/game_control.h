#pragma once

#include <vector>

#include "game/play/level_control.h"

namespace game {

// The level controller of a built-in level scene ("levelA_1" ..): marks, star
// slots and the difference count are all placed in the scene.
class GameControl : public LevelControl<GameControl, BicButton, false> {
  TS_COMPONENT(GameControl)
 public:
  std::vector<engine::Ref<engine::SceneObject>> quan;

  const std::vector<engine::Ref<engine::SceneObject>>& Marks() const { return quan; }

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
  void Update() override;
};

}  // namespace game
