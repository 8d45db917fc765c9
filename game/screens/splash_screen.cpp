/*
 * Loads the language and sound settings, puts the logo parts in their starting state and switches
 * to the home scene, all within OnCreate. The logo animation is a separate chain that begins with
 * MainLogoMoveIn, which nothing in this class calls directly. Each step starts the next through a
 * tween's completion callback or through CallLater, and the last one goes home again. CallLater
 * takes method names as strings, so renaming a step means changing its Register entry and those
 * strings together.
 */
#include "game/screens/splash_screen.h"

#include "engine/core/log.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"
#include "game/core/global_variable.h"
#include "game/presentation/screen_fit.h"
#include "game/services/game_utility.h"
#include "game/settings/stored_sound_settings.h"

namespace game {
namespace {

using GV = GlobalVariable;

void Show(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (auto* o = obj.get()) o->SetActive(on);
}

}  // namespace

void SplashScreenControl::Register(engine::TypeRegistry& r) {
  r.Type<SplashScreenControl>()
      .Field("mainLogo", &SplashScreenControl::mainLogo)
      .Field("flower", &SplashScreenControl::flower)
      .Field("face", &SplashScreenControl::face)
      .Field("leaf1", &SplashScreenControl::leaf1)
      .Field("leaf2", &SplashScreenControl::leaf2)
      .Field("leaf3", &SplashScreenControl::leaf3)
      .Field("oLetter", &SplashScreenControl::oLetter)
      .Field("web", &SplashScreenControl::web)
      .Field("musicControl", &SplashScreenControl::musicControl)
      .Field("mainLogoOriginPos", &SplashScreenControl::mainLogoOriginPos)
      .Method("GoToHomeScene", &SplashScreenControl::GoToHomeScene)
      .Method("MainLogoMoveIn", &SplashScreenControl::MainLogoMoveIn)
      .Method("MainLogoMoveInEnd", &SplashScreenControl::MainLogoMoveInEnd)
      .Method("PlaySound", &SplashScreenControl::PlaySound)
      .Method("FlowerRoration", &SplashScreenControl::FlowerRoration)
      .Method("FaceVisiable", &SplashScreenControl::FaceVisiable)
      .Method("OLetterScaleEnd", &SplashScreenControl::OLetterScaleEnd)
      .Method("Leaf1Visiable", &SplashScreenControl::Leaf1Visiable)
      .Method("Leaf2Visiable", &SplashScreenControl::Leaf2Visiable)
      .Method("Leaf3Visiable", &SplashScreenControl::Leaf3Visiable)
      .Method("LogoScaleOut", &SplashScreenControl::LogoScaleOut)
      .Method("AllObjectsFadeOut", &SplashScreenControl::AllObjectsFadeOut);
}

void SplashScreenControl::OnCreate() {
  GV::CheckUserOSLanguage();
  GV::GetUserSavedLanguage();
  LoadStoredSoundSettings();
  // The resting place has to be read before the logo is moved to local height 10 below, because
  // MainLogoMoveIn uses it as its target.
  if (auto* logo = mainLogo.get()) mainLogoOriginPos = logo->transform().position();
  // Starts at zero size so that MainLogoMoveInEnd can grow the flower to full scale.
  if (auto* f = flower.get()) f->transform().SetLocalScale({0, 0, 0});
  if (auto* logo = mainLogo.get()) logo->transform().SetLocalPosition({0, 10, 0});
  Show(face, false);
  Show(leaf1, false);
  Show(leaf2, false);
  Show(leaf3, false);
  Show(web, false);
  GoToHomeScene();
}

// Reached directly from OnCreate and by name from AllObjectsFadeOut at the end of the animation.
void SplashScreenControl::GoToHomeScene() {
  engine::Log::Debug(ScreenClass::Current() == AspectRatio::Aspect4by3 ? "=======is ipad ======"
                                                                       : "=======is iphone ======");
  GameUtility::GoToSceneName("Home");
}

void SplashScreenControl::MainLogoMoveIn() {
  // The callback keeps a Ref instead of a bare this and tests it when the tween ends, so the chain
  // simply stops if the component is gone by then. The later steps do the same.
  engine::Ref<SplashScreenControl> self(this);
  engine::Tween::MoveTo(mainLogo.get(), mainLogoOriginPos, 1)
      .SetDelay(0.05f)
      .SetEase(engine::Ease::InOutBack)
      .OnComplete([self] {
        if (auto* s = self.get()) s->MainLogoMoveInEnd();
      });
}

// The flower grows for 0.3 seconds and then turns for 0.2, so it has come to rest at 0.5, shortly
// before the face appears at 0.6.
void SplashScreenControl::MainLogoMoveInEnd() {
  engine::Ref<SplashScreenControl> self(this);
  engine::Tween::ScaleTo(flower.get(), {1, 1, 1}, 0.3f).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (auto* s = self.get()) s->FlowerRoration();
  });
  CallLater("PlaySound", 0.2f);
  CallLater("FaceVisiable", 0.6f);
}

void SplashScreenControl::FlowerRoration() {
  engine::Tween::RotateTo(flower.get(), {0, 0, -25}, 0.2f).SetEase(engine::Ease::Linear).SetShortestWay();
}

void SplashScreenControl::PlaySound() {
  if (auto* m = musicControl.get()) m->InitSoundSetting();
}

// Shows the face and swells the letter to 1.1 times its size; OLetterScaleEnd then sets it back to
// 1 in a single step.
void SplashScreenControl::FaceVisiable() {
  Show(face, true);
  engine::Ref<SplashScreenControl> self(this);
  engine::Tween::ScaleTo(oLetter.get(), {1.1f, 1.1f, 1.1f}, 0.3f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (auto* s = self.get()) s->OLetterScaleEnd();
      });
}

// All four delays count from this moment: the leaves follow each other at 0.3 second intervals,
// and the logo starts to grow 0.2 seconds after the last leaf.
void SplashScreenControl::OLetterScaleEnd() {
  if (auto* o = oLetter.get()) o->transform().SetLocalScale({1, 1, 1});
  CallLater("Leaf1Visiable", 0.3f);
  CallLater("Leaf2Visiable", 0.6f);
  CallLater("Leaf3Visiable", 0.9f);
  CallLater("LogoScaleOut", 1.1f);
}

void SplashScreenControl::Leaf1Visiable() { Show(leaf1, true); }

void SplashScreenControl::Leaf2Visiable() { Show(leaf2, true); }

void SplashScreenControl::Leaf3Visiable() { Show(leaf3, true); }

void SplashScreenControl::LogoScaleOut() {
  engine::Ref<SplashScreenControl> self(this);
  engine::Tween::ScaleTo(mainLogo.get(), {1.1f, 1.1f, 1.1f}, 0.4f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (auto* s = self.get()) s->AllObjectsFadeOut();
      });
}

// Begins about 3.45 seconds after MainLogoMoveIn: 1.05 for the move, 0.6 until the face, 0.3 for
// the letter, 1.1 for the leaves and 0.4 for the logo. The scene switch waits as long as the fade,
// so the two durations should change together.
void SplashScreenControl::AllObjectsFadeOut() {
  for (auto* r : {&mainLogo, &flower, &oLetter, &face, &leaf1, &leaf2, &leaf3}) ObjectFadeOut(r->get(), 1);
  CallLater("GoToHomeScene", 1);
}

// A part that is empty or has no atlas sprite is logged and passed over, so the other parts still
// fade.
void SplashScreenControl::ObjectFadeOut(engine::SceneObject* obj, float duration) {
  if (!obj || !obj->Get<engine::AtlasSprite>()) {
    engine::Log::Debug("ObjectFadeOut: " +
                       (obj ? "\"" + obj->name() + "\" has no atlas sprite" : std::string("no object")));
    return;
  }
  engine::Tween::FadeTo<engine::AtlasSprite>(obj, 0, duration).SetEase(engine::Ease::Linear);
}

}  // namespace game
