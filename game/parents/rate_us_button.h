#pragma once

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The rate button: kept 6 units below its place for the first 11 visits of its
// scene, sliding in from the 12th, hidden when the build has no store to be
// rated in. One tap goes through the grown-ups' gate to the store page, the
// other straight to the app's market page.
class RateUsButton : public engine::Component {
  TS_COMPONENT(RateUsButton)
 public:
  void MoveInScreen();
  void ForParentsClick();
  void Click();
  void Android_Click();
  // Where rating this build leads: the App Store's review page when the build
  // has an App Store id, else its channel's market address with the package
  // identifier ("store.market.<channel>", or "store.market.default"); "" when none.
  static std::string RateAddress();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
