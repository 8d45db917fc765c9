/*
 * Loads the library on construction; when that fails, look-ups give null and the load error stays
 * the one status() reports.
 */
#include "engine/os/shared_library.h"

#include <SDL_loadso.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* file) : file_(file), handle_(SDL_LoadObject(file)) {
  if (!handle_) {
    const char* why = SDL_GetError();
    error_ = "cannot load " + file_ + " (" + (why && *why ? why : "?") + ")";
  }
}

void* SharedLibrary::Find(const char* name) const {
  return handle_ ? SDL_LoadFunction(handle_, name) : nullptr;
}

}  // namespace engine
