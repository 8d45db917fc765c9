#include "engine/render/texture.h"

#include <SDL.h>
#include <png.h>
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
#include "engine/scene/world.h"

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
constexpr int kScaledSizesPerRegion = 4;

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

// The size the file's header gives; false when it cannot be read.
bool ImageSize(const std::vector<uint8_t>& bytes, bool png, int& w, int& h) {
  if (!png) return WebPGetInfo(bytes.data(), bytes.size(), &w, &h) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  png_image_free(&image);
  return w > 0 && h > 0;
}

// Decodes the file into w x h pixels at dst, rows pitch bytes apart, as
// ARGB8888 (BGRA bytes on a little-endian machine); the error text when it
// cannot. Safe on the loader thread: it touches nothing but its arguments.
std::optional<std::string> DecodeInto(const std::vector<uint8_t>& bytes, bool png, uint8_t* dst, int pitch, int w,
                                      int h) {
  static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "image decoding assumes little-endian pixels");
  if (!png) {
    if (WebPDecodeBGRAInto(bytes.data(), bytes.size(), dst, static_cast<size_t>(pitch) * static_cast<size_t>(h),
                           pitch))
      return std::nullopt;
    return std::string("broken WebP data");
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::string(image.message);
  if (static_cast<int>(image.width) != w || static_cast<int>(image.height) != h) {
    png_image_free(&image);
    return std::string("not the size its header gave");
  }
  image.format = PNG_FORMAT_BGRA;
  // 8-bit samples: the stride in samples is the stride in bytes.
  if (!png_image_finish_read(&image, nullptr, dst, pitch, nullptr)) {
    std::string error = image.message;
    png_image_free(&image);
    return error;
  }
  return std::nullopt;
}

// Nearest-neighbour scaling of the from rectangle of src to a w x h quad, of
// which only part is written, to dst: the sampling SDL_BlitScaled does for
// the whole quad (source steps of from/w in 16.16 fixed point, starting half
// a step in), so a piece holds the very pixels of that piece of a whole copy.
void StretchPart(const SDL_Surface& src, const SDL_Rect& from, int w, int h, const SDL_Rect& part, uint8_t* dst,
                 int pitch) {
  const uint32_t incx = (static_cast<uint32_t>(from.w) << 16) / static_cast<uint32_t>(w);
  const uint32_t incy = (static_cast<uint32_t>(from.h) << 16) / static_cast<uint32_t>(h);
  for (int y = 0; y < part.h; ++y) {
    const uint32_t sy = (incy / 2 + static_cast<uint32_t>(part.y + y) * incy) >> 16;
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pixels) +
                                                        static_cast<ptrdiff_t>(from.y + static_cast<int>(sy)) * src.pitch) +
                      from.x;
    auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * pitch);
    uint32_t posx = incx / 2 + static_cast<uint32_t>(part.x) * incx;
    for (int x = 0; x < part.w; ++x, posx += incx) out[x] = row[posx >> 16];
  }
}

}  // namespace

void Graphics::SetRenderer(SDL_Renderer* renderer, int width, int height) {
  Texture::FinishDecodesAhead();
  State().renderer = renderer;
  SDL_RendererInfo info{};
  State().software =
      renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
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
  const size_t pixels = decoded() ? static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4 : 0;
  return pixels + scaledBytes_;
}

void Texture::ResetPeak() {
  PeakBytes() = 0;
  PeakBytes() = Count().bytes;
}

void Texture::NotePeak() {
  const size_t now = Count().bytes;
  PeakBytes() = std::max(PeakBytes(), now);
}

Texture::~Texture() {
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    Live().erase(this);
  }
  if (ahead_.valid()) {
    ahead_.wait();
    if (!aheadTexture_) delete[] aheadPixels_;
    else if (aheadGeneration_ == Graphics::generation() && Graphics::renderer()) SDL_DestroyTexture(aheadTexture_);
  }
  DropScaled();
  // Textures of an older renderer went with it.
  if (texture_ && generation_ == Graphics::generation() && Graphics::renderer()) SDL_DestroyTexture(texture_);
  DropPixels();
}

// Straight into the texture's own pixel format: no second decode buffer, no
// conversion pass and no zero-fill of memory the decoder overwrites anyway.
Result<SDL_Surface*> Texture::DecodeToBuffer(const std::vector<uint8_t>& bytes, bool png, uint8_t*& pixels) {
  int w = 0, h = 0;
  if (!ImageSize(bytes, png, w, h)) return Status::Error(png ? "not a readable PNG file" : "not a readable WebP file");
  const int pitch = w * 4;
  pixels = new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * static_cast<size_t>(h)];
  if (!pixels) return Status::Error("out of memory");
  SDL_Surface* s = nullptr;
  std::optional<std::string> error = DecodeInto(bytes, png, pixels, pitch, w, h);
  if (!error) s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    delete[] pixels;
    pixels = nullptr;
    return Status::Error(error ? *error : "cannot make a surface");
  }
  return s;
}

Result<SDL_Surface*> Texture::DecodeSurface(const std::vector<uint8_t>& bytes) {
  if (std::optional<std::string> bad = CheckDeclaredSize(bytes)) return Status::Error(*bad);
  const bool png = IsPng(bytes.data(), bytes.size());
  int w = 0, h = 0;
  if (!ImageSize(bytes, png, w, h)) return Status::Error(png ? "not a readable PNG file" : "not a readable WebP file");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return Status::Error(std::string("out of memory: ") + SDL_GetError());
  if (std::optional<std::string> error = DecodeInto(bytes, png, static_cast<uint8_t*>(s->pixels), s->pitch, w, h)) {
    SDL_FreeSurface(s);
    return Status::Error(*error);
  }
  return s;
}

// Only the header is read at once when deferred: the pixels are decoded when
// the texture is first drawn (or ahead of it on the loader thread), so what
// a scene never shows costs its compressed bytes alone.
Result<std::shared_ptr<Texture>> Texture::FromEncoded(std::vector<uint8_t> bytes, const std::string& what,
                                                      bool deferred) {
  const bool png = IsPng(bytes.data(), bytes.size());
  int w = 0, h = 0;
  bool hasAlpha = true;
  if (png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
      return Status::Error("cannot decode image " + what + ": " + image.message);
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    // Set for an alpha channel and for a transparent colour alike.
    hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png_image_free(&image);
  } else {
    if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h) || w <= 0 || h <= 0 || w > 16384 || h > 16384)
      return Status::Error("cannot decode image " + what + ": not a readable WebP file");
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
      return Status::Error("cannot decode image " + what + ": broken WebP data");
    hasAlpha = features.has_alpha != 0;
    // The RIFF header gives the file's length: a cut file shows at once.
    const uint32_t riff = uint32_t{bytes[4]} | (uint32_t{bytes[5]} << 8) | (uint32_t{bytes[6]} << 16) |
                          (uint32_t{bytes[7]} << 24);
    if (static_cast<uint64_t>(riff) + 8 > bytes.size())
      return Status::Error("cannot decode image " + what + ": the file is cut short");
  }
  auto t = std::shared_ptr<Texture>(new Texture());
  t->width_ = w;
  t->height_ = h;
  t->png_ = png;
  // A file without an alpha channel is opaque: no need to look at every pixel.
  if (!hasAlpha) t->opaque_ = 1;
  t->encoded_ = std::move(bytes);
  if (deferred) return t;
  // With the software renderer up the pixels go straight into its texture.
  std::optional<std::string> error = Graphics::renderer() && Graphics::software() ? t->DecodeIntoTexture()
                                                                                 : t->DecodeToOwnBuffer();
  if (error) return Status::Error("cannot decode image " + what + ": " + *error);
  NotePeak();
  return t;
}

void Texture::DecodeAhead() {
  if (decoded() || !reDecodable()) return;
  // The loader decodes from bytes it shares with the texture, or from the
  // file's, read here and gone with the decode.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  if (!encoded_.empty()) {
    bytes = std::shared_ptr<const std::vector<uint8_t>>(&encoded_, [](const std::vector<uint8_t>*) {});
  } else {
    std::vector<uint8_t> scratch;
    std::string error;
    if (!Bytes(scratch, error)) return;
    bytes = std::make_shared<const std::vector<uint8_t>>(std::move(scratch));
  }
  void* px = nullptr;
  int pitch = width_ * 4;
  SDL_Texture* tex = nullptr;
  if (Graphics::renderer() && Graphics::software()) {
    // The loader fills the texture's own pixels; it stays locked, and so
    // undrawn, until taken.
    tex = LockedTexture(px, pitch);
    if (!tex) return;
  } else {
    px = new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * static_cast<size_t>(height_)];
    if (!px) return;
  }
  aheadPixels_ = static_cast<uint8_t*>(px);
  aheadPitch_ = pitch;
  aheadTexture_ = tex;
  aheadGeneration_ = Graphics::generation();
  // encoded_ outlives the decode: the texture waits for it before it goes.
  ahead_ = std::async(std::launch::async, [bytes, png = png_, dst = aheadPixels_, pitch, w = width_, h = height_] {
    return !DecodeInto(*bytes, png, dst, pitch, w, h);
  });
  NotePeak();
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
  SDL_Surface* s = ok ? SDL_CreateRGBSurfaceWithFormatFrom(px, width_, height_, 32, aheadPitch_,
                                                           SDL_PIXELFORMAT_ARGB8888)
                      : nullptr;
  if (!s) {
    delete[] px;
    return false;
  }
  DropPixels();
  surface_ = s;
  pixels_ = px;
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
  DropScaled();
  DropDecoded();
  releasedForPieces_ = false;
  keptForPieces_ = resizing_ = false;
}

void Texture::DropDecoded() {
  DropPixels();
  if (texture_ && generation_ == Graphics::generation() && Graphics::renderer()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

void Texture::UnloadAllBut(const std::vector<Texture*>& keep) {
  std::vector<Texture*> all;
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    all.assign(Live().begin(), Live().end());
  }
  const std::set<Texture*> kept(keep.begin(), keep.end());
  for (Texture* t : all)
    if (!kept.count(t)) t->Unload();
}

void Texture::DropScaledNotDrawnSince(unsigned long long frame) {
  std::lock_guard<std::mutex> lock(LiveMutex());
  for (Texture* t : Live()) {
    const bool owned = t->scaledGeneration_ == Graphics::generation() && Graphics::renderer();
    for (auto it = t->scaled_.begin(); it != t->scaled_.end();) {
      if (it->second.frame >= frame) {
        ++it;
        continue;
      }
      if (it->second.texture && owned) SDL_DestroyTexture(it->second.texture);
      t->scaledBytes_ -= static_cast<size_t>(it->first[9]) * static_cast<size_t>(it->first[10]) * 4;
      it = t->scaled_.erase(it);
    }
  }
}

void Texture::NoteDecodedAgain() {
  if (!releasedForPieces_) return;
  releasedForPieces_ = false;
  keptForPieces_ = true;
}

SDL_Texture* Texture::LockedTexture(void*& pixels, int& pitch) const {
  SDL_Texture* tex = SDL_CreateTexture(Graphics::renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       width_, height_);
  if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) return tex;
  if (tex) SDL_DestroyTexture(tex);
  return nullptr;
}

// The software renderer keeps a texture as plain memory that stays put: the
// surface reads the same pixels the renderer draws.
bool Texture::AdoptTexture(SDL_Texture* tex, void* pixels, int pitch) {
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width_, height_, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  if (!view) {
    SDL_DestroyTexture(tex);
    return false;
  }
  DropPixels();
  if (texture_ && texture_ != tex && generation_ == Graphics::generation() && Graphics::renderer())
    SDL_DestroyTexture(texture_);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  texture_ = tex;
  generation_ = Graphics::generation();
  surface_ = view;
  wrapped_ = true;
  if (opaque_ < 0) opaque_ = RegionOpaque(0, 0, width_, height_) ? 1 : 0;
  return true;
}

std::optional<std::string> Texture::DecodeIntoTexture() {
  NoteDecodedAgain();
  void* px = nullptr;
  int pitch = 0;
  SDL_Texture* tex = LockedTexture(px, pitch);
  if (!tex) return std::string("cannot make a texture: ") + SDL_GetError();
  std::vector<uint8_t> scratch;
  std::string readError;
  const std::vector<uint8_t>* bytes = Bytes(scratch, readError);
  std::optional<std::string> error =
      bytes ? DecodeInto(*bytes, png_, static_cast<uint8_t*>(px), pitch, width_, height_) : readError;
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
  uint8_t* px = nullptr;
  std::vector<uint8_t> scratch;
  std::string readError;
  const std::vector<uint8_t>* bytes = Bytes(scratch, readError);
  if (!bytes) return readError;
  auto decoded = DecodeToBuffer(*bytes, png_, px);
  if (!decoded.ok()) return decoded.error();
  DropPixels();
  surface_ = *decoded;
  pixels_ = px;
  return std::nullopt;
}

void Texture::DropPixels() {
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  delete[] pixels_;
  pixels_ = nullptr;
  wrapped_ = false;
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
  if (wrapped_ && !(texture_ && generation_ == Graphics::generation() && Graphics::renderer())) DropPixels();
  if (surface_) return true;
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
  t->surface_ = rgba;
  t->width_ = rgba->w;
  t->height_ = rgba->h;
  return t;
}

Result<std::shared_ptr<Texture>> Texture::FromFile(const std::string& path, bool deferred) {
  FileBytes file = ReadFileBytes(path, kMaxShippedFileBytes);
  if (file.missing()) return Status::Missing("cannot read image " + path);
  if (!file.ok()) return Status::Error("cannot read image " + path);
  auto made = FromBytes(std::move(*file), path, deferred);
  // Read again from the file at each decode instead of held.
  if (made.ok()) {
    std::vector<uint8_t>().swap((*made)->encoded_);
    (*made)->path_ = path;
  }
  return made;
}

const std::vector<uint8_t>* Texture::Bytes(std::vector<uint8_t>& scratch, std::string& error) const {
  if (!encoded_.empty()) return &encoded_;
  FileBytes file = ReadFileBytes(path_, kMaxShippedFileBytes);
  if (!file.ok() || file->empty()) {
    error = "cannot read " + path_;
    return nullptr;
  }
  scratch = std::move(*file);
  // The file must still be the image it was when first read.
  int w = 0, h = 0;
  if (IsPng(scratch.data(), scratch.size()) != png_ || !ImageSize(scratch, png_, w, h) || w != width_ ||
      h != height_) {
    error = path_ + " is no longer the image it was";
    return nullptr;
  }
  return &scratch;
}

Result<std::shared_ptr<Texture>> Texture::FromBytes(std::vector<uint8_t> bytes, const std::string& what,
                                                    bool deferred) {
  if (bytes.empty()) return Status::Error("empty image " + what);
  if (auto refused = CheckDeclaredSize(bytes)) {
    return Status::Error("cannot decode image " + what + ": " + *refused);
  }
  return FromEncoded(std::move(bytes), what, deferred);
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
    for (auto& [key, copy] : scaled_)
      if (copy.texture) SDL_DestroyTexture(copy.texture);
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
  ++scaledLookups_;
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.used = scaledLookups_;
    it->second.frame = Time::frameCount();
    // Done changing size: its pieces stand for it again.
    if (resizing_ && Time::frameCount() >= lastNewPiece_ + kResizingFrames) {
      resizing_ = keptForPieces_ = false;
      ReleaseForPieces();
    }
    return it->second.texture;
  }
  const bool wasReleased = releasedForPieces_;
  if (!EnsurePixels()) return nullptr;
  // Decoded again only for a new size of its piece: once that is scaled, the
  // pixels may go again; but not when they went only moments ago, as a
  // sprite that changes size (a pulse) would decode every few frames.
  if (wasReleased) resizing_ = keptForPieces_ = Time::frameCount() < releasedAt_ + kResizingFrames;
  auto bytesOf = [](const std::array<int, 11>& k) {
    return static_cast<size_t>(k[9]) * static_cast<size_t>(k[10]) * 4;
  };
  // Sizes or alphas that change every frame (a scale tween, a fade) must not
  // grow this forever: a screen-sized copy is megabytes. Faded copies go
  // first, as a fade rarely shows the same alpha twice.
  const size_t bytes = bytesOf(key);
  const bool owned = scaledGeneration_ == Graphics::generation() && Graphics::renderer();
  // A sprite whose size changes every frame (a pulse) would fill the budget
  // with copies never drawn again: a few sizes of one region at most, the
  // one drawn longest ago going first, unless every one is on this frame.
  {
    auto oldest = scaled_.end();
    int sizes = 0;
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
      if (!std::equal(key.begin(), key.begin() + 4, it->first.begin())) continue;
      ++sizes;
      if (oldest == scaled_.end() || it->second.used < oldest->second.used) oldest = it;
    }
    if (sizes >= kScaledSizesPerRegion && oldest->second.frame != Time::frameCount()) {
      if (oldest->second.texture && owned) SDL_DestroyTexture(oldest->second.texture);
      scaledBytes_ -= bytesOf(oldest->first);
      scaled_.erase(oldest);
    }
  }
  const size_t budget = ScaledBudget();
  if (scaled_.size() >= 1024 || scaledBytes_ + bytes > budget) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
      if (it->first[6] < 255) {
        if (it->second.texture && owned) SDL_DestroyTexture(it->second.texture);
        scaledBytes_ -= bytesOf(it->first);
        it = scaled_.erase(it);
      } else {
        ++it;
      }
    }
    if (scaled_.size() >= 1024 || scaledBytes_ + bytes > budget) DropScaled();
  }
  // Only the piece is scaled, straight into its texture, sampled as a
  // scaled copy of the whole quad would be: the same pixels whatever piece,
  // so a partial redraw matches a whole one.
  const SDL_Rect src{srcX, srcY, srcW, srcH};
  SDL_Texture* tex = nullptr;
  if (src.x >= 0 && src.y >= 0 && src.w > 0 && src.h > 0 && src.x + src.w <= width_ && src.y + src.h <= height_) {
    tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, keep.w, keep.h);
    void* px = nullptr;
    int pitch = 0;
    if (tex && SDL_LockTexture(tex, nullptr, &px, &pitch) == 0) {
      StretchPart(*surface_, src, w, h, keep, static_cast<uint8_t*>(px), pitch);
      if (alpha < 255) {
        for (int y = 0; y < keep.h; ++y) {
          auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(px) + static_cast<ptrdiff_t>(y) * pitch);
          for (int x = 0; x < keep.w; ++x) {
            const Uint32 a = ((p[x] >> 24) * static_cast<Uint32>(alpha) + 127) / 255;
            p[x] = (p[x] & 0x00FFFFFFu) | (a << 24);
          }
        }
      }
      SDL_UnlockTexture(tex);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else if (tex) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
  }
  scaled_[key] = {tex, Time::frameCount(), scaledLookups_};
  scaledBytes_ += bytes;
  // A piece of (nearly) the whole image, as a background's: the piece is all
  // that is drawn, so the image's own pixels go until something asks again.
  // Once drawn another way, they stay: such a texture would decode every frame.
  if (resizing_) lastNewPiece_ = Time::frameCount();
  if (tex && part && reDecodable() && !keptForPieces_ &&
      static_cast<int64_t>(srcW) * srcH * 10 >= static_cast<int64_t>(width_) * height_ * 9)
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
  if (ahead_.valid()) TakeAhead();
  if (texture_ && generation_ == Graphics::generation()) return texture_;
  texture_ = nullptr;  // an older renderer's, gone with it
  if (wrapped_) DropPixels();  // and the view into its pixels
  // With the software renderer the decode goes right into its texture.
  if (reDecodable() && Graphics::software() && !surface_) {
    if (auto error = DecodeIntoTexture()) {
      Log::Error("texture: cannot decode its image: " + *error);
      std::vector<uint8_t>().swap(encoded_);  // it will not get better
      path_.clear();
      return nullptr;
    }
    NotePeak();
    return texture_;
  }
  if (!EnsurePixels()) return nullptr;
  if (texture_ && generation_ == Graphics::generation()) return texture_;
  generation_ = Graphics::generation();
  if (reDecodable() && opaque_ < 0) opaque_ = RegionOpaque(0, 0, width_, height_) ? 1 : 0;
  if (reDecodable() && Graphics::software()) {
    // Pixels decoded before the renderer came: into a texture of its own,
    // and the buffer goes, instead of holding a second copy of the image.
    void* px = nullptr;
    int pitch = 0;
    if (SDL_Texture* t = LockedTexture(px, pitch)) {
      for (int y = 0; y < height_; ++y)
        std::memcpy(static_cast<Uint8*>(px) + static_cast<ptrdiff_t>(y) * pitch,
                    static_cast<const Uint8*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch,
                    static_cast<size_t>(width_) * 4);
      SDL_UnlockTexture(t);
      if (AdoptTexture(t, px, pitch)) return texture_;
    }
  }
  if (!texture_) texture_ = SDL_CreateTextureFromSurface(r, surface_);
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  // On the GPU the CPU copy is dead weight; it can be decoded again.
  if (texture_ && reDecodable() && !Graphics::software()) DropPixels();
  NotePeak();
  return texture_;
}

}  // namespace engine
