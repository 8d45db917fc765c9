#pragma once

#include "engine/scene/type_registry.h"

namespace game {

// The downloaded-level content and authoring components.
void RegisterLevelTypes(engine::TypeRegistry& r);

}  // namespace game
