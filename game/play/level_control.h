#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

class BicButton;
class BicButtonForNet;
class GameControl;
class LevelNet1_GameControl;

// The level controller written once for both level families: counts the
// finds, hints at the first mark not yet found, ends the level with the award
// and the praise. Self is the registered controller (it names the marks
// field), Mark the family's mark.
template <class Self, class Mark, bool downloaded>
class LevelControl : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> awardObject;
  int needCount = 0;
  int count = 0;
  std::vector<engine::Ref<engine::SceneObject>> starsPos;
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

 protected:
  void OnBegin() override;

  template <class Derived>
  static engine::TypeBuilder<Derived> RegisterLevel(engine::TypeBuilder<Derived> t) {
    t.Field("awardObject", &LevelControl::awardObject)
        .Field("needCount", &LevelControl::needCount)
        .Field("count", &LevelControl::count)
        .Field("starsPos", &LevelControl::starsPos)
        .Field("isGameEnd", &LevelControl::isGameEnd)
        .Field("timeCount", &LevelControl::timeCount)
        .Method("CheckGameEnd", &LevelControl::CheckGameEnd)
        .Method("ShowAwardObject", &LevelControl::ShowAwardObject)
        .Method("SayGoodSound", &LevelControl::SayGoodSound)
        .Method("PlayGuiderSound", &LevelControl::PlayGuiderSound)
        .Method("ShowHelpTip", &LevelControl::ShowHelpTip)
        .Method("TimeCountAdd", &LevelControl::TimeCountAdd)
        .Method("ClickBackToMap", &LevelControl::ClickBackToMap);
    return t;
  }
};

extern template class LevelControl<GameControl, BicButton, false>;
extern template class LevelControl<LevelNet1_GameControl, BicButtonForNet, true>;

}  // namespace game
