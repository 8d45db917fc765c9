#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

// The contact page "Feedback": shows the contact address of the settings;
// both of its ways out lead home (the parents' area is entered only through its gate).
class Feedback_SceneControl : public engine::Component {
  TS_COMPONENT(Feedback_SceneControl)
 public:
  void GoToParentsZone();
  void GoToHome();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
  void OnBegin() override;
};

}  // namespace game
