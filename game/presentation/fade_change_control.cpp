#include "game/presentation/fade_change_control.h"

#include <memory>
#include <vector>

#include "engine/render/atlas_sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tween.h"

namespace game {

void FadeChangeControl::Register(engine::TypeRegistry& r) { RegisterFamily(r.Type<FadeChangeControl>()); }

void FadeChangeControl::OnCreate() {
  FindMain();
  SetAlphaZero();
}

void FadeChangeControl::OnBegin() { StartUpFade(); }

}  // namespace game
