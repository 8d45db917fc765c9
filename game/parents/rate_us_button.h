#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The rate button: kept 6 units below its place for the first 11 visits of its
// scene, sliding in from the 12th. One tap goes through the grown-ups' gate to
// the review page, the other straight to the app's market page.
class RateUsButton : public engine::Component {
  TS_COMPONENT(RateUsButton)
 public:
  void MoveInScreen();
  void ForParentsClick();
  void Click();
  void Android_Click();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
