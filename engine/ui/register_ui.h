#pragma once

namespace engine {

class TypeRegistry;

// Every UI type, for the registry.
void RegisterUITypes(TypeRegistry& r);

}  // namespace engine
