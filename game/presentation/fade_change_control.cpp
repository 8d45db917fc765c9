#include "game/presentation/fade_change_control.h"

#include "engine/scene/type_builder.h"

namespace game {

void FadeChangeControl::Register(engine::TypeRegistry& r) { RegisterFamily(r.Type<FadeChangeControl>()); }

void FadeChangeControl::Awake() {
  FindMain();
  SetAlphaZero();
}

void FadeChangeControl::Start() { StartUpFade(); }

}  // namespace game
