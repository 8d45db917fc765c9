#pragma once

#include "engine/core/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"
#include "game/screens/splash_screen_music_control.h"

namespace game {

// Loads the stored switches and script at launch and goes on to the home
// screen at once; holds a logo animation that a layout may start.
class SplashScreenControl : public engine::Component {
  TS_COMPONENT(SplashScreenControl)
 public:
  engine::Ref<engine::SceneObject> mainLogo;
  engine::Ref<engine::SceneObject> flower;
  engine::Ref<engine::SceneObject> face;
  engine::Ref<engine::SceneObject> leaf1;
  engine::Ref<engine::SceneObject> leaf2;
  engine::Ref<engine::SceneObject> leaf3;
  engine::Ref<engine::SceneObject> oLetter;
  engine::Ref<engine::SceneObject> web;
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
  void ObjectFadeOut(engine::SceneObject* obj, float duration);

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
};

}  // namespace game
