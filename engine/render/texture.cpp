#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/decode.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <cstring>
#include <iterator>
#include <optional>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace engine {
namespace {

struct GraphicsState {
  SDL_Renderer* renderer = nullptr;
  bool software = false;
  unsigned long long generation = 1;
  int width = 960;
  int height = 640;
};

GraphicsState& State() {
  static GraphicsState s;
  return s;
}

// Scaled copies speed up blending on the software renderer; a few of them at
// most per texture, as they are whole images of their own. Room for two
// screen-sized ones, so a picture shown in two sizes (the magnifier) does not
// scale both anew every frame on a big screen.
size_t ScaledBudget() {
  const size_t screen = static_cast<size_t>(std::max(0, Screen::width())) *
                        static_cast<size_t>(std::max(0, Screen::height())) * 4;
  return std::max<size_t>(3u << 20, 2 * screen);
}

bool IsWebp(const uint8_t* data, size_t size) {
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

bool IsPng(const uint8_t* data, size_t size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The size an image declares in its header, checked against the bound before
// anything is decoded: a small file can declare a picture of gigabytes.
std::optional<std::string> CheckDeclaredSize(const std::vector<uint8_t>& bytes) {
  const long long maxSide = std::clamp(Settings::Get().GetInt("image.maxSide", 4096), 1LL, 16384LL);
  long long w = 0, h = 0;
  if (IsWebp(bytes.data(), bytes.size())) {
    int iw = 0, ih = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &iw, &ih)) return "not a readable WebP file";
    w = iw;
    h = ih;
  } else if (IsPng(bytes.data(), bytes.size())) {
    // The first chunk of a PNG file is IHDR: length, type, width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return "not a readable PNG file";
    w = BigEndian32(bytes.data() + 16);
    h = BigEndian32(bytes.data() + 20);
  } else {
    return "not a PNG or WebP image";
  }
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return "declares " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
           std::to_string(maxSide) + " a side";
  return std::nullopt;
}

}  // namespace

void Graphics::SetRenderer(SDL_Renderer* renderer, int width, int height) {
  State().renderer = renderer;
  SDL_RendererInfo info{};
  State().software =
      renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  ++State().generation;
  SetScreenSize(width, height);
}

void Graphics::ClearRenderer() {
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

namespace {

// Never destroyed: textures held by other statics end after them.
std::mutex& LiveMutex() {
  static auto* m = new std::mutex;
  return *m;
}

std::set<const Texture*>& Live() {
  static auto* live = new std::set<const Texture*>;
  return *live;
}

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
    if (t->decoded()) {
      ++c.decoded;
      c.bytes += static_cast<size_t>(t->width_) * static_cast<size_t>(t->height_) * 4;
    }
    c.bytes += t->scaledBytes_;
  }
  return c;
}

Texture::~Texture() {
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    Live().erase(this);
  }
  if (ahead_.valid()) {
    Pixels p = ahead_.get();
    delete[] p.data;
  }
  DropScaled();
  // Textures of an older renderer went with it.
  if (texture_ && generation_ == Graphics::generation() && Graphics::renderer()) SDL_DestroyTexture(texture_);
  DropPixels();
}

// Straight into the texture's own pixel format: no second decode buffer, no
// conversion pass and no zero-fill of memory the decoder overwrites anyway.
Result<SDL_Surface*> Texture::DecodeWebp(const std::vector<uint8_t>& bytes, uint8_t*& pixels) {
  int w = 0, h = 0;
  if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h) || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    return Status::Error("not a readable WebP file");
  }
  const size_t pitch = static_cast<size_t>(w) * 4;
  pixels = new (std::nothrow) uint8_t[pitch * static_cast<size_t>(h)];
  if (!pixels) return Status::Error("out of memory");
  // BGRA bytes are ARGB8888 on a little-endian machine.
  static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "WebP decoding assumes little-endian pixels");
  SDL_Surface* s = nullptr;
  std::string error;
  if (WebPDecodeBGRAInto(bytes.data(), bytes.size(), pixels, pitch * static_cast<size_t>(h), static_cast<int>(pitch)))
    s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888);
  else
    error = "broken WebP data";
  if (!s) {
    delete[] pixels;
    pixels = nullptr;
    return Status::Error(error.empty() ? "cannot make a surface" : error);
  }
  return s;
}

// Only the header is read at once when deferred: the pixels are decoded when
// the texture is first drawn (or ahead of it on the loader thread), so what
// a scene never shows costs its compressed bytes alone.
Result<std::shared_ptr<Texture>> Texture::FromWebp(std::vector<uint8_t> bytes, const std::string& what,
                                                   bool deferred) {
  int w = 0, h = 0;
  if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h) || w <= 0 || h <= 0 || w > 16384 || h > 16384)
    return Status::Error("cannot decode image " + what + ": not a readable WebP file");
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
    return Status::Error("cannot decode image " + what + ": broken WebP data");
  // The RIFF header gives the file's length: a cut file shows at once.
  const uint32_t riff = uint32_t{bytes[4]} | (uint32_t{bytes[5]} << 8) | (uint32_t{bytes[6]} << 16) |
                        (uint32_t{bytes[7]} << 24);
  if (static_cast<uint64_t>(riff) + 8 > bytes.size())
    return Status::Error("cannot decode image " + what + ": the file is cut short");
  auto t = std::shared_ptr<Texture>(new Texture());
  t->width_ = w;
  t->height_ = h;
  // A file without an alpha channel is opaque: no need to look at every pixel.
  if (!features.has_alpha) t->opaque_ = 1;
  t->encoded_ = std::move(bytes);
  if (deferred) return t;
  // With the software renderer up the pixels go straight into its texture.
  const bool decoded =
      Graphics::renderer() && Graphics::software() ? t->DecodeIntoTexture() : t->DecodeAgain();
  if (!decoded) return Status::Error("cannot decode image " + what + ": broken WebP data");
  return t;
}

void Texture::DecodeAhead() {
  if (decoded() || encoded_.empty()) return;
  // The loader works on its own copy-free view: the bytes outlive it, as
  // the texture waits for it before it goes.
  const std::vector<uint8_t>* bytes = &encoded_;
  ahead_ = std::async(std::launch::async, [bytes]() {
    Pixels p;
    int w = 0, h = 0;
    if (!WebPGetInfo(bytes->data(), bytes->size(), &w, &h) || w <= 0 || h <= 0) return p;
    const size_t pitch = static_cast<size_t>(w) * 4;
    auto* data = new (std::nothrow) uint8_t[pitch * static_cast<size_t>(h)];
    if (!data) return p;
    if (!WebPDecodeBGRAInto(bytes->data(), bytes->size(), data, pitch * static_cast<size_t>(h), static_cast<int>(pitch))) {
      delete[] data;
      return p;
    }
    p.data = data;
    p.width = w;
    p.height = h;
    return p;
  });
}

// The loader's pixels, once it is done; false when it had none to give.
bool Texture::TakeAhead() {
  if (!ahead_.valid()) return false;
  Pixels p = ahead_.get();
  if (!p.data) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.data, p.width, p.height, 32, p.width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    delete[] p.data;
    return false;
  }
  DropPixels();
  surface_ = s;
  pixels_ = p.data;
  return true;
}

void Texture::NoteDecodedAgain() {
  if (!releasedForPieces_) return;
  releasedForPieces_ = false;
  keptForPieces_ = true;
}

bool Texture::DecodeIntoTexture() {
  NoteDecodedAgain();
  SDL_Renderer* r = Graphics::renderer();
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
  void* px = nullptr;
  int pitch = 0;
  if (!tex || SDL_LockTexture(tex, nullptr, &px, &pitch) != 0) {
    if (tex) SDL_DestroyTexture(tex);
    return false;
  }
  const bool ok = WebPDecodeBGRAInto(encoded_.data(), encoded_.size(), static_cast<uint8_t*>(px),
                                     static_cast<size_t>(pitch) * static_cast<size_t>(height_), pitch) != nullptr;
  SDL_UnlockTexture(tex);
  SDL_Surface* view = ok ? SDL_CreateRGBSurfaceWithFormatFrom(px, width_, height_, 32, pitch, SDL_PIXELFORMAT_ARGB8888)
                         : nullptr;
  if (!view) {
    SDL_DestroyTexture(tex);
    return false;
  }
  DropPixels();
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  texture_ = tex;
  generation_ = Graphics::generation();
  surface_ = view;
  wrapped_ = true;
  return true;
}

void Texture::DropPixels() {
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  delete[] pixels_;
  pixels_ = nullptr;
  wrapped_ = false;
}

bool Texture::DecodeAgain() {
  NoteDecodedAgain();
  if (TakeAhead()) return true;
  auto decoded = DecodeWebp(encoded_, pixels_);
  if (!decoded.ok()) {
    surface_ = nullptr;
    Log::Error("texture: cannot decode its image: " + decoded.error());
    return false;
  }
  surface_ = *decoded;
  return true;
}

// The pixels on the CPU, for copies and reads; decoded again when they went
// with an older renderer's texture or to the GPU.
bool Texture::EnsurePixels() {
  if (wrapped_ && !(texture_ && generation_ == Graphics::generation() && Graphics::renderer())) DropPixels();
  if (surface_) return true;
  return !encoded_.empty() && DecodeAgain();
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
  t->surface_ = rgba;
  t->width_ = rgba->w;
  t->height_ = rgba->h;
  return t;
}

Result<std::shared_ptr<Texture>> Texture::FromFile(const std::string& path, bool deferred) {
  FileBytes file = ReadFileBytes(path, kMaxShippedFileBytes);
  if (file.missing()) return Status::Missing("cannot read image " + path);
  if (!file.ok()) return Status::Error("cannot read image " + path);
  return FromBytes(*file, path, deferred);
}

Result<std::shared_ptr<Texture>> Texture::FromBytes(const std::vector<uint8_t>& bytes, const std::string& what,
                                                    bool deferred) {
  if (bytes.empty()) return Status::Error("empty image " + what);
  if (auto refused = CheckDeclaredSize(bytes)) {
    return Status::Error("cannot decode image " + what + ": " + *refused);
  }
  if (IsWebp(bytes.data(), bytes.size())) return FromWebp(bytes, what, deferred);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!s) return Status::Error("cannot decode image " + what + ": " + IMG_GetError());
  auto t = FromSurface(s);
  if (!t) return Status::Error("cannot convert image " + what);
  return t;
}

bool Texture::RegionOpaque(int x, int y, int w, int h) const {
  if (wrapped_ && generation_ != Graphics::generation()) return false;
  if (!surface_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_) return false;
  for (int row = y; row < y + h; ++row) {
    const auto* p =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch);
    for (int col = x; col < x + w; ++col)
      if ((p[col] >> 24) != 0xFF) return false;
  }
  return true;
}

std::optional<uint32_t> Texture::RegionColour(int x, int y, int w, int h) {
  // Larger regions are pictures, not swatches: not worth a look.
  constexpr int kMaxSwatchPixels = 64 * 64;
  if (w <= 0 || h <= 0 || w * h > kMaxSwatchPixels || x < 0 || y < 0 || x + w > width_ || y + h > height_)
    return std::nullopt;
  const std::array<int, 4> key{x, y, w, h};
  if (auto it = colours_.find(key); it != colours_.end()) return it->second;
  if (!EnsurePixels() || (wrapped_ && generation_ != Graphics::generation())) return std::nullopt;
  std::optional<uint32_t> colour;
  const auto* first = static_cast<const Uint8*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
  colour = reinterpret_cast<const Uint32*>(first)[x];
  for (int row = y; row < y + h && colour; ++row) {
    const auto* p =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch);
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
  if (opaque_ < 0 && surface_ && !(wrapped_ && generation_ != Graphics::generation()))
    opaque_ = RegionOpaque(0, 0, width_, height_) ? 1 : 0;
  return opaque_ == 1;
}


void Texture::DropScaled() {
  if (scaledGeneration_ == Graphics::generation() && Graphics::renderer())
    for (auto& [key, tex] : scaled_)
      if (tex) SDL_DestroyTexture(tex);
  scaled_.clear();
  scaledBytes_ = 0;
}

SDL_Texture* Texture::Scaled(int srcX, int srcY, int srcW, int srcH, int w, int h, int alpha,
                             const SDL_Rect* part) {
  SDL_Renderer* r = Graphics::renderer();
  if (!r || w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  const SDL_Rect keep = part ? *part : SDL_Rect{0, 0, w, h};
  if (keep.x < 0 || keep.y < 0 || keep.w <= 0 || keep.h <= 0 || keep.x + keep.w > w || keep.y + keep.h > h)
    return nullptr;
  if (scaledGeneration_ != Graphics::generation()) {
    DropScaled();
    scaledGeneration_ = Graphics::generation();
  }
  const std::array<int, 11> key{srcX, srcY, srcW, srcH, w, h, alpha, keep.x, keep.y, keep.w, keep.h};
  if (auto it = scaled_.find(key); it != scaled_.end()) return it->second;
  if (!EnsurePixels()) return nullptr;
  auto bytesOf = [](const std::array<int, 11>& k) {
    return static_cast<size_t>(k[9]) * static_cast<size_t>(k[10]) * 4;
  };
  // Sizes or alphas that change every frame (a scale tween, a fade) must not
  // grow this forever: a screen-sized copy is megabytes. Faded copies go
  // first, as a fade rarely shows the same alpha twice.
  const size_t bytes = bytesOf(key);
  const size_t budget = ScaledBudget();
  if (scaled_.size() >= 1024 || scaledBytes_ + bytes > budget) {
    const bool owned = scaledGeneration_ == Graphics::generation() && Graphics::renderer();
    for (auto it = scaled_.begin(); it != scaled_.end();) {
      if (it->first[6] < 255) {
        if (it->second && owned) SDL_DestroyTexture(it->second);
        scaledBytes_ -= bytesOf(it->first);
        it = scaled_.erase(it);
      } else {
        ++it;
      }
    }
    if (scaled_.size() >= 1024 || scaledBytes_ + bytes > budget) DropScaled();
  }
  // The whole quad is scaled, then the piece kept: the same pixels whatever
  // piece, so a partial redraw matches a whole one.
  SDL_Surface* tmp = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* tex = nullptr;
  if (tmp) {
    SDL_Rect src{srcX, srcY, srcW, srcH};
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(surface_, &src, tmp, nullptr) == 0) {
      if (alpha < 255) {
        for (int y = 0; y < h; ++y) {
          auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(tmp->pixels) + y * tmp->pitch);
          for (int x = 0; x < w; ++x) {
            const Uint32 a = ((p[x] >> 24) * static_cast<Uint32>(alpha) + 127) / 255;
            p[x] = (p[x] & 0x00FFFFFFu) | (a << 24);
          }
        }
      }
      SDL_Surface* piece = SDL_CreateRGBSurfaceWithFormatFrom(
          static_cast<Uint8*>(tmp->pixels) + static_cast<ptrdiff_t>(keep.y) * tmp->pitch + keep.x * 4, keep.w,
          keep.h, 32, tmp->pitch, SDL_PIXELFORMAT_ARGB8888);
      if (piece) {
        tex = SDL_CreateTextureFromSurface(r, piece);
        SDL_FreeSurface(piece);
      }
    }
    SDL_FreeSurface(tmp);
  }
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  scaled_[key] = tex;
  scaledBytes_ += bytes;
  // A piece of (nearly) the whole image, as a background's: the piece is all
  // that is drawn, so the image's own pixels go until something asks again.
  // Once asked again, they stay: a texture drawn two ways would decode every frame.
  if (tex && part && !encoded_.empty() && !keptForPieces_ &&
      static_cast<int64_t>(srcW) * srcH * 10 >= static_cast<int64_t>(width_) * height_ * 9)
    ReleaseForPieces();
  return tex;
}

void Texture::ReleaseForPieces() {
  DropPixels();
  if (texture_ && generation_ == Graphics::generation() && Graphics::renderer()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  releasedForPieces_ = true;
}

SDL_Texture* Texture::Get() {
  SDL_Renderer* r = Graphics::renderer();
  if (!r) return nullptr;
  if (texture_ && generation_ == Graphics::generation()) return texture_;
  // With the software renderer the first decode goes right into its texture.
  if (!encoded_.empty() && Graphics::software() && !surface_ && !ahead_.valid()) {
    texture_ = nullptr;  // an older renderer's, gone with it
    if (DecodeIntoTexture()) {
      if (opaque_ < 0) opaque_ = RegionOpaque(0, 0, width_, height_) ? 1 : 0;
      return texture_;
    }
    Log::Error("texture: cannot decode its image: broken WebP data");
    encoded_.clear();  // it will not get better
    return nullptr;
  }
  if (!EnsurePixels()) return nullptr;
  texture_ = nullptr;  // an older renderer's, gone with it
  generation_ = Graphics::generation();
  if (!encoded_.empty() && opaque_ < 0) opaque_ = RegionOpaque(0, 0, width_, height_) ? 1 : 0;
  if (!encoded_.empty() && Graphics::software()) {
    // The software renderer keeps its textures as plain memory: fill one and
    // read from it, instead of holding a second copy of the image.
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    void* px = nullptr;
    int pitch = 0;
    if (t && SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
      for (int y = 0; y < height_; ++y)
        std::memcpy(static_cast<Uint8*>(px) + static_cast<ptrdiff_t>(y) * pitch,
                    static_cast<const Uint8*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch,
                    static_cast<size_t>(width_) * 4);
      SDL_UnlockTexture(t);
      SDL_Surface* view =
          SDL_CreateRGBSurfaceWithFormatFrom(px, width_, height_, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
      if (view) {
        DropPixels();
        surface_ = view;
        wrapped_ = true;
      }
      texture_ = t;
    } else if (t) {
      SDL_DestroyTexture(t);
    }
  }
  if (!texture_) texture_ = SDL_CreateTextureFromSurface(r, surface_);
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  // On the GPU the CPU copy is dead weight; it can be decoded again.
  if (texture_ && !encoded_.empty() && !Graphics::software()) DropPixels();
  return texture_;
}

}  // namespace engine
