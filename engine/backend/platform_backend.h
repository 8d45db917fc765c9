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
  // Draws and shows the frame; false when nothing on screen changed and
  // nothing was shown.
  virtual bool Render(World& world) = 0;
  // Sleeps until an OS event (or a Wake) arrives or the timeout passes; a
  // negative timeout waits for an event alone.
  virtual void WaitForEvent(double timeoutSeconds) = 0;
  // Ends a WaitForEvent early; safe from any thread.
  virtual void Wake() = 0;
  // Set when the window was resized or uncovered and must be drawn again.
  virtual bool needsRedraw() const = 0;
  // Whether presenting waits for the display's refresh.
  virtual bool vsync() const = 0;
  // Whether frames redraw only their changed rectangles.
  virtual void SetPartialRedraw(bool on) = 0;
  virtual bool quitRequested() const = 0;
  virtual Status SaveScreenshot(const std::string& path) = 0;
};

// The back end this build offers; empty when it has none.
std::unique_ptr<PlatformBackend> CreatePlatformBackend();

}  // namespace engine
