#pragma once

#include "engine/scene/type_registry.h"

namespace game {

// Level play: controllers, marks, pictures, hint button, award and props.
void RegisterPlayTypes(engine::TypeRegistry& r);

}  // namespace game
