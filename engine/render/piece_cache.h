#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// How a sprite cut down in its atlas stands for its whole picture: the
// border pixels kept on each side of the stored region, and the whole size;
// the stored middle stands for the whole middle. Zero: not cut.
struct SpriteCut {
  int fullW = 0, fullH = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool cut() const { return fullW > 0 && fullH > 0; }
  auto operator<=>(const SpriteCut&) const = default;
};

// One scaled piece of a texture, as the software renderer draws it: a region
// of the image scaled to a quad, the alpha baked in, and the part of the quad
// kept (a background wider than the screen holds only what shows).
struct PieceKey {
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;      // the region of the image
  int width = 0, height = 0;                       // the quad it is scaled to
  int alpha = 255;                                 // 0..255, baked into the pixels
  int partX = 0, partY = 0, partW = 0, partH = 0;  // the part of the quad kept
  SpriteCut cut;                                   // the region is a cut sprite's, scaled as its whole

  size_t bytes() const { return static_cast<size_t>(partW) * static_cast<size_t>(partH) * 4; }
  bool faded() const { return alpha < 255; }
  bool sameRegion(const PieceKey& other) const {
    return srcX == other.srcX && srcY == other.srcY && srcW == other.srcW && srcH == other.srcH;
  }
  auto operator<=>(const PieceKey&) const = default;
};

// Bounds on what one texture keeps scaled.
struct PieceLimits {
  // A quad larger than this a side is drawn scaled by the renderer instead.
  static constexpr int kMaxSide = 4096;
  static constexpr size_t kMaxPieces = 1024;
  // A sprite whose size changes every frame (a pulse) keeps this many sizes
  // of one region at most.
  static constexpr int kSizesPerRegion = 4;
  // The bytes one texture's pieces may hold: "render.pieceMinMiB", or
  // "render.pieceScreens" screens if more (room for two screen-sized pieces,
  // so a picture shown in two sizes, as under the magnifier, does not scale
  // both anew every frame on a big screen).
  static size_t Budget();
};

// The scaled pieces of one texture, which speed up blending on the software
// renderer: SDL's unscaled blended path is far faster than its scaled one.
class PieceCache {
 public:
  struct Piece {
    SDL_Texture* texture = nullptr;  // null when it could not be made
    unsigned long long frame = 0;    // the frame it was last drawn in
    uint64_t used = 0;               // and when, in lookups
  };

  PieceCache() = default;
  ~PieceCache() { Clear(); }
  PieceCache(const PieceCache&) = delete;
  PieceCache& operator=(const PieceCache&) = delete;

  // Pieces of an older renderer went with it: forgotten here.
  void MatchRenderer();
  // The piece, marked drawn in frame; null when there is none yet.
  const Piece* Find(const PieceKey& key, unsigned long long frame);
  // Makes room for a new piece of key's size: an older size of its region
  // beyond the limit, then faded pieces (a fade rarely shows the same alpha
  // twice), then all, until it fits in the budget.
  void MakeRoomFor(const PieceKey& key, unsigned long long frame);
  // Scales the region of image into a new texture of the renderer; null
  // when it cannot. Sampled as a scaled copy of the whole quad would be, so
  // a partial redraw matches a whole one.
  static SDL_Texture* Make(const SDL_Surface& image, const PieceKey& key);
  void Add(const PieceKey& key, SDL_Texture* texture, unsigned long long frame);
  // Drops every piece not drawn since that frame.
  void DropNotDrawnSince(unsigned long long frame);
  void Clear();
  size_t bytes() const { return bytes_; }

 private:
  using Map = std::map<PieceKey, Piece>;
  bool owned() const;
  Map::iterator Erase(Map::iterator it);
  Map pieces_;
  uint64_t lookups_ = 0;
  unsigned long long generation_ = 0;
  size_t bytes_ = 0;
};

}  // namespace engine
