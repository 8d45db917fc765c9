/*
 * Keeps the current renderer and screen size in one static state, with a generation number that
 * rises whenever the renderer is set or cleared. RendererTexture compares its own number with it
 * to tell a live texture from one that went with an older renderer.
 */
#include "engine/render/graphics.h"

#include <SDL.h>

#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

struct GraphicsState {
  SDL_Renderer* renderer = nullptr;
  bool software = false;
  // Starts at 1 while a new RendererTexture holds 0, so an unused one is not taken for the current
  // renderer's.
  unsigned long long generation = 1;
  int width = 960;
  int height = 640;
};

GraphicsState& State() {
  static GraphicsState s;
  return s;
}

}  // namespace

void Graphics::SetRenderer(SDL_Renderer* renderer, int width, int height) {
  Texture::FinishDecodesAhead();
  State().renderer = renderer;
  SDL_RendererInfo info{};
  State().software =
      renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // Rises even for the same pointer, so textures made before this call count as gone.
  ++State().generation;
  SetScreenSize(width, height);
}

void Graphics::ClearRenderer() {
  Texture::FinishDecodesAhead();
  State().renderer = nullptr;
  ++State().generation;
}

SDL_Renderer* Graphics::renderer() { return State().renderer; }
bool Graphics::software() { return State().software; }
unsigned long long Graphics::generation() { return State().generation; }

void Graphics::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  State().width = width;
  State().height = height;
}

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

bool RendererTexture::current() const {
  return texture_ && generation_ == Graphics::generation() && Graphics::renderer();
}

void RendererTexture::Reset(SDL_Texture* tex) {
  if (texture_ && texture_ != tex && current()) SDL_DestroyTexture(texture_);
  texture_ = tex;
  generation_ = Graphics::generation();
}

void RendererTexture::Release() {
  if (current()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

// texture_ is left as it is, so an older renderer's texture must be forgotten first, or current()
// would take it for live.
void RendererTexture::MarkCurrent() { generation_ = Graphics::generation(); }

}  // namespace engine
