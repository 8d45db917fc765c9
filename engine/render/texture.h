#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"
#include "engine/render/screen.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Rect;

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

// A decoded RGBA image and the GPU copy made from it for the current renderer.
class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Missing when the file could not be opened.
  // deferred: the image is only checked (header and length) and decoded at
  // its first draw or ahead of it; for images of our own build.
  static Result<std::shared_ptr<Texture>> FromFile(const std::string& path, bool deferred = false);
  static Result<std::shared_ptr<Texture>> FromBytes(std::vector<uint8_t> bytes, const std::string& what,
                                                    bool deferred = false);
  // Takes ownership of the surface.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
  // Decodes a PNG or WebP file into a surface of its own (ARGB8888) for code
  // that draws pictures itself (the web view); the caller frees it.
  static Result<SDL_Surface*> DecodeSurface(const std::vector<uint8_t>& bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  // Unique to this texture in the run: a texture made later at the same
  // address still draws differently.
  uint64_t version() const { return serial_; }
  // The GPU texture for the current renderer, decoding the image on first
  // use; null when there is none.
  SDL_Texture* Get();
  // Whether the pixels are decoded (or on their way on the loader thread).
  bool decoded() const { return surface_ || texture_ || ahead_.valid(); }
  // Whether the loader thread is decoding it now.
  bool decodingAhead() const { return ahead_.valid(); }
  // Whether the loader should decode it ahead: not when its scaled pieces
  // already stand for it.
  bool wantsDecodeAhead() const { return !decoded() && !releasedForPieces_; }
  // Decoded, or standing in scaled pieces of what it showed.
  bool decodedOrPieces() const { return decoded() || releasedForPieces_; }
  // Decodes the image on a loader thread, for a draw that is coming; the
  // draw then only waits for what is left of it.
  void DecodeAhead();
  // Every texture alive, and the bytes of decoded pixels and scaled copies
  // they hold: what the screens in memory cost. peakBytes is the most they
  // held at once, checked at every decode, since ResetPeak.
  struct Census {
    size_t textures = 0;
    size_t decoded = 0;
    size_t bytes = 0;
    size_t peakBytes = 0;
  };
  static Census Count();
  // What this one holds: its decoded pixels and its scaled copies.
  size_t bytesHeld() const;
  static void ResetPeak();
  // Lets every decode on the loader thread end and takes its pixels: the
  // renderer whose textures they fill is about to go.
  static void FinishDecodesAhead();
  // Every texture that can be decoded again and is not in keep gives back
  // its pixels and scaled pieces: what a scene that went had decoded.
  static void UnloadAllBut(const std::vector<Texture*>& keep);
  // Drops every scaled copy not drawn since that frame: what an earlier
  // screen scaled for itself goes once the next screen's first frame is out.
  static void DropScaledNotDrawnSince(unsigned long long frame);
  void Unload();
  // Whether the pixels can be read on the CPU now, without decoding.
  bool hasPixels() const { return surface_ != nullptr; }
  // Whether every pixel of the region is fully opaque; such quads are drawn
  // without blending, which the software renderer does far faster.
  bool RegionOpaque(int x, int y, int w, int h) const;
  // The one ARGB colour of every pixel in a small region (a flat swatch
  // stretched into a panel or a frame), or none; learnt once per region.
  std::optional<uint32_t> RegionColour(int x, int y, int w, int h);
  bool opaque();
  // For the software renderer: the source region already scaled to w x h with
  // the alpha (0..255) baked in, so a blended draw takes SDL's fast unscaled
  // path. Null when it cannot be made. part (in the scaled image's pixels)
  // keeps only that piece: a background wider than the screen holds what shows.
  SDL_Texture* Scaled(int srcX, int srcY, int srcW, int srcH, int w, int h, int alpha,
                      const SDL_Rect* part = nullptr);

 private:
  Texture();
  uint64_t serial_ = 0;
  SDL_Surface* surface_ = nullptr;
  uint8_t* pixels_ = nullptr;  // owned when the surface wraps our own buffer
  // The file's bytes, kept when it can be decoded again: the pixels then live
  // only once, in the software renderer's texture (surface_ wraps them) or on
  // the GPU, and come back from these bytes when a new renderer needs them.
  std::vector<uint8_t> encoded_;
  // Or the file they are read from again at each decode, for an image of our
  // own files: a page never shown holds not even its compressed bytes.
  std::string path_;
  bool reDecodable() const { return !encoded_.empty() || !path_.empty(); }
  // The bytes to decode from: encoded_, or the file read into scratch; null
  // (with the reason) when the file cannot be read.
  const std::vector<uint8_t>* Bytes(std::vector<uint8_t>& scratch, std::string& error) const;
  bool wrapped_ = false;  // surface_ points into texture_'s pixels
  bool png_ = false;       // encoded_ holds a PNG file, else WebP
  bool DecodeAgain();
  // Decodes straight into a streaming texture of the software renderer; the
  // error text when it cannot.
  std::optional<std::string> DecodeIntoTexture();
  std::optional<std::string> DecodeToOwnBuffer();
  // A streaming texture of the software renderer, locked: its pixels are
  // where a decode goes, so the image lives once.
  SDL_Texture* LockedTexture(void*& pixels, int& pitch) const;
  bool AdoptTexture(SDL_Texture* tex, void* pixels, int pitch);
  // The loader decodes into aheadPixels_: the locked texture aheadTexture_
  // on the software renderer, a buffer of our own otherwise.
  std::future<bool> ahead_;
  uint8_t* aheadPixels_ = nullptr;
  int aheadPitch_ = 0;
  SDL_Texture* aheadTexture_ = nullptr;
  unsigned long long aheadGeneration_ = 0;
  bool TakeAhead();
  static void NotePeak();
  bool EnsurePixels();
  void DropPixels();
  // Its pixels and this renderer's texture of them; decoded again when asked.
  void DropDecoded();
  void ReleaseForPieces();
  void NoteDecodedAgain();
  bool releasedForPieces_ = false;  // its pixels went, its scaled pieces stand for it
  bool keptForPieces_ = false;
  unsigned long long releasedAt_ = 0;  // the frame its pixels last went
  bool resizing_ = false;              // kept while its pieces keep changing size
  unsigned long long lastNewPiece_ = 0;
  // Decoded again this soon after its pixels went, it is changing size.
  static constexpr unsigned long long kResizingFrames = 30;      // asked for again after that: kept from then on
  SDL_Texture* texture_ = nullptr;
  unsigned long long generation_ = 0;
  int width_ = 0, height_ = 0;
  int opaque_ = -1;  // unknown until asked
  struct ScaledCopy {
    SDL_Texture* texture = nullptr;
    unsigned long long frame = 0;  // the frame it was last drawn in
    uint64_t used = 0;             // and when, in lookups
  };
  std::map<std::array<int, 11>, ScaledCopy> scaled_;
  uint64_t scaledLookups_ = 0;
  std::map<std::array<int, 4>, std::optional<uint32_t>> colours_;
  unsigned long long scaledGeneration_ = 0;
  size_t scaledBytes_ = 0;
  void DropScaled();
  static Result<std::shared_ptr<Texture>> FromEncoded(std::vector<uint8_t> bytes, const std::string& what,
                                                      bool deferred);
  static Result<SDL_Surface*> DecodeToBuffer(const std::vector<uint8_t>& bytes, bool png, uint8_t*& pixels);
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace engine
