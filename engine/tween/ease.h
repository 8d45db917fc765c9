#pragma once

namespace engine {

// Easing curves: t in [0, 1] to progress, 0 at 0 and 1 at 1. Back and elastic
// curves overshoot in between.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Overshoot of the back curves.
constexpr float kBackOvershoot = 1.70158f;

float EvaluateEase(Ease ease, float t);

}  // namespace engine
