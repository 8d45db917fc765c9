#pragma once

#include "engine/render/atlas_sprite.h"
#include "engine/scene/type_registry.h"
#include "game/presentation/fade_family.h"

namespace game {

// Fades the atlas sprites of its object's subtree; hides its own sprite as
// soon as it is created, before the first frame.
class FadeChangeControl : public FadeFamily<engine::AtlasSprite> {
  TS_COMPONENT(FadeChangeControl)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
  void OnBegin() override;
};

}  // namespace game
