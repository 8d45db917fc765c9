#pragma once

#include <memory>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tween.h"

namespace game {

// What both fade controllers share: the same fields, fades and walks, over the
// kind of component they fade (atlas sprites or text meshes). Only the alpha of
// a colour ever changes.
template <class Faded>
class FadeFamily : public engine::Component {
 public:
  float fadeInTime = 0.6f;
  float delayInTime = 0;
  float fadeOutTime = 0.6f;
  float delayOutTime = 0;
  bool BeginChangeFaceIn = false;
  bool CanFadeInOut = false;
  engine::Ref<Faded> main;

  void FadeIn() { StartFade(0, 1, fadeInTime, delayInTime, false); }
  void FadeOut() { StartFade(1, 0, fadeOutTime, delayOutTime, false); }
  void FadeInOut() { StartFade(0, 1, fadeInTime, delayInTime, true); }
  void SetAlphaZero() { SetMainAlpha(0); }
  void SetNotAlphaZero() { SetMainAlpha(1); }

  // Sets the alpha of g and of every descendant carrying the faded kind,
  // parent before children; objects without one are passed through.
  static void ChangeAlphaColor(engine::SceneObject* g, float value) {
    if (!g) return;
    if (Faded* f = g->Get<Faded>()) {
      f->color.a = value;
      f->Changed();
    }
    // A copy, so children added or removed by others during the walk are safe.
    const std::vector<std::shared_ptr<engine::SceneObject>> children = g->children();
    for (const auto& child : children) ChangeAlphaColor(child.get(), value);
  }

 protected:
  void setAlphaHalf() { SetMainAlpha(0.8f); }
  void OnUpdateTween(float value) { ChangeAlphaColor(sceneObject(), value); }

  void FindMain() { main = engine::Ref<Faded>(Get<Faded>()); }

  void StartUpFade() {
    if (BeginChangeFaceIn) {
      FadeIn();
    } else if (CanFadeInOut) {
      FadeInOut();
    }
  }

  template <class Derived>
  static void RegisterFamily(engine::TypeBuilder<Derived> t) {
    t.Field("fadeInTime", &FadeFamily::fadeInTime)
        .Field("delayInTime", &FadeFamily::delayInTime)
        .Field("fadeOutTime", &FadeFamily::fadeOutTime)
        .Field("delayOutTime", &FadeFamily::delayOutTime)
        .Field("BeginChangeFaceIn", &FadeFamily::BeginChangeFaceIn)
        .Field("CanFadeInOut", &FadeFamily::CanFadeInOut)
        .Field("main", &FadeFamily::main)
        .Method("FadeIn", &FadeFamily::FadeIn)
        .Method("FadeOut", &FadeFamily::FadeOut)
        .Method("FadeInOut", &FadeFamily::FadeInOut)
        .Method("SetAlphaZero", &FadeFamily::SetAlphaZero)
        .Method("SetNotAlphaZero", &FadeFamily::SetNotAlphaZero)
        .Method("setAlphaHalf", &FadeFamily::setAlphaHalf)
        .Method("OnUpdateTween", &FadeFamily::OnUpdateTween);
  }

 private:
  void SetMainAlpha(float a) {
    if (Faded* f = main.get()) {
      f->color.a = a;
      f->Changed();
    }
  }

  // The tween changes no colour itself: every step calls OnUpdateTween by name
  // on the components of this object, which walks the subtree.
  void StartFade(float from, float to, float duration, float delay, bool pulse) {
    auto tween = engine::Tween::ValueCall(sceneObject(), from, to, duration, "OnUpdateTween");
    tween.SetEase(engine::Ease::Linear).SetDelay(delay);
    if (pulse) tween.SetLoop(engine::LoopType::PingPong, -1).SetDelayEachLoop();
  }
};

}  // namespace game
