#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The renderer that draws the current run, and the screen it draws to.
// Textures are made for it lazily; a new renderer invalidates them all.
class Graphics {
 public:
  static void SetRenderer(SDL_Renderer* renderer, int width, int height);
  static void ClearRenderer();
  static SDL_Renderer* renderer();
  // True when drawing happens on the CPU (headless runs, no GPU).
  static bool software();
  static unsigned long long generation();
  static void SetScreenSize(int width, int height);
};

// An SDL texture made for one renderer. A renderer takes its textures with
// it when it goes, so one of an older renderer is forgotten, never destroyed.
class RendererTexture {
 public:
  RendererTexture() = default;
  ~RendererTexture() { Release(); }
  RendererTexture(const RendererTexture&) = delete;
  RendererTexture& operator=(const RendererTexture&) = delete;

  // Made for the renderer drawing now, which is still there.
  bool current() const;
  // The texture when it is the current renderer's, else null.
  SDL_Texture* get() const { return current() ? texture_ : nullptr; }
  // Made for the renderer of this generation (even if null).
  bool madeFor(unsigned long long generation) const { return generation_ == generation; }
  bool empty() const { return texture_ == nullptr; }
  // Takes tex, made for the current renderer, destroying the one it held.
  void Reset(SDL_Texture* tex);
  // Frees it when it is the current renderer's; forgets it either way.
  void Release();
  // Forgets an older renderer's texture, which went with it.
  void Forget() { texture_ = nullptr; }
  // Marks it as the current renderer's without a texture yet.
  void MarkCurrent();

 private:
  SDL_Texture* texture_ = nullptr;
  unsigned long long generation_ = 0;
};

}  // namespace engine
