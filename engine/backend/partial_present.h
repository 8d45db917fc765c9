#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

// Shows a rectangle of an OpenGL window's back buffer without swapping it, so
// the back buffer keeps the whole frame and the next one draws only what
// changed. Found only where every drawn pixel costs CPU (a rasteriser on the
// processor) and the window system can show part of the back buffer; elsewhere
// whole frames are swapped in with vsync. Only a swap makes the back buffer
// follow a new window size: one is due after every resize.
class PartialPresent {
 public:
  // Null where it cannot be had; `why` then says what is missing.
  static std::unique_ptr<PartialPresent> Find(SDL_Window* window, std::string* why);

  // Shows the window pixels [x, x + w) x [y, y + h), y counted from the top.
  // The renderer's queued drawing must be flushed first. False when the
  // window system refused (the back buffer is not the size it was told).
  bool Show(int x, int y, int w, int h, int windowHeight) const;

  // The rasteriser, as the driver names it.
  const std::string& rasteriser() const { return rasteriser_; }

  struct Native;
  explicit PartialPresent(std::unique_ptr<Native> native, std::string rasteriser);
  ~PartialPresent();

 private:
  std::unique_ptr<Native> native_;
  std::string rasteriser_;
};

}  // namespace engine
