#pragma once

#include <optional>
#include <string>

#include "engine/app/platform_backend.h"
#include "engine/core/math.h"
#include "engine/core/status.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace engine {

// Window, renderer and input on SDL2. A windowed run draws into a target
// texture the size of the window and shows it; a headless run (the dummy video
// driver) draws with the software renderer into a frame of the configured
// size. Screenshots read back what was drawn in either case.
class SdlBackend : public PlatformBackend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Status Init(const BackendConfig& config, World& world) override;
  void BeginFrame(World& world) override;
  void Render(World& world) override;
  bool quitRequested() const override { return quit_; }
  Status SaveScreenshot(const std::string& path) override;

  bool headless() const { return headless_; }
  bool accelerated() const { return accelerated_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void HandleEvent(const SDL_Event& e);
  void FollowTextFocus();
  Status MakeTarget();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  SDL_Surface* frame_ = nullptr;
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
