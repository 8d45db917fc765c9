#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/piece_cache.h"
#include "engine/render/screen.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Rect;

namespace engine {

// A picture as the game draws it: its decoded image, the renderer's texture
// made from it and, on the software renderer, its scaled pieces; decoded
// ahead on the loader thread, and counted in the memory census.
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

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  // Unique to this texture in the run: a texture made later at the same
  // address still draws differently.
  uint64_t version() const { return serial_; }
  // The GPU texture for the current renderer, decoding the image on first
  // use; null when there is none.
  SDL_Texture* Get();
  // Whether the pixels are decoded (or on their way on the loader thread).
  bool decoded() const { return image_.surface() || !texture_.empty() || ahead_.valid(); }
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
  // Waits for a decode on the loader thread (or decodes now when none runs);
  // false when the image cannot be decoded.
  bool FinishDecode();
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
  // Pictures decoded from their compressed bytes so far in this run (at a
  // draw or ahead of it), and how many of them were atlas pages.
  struct Decodes {
    unsigned long long all = 0;
    unsigned long long pages = 0;
  };
  static Decodes DecodeCount();
  // Counted among the atlas pages from now on.
  void MarkAtlasPage() { atlasPage_ = true; }
  // What this one holds: its decoded pixels and its scaled copies.
  size_t bytesHeld() const;
  static void ResetPeak();
  // Lets every decode on the loader thread end and takes its pixels: the
  // renderer whose textures they fill is about to go.
  static void FinishDecodesAhead();
  // Every texture that can be decoded again and is not in keep gives back
  // its pixels and scaled pieces: what a scene that went had decoded. Pages
  // of our own files drawn most lately stay as they are while together they
  // hold at most keptBytes, so a screen visited again draws them at once.
  static void UnloadAllBut(const std::vector<Texture*>& keep, size_t keptBytes = 0);
  // Drops every scaled copy not drawn since that frame: what an earlier
  // screen scaled for itself goes once the next screen's first frame is out
  // (not a kept page's: it is kept as it was).
  static void DropScaledNotDrawnSince(unsigned long long frame);
  // Decodes of this texture's pixels (one started on the loader thread
  // counts when it starts).
  unsigned decodes() const { return decodes_; }
  // Kept decoded across a scene switch though the scene it came with went.
  bool kept() const { return kept_; }
  void Unload();
  // Whether the pixels can be read on the CPU now, without decoding.
  bool hasPixels() const { return image_.surface() != nullptr; }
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
  // cut: the region is a cut sprite's, scaled as its whole picture would be.
  SDL_Texture* Scaled(int srcX, int srcY, int srcW, int srcH, int w, int h, int alpha,
                      const SDL_Rect* part = nullptr, const SpriteCut* cut = nullptr);

 private:
  Texture();
  uint64_t serial_ = 0;
  Image image_;
  RendererTexture texture_;
  PieceCache pieces_;
  bool reDecodable() const { return image_.reDecodable(); }
  // The wrapped pixels are an older renderer's texture's: not readable.
  bool pixelsStale() const { return image_.wrapped() && !texture_.madeFor(Graphics::generation()); }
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
  void NoteDecode();
  bool atlasPage_ = false;
  bool EnsurePixels();
  // Its pixels and this renderer's texture of them; decoded again when asked.
  void DropDecoded();
  void ReleaseForPieces();
  void NoteDecodedAgain();
  // Decoded again this soon after its pixels went for its pieces, it is
  // changing size ("render.resizingFrames"); asked for again after that,
  // kept from then on.
  static unsigned long long ResizingFrames();
  unsigned decodes_ = 0;
  bool kept_ = false;
  uint64_t lastUse_ = 0;  // when it was last drawn, on a clock of draws
  void NoteUse();
  bool releasedForPieces_ = false;  // its pixels went, its scaled pieces stand for it
  bool keptForPieces_ = false;
  unsigned long long releasedAt_ = 0;  // the frame its pixels last went
  bool resizing_ = false;              // kept while its pieces keep changing size
  unsigned long long lastNewPiece_ = 0;
  int opaque_ = -1;  // unknown until asked
  // A small region of the image, as a swatch's.
  struct Region {
    int x = 0, y = 0, w = 0, h = 0;
    auto operator<=>(const Region&) const = default;
  };
  std::map<Region, std::optional<uint32_t>> colours_;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace engine
