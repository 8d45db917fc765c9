#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/backend/partial_present.h"
#include "engine/backend/platform_backend.h"
#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/render/sprite_renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_semaphore;
union SDL_Event;

namespace engine {

// Window, renderer and input on SDL2. A windowed run draws into the window:
// the accelerated renderer's back buffer (whole frames swapped in, or changed
// parts shown where the rasteriser runs on the processor) or, without one, the
// window's own surface; a headless run (the dummy video driver) draws with the
// software renderer into a frame of the configured size. Screenshots read back
// what was drawn in each case.
class SdlBackend : public PlatformBackend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Status Init(const BackendConfig& config, World& world) override;
  void BeginFrame(World& world) override;
  bool Render(World& world) override;
  void WaitForEvent(double timeoutSeconds) override;
  void Wake() override;
  bool needsRedraw() const override { return exposed_; }
  void SetPartialRedraw(bool on) override;
  // A swap waits for the screen; a partial present does not.
  bool vsync() const override { return accelerated_ && !showingParts_; }
  // The window rectangles the last frame changed (all of it after a full one).
  const FrameMemory& frameMemory() const { return memory_; }
  bool quitRequested() const override { return quit_; }
  Status SaveScreenshot(const std::string& path) override;

  bool headless() const { return headless_; }
  bool accelerated() const { return accelerated_; }
  // Whether the accelerated window shows only the changed parts of a frame
  // (render.partialPresent, where it can), as of the last frame.
  bool presentsParts() const { return showingParts_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void HandleEvent(const SDL_Event& e);
  void FollowTextFocus();
  Status MakeTarget();
  Status MakeWindowSurfaceRenderer();
  bool DrawFrame(World& world);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Made only for a screenshot of the accelerated renderer, which otherwise
  // draws straight into the back buffer.
  SDL_Texture* target_ = nullptr;
  World* lastWorld_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  // Without a GPU the window's own surface is drawn into, and only the
  // changed rectangles of it are sent to the screen.
  bool windowSurface_ = false;
  FrameMemory memory_;
  std::unique_ptr<PartialPresent> partialPresent_;
  bool showingParts_ = false;
  // A resized window's back buffer keeps its old size until a swap.
  bool swapDue_ = false;
  bool partial_ = true;
  bool exposed_ = true;
  int dialogsShown_ = 0;
  // Wakes a headless wait: the dummy video driver has no event wait of its own.
  SDL_semaphore* wake_ = nullptr;
  bool watching_ = false;
  unsigned int wakeEvent_ = 0;
  bool headless_ = true;
  bool accelerated_ = false;
  bool quit_ = false;
  bool sdlStarted_ = false;
  bool drawn_ = false;
  int width_ = 0, height_ = 0;
  bool textInput_ = false;
  std::optional<Rect> textRect_;
};

}  // namespace engine
