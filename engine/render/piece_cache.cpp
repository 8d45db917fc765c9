#include "engine/render/piece_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/settings.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

// Nearest-neighbour scaling of the from rectangle of src to a w x h quad, of
// which only part is written, to dst: the sampling SDL_BlitScaled does for
// the whole quad (source steps of from/w in 16.16 fixed point, starting half
// a step in), so a piece holds the very pixels of that piece of a whole copy.
void StretchPart(const SDL_Surface& src, const SDL_Rect& from, int w, int h, const SDL_Rect& part,
                 uint8_t* dst, int pitch) {
  const uint32_t incx = (static_cast<uint32_t>(from.w) << 16) / static_cast<uint32_t>(w);
  const uint32_t incy = (static_cast<uint32_t>(from.h) << 16) / static_cast<uint32_t>(h);
  for (int y = 0; y < part.h; ++y) {
    const uint32_t sy = (incy / 2 + static_cast<uint32_t>(part.y + y) * incy) >> 16;
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pixels) +
                                          static_cast<ptrdiff_t>(from.y + static_cast<int>(sy)) * src.pitch) +
        from.x;
    auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * pitch);
    uint32_t posx = incx / 2 + static_cast<uint32_t>(part.x) * incx;
    for (int x = 0; x < part.w; ++x, posx += incx) out[x] = row[posx >> 16];
  }
}

// Where a pixel of the whole picture lies in the stored region of a cut
// sprite: borders as they are, the middle's alike pixels from its stored few.
int CutToStored(int u, int full, int stored, int lead, int trail) {
  if (u < lead) return u;
  if (u >= full - trail) return u - (full - stored);
  const int middle = full - lead - trail, kept = stored - lead - trail;
  return lead + std::min(kept - 1, static_cast<int>(static_cast<int64_t>(u - lead) * kept / middle));
}

// StretchPart for a cut sprite: the whole picture's sampling, each sample
// taken from where that pixel is stored, so the piece equals the one the
// uncut picture gives.
void StretchCutPart(const SDL_Surface& src, const SDL_Rect& from, const SpriteCut& cut, int w, int h,
                    const SDL_Rect& part, uint8_t* dst, int pitch) {
  const uint32_t incx = (static_cast<uint32_t>(cut.fullW) << 16) / static_cast<uint32_t>(w);
  const uint32_t incy = (static_cast<uint32_t>(cut.fullH) << 16) / static_cast<uint32_t>(h);
  std::vector<int> columns(static_cast<size_t>(part.w));
  uint32_t posx = incx / 2 + static_cast<uint32_t>(part.x) * incx;
  for (int x = 0; x < part.w; ++x, posx += incx)
    columns[static_cast<size_t>(x)] =
        CutToStored(static_cast<int>(posx >> 16), cut.fullW, from.w, cut.left, cut.right);
  for (int y = 0; y < part.h; ++y) {
    const uint32_t sy = (incy / 2 + static_cast<uint32_t>(part.y + y) * incy) >> 16;
    const int row0 = CutToStored(static_cast<int>(sy), cut.fullH, from.h, cut.top, cut.bottom);
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pixels) +
                                                        static_cast<ptrdiff_t>(from.y + row0) * src.pitch) +
                      from.x;
    auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < part.w; ++x) out[x] = row[columns[static_cast<size_t>(x)]];
  }
}

}  // namespace

size_t PieceLimits::Budget() {
  const Settings& s = Settings::Get();
  const size_t floor = static_cast<size_t>(std::clamp(s.GetInt("render.pieceMinMiB", 3), 0LL, 1024LL)) << 20;
  const size_t screens = static_cast<size_t>(std::clamp(s.GetInt("render.pieceScreens", 2), 0LL, 16LL));
  const size_t screen = static_cast<size_t>(std::max(0, Screen::width())) *
                        static_cast<size_t>(std::max(0, Screen::height())) * 4;
  return std::max(floor, screens * screen);
}

bool PieceCache::owned() const { return generation_ == Graphics::generation() && Graphics::renderer(); }

void PieceCache::MatchRenderer() {
  if (generation_ == Graphics::generation()) return;
  Clear();
  generation_ = Graphics::generation();
}

const PieceCache::Piece* PieceCache::Find(const PieceKey& key, unsigned long long frame) {
  ++lookups_;
  auto it = pieces_.find(key);
  if (it == pieces_.end()) return nullptr;
  it->second.used = lookups_;
  it->second.frame = frame;
  return &it->second;
}

PieceCache::Map::iterator PieceCache::Erase(Map::iterator it) {
  if (it->second.texture && owned()) SDL_DestroyTexture(it->second.texture);
  bytes_ -= it->first.bytes();
  return pieces_.erase(it);
}

void PieceCache::MakeRoomFor(const PieceKey& key, unsigned long long frame) {
  // A sprite whose size changes every frame (a pulse) would fill the budget
  // with copies never drawn again: a few sizes of one region at most, the
  // one drawn longest ago going first, unless every one is on this frame.
  {
    auto oldest = pieces_.end();
    int sizes = 0;
    for (auto it = pieces_.begin(); it != pieces_.end(); ++it) {
      if (!key.sameRegion(it->first)) continue;
      ++sizes;
      if (oldest == pieces_.end() || it->second.used < oldest->second.used) oldest = it;
    }
    if (sizes >= PieceLimits::kSizesPerRegion && oldest->second.frame != frame) Erase(oldest);
  }
  // Sizes or alphas that change every frame (a scale tween, a fade) must not
  // grow this forever: a screen-sized copy is megabytes.
  const size_t budget = PieceLimits::Budget();
  auto full = [&] { return pieces_.size() >= PieceLimits::kMaxPieces || bytes_ + key.bytes() > budget; };
  if (!full()) return;
  for (auto it = pieces_.begin(); it != pieces_.end();) it = it->first.faded() ? Erase(it) : std::next(it);
  if (full()) Clear();
}

SDL_Texture* PieceCache::Make(const SDL_Surface& image, const PieceKey& key) {
  const SDL_Rect src{key.srcX, key.srcY, key.srcW, key.srcH};
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > image.w ||
      src.y + src.h > image.h)
    return nullptr;
  const SDL_Rect part{key.partX, key.partY, key.partW, key.partH};
  SDL_Texture* tex = SDL_CreateTexture(Graphics::renderer(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, part.w, part.h);
  void* px = nullptr;
  int pitch = 0;
  if (!tex || SDL_LockTexture(tex, nullptr, &px, &pitch) != 0) {
    if (tex) SDL_DestroyTexture(tex);
    return nullptr;
  }
  if (key.cut.cut())
    StretchCutPart(image, src, key.cut, key.width, key.height, part, static_cast<uint8_t*>(px), pitch);
  else
    StretchPart(image, src, key.width, key.height, part, static_cast<uint8_t*>(px), pitch);
  if (key.faded()) {
    const auto alpha = static_cast<Uint32>(key.alpha);
    for (int y = 0; y < part.h; ++y) {
      auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(px) + static_cast<ptrdiff_t>(y) * pitch);
      for (int x = 0; x < part.w; ++x) {
        const Uint32 a = ((p[x] >> 24) * alpha + 127) / 255;
        p[x] = (p[x] & 0x00FFFFFFu) | (a << 24);
      }
    }
  }
  SDL_UnlockTexture(tex);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}

void PieceCache::Add(const PieceKey& key, SDL_Texture* texture, unsigned long long frame) {
  pieces_[key] = {texture, frame, lookups_};
  bytes_ += key.bytes();
}

void PieceCache::DropNotDrawnSince(unsigned long long frame) {
  for (auto it = pieces_.begin(); it != pieces_.end();)
    it = it->second.frame < frame ? Erase(it) : std::next(it);
}

void PieceCache::Clear() {
  if (owned())
    for (auto& [key, piece] : pieces_)
      if (piece.texture) SDL_DestroyTexture(piece.texture);
  pieces_.clear();
  bytes_ = 0;
}

}  // namespace engine
