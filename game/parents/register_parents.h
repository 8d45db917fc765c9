#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the consent, policy, contact, report, update and more-apps types.
void RegisterParentsTypes(engine::TypeRegistry& r);

}  // namespace game
