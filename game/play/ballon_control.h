#pragma once

#include "engine/scene/scene_object.h"

namespace game {

// A balloon that pops once when tapped.
class BallonControl : public engine::Component {
  TS_COMPONENT(BallonControl)
 public:
  std::string ballonType;
  engine::AudioClipRef ballonPopSound;
  bool hasClicked = false;

  void BallonClick();

  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
