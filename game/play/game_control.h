#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"

namespace game {

// The level controller of a built-in level scene ("levelA_1" ..): marks, star
// slots and the difference count are all placed in the scene.
class GameControl : public engine::Component {
  TS_COMPONENT(GameControl)
 public:
  std::vector<engine::Ref<engine::GameObject>> quan;
  engine::Ref<engine::GameObject> awardObject;
  int needCount = 0;
  int count = 0;
  std::vector<engine::Ref<engine::GameObject>> starsPos;
  bool isGameEnd = false;
  int timeCount = 0;
  engine::Ref<engine::AudioSource> voice_AudioSource;

  bool CheckGameEnd();
  void ShowAwardObject();
  void SayGoodSound();
  void PlayGuiderSound();
  void ShowHelpTip();
  void TimeCountAdd();
  void ClickBackToMap();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
