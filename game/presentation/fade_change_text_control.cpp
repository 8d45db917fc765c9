#include "game/presentation/fade_change_text_control.h"

#include "engine/scene/type_builder.h"

namespace game {

void FadeChangeTextControl::Register(engine::TypeRegistry& r) {
  RegisterFamily(r.Type<FadeChangeTextControl>());
}

void FadeChangeTextControl::OnCreate() { FindMain(); }

void FadeChangeTextControl::OnBegin() {
  SetAlphaZero();
  StartUpFade();
}

}  // namespace game
