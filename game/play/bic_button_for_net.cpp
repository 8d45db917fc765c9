/*
 * Registers BicButtonForNet the same way as BicButton, through the shared RegisterMark.
 */
#include "game/play/bic_button_for_net.h"

#include "engine/scene/type_builder.h"
#include "game/play/level_net1_game_control.h"

namespace game {

void BicButtonForNet::Register(engine::TypeRegistry& r) { RegisterMark(r.Type<BicButtonForNet>()); }

}  // namespace game
