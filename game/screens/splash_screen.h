#pragma once

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_registry.h"
#include "game/screens/splash_screen_music_control.h"

namespace game {

// Loads the stored switches and script at launch and goes on to the home
// screen at once; holds a logo animation that a layout may start.
class SplashScreenControl : public engine::Component {
  TS_COMPONENT(SplashScreenControl)
 public:
  engine::Ref<engine::GameObject> mainLogo;
  engine::Ref<engine::GameObject> flower;
  engine::Ref<engine::GameObject> face;
  engine::Ref<engine::GameObject> leaf1;
  engine::Ref<engine::GameObject> leaf2;
  engine::Ref<engine::GameObject> leaf3;
  engine::Ref<engine::GameObject> oLetter;
  engine::Ref<engine::GameObject> web;
  engine::Ref<SplashScreenMusicControl> musicControl;
  engine::Vec3 mainLogoOriginPos{};

  void GoToHomeScene();
  void MainLogoMoveIn();
  void MainLogoMoveInEnd();
  void PlaySound();
  void FlowerRoration();
  void FaceVisiable();
  void OLetterScaleEnd();
  void Leaf1Visiable();
  void Leaf2Visiable();
  void Leaf3Visiable();
  void LogoScaleOut();
  void AllObjectsFadeOut();
  void ObjectFadeOut(engine::GameObject* obj, float duration);

  static void Register(engine::TypeRegistry& r);

 protected:
  void Awake() override;
};

}  // namespace game
