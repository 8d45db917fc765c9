#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Fades and screen fitting.
void RegisterPresentationTypes(engine::TypeRegistry& r);

}  // namespace game
