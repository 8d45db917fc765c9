#include "game/play/game_control.h"

#include <array>

#include "engine/app/runtime.h"
#include "engine/core/platform_info.h"
#include "engine/input/input.h"
#include "engine/scene/type_builder.h"
#include "game/play/bic_button.h"
#include "game/play/level_play_family.h"

namespace game {

void GameControl::Register(engine::TypeRegistry& r) {
  r.Type<GameControl>()
      .Field("quan", &GameControl::quan)
      .Field("awardObject", &GameControl::awardObject)
      .Field("needCount", &GameControl::needCount)
      .Field("count", &GameControl::count)
      .Field("starsPos", &GameControl::starsPos)
      .Field("isGameEnd", &GameControl::isGameEnd)
      .Field("timeCount", &GameControl::timeCount)
      .Method("CheckGameEnd", &GameControl::CheckGameEnd)
      .Method("ShowAwardObject", &GameControl::ShowAwardObject)
      .Method("SayGoodSound", &GameControl::SayGoodSound)
      .Method("PlayGuiderSound", &GameControl::PlayGuiderSound)
      .Method("ShowHelpTip", &GameControl::ShowHelpTip)
      .Method("TimeCountAdd", &GameControl::TimeCountAdd)
      .Method("ClickBackToMap", &GameControl::ClickBackToMap);
}

void GameControl::Start() {
  voice_AudioSource.Reset(play::AddVoiceSource(*gameObject()));
  static constexpr std::array<std::string_view, 4> kGuidedScenes = {"levelA_1", "levelA_2", "levelA_3",
                                                                    "levelA_4"};
  for (std::string_view scene : kGuidedScenes) {
    if (play::CurrentSceneIs(scene)) {
      Invoke("PlayGuiderSound", 1.5f);
      break;
    }
  }
}

void GameControl::Update() {
  if (engine::PlatformInfo::IsAndroid() && engine::Input::GetBackKeyDown()) {
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->RequestQuit();
  }
}

bool GameControl::CheckGameEnd() {
  const bool end = play::CountFind(*this);
  if (end) {
    CancelInvoke("TimeCountAdd");
    Invoke("ShowAwardObject", 1.3f);
  }
  return end;
}

void GameControl::ShowAwardObject() {
  if (engine::GameObject* award = awardObject.get()) award->SetActive(true);
  play::OpenNextLevel(false);
  SayGoodSound();
}

void GameControl::SayGoodSound() { play::PlayPraise(voice_AudioSource.get()); }

void GameControl::PlayGuiderSound() { play::PlayGuide(voice_AudioSource.get()); }

void GameControl::ShowHelpTip() { play::ShowHint<BicButton>(quan, transform()); }

void GameControl::TimeCountAdd() { play::IdleTick(*this); }

void GameControl::ClickBackToMap() { play::BackToMap(); }

}  // namespace game
