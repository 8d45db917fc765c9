#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class World;

// The root component of a transition template: fades the screen to its colour,
// has the scene loaded, and fades back. The renderer draws `alpha` of `color`
// over everything; other children of the template (a car, say) draw on top.
class ScreenTransition : public Component {
  TS_COMPONENT(ScreenTransition)
 public:
  enum class Phase { FadeOut, Loading, FadeIn, Done };

  float fadeOutTime = 0.4f;
  float fadeInTime = 0.4f;
  Color color{0, 0, 0, 1};

  float alpha() const { return alpha_; }
  Phase phase() const { return phase_; }
  const std::string& target() const { return target_; }
  void Begin(std::string scene);

  static void Register(TypeRegistry& r);

 protected:
  void Update() override;
  void OnRemove() override;

 private:
  std::string target_;
  Phase phase_ = Phase::FadeOut;
  float elapsed_ = 0;
  float alpha_ = 0;
  unsigned long long generation_ = 0;
  bool loaded_ = false;
};

// Moves between scenes: through a transition template, or directly.
class SceneSwitcher {
 public:
  static SceneSwitcher& Get();

  void SetTransitionTemplate(std::string path) { transition_ = std::move(path); }
  const std::string& transitionTemplate() const { return transition_; }

  // Fade out, load, fade in. A request while a switch runs is ignored with a
  // log line; returns whether the switch started.
  bool SwitchTo(const std::string& scene);
  // Loads at the end of this frame, with no transition.
  void LoadDirect(const std::string& scene);
  bool busy() const { return !running_.empty(); }
  // Called with the scene a faded switch goes to as its fade out starts: the
  // fade's time is the next scene's to prepare in (its pictures decoded).
  void SetOnFadeOut(std::function<void(const std::string&)> fn) { onFadeOut_ = std::move(fn); }
  const std::string& runningTarget() const { return running_; }
  // A world that goes takes its running switch with it, so the next world
  // (the next run, the next test) can switch again.
  void WorldEnded(const World* world);

 private:
  friend class ScreenTransition;
  std::string transition_;
  std::string running_;
  std::function<void(const std::string&)> onFadeOut_;
  const World* runningIn_ = nullptr;
};

}  // namespace engine
