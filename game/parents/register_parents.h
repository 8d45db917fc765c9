#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the types of the parents' area and the pages reached from it.
void RegisterParentsTypes(engine::TypeRegistry& r);

}  // namespace game
