/*
 * Registers ErrorControlForNet the same way as ErrorControl, through the shared RegisterHandler.
 */
#include "game/play/error_control_for_net.h"

#include "engine/scene/type_builder.h"
#include "game/play/level_net1_game_control.h"

namespace game {

void ErrorControlForNet::Register(engine::TypeRegistry& r) { RegisterHandler(r.Type<ErrorControlForNet>()); }

}  // namespace game
