#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "engine/render/sprite_animator.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace game {

// The end of a level: the character drops in, the award stars show, and the
// game goes back to the level map.
class AwardObjectsControl : public engine::Component {
  TS_COMPONENT(AwardObjectsControl)
 public:
  enum class RoleType { Cat = 0, Bear = 1, Pig = 2 };

  engine::Ref<engine::SceneObject> cat;
  engine::Ref<engine::SceneObject> starObjects;
  engine::Ref<engine::SpriteAnimator> anim;
  engine::AudioClipRef effectSound;
  RoleType roleType = RoleType::Cat;

  // Shows the first frame of the character's clip, from the level's start:
  // the level then decodes that character's page alone while it plays.
  void PrepareRole();
  void CatMoveToScreen();
  void CatMoveToScreenEnd();
  engine::Routine GoToScene(float waitTime);

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnActivate() override;
  void OnBegin() override;
};

}  // namespace game

namespace engine {

template <>
struct EnumTraits<game::AwardObjectsControl::RoleType> {
  static std::span<const std::pair<std::string_view, game::AwardObjectsControl::RoleType>> Values();
};

}  // namespace engine
