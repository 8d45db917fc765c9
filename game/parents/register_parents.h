#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the types of the parents' area and the pages reached from it: the gate,
// rating, consent, policy, contact, report, update and more-apps screens.
void RegisterParentsTypes(engine::TypeRegistry& r);

}  // namespace game
