#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// A colour laid over pixels at an alpha, the way a fade covers the screen.
// SDL's blended fill works pixel by pixel through its generic path; this does
// the same in one pass of 16-bit lanes, several pixels at a time.
struct PixelBlend {
  // Channel values 0..255 and the alpha 0..255.
  uint8_t r = 0, g = 0, b = 0, a = 0;

  // Whether the surface's pixels are 32-bit with 8-bit channels, the only
  // layout this blends.
  static bool Supports(const SDL_Surface* surface);
  // dst = src * (1 - a) + colour * a over the rectangle of both surfaces
  // (clipped to them); src may be dst. Both must have the same size and format.
  void Apply(const SDL_Surface* src, SDL_Surface* dst, const SDL_Rect& rect) const;
};

}  // namespace engine
