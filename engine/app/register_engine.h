#pragma once

namespace engine {

// Registers the engine's own component types, one call per module; called
// once at start-up.
void RegisterEngineTypes();

}  // namespace engine
