/*
 * Hands out one shared clip per path, from a table that keeps its clips until the program ends.
 */
#include "engine/core/audio_clip.h"

#include <unordered_map>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromResource(const std::string& path) {
  static std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
  auto& slot = clips[path];
  if (!slot) {
    slot = std::make_shared<AudioClip>();
    slot->path = path;
  }
  return slot;
}

}  // namespace engine
