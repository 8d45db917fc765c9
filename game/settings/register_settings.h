#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The settings screen, music and sound switches, language-dependent sprites.
void RegisterSettingsTypes(engine::TypeRegistry& r);

}  // namespace game
