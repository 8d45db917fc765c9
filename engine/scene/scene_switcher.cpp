/*
 * Runs a scene change as a small state machine carried by a cloned transition object. SwitchTo
 * clones the template, marks the clone to survive the load and starts it; Update then fades out,
 * requests the load, checks a frame later whether it happened, fades in and removes the object.
 * The running target's name doubles as the busy flag, and OnRemove or the end of the world clears
 * it so another switch can start.
 */
#include "engine/scene/scene_switcher.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/world.h"

namespace engine {

void ScreenTransition::Register(TypeRegistry& r) {
  r.Type<ScreenTransition>()
      .Field("fadeOutTime", &ScreenTransition::fadeOutTime)
      .Field("fadeInTime", &ScreenTransition::fadeInTime)
      .Field("color", &ScreenTransition::color);
}

void ScreenTransition::Begin(std::string scene) {
  target_ = std::move(scene);
  phase_ = Phase::FadeOut;
  elapsed_ = 0;
  alpha_ = 0;
  loaded_ = false;
}

void ScreenTransition::Update() {
  World* w = World::Current();
  const float dt = Time::deltaTime();
  if (phase_ != Phase::Done) Redraw::Mark();
  switch (phase_) {
    case Phase::FadeOut:
      elapsed_ += dt;
      // With a fadeOutTime of 0.4, 0.1 seconds give an alpha of 0.25. A time of zero or less
      // covers the screen at once instead of dividing by it.
      alpha_ = fadeOutTime > 0 ? std::min(1.0f, elapsed_ / fadeOutTime) : 1.0f;
      // The small tolerance ends the fade when summed float steps land just short of the full
      // time.
      if (elapsed_ + 1e-6f >= fadeOutTime) {
        alpha_ = 1;
        phase_ = Phase::Loading;
        // Must be read before the load runs: the Loading phase tells success by this number having
        // changed.
        generation_ = w->sceneGeneration();
        Log::Debug("SceneSwitcher: loading " + target_);
        w->RequestSceneLoad(target_);
      }
      break;
    case Phase::Loading:
      // The load ran at the end of the previous frame; a failed one leaves
      // the old scene in place and we simply fade back to it.
      loaded_ = w->sceneGeneration() != generation_;
      if (!loaded_) Log::Warning("SceneSwitcher: " + target_ + " did not load");
      phase_ = Phase::FadeIn;
      elapsed_ = 0;
      break;
    case Phase::FadeIn:
      elapsed_ += dt;
      alpha_ = fadeInTime > 0 ? std::max(0.0f, 1.0f - elapsed_ / fadeInTime) : 0.0f;
      if (elapsed_ + 1e-6f >= fadeInTime) {
        alpha_ = 0;
        phase_ = Phase::Done;
        if (loaded_) Log::Debug("SceneSwitcher: arrived at " + target_);
        SceneObject::Remove(sceneObject());
      }
      break;
    case Phase::Done:
      break;
  }
}

void ScreenTransition::OnRemove() {
  SceneSwitcher& s = SceneSwitcher::Get();
  // Clears the flag only while it still names this transition's target, leaving a switch to
  // another scene alone.
  if (s.running_ == target_) s.running_.clear();
}

SceneSwitcher& SceneSwitcher::Get() {
  static SceneSwitcher switcher;
  return switcher;
}

bool SceneSwitcher::SwitchTo(const std::string& scene) {
  if (busy()) {
    Log::Warning("SceneSwitcher: switch to " + scene + " ignored, switch to " + running_ + " running");
    return false;
  }
  Log::Debug("SceneSwitcher: switch to " + scene);
  std::string error;
  TemplateRef t;
  if (!transition_.empty()) {
    auto loaded = SceneLoader::LoadTemplate(transition_, nullptr);
    if (loaded.ok())
      t = *loaded;
    else
      error = loaded.error();
  }
  SceneObject* obj = t ? Clone(t, {}, {}) : nullptr;
  ScreenTransition* tr = obj ? obj->Get<ScreenTransition>() : nullptr;
  if (!tr) {
    // The template was cloned but has no ScreenTransition on its root, so the clone would never
    // remove itself.
    if (obj) SceneObject::Remove(obj);
    Log::Error("SceneSwitcher: no usable transition " + transition_ +
               (error.empty() ? "" : " (" + error + ")") + "; loading " + scene + " directly");
    LoadDirect(scene);
    return true;
  }
  // The object has to outlive the scene it was created in, or nobody would fade back in.
  SceneObject::KeepAcrossScenes(obj);
  running_ = scene;
  runningIn_ = World::Current();
  tr->Begin(scene);
  if (onFadeOut_) onFadeOut_(scene);
  return true;
}

void SceneSwitcher::WorldEnded(const World* world) {
  if (world == runningIn_) {
    running_.clear();
    runningIn_ = nullptr;
  }
}

// Leaves the running target unset, so busy() stays false during a direct load.
void SceneSwitcher::LoadDirect(const std::string& scene) {
  if (World* w = World::Current()) w->RequestSceneLoad(scene);
}

}  // namespace engine
