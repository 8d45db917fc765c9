#include "engine/render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Never destroyed: textures held by other statics end after them.
std::mutex& LiveMutex() {
  static auto* m = new std::mutex;
  return *m;
}

std::set<Texture*>& Live() {
  static auto* live = new std::set<Texture*>;
  return *live;
}

size_t& PeakBytes() {
  static size_t peak = 0;
  return peak;
}

uint64_t gUseClock = 0;

}  // namespace

Texture::Texture() {
  static std::atomic<uint64_t> next{1};
  serial_ = next++;
  std::lock_guard<std::mutex> lock(LiveMutex());
  Live().insert(this);
}

Texture::Census Texture::Count() {
  Census c;
  std::lock_guard<std::mutex> lock(LiveMutex());
  for (const Texture* t : Live()) {
    ++c.textures;
    if (t->decoded()) ++c.decoded;
    c.bytes += t->bytesHeld();
  }
  c.peakBytes = std::max(PeakBytes(), c.bytes);
  return c;
}

size_t Texture::bytesHeld() const {
  const size_t pixels = decoded() ? static_cast<size_t>(width()) * static_cast<size_t>(height()) * 4 : 0;
  return pixels + pieces_.bytes();
}

namespace {

std::atomic<unsigned long long> gDecodes{0}, gPageDecodes{0};
// Decodes on loader threads at once: a template of many pictures decodes the
// rest at their first draw instead of starting a thread each.
constexpr int kMaxDecodesAhead = 8;
std::atomic<int> gDecodingAhead{0};

}  // namespace

Texture::Decodes Texture::DecodeCount() { return {gDecodes.load(), gPageDecodes.load()}; }

void Texture::NoteDecode() {
  ++decodes_;
  ++gDecodes;
  if (atlasPage_) ++gPageDecodes;
}

void Texture::ResetPeak() {
  PeakBytes() = 0;
  PeakBytes() = Count().bytes;
}

void Texture::NotePeak() {
  const size_t now = Count().bytes;
  PeakBytes() = std::max(PeakBytes(), now);
}

unsigned long long Texture::ResizingFrames() {
  return static_cast<unsigned long long>(
      std::clamp(Settings::Get().GetInt("render.resizingFrames", 30), 0LL, 3600LL));
}

Texture::~Texture() {
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    Live().erase(this);
  }
  if (ahead_.valid()) {
    ahead_.wait();
    if (!aheadTexture_)
      delete[] aheadPixels_;
    else if (aheadGeneration_ == Graphics::generation() && Graphics::renderer())
      SDL_DestroyTexture(aheadTexture_);
  }
  pieces_.Clear();
  texture_.Release();
  image_.Drop();
}

Result<SDL_Surface*> Texture::DecodeSurface(const std::vector<uint8_t>& bytes) {
  return Image::DecodeSurface(bytes);
}

// Only the header is read at once when deferred: the pixels are decoded when
// the texture is first drawn (or ahead of it on the loader thread), so what
// a scene never shows costs its compressed bytes alone.
Result<std::shared_ptr<Texture>> Texture::FromBytes(std::vector<uint8_t> bytes, const std::string& what,
                                                    bool deferred) {
  if (bytes.empty()) return Status::Error("empty image " + what);
  auto header = Image::ReadHeader(bytes, what);
  if (!header.ok()) return header.status();
  auto t = std::shared_ptr<Texture>(new Texture());
  // A file without an alpha channel is opaque: no need to look at every pixel.
  if (!header->hasAlpha) t->opaque_ = 1;
  t->image_.SetEncoded(*header, std::move(bytes));
  if (deferred) return t;
  // With the software renderer up the pixels go straight into its texture.
  std::optional<std::string> error =
      Graphics::renderer() && Graphics::software() ? t->DecodeIntoTexture() : t->DecodeToOwnBuffer();
  if (error) return Status::Error("cannot decode image " + what + ": " + *error);
  NotePeak();
  return t;
}

void Texture::DecodeAhead() {
  if (decoded() || !reDecodable() || gDecodingAhead.load() >= kMaxDecodesAhead) return;
  // The loader decodes from bytes it shares with the texture, or from the
  // file's, read here and gone with the decode.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  if (!image_.encoded().empty()) {
    bytes =
        std::shared_ptr<const std::vector<uint8_t>>(&image_.encoded(), [](const std::vector<uint8_t>*) {});
  } else {
    std::vector<uint8_t> scratch;
    std::string error;
    if (!image_.Bytes(scratch, error)) return;
    bytes = std::make_shared<const std::vector<uint8_t>>(std::move(scratch));
  }
  void* px = nullptr;
  int pitch = width() * 4;
  SDL_Texture* tex = nullptr;
  if (Graphics::renderer() && Graphics::software()) {
    // The loader fills the texture's own pixels; it stays locked, and so
    // undrawn, until taken.
    tex = LockedTexture(px, pitch);
    if (!tex) return;
  } else {
    px = new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * static_cast<size_t>(height())];
    if (!px) return;
  }
  aheadPixels_ = static_cast<uint8_t*>(px);
  aheadPitch_ = pitch;
  aheadTexture_ = tex;
  aheadGeneration_ = Graphics::generation();
  NoteDecode();
  // The held bytes outlive the decode: the texture waits for it before it goes.
  ++gDecodingAhead;
  ahead_ = std::async(std::launch::async,
                      [bytes, png = image_.png(), dst = aheadPixels_, pitch, w = width(), h = height()] {
                        const bool ok = !Image::DecodeInto(*bytes, png, dst, pitch, w, h);
                        --gDecodingAhead;
                        return ok;
                      });
  NotePeak();
}

bool Texture::FinishDecode() {
  if (ahead_.valid()) return TakeAhead();
  return decoded() || (reDecodable() && DecodeAgain());
}

// The loader's pixels, once it is done; false when it had none to give.
bool Texture::TakeAhead() {
  if (!ahead_.valid()) return false;
  const bool ok = ahead_.get();
  uint8_t* px = aheadPixels_;
  SDL_Texture* tex = aheadTexture_;
  aheadPixels_ = nullptr;
  aheadTexture_ = nullptr;
  if (tex) {
    // A texture of a renderer that went is gone with it (FinishDecodesAhead
    // keeps that from happening under a running decode).
    if (aheadGeneration_ != Graphics::generation() || !Graphics::renderer()) return false;
    SDL_UnlockTexture(tex);
    if (!ok) {
      SDL_DestroyTexture(tex);
      return false;
    }
    return AdoptTexture(tex, px, aheadPitch_);
  }
  SDL_Surface* s = ok ? SDL_CreateRGBSurfaceWithFormatFrom(px, width(), height(), 32, aheadPitch_,
                                                           SDL_PIXELFORMAT_ARGB8888)
                      : nullptr;
  if (!s) {
    delete[] px;
    return false;
  }
  image_.Adopt(s, px);
  return true;
}

void Texture::FinishDecodesAhead() {
  std::vector<Texture*> running;
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    for (Texture* t : Live())
      if (t->ahead_.valid()) running.push_back(t);
  }
  for (Texture* t : running) t->TakeAhead();
}

void Texture::Unload() {
  if (!reDecodable()) return;  // nothing to decode it from again
  if (ahead_.valid()) TakeAhead();
  pieces_.Clear();
  DropDecoded();
  releasedForPieces_ = false;
  keptForPieces_ = resizing_ = false;
}

void Texture::DropDecoded() {
  image_.Drop();
  texture_.Release();
}

void Texture::UnloadAllBut(const std::vector<Texture*>& keep, size_t keptBytes) {
  std::vector<Texture*> all;
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    all.assign(Live().begin(), Live().end());
  }
  const std::set<Texture*> drawn(keep.begin(), keep.end());
  std::vector<Texture*> others;
  for (Texture* t : all) {
    if (drawn.count(t)) {
      t->kept_ = false;
    } else {
      others.push_back(t);
    }
  }
  // The pages drawn last are the likeliest to be drawn again soon (the map
  // after a level): they stay first.
  std::sort(others.begin(), others.end(),
            [](const Texture* a, const Texture* b) { return a->lastUse_ > b->lastUse_; });
  size_t held = 0;
  for (Texture* t : others) {
    const size_t bytes = t->bytesHeld();
    const bool keepIt = t->image_.fromFile() && bytes > 0 && held + bytes <= keptBytes;
    if (keepIt) {
      held += bytes;
      t->kept_ = true;
    } else {
      t->kept_ = false;
      t->Unload();
    }
  }
}

void Texture::DropScaledNotDrawnSince(unsigned long long frame) {
  std::lock_guard<std::mutex> lock(LiveMutex());
  for (Texture* t : Live())
    if (!t->kept_) t->pieces_.DropNotDrawnSince(frame);
}

// Drawn now: no longer only kept, and the last to go when pages must.
void Texture::NoteUse() {
  lastUse_ = ++gUseClock;
  kept_ = false;
}

void Texture::NoteDecodedAgain() {
  if (!releasedForPieces_) return;
  releasedForPieces_ = false;
  keptForPieces_ = true;
}

SDL_Texture* Texture::LockedTexture(void*& pixels, int& pitch) const {
  SDL_Texture* tex = SDL_CreateTexture(Graphics::renderer(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, width(), height());
  if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) return tex;
  if (tex) SDL_DestroyTexture(tex);
  return nullptr;
}

// The software renderer keeps a texture as plain memory that stays put: the
// surface reads the same pixels the renderer draws.
bool Texture::AdoptTexture(SDL_Texture* tex, void* pixels, int pitch) {
  SDL_Surface* view =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, width(), height(), 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  if (!view) {
    SDL_DestroyTexture(tex);
    return false;
  }
  image_.Wrap(view);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  texture_.Reset(tex);
  if (opaque_ < 0) opaque_ = image_.RegionOpaque(0, 0, width(), height()) ? 1 : 0;
  return true;
}

std::optional<std::string> Texture::DecodeIntoTexture() {
  NoteDecodedAgain();
  NoteDecode();
  void* px = nullptr;
  int pitch = 0;
  SDL_Texture* tex = LockedTexture(px, pitch);
  if (!tex) return std::string("cannot make a texture: ") + SDL_GetError();
  std::vector<uint8_t> scratch;
  std::string readError;
  const std::vector<uint8_t>* bytes = image_.Bytes(scratch, readError);
  std::optional<std::string> error =
      bytes ? Image::DecodeInto(*bytes, image_.png(), static_cast<uint8_t*>(px), pitch, width(), height())
            : readError;
  SDL_UnlockTexture(tex);
  if (error) {
    SDL_DestroyTexture(tex);
    return error;
  }
  if (!AdoptTexture(tex, px, pitch)) return std::string("cannot make a surface");
  return std::nullopt;
}

std::optional<std::string> Texture::DecodeToOwnBuffer() {
  NoteDecodedAgain();
  NoteDecode();
  return image_.DecodeToOwnBuffer();
}

// On the software renderer straight into its texture, else into a buffer of
// our own (for the GPU or for a draw with no renderer yet).
bool Texture::DecodeAgain() {
  NoteDecodedAgain();
  if (TakeAhead()) return true;
  std::optional<std::string> error =
      Graphics::renderer() && Graphics::software() ? DecodeIntoTexture() : DecodeToOwnBuffer();
  if (error) {
    Log::Error("texture: cannot decode its image: " + *error);
    return false;
  }
  NotePeak();
  return true;
}

// The pixels on the CPU, for copies and reads; decoded again when they went
// with an older renderer's texture or to the GPU.
bool Texture::EnsurePixels() {
  if (ahead_.valid()) TakeAhead();
  if (image_.wrapped() && !texture_.current()) image_.Drop();
  if (image_.surface()) return true;
  return reDecodable() && DecodeAgain();
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Surface* rgba = surface;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
  }
  auto t = std::shared_ptr<Texture>(new Texture());
  t->image_.Adopt(rgba, nullptr);
  return t;
}

Result<std::shared_ptr<Texture>> Texture::FromFile(const std::string& path, bool deferred) {
  FileBytes file = ReadFileBytes(path, kMaxShippedFileBytes);
  if (file.missing()) return Status::Missing("cannot read image " + path);
  if (!file.ok()) return Status::Error("cannot read image " + path);
  auto made = FromBytes(std::move(*file), path, deferred);
  // Read again from the file at each decode instead of held.
  if (made.ok()) (*made)->image_.ReadFromPath(path);
  return made;
}

bool Texture::RegionOpaque(int x, int y, int w, int h) const {
  if (pixelsStale()) return false;
  return image_.RegionOpaque(x, y, w, h);
}

std::optional<uint32_t> Texture::RegionColour(int x, int y, int w, int h) {
  // Larger regions are pictures, not swatches: not worth a look.
  constexpr int kMaxSwatchPixels = 64 * 64;
  if (w <= 0 || h <= 0 || w * h > kMaxSwatchPixels || x < 0 || y < 0 || x + w > width() || y + h > height())
    return std::nullopt;
  const Region key{x, y, w, h};
  if (auto it = colours_.find(key); it != colours_.end()) return it->second;
  if (!EnsurePixels() || pixelsStale()) return std::nullopt;
  const SDL_Surface* surface = image_.surface();
  std::optional<uint32_t> colour;
  const auto* first = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
  colour = reinterpret_cast<const Uint32*>(first)[x];
  for (int row = y; row < y + h && colour; ++row) {
    const auto* p =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + row * surface->pitch);
    for (int col = x; col < x + w; ++col)
      if (p[col] != *colour) {
        colour.reset();
        break;
      }
  }
  colours_[key] = colour;
  return colour;
}

// Learnt once the pixels are decoded (at the first draw); until then blended,
// which shows the same.
bool Texture::opaque() {
  if (opaque_ < 0 && image_.surface() && !pixelsStale())
    opaque_ = image_.RegionOpaque(0, 0, width(), height()) ? 1 : 0;
  return opaque_ == 1;
}

SDL_Texture* Texture::Scaled(int srcX, int srcY, int srcW, int srcH, int w, int h, int alpha,
                             const SDL_Rect* part, const SpriteCut* cut) {
  SDL_Renderer* r = Graphics::renderer();
  if (!r || w <= 0 || h <= 0 || w > PieceLimits::kMaxSide || h > PieceLimits::kMaxSide) return nullptr;
  const SDL_Rect keep = part ? *part : SDL_Rect{0, 0, w, h};
  if (keep.x < 0 || keep.y < 0 || keep.w <= 0 || keep.h <= 0 || keep.x + keep.w > w || keep.y + keep.h > h)
    return nullptr;
  pieces_.MatchRenderer();
  NoteUse();
  const PieceKey key{srcX,  srcY,   srcW,   srcH,   w,      h,
                     alpha, keep.x, keep.y, keep.w, keep.h, cut ? *cut : SpriteCut{}};
  const unsigned long long frame = Time::frameCount();
  if (const PieceCache::Piece* found = pieces_.Find(key, frame)) {
    // Done changing size: its pieces stand for it again.
    if (resizing_ && frame >= lastNewPiece_ + ResizingFrames()) {
      resizing_ = keptForPieces_ = false;
      ReleaseForPieces();
    }
    return found->texture;
  }
  const bool wasReleased = releasedForPieces_;
  if (!EnsurePixels()) return nullptr;
  // Decoded again only for a new size of its piece: once that is scaled, the
  // pixels may go again; but not when they went only moments ago, as a
  // sprite that changes size (a pulse) would decode every few frames.
  if (wasReleased) resizing_ = keptForPieces_ = frame < releasedAt_ + ResizingFrames();
  pieces_.MakeRoomFor(key, frame);
  SDL_Texture* tex = PieceCache::Make(*image_.surface(), key);
  pieces_.Add(key, tex, frame);
  // A piece of (nearly) the whole image, as a background's: the piece is all
  // that is drawn, so the image's own pixels go until something asks again.
  // Once drawn another way, they stay: such a texture would decode every frame.
  if (resizing_) lastNewPiece_ = frame;
  if (tex && part && reDecodable() && !keptForPieces_ &&
      static_cast<int64_t>(srcW) * srcH * 10 >= static_cast<int64_t>(width()) * height() * 9)
    ReleaseForPieces();
  return tex;
}

void Texture::ReleaseForPieces() {
  releasedAt_ = Time::frameCount();
  DropDecoded();
  releasedForPieces_ = true;
}

SDL_Texture* Texture::Get() {
  SDL_Renderer* r = Graphics::renderer();
  if (!r) return nullptr;
  NoteUse();
  if (ahead_.valid()) TakeAhead();
  if (SDL_Texture* current = texture_.get()) return current;
  texture_.Forget();                    // an older renderer's, gone with it
  if (image_.wrapped()) image_.Drop();  // and the view into its pixels
  // With the software renderer the decode goes right into its texture.
  if (reDecodable() && Graphics::software() && !image_.surface()) {
    if (auto error = DecodeIntoTexture()) {
      Log::Error("texture: cannot decode its image: " + *error);
      image_.ForgetSource();  // it will not get better
      return nullptr;
    }
    NotePeak();
    return texture_.get();
  }
  if (!EnsurePixels()) return nullptr;
  if (SDL_Texture* current = texture_.get()) return current;
  texture_.MarkCurrent();
  if (reDecodable() && opaque_ < 0) opaque_ = image_.RegionOpaque(0, 0, width(), height()) ? 1 : 0;
  if (reDecodable() && Graphics::software()) {
    // Pixels decoded before the renderer came: into a texture of its own,
    // and the buffer goes, instead of holding a second copy of the image.
    void* px = nullptr;
    int pitch = 0;
    if (SDL_Texture* t = LockedTexture(px, pitch)) {
      const SDL_Surface* surface = image_.surface();
      for (int y = 0; y < height(); ++y)
        std::memcpy(static_cast<Uint8*>(px) + static_cast<ptrdiff_t>(y) * pitch,
                    static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                    static_cast<size_t>(width()) * 4);
      SDL_UnlockTexture(t);
      if (AdoptTexture(t, px, pitch)) return texture_.get();
    }
  }
  if (texture_.empty()) {
    if (SDL_Texture* made = SDL_CreateTextureFromSurface(r, image_.surface())) {
      SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
      texture_.Reset(made);
    }
  }
  // On the GPU the CPU copy is dead weight; it can be decoded again.
  if (!texture_.empty() && reDecodable() && !Graphics::software()) image_.Drop();
  NotePeak();
  return texture_.get();
}

}  // namespace engine
