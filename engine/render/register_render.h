#pragma once

namespace engine {

class TypeRegistry;

// The render module's component types, registered for scene data.
void RegisterRenderTypes(TypeRegistry& r);

}  // namespace engine
