#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The screens around the levels: splash and transition, home, level-group choice, level map.
void RegisterScreensTypes(engine::TypeRegistry& r);

}  // namespace game
