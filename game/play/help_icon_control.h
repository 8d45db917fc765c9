#pragma once

#include "engine/scene/scene_object.h"

namespace game {

// The hint button of a level scene.
class HelpIcon_Control : public engine::Component {
  TS_COMPONENT(HelpIcon_Control)
 public:
  void OnClick();
  void OnClickForNet();

  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
