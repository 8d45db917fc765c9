/*
 * Finds its text in Awake, but clears the alpha only in Start, right before the start-up fade.
 */
#include "game/presentation/fade_change_text_control.h"

#include "engine/scene/type_builder.h"

namespace game {

void FadeChangeTextControl::Register(engine::TypeRegistry& r) {
  RegisterFamily(r.Type<FadeChangeTextControl>());
}

void FadeChangeTextControl::Awake() { FindMain(); }

void FadeChangeTextControl::Start() {
  SetAlphaZero();
  StartUpFade();
}

}  // namespace game
