/*
 * Registers ErrorControl, handing its type builder to RegisterHandler for the shared part.
 */
#include "game/play/error_control.h"

#include "engine/scene/type_builder.h"
#include "game/play/game_control.h"

namespace game {

void ErrorControl::Register(engine::TypeRegistry& r) { RegisterHandler(r.Type<ErrorControl>()); }

}  // namespace game
