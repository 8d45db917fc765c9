#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/status.h"

namespace engine {

class World;

struct BackendConfig {
  bool headless = true;
  int width = 960;
  int height = 640;
  bool fullscreen = false;
};

// The window, renderer, input and sound device of one run. Headless runs use
// the same back end with dummy drivers, so they draw and play just the same.
class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  virtual Status Init(const BackendConfig& config, World& world) = 0;
  // Pumps OS events into the input state; called before each frame.
  virtual void BeginFrame(World& world) = 0;
  virtual void Render(World& world) = 0;
  virtual bool quitRequested() const = 0;
  virtual Status SaveScreenshot(const std::string& path) = 0;
};

// The back end this build offers; empty when it has none.
std::unique_ptr<PlatformBackend> CreatePlatformBackend();

}  // namespace engine
