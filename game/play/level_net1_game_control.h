#pragma once

#include <string>
#include <vector>

#include "game/play/level_control.h"

namespace game {

// The level controller of a downloaded level: counts finds, lays out the star
// tally, shows hints and ends the level with the award.
class LevelNet1_GameControl : public LevelControl<LevelNet1_GameControl, BicButtonForNet, true> {
  TS_COMPONENT(LevelNet1_GameControl)
 public:
  std::vector<engine::Ref<engine::SceneObject>> quanRight;
  engine::Ref<engine::SceneObject> bgObject;
  std::vector<engine::Ref<engine::SceneObject>> starInitObjects;

  const std::vector<engine::Ref<engine::SceneObject>>& Marks() const { return quanRight; }

  void InitData();
  void ChangeAtlasSpriteImage(engine::SceneObject* targetObj, const std::string& imageName);
  // The level loader calls this once the level is built: the start prompt
  // follows 1.5 s later.
  void ScheduleGuiderSound();

  static void Register(engine::TypeRegistry& r);

 private:
  void FitTallyStrip();
};

}  // namespace game
