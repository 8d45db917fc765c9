#pragma once

#include "engine/scene/game_object.h"

namespace game {

class LevelNet1_GameControl;

// One mark of a downloaded level's difference (left or right picture).
class BicButtonForNet : public engine::Component {
  TS_COMPONENT(BicButtonForNet)
 public:
  engine::Ref<engine::GameObject> starObj;
  engine::AudioClipRef clickSound;
  engine::TemplateRef particlePrefb;
  int group = 0;
  bool isClick = false;
  engine::Ref<LevelNet1_GameControl> gameControl;
  engine::Vec3 vt{};

  void OnDown();
  void SetOtherFalse();
  void StarTo();
  void CreateParticle();
  void changeAtlasSpriteAlphaColor(engine::GameObject* targetObj, float value);

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;

 private:
  void FindControl();
};

}  // namespace game
