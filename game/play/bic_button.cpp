/*
 * Registers BicButton, handing its type builder to RegisterMark for the shared part.
 */
#include "game/play/bic_button.h"

#include "engine/scene/type_builder.h"
#include "game/play/game_control.h"

namespace game {

void BicButton::Register(engine::TypeRegistry& r) { RegisterMark(r.Type<BicButton>()); }

}  // namespace game
