#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

// Stands on a level scene's "PicturePair": the parent of both pictures, their
// frames and marks. Scales and places the pair as one so that it fills the
// room between the top bar and the bottom edge (bigger on wide screens, never
// cut on narrow ones). Marks are laid out in the pair's design pose: a builder
// puts the pair back there with ResetToDesign first and calls Apply after.
class PicturePairFit : public engine::Component {
  TS_COMPONENT(PicturePairFit)
 public:
  engine::Vec3 designSize{13.5f, 5.45f, 0};  // the pair with its frames, at scale 1
  float topBar = 1.9f;                       // kept for the tally, the buttons and the props
  float margin = 0.2f;                       // to the other screen edges

  void Apply();
  void ResetToDesign();
  float fittedScale() const { return fittedScale_; }
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
  // The first fit waits for the first frame, so every start sees the design pose.
  void Update() override;

 private:
  engine::Vec3 designPosition_{};
  float fittedScale_ = 1;
  int fittedW_ = 0, fittedH_ = 0;
};

}  // namespace game
