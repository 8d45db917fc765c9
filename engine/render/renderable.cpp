#include "engine/render/renderable.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/core/redraw.h"
#include "engine/render/pixel_blend.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

template <class T>
uint64_t Bits(T v) {
  uint64_t out = 0;
  std::memcpy(&out, &v, std::min(sizeof(T), sizeof(out)));
  return out;
}

// The part of a quad inside the software renderer's target, in the quad's own
// pixels; none when it lies wholly outside.
std::optional<SDL_Rect> PartInsideTarget(SDL_Renderer* renderer, const SDL_Rect& quad) {
  int tw = 0, th = 0;
  if (SDL_GetRendererOutputSize(renderer, &tw, &th) != 0) return SDL_Rect{0, 0, quad.w, quad.h};
  const int x0 = std::max(quad.x, 0), y0 = std::max(quad.y, 0);
  const int x1 = std::min(quad.x + quad.w, tw), y1 = std::min(quad.y + quad.h, th);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return SDL_Rect{x0 - quad.x, y0 - quad.y, x1 - x0, y1 - y0};
}

}  // namespace

void Renderable::Changed() {
  Redraw::Mark();
  if (SceneObject* o = sceneObject()) o->DrawChanged();
}

void DrawMeasure::Add(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  if (empty()) {
    x0 = left, y0 = top, x1 = right, y1 = bottom;
    return;
  }
  x0 = std::min(x0, left), y0 = std::min(y0, top), x1 = std::max(x1, right), y1 = std::max(y1, bottom);
}

void DrawMeasure::Mix(uint64_t v) {
  // FNV-1a over the value's bytes.
  for (int i = 0; i < 8; ++i) {
    digest ^= (v >> (i * 8)) & 0xFF;
    digest *= 1099511628211ull;
  }
}

void RenderContext::DrawQuad(Texture& texture, float srcX, float srcY, float srcW, float srcH,
                             const Transform& t, float x0, float y0, float x1, float y1, const Color& color,
                             bool flipX, bool flipY, bool opaque, const SpriteCut* cut) {
  const Vec3 scale = t.worldScale();
  const float rot = t.rotation().z;
  const Vec3 pos = t.position();
  const float cx = (x0 + x1) * 0.5f * scale.x;
  const float cy = (y0 + y1) * 0.5f * scale.y;
  const float rad = rot * kDegToRad;
  const float c = std::cos(rad), s = std::sin(rad);
  const Vec3 center{pos.x + cx * c - cy * s, pos.y + cx * s + cy * c, pos.z};
  const float w = (x1 - x0) * scale.x;
  const float h = (y1 - y0) * scale.y;
  DrawWorldQuad(texture, srcX, srcY, srcW, srcH, center, std::fabs(w), std::fabs(h), rot, color,
                flipX != (w < 0), flipY != (h < 0), opaque, cut);
}

void RenderContext::DrawCutQuad(Texture& texture, float srcX, float srcY, float srcW, float srcH,
                                const SpriteCut& cut, const Transform& t, float x0, float y0, float x1,
                                float y1, const Color& color, bool flipX, bool flipY, bool opaque) {
  if (!cut.cut()) {
    DrawQuad(texture, srcX, srcY, srcW, srcH, t, x0, y0, x1, y1, color, flipX, flipY, opaque);
    return;
  }
  // On the software renderer an untinted, upright quad is one scaled piece,
  // sampled as the whole picture would be: the same pixels as uncut.
  const Vec3 scale = t.worldScale();
  const bool white = color.r >= 1 && color.g >= 1 && color.b >= 1;
  if (Graphics::software() && white && !flipX && !flipY && t.rotation().z == 0 && scale.x > 0 &&
      scale.y > 0) {
    DrawQuad(texture, srcX, srcY, srcW, srcH, t, x0, y0, x1, y1, color, false, false, opaque, &cut);
    return;
  }
  // Elsewhere each part is a quad of its own, where it lies in the whole. Per axis: the parts in the stored
  // region and where each lies in the whole picture (the middle's whole size is what the borders leave).
  struct Part {
    float src0, src1, whole0, whole1;
  };
  auto parts = [](float stored, float whole, float lead, float trail, Part out[3]) {
    out[0] = {0, lead, 0, lead};
    out[1] = {lead, stored - trail, lead, whole - trail};
    out[2] = {stored - trail, stored, whole - trail, whole};
  };
  Part xs[3], ys[3];
  parts(srcW, static_cast<float>(cut.fullW), static_cast<float>(cut.left), static_cast<float>(cut.right), xs);
  parts(srcH, static_cast<float>(cut.fullH), static_cast<float>(cut.top), static_cast<float>(cut.bottom), ys);
  const float kx = (x1 - x0) / static_cast<float>(cut.fullW);
  const float ky = (y1 - y0) / static_cast<float>(cut.fullH);
  for (const Part& py : ys) {
    if (py.src1 <= py.src0) continue;
    // The picture's top is at the rect's y1 (mirrored: at y0).
    const float qy0 = flipY ? y0 + py.whole0 * ky : y1 - py.whole1 * ky;
    const float qy1 = flipY ? y0 + py.whole1 * ky : y1 - py.whole0 * ky;
    for (const Part& px : xs) {
      if (px.src1 <= px.src0) continue;
      const float qx0 = flipX ? x1 - px.whole1 * kx : x0 + px.whole0 * kx;
      const float qx1 = flipX ? x1 - px.whole0 * kx : x0 + px.whole1 * kx;
      DrawQuad(texture, srcX + px.src0, srcY + py.src0, px.src1 - px.src0, py.src1 - py.src0, t, qx0, qy0,
               qx1, qy1, color, flipX, flipY, opaque);
    }
  }
}

void RenderContext::DrawWorldQuad(Texture& texture, float srcX, float srcY, float srcW, float srcH,
                                  const Vec3& center, float width, float height, float rotation,
                                  const Color& color, bool flipX, bool flipY, bool opaque,
                                  const SpriteCut* cut) {
  if (color.a <= 0 || width <= 0 || height <= 0 || srcW <= 0 || srcH <= 0) return;
  const float ppu = view.pixelsPerUnit();
  const Vec3 sc = view.WorldToScreen(center);
  const float w = width * ppu, h = height * ppu;
  // Off-screen quads cost nothing; the bound holds for any rotation.
  const float reach = (rotation == 0 ? std::max(w, h) * 0.5f : std::sqrt(w * w + h * h) * 0.5f);
  if (sc.x + reach < 0 || sc.y + reach < 0 || sc.x - reach > view.screenWidth ||
      sc.y - reach > view.screenHeight)
    return;
  if (cover) {
    ++cover->quads;
    if (rotation != 0 || !opaque || color.a < 1 || cut) {
      cover->opaque = false;
      return;
    }
    // The pixels whose centres the quad holds, drawn whatever the rounding.
    cover->x0 = static_cast<int>(std::ceil(sc.x - w * 0.5f));
    cover->y0 = static_cast<int>(std::ceil(sc.y - h * 0.5f));
    cover->x1 = static_cast<int>(std::floor(sc.x + w * 0.5f));
    cover->y1 = static_cast<int>(std::floor(sc.y + h * 0.5f));
    return;
  }
  if (measure) {
    // Every input that decides the pixels, and a bound that holds for any
    // rotation and for the software renderer's rounding.
    measure->Mix(reinterpret_cast<uintptr_t>(&texture));
    measure->Mix(texture.version());
    for (float v : {srcX, srcY, srcW, srcH, sc.x, sc.y, w, h, rotation, color.r, color.g, color.b, color.a})
      measure->Mix(Bits(v));
    // Not whether it is opaque: that is learnt once the pixels are decoded,
    // and blending an opaque quad shows the same.
    measure->Mix((flipX ? 1 : 0) | (flipY ? 2 : 0));
    if (cut)
      for (int v : {cut->fullW, cut->fullH, cut->left, cut->top, cut->right, cut->bottom})
        measure->Mix(static_cast<uint64_t>(v));
    const float rx = rotation == 0 ? w * 0.5f : reach, ry = rotation == 0 ? h * 0.5f : reach;
    measure->Add(static_cast<int>(std::floor(sc.x - rx)) - 1, static_cast<int>(std::floor(sc.y - ry)) - 1,
                 static_cast<int>(std::ceil(sc.x + rx)) + 1, static_cast<int>(std::ceil(sc.y + ry)) + 1);
    return;
  }
  const SDL_Rect src{static_cast<int>(std::lround(srcX)), static_cast<int>(std::lround(srcY)),
                     std::max(1, static_cast<int>(std::lround(srcW))),
                     std::max(1, static_cast<int>(std::lround(srcH)))};
  const SDL_FRect dst{sc.x - w * 0.5f, sc.y - h * 0.5f, w, h};
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  const bool white = color.r >= 1 && color.g >= 1 && color.b >= 1;
  // The software renderer blends scaled quads slowly; blending a pre-scaled
  // copy at its own size is several times faster. Both edges are rounded (not
  // the size), so quads that meet in the world meet on screen: tiles show no seams.
  const int left = static_cast<int>(std::lround(dst.x)), top = static_cast<int>(std::lround(dst.y));
  const SDL_Rect idst{left, top, static_cast<int>(std::lround(dst.x + dst.w)) - left,
                      static_cast<int>(std::lround(dst.y + dst.h)) - top};
  const bool blended = !opaque || color.a < 1;
  // A cut sprite's stored region is never its whole picture: always scaled.
  const bool resized = cut || idst.w != src.w || idst.h != src.h;
  if (rotation == 0 && Graphics::software()) {
    // A flat swatch stretched into a panel or a frame is a filled rectangle:
    // SDL would scale and tint it pixel by pixel, slowest of all its copies.
    if (const auto texel = texture.RegionColour(src.x, src.y, src.w, src.h)) {
      auto tint = [&](int shift, float by) {
        return static_cast<Uint8>((((*texel >> shift) & 0xFF) * Channel(by)) / 255);
      };
      const Uint8 a = tint(24, color.a);
      if (a == 0) return;
      SDL_SetRenderDrawBlendMode(renderer, a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, tint(16, color.r), tint(8, color.g), tint(0, color.b), a);
      SDL_RenderFillRect(renderer, &idst);
      ++drawCalls;
      return;
    }
  }
  if (rotation == 0 && flip == 0 && resized && white && color.a >= 1 && Graphics::software()) {
    // SDL scales every frame anew, slowly when the formats differ, and through
    // a temporary copy of the whole quad when it reaches past the target: the
    // piece that shows is scaled once and kept instead. The same pixels come
    // out whatever rectangle is redrawn.
    const auto part = PartInsideTarget(renderer, idst);
    if (!part) return;
    if (SDL_Texture* piece = texture.Scaled(src.x, src.y, src.w, src.h, idst.w, idst.h, 255, &*part, cut)) {
      SDL_SetTextureBlendMode(piece, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      const SDL_Rect to{idst.x + part->x, idst.y + part->y, part->w, part->h};
      SDL_RenderCopy(renderer, piece, nullptr, &to);
      ++drawCalls;
      return;
    }
  }
  SDL_Texture* tex = texture.Get();
  if (!tex) return;
  SDL_SetTextureColorMod(tex, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(tex, Channel(color.a));
  SDL_SetTextureBlendMode(tex, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_Texture* scaled = nullptr;
  if (rotation == 0 && flip == 0 && blended && white && (resized || color.a < 1) && Graphics::software())
    scaled = texture.Scaled(src.x, src.y, src.w, src.h, idst.w, idst.h, Channel(color.a), nullptr, cut);
  if (scaled) {
    SDL_RenderCopy(renderer, scaled, nullptr, &idst);
  } else if (rotation == 0 && flip == 0) {
    if (Graphics::software()) {
      SDL_RenderCopy(renderer, tex, &src, &idst);
    } else {
      SDL_RenderCopyF(renderer, tex, &src, &dst);
    }
  } else if (Graphics::software()) {
    // Two textured triangles: the software renderer turns and mirrors them
    // several times faster than a copied rectangle. The colour rides on the
    // vertices alone.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    const float rad = rotation * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    const float hw = w * 0.5f, hh = h * 0.5f;
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    float u0 = src.x / tw, u1 = (src.x + src.w) / tw, v0 = src.y / th, v1 = (src.y + src.h) / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const SDL_Color col{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    // Corners in screen space: world counter-clockwise is clockwise on a y-down screen.
    auto corner = [&](float lx, float ly, float u, float v) {
      return SDL_Vertex{{sc.x + lx * c + ly * s, sc.y - lx * s + ly * c}, col, {u, v}};
    };
    const SDL_Vertex verts[4] = {corner(-hw, -hh, u0, v0), corner(hw, -hh, u1, v0), corner(hw, hh, u1, v1),
                                 corner(-hw, hh, u0, v1)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, tex, verts, 4, indices, 6);
  } else {
    // World rotation is counter-clockwise; the screen's y points down.
    SDL_RenderCopyExF(renderer, tex, &src, &dst, -rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  ++drawCalls;
}

void RenderContext::FillScreen(const Color& color) {
  if (color.a <= 0) return;
  if (cover) {
    cover->opaque = false;
    return;
  }
  if (measure) {
    for (float v : {color.r, color.g, color.b, color.a}) measure->Mix(Bits(v));
    measure->Add(0, 0, view.screenWidth, view.screenHeight);
    return;
  }
  ++drawCalls;
  if (PixelBlend::Supports(pixels)) {
    // What was drawn so far must be in the pixels before they are blended.
    SDL_RenderFlush(renderer);
    SDL_Rect r{0, 0, pixels->w, pixels->h};
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &r);
    PixelBlend{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}.Apply(pixels, pixels,
                                                                                             r);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderFillRect(renderer, nullptr);
}

}  // namespace engine
