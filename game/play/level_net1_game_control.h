#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"

namespace game {

// The level controller of a downloaded level: counts finds, lays out the star
// tally, shows hints and ends the level with the award.
class LevelNet1_GameControl : public engine::Component {
  TS_COMPONENT(LevelNet1_GameControl)
 public:
  std::vector<engine::Ref<engine::GameObject>> quanRight;
  engine::Ref<engine::GameObject> awardObject;
  engine::Ref<engine::GameObject> bgObject;
  int needCount = 0;
  int count = 0;
  std::vector<engine::Ref<engine::GameObject>> starInitObjects;
  std::vector<engine::Ref<engine::GameObject>> starsPos;
  bool isGameEnd = false;
  int timeCount = 0;
  engine::Ref<engine::AudioSource> voice_AudioSource;

  void InitData();
  bool CheckGameEnd();
  void ShowAwardObject();
  void SayGoodSound();
  void PlayGuiderSound();
  void ShowHelpTip();
  void TimeCountAdd();
  void ClickBackToMap();
  void ChangeAtlasSpriteImage(engine::GameObject* targetObj, const std::string& imageName);
  // The level loader calls this once the level is built: the start prompt
  // follows 1.5 s later.
  void ScheduleGuiderSound();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;

 private:
  void FitTallyStrip();
};

}  // namespace game
