#pragma once

#include <memory>
#include <string>

namespace engine {

// A sound by resource path. The audio back end decodes it on first play and
// keeps the decoded data in `native`.
struct AudioClip {
  std::string path;
  std::shared_ptr<void> native;
  bool loadFailed = false;

  // One shared clip per built-in resource path.
  static std::shared_ptr<AudioClip> FromResource(const std::string& path);
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
