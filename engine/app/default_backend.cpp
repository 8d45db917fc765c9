/*
 * Supplies a null back end, with which Runtime still steps its world.
 */
#include "engine/app/platform_backend.h"

namespace engine {

std::unique_ptr<PlatformBackend> CreatePlatformBackend() { return nullptr; }

}  // namespace engine
