#pragma once

#include "engine/core/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The home screen: the character slides in and bobs, the title drops in, the
// play button pulses; every visit asks the app configuration to refresh.
class HomePageContral : public engine::Component {
  TS_COMPONENT(HomePageContral)
 public:
  engine::Ref<engine::SceneObject> title;
  engine::Ref<engine::SceneObject> person1;
  engine::Ref<engine::SceneObject> start1;
  engine::Vec3 per{};

  void CheckGameLevelUpdate();
  void PersonIn();
  void PersonMove();
  void TitlceIn();
  void StartPlay();
  void ClickPlay();
  void MoreApp_Click();
  void GoToParentZoneClick();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
