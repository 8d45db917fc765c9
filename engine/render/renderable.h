#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Transform;

// What a renderable would draw, without drawing it: the screen pixels it
// covers and a digest of every quad (texture, source, place, colour). Equal
// digests and bounds from one frame to the next mean equal pixels.
struct DrawMeasure {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // empty while x1 <= x0
  uint64_t digest = 1469598103934665603ull;
  void Add(int left, int top, int right, int bottom);
  void Mix(uint64_t v);
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// What one renderable covers whole with opaque pixels: set when it draws a
// single upright opaque quad, so what lies under it need not be drawn.
struct DrawCover {
  int quads = 0;
  bool opaque = true;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool covers() const { return quads == 1 && opaque && x1 > x0 && y1 > y0; }
};

// Where one frame is being drawn.
struct RenderContext {
  SDL_Renderer* renderer = nullptr;
  View view;
  int drawCalls = 0;
  // Set while measuring: quads are added to it instead of drawn.
  DrawMeasure* measure = nullptr;
  // Set while asking what a renderable covers: nothing is drawn.
  DrawCover* cover = nullptr;
  // The software renderer's target, when its pixels can be reached: a fill
  // over the screen is blended straight into them.
  SDL_Surface* pixels = nullptr;

  // Draws the source pixels of a texture onto a rectangle given in the local
  // units of a transform (before its scale), tinted by colour.
  // cut: the source is a cut sprite's stored region, drawn whole (see
  // DrawCutQuad, which passes it only where the quad is one scaled piece).
  void DrawQuad(Texture& texture, float srcX, float srcY, float srcW, float srcH, const Transform& t,
                float x0, float y0, float x1, float y1, const Color& color, bool flipX, bool flipY,
                bool opaque = false, const SpriteCut* cut = nullptr);
  // Same in world space, with a rotation in degrees about the quad's centre.
  void DrawWorldQuad(Texture& texture, float srcX, float srcY, float srcW, float srcH, const Vec3& center,
                     float width, float height, float rotation, const Color& color, bool flipX, bool flipY,
                     bool opaque = false, const SpriteCut* cut = nullptr);
  // DrawQuad for a cut sprite: each part of the stored region drawn where
  // it lies in the whole picture, the middle stretched over the middle.
  void DrawCutQuad(Texture& texture, float srcX, float srcY, float srcW, float srcH, const SpriteCut& cut,
                   const Transform& t, float x0, float y0, float x1, float y1, const Color& color, bool flipX,
                   bool flipY, bool opaque = false);
  void FillScreen(const Color& color);
};

// Anything the sprite renderer draws. Higher drawOrder draws on top.
class Renderable : public Component {
 public:
  int drawOrder = 0;
  virtual void Draw(RenderContext& rc) = 0;
  // The next frame draws this renderable again. A field written directly
  // (colour, size, drawOrder, ...) shows once this is called; the setters
  // call it themselves.
  void Changed();
  void SetDrawOrder(int order) {
    if (order == drawOrder) return;
    drawOrder = order;
    Changed();
  }
  // The textures it draws from, so they can be decoded before it shows.
  virtual void Textures(std::vector<Texture*>& out) const { (void)out; }
};

}  // namespace engine
