/*
 * Turns PNG and WebP bytes into ARGB8888 surfaces and keeps a source from which the pixels can be
 * decoded again. The declared size is checked in the header first; only then does a decoder write
 * straight into memory allocated for that size. An image's source is either the held bytes or a
 * path, and Bytes hides which of the two it is. DecodeToOwnBuffer runs the whole chain from source
 * to buffer to surface and hands the result to Adopt. Pixels and source are independent: Drop
 * releases the first and ForgetSource the second.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstring>

#include "engine/core/file_read.h"
#include "engine/core/settings.h"

namespace engine {
namespace {

// No decoder is asked for more than this a side, whatever the setting says.
constexpr int kMaxDecodedSide = 16384;

bool IsWebp(const uint8_t* data, size_t size) {
  // Bytes 4 to 7, between the two tags, hold the RIFF length and are not compared here.
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

bool IsPng(const uint8_t* data, size_t size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

uint32_t BigEndian32(const uint8_t* p) {
  // Each byte is widened before its shift, since a plain int would overflow for a top byte of 0x80
  // or more. The bytes 00 00 04 00 give 1024.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The size an image declares in its header, checked against the bound before
// anything is decoded: a small file can declare a picture of gigabytes.
std::optional<std::string> CheckDeclaredSize(const std::vector<uint8_t>& bytes) {
  // The setting is forced into 1..16384, so a zero or negative one still lets a 1 x 1 image
  // through.
  const long long maxSide =
      std::clamp(Settings::Get().GetInt("image.maxSide", 4096), 1LL, static_cast<long long>(kMaxDecodedSide));
  // Wider than int because a PNG can declare sides up to 4294967295, which as an int would turn
  // negative instead of failing the upper bound.
  long long w = 0, h = 0;
  if (IsWebp(bytes.data(), bytes.size())) {
    int iw = 0, ih = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &iw, &ih)) return "not a readable WebP file";
    w = iw;
    h = ih;
  } else if (IsPng(bytes.data(), bytes.size())) {
    // The first chunk of a PNG file is IHDR: length, type, width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return "not a readable PNG file";
    // Width starts at 16, after 8 bytes of signature, 4 of chunk length and 4 of type; height ends
    // at byte 24, hence the length test above.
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
  if (!png)
    return WebPGetInfo(bytes.data(), bytes.size(), &w, &h) && w > 0 && h > 0 && w <= kMaxDecodedSide &&
           h <= kMaxDecodedSide;
  png_image image{};
  // libpng refuses a png_image whose version is not set; the other fields must start as zero.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  // A successful begin allocates decoder state, which has to be released because no finish_read
  // follows. A failed begin has already released its own.
  png_image_free(&image);
  return w > 0 && h > 0;
}

}  // namespace

Image::~Image() { Drop(); }

Result<ImageHeader> Image::ReadHeader(const std::vector<uint8_t>& bytes, const std::string& what) {
  // This must come first: it also proves the bytes are PNG or WebP, so whatever is not PNG below
  // can be treated as WebP.
  if (auto refused = CheckDeclaredSize(bytes))
    return Status::Error("cannot decode image " + what + ": " + *refused);
  ImageHeader header;
  header.png = IsPng(bytes.data(), bytes.size());
  if (header.png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
      return Status::Error("cannot decode image " + what + ": " + image.message);
    header.width = static_cast<int>(image.width);
    header.height = static_cast<int>(image.height);
    // Set for an alpha channel and for a transparent colour alike.
    header.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png_image_free(&image);
    return header;
  }
  int w = 0, h = 0;
  if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h) || w <= 0 || h <= 0 || w > kMaxDecodedSide ||
      h > kMaxDecodedSide)
    return Status::Error("cannot decode image " + what + ": not a readable WebP file");
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
    return Status::Error("cannot decode image " + what + ": broken WebP data");
  header.width = w;
  header.height = h;
  header.hasAlpha = features.has_alpha != 0;
  // The RIFF header gives the file's length: a cut file shows at once.
  const uint32_t riff = uint32_t{bytes[4]} | (uint32_t{bytes[5]} << 8) | (uint32_t{bytes[6]} << 16) |
                        (uint32_t{bytes[7]} << 24);
  // The RIFF length leaves out its own 8-byte preamble, so a value of 1000 needs a file of at
  // least 1008 bytes. The sum is done in 64 bits because a length near 4294967295 would wrap to a
  // small number; extra bytes at the end are accepted.
  if (static_cast<uint64_t>(riff) + 8 > bytes.size())
    return Status::Error("cannot decode image " + what + ": the file is cut short");
  return header;
}

// Into ARGB8888 (BGRA bytes on a little-endian machine), the texture's own
// format: no second buffer and no conversion pass.
std::optional<std::string> Image::DecodeInto(const std::vector<uint8_t>& bytes, bool png, uint8_t* dst,
                                             int pitch, int w, int h) {
  static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "image decoding assumes little-endian pixels");
  if (!png) {
    // The size passed is the room in dst, pitch times h, so dst must hold at least that many
    // bytes.
    if (WebPDecodeBGRAInto(bytes.data(), bytes.size(), dst,
                           static_cast<size_t>(pitch) * static_cast<size_t>(h), pitch))
      return std::nullopt;
    return std::string("broken WebP data");
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return std::string(image.message);
  // dst was sized for w x h, while libpng writes as many rows and columns as the file says. A
  // mismatch must stop here, before finish_read writes past the buffer.
  if (static_cast<int>(image.width) != w || static_cast<int>(image.height) != h) {
    png_image_free(&image);
    return std::string("not the size its header gave");
  }
  // Set between begin and finish, this makes libpng convert palette, grey and 16-bit files to
  // 8-bit BGRA as it reads.
  image.format = PNG_FORMAT_BGRA;
  // 8-bit samples: the stride in samples is the stride in bytes.
  if (!png_image_finish_read(&image, nullptr, dst, pitch, nullptr)) {
    std::string error = image.message;
    png_image_free(&image);
    return error;
  }
  // No free is needed here: finish_read releases the decoder state itself.
  return std::nullopt;
}

Result<SDL_Surface*> Image::DecodeSurface(const std::vector<uint8_t>& bytes) {
  if (std::optional<std::string> bad = CheckDeclaredSize(bytes)) return Status::Error(*bad);
  const bool png = IsPng(bytes.data(), bytes.size());
  int w = 0, h = 0;
  if (!ImageSize(bytes, png, w, h))
    return Status::Error(png ? "not a readable PNG file" : "not a readable WebP file");
  // SDL picks the row pitch, so s->pitch is what goes to DecodeInto rather than w * 4.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return Status::Error(std::string("out of memory: ") + SDL_GetError());
  if (std::optional<std::string> error =
          DecodeInto(bytes, png, static_cast<uint8_t*>(s->pixels), s->pitch, w, h)) {
    SDL_FreeSurface(s);
    return Status::Error(*error);
  }
  return s;
}

// Clears the path so that only one source is set. The size and format stored here are what Bytes
// later compares a reread file with.
void Image::SetEncoded(const ImageHeader& header, std::vector<uint8_t> bytes) {
  width_ = header.width;
  height_ = header.height;
  png_ = header.png;
  encoded_ = std::move(bytes);
  path_.clear();
}

void Image::ReadFromPath(const std::string& path) {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  // Size and format stay, as Bytes needs them to recognise the file.
  std::vector<uint8_t>().swap(encoded_);
  path_ = path;
}

void Image::ForgetSource() {
  std::vector<uint8_t>().swap(encoded_);
  path_.clear();
}

// The result points into encoded_ or into scratch, so scratch must outlive its use and the source
// must not change meanwhile. Held bytes are returned as they are; only a reread file is compared
// with the stored format and size.
const std::vector<uint8_t>* Image::Bytes(std::vector<uint8_t>& scratch, std::string& error) const {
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

void Image::Adopt(SDL_Surface* surface, uint8_t* pixels) {
  // Has to come before the new pointers are stored, or it would free them. It also resets
  // wrapped_, which is why Wrap sets that flag only after calling Adopt.
  Drop();
  surface_ = surface;
  pixels_ = pixels;
  if (surface) {
    width_ = surface->w;
    height_ = surface->h;
  }
}

void Image::Wrap(SDL_Surface* view) {
  Adopt(view, nullptr);
  wrapped_ = true;
}

// Builds the new buffer and surface completely before Adopt replaces the old ones, so a failure at
// any step leaves the current pixels in place.
std::optional<std::string> Image::DecodeToOwnBuffer() {
  std::vector<uint8_t> scratch;
  std::string readError;
  const std::vector<uint8_t>* bytes = Bytes(scratch, readError);
  if (!bytes) return readError;
  int w = 0, h = 0;
  if (!ImageSize(*bytes, png_, w, h))
    return std::string(png_ ? "not a readable PNG file" : "not a readable WebP file");
  const int pitch = w * 4;
  // The nothrow form gives null when memory runs out, so a large image ends in an error text
  // instead of an exception.
  auto* px = new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * static_cast<size_t>(h)];
  if (!px) return std::string("out of memory");
  SDL_Surface* s = nullptr;
  std::optional<std::string> error = DecodeInto(*bytes, png_, px, pitch, w, h);
  // The surface only points at px and copies nothing, so the buffer must live as long as the
  // surface; Adopt takes both together.
  if (!error) s = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  // s is null both when decoding failed and when SDL made no surface; error tells the two apart.
  if (!s) {
    delete[] px;
    return error ? *error : std::string("cannot make a surface");
  }
  Adopt(s, px);
  return std::nullopt;
}

// Frees the surface before the buffer it points into; SDL does not free pixels it was given, so
// delete[] does that. Size and source stay, so the image can be decoded again, and a second call
// does nothing.
void Image::Drop() {
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  delete[] pixels_;
  pixels_ = nullptr;
  wrapped_ = false;
}

bool Image::RegionOpaque(int x, int y, int w, int h) const {
  // An empty region, or one reaching outside the image, counts as not opaque.
  if (!surface_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_) return false;
  for (int row = y; row < y + h; ++row) {
    // Rows are found by pitch in bytes, as they may be longer than width * 4.
    const auto* p =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch);
    // Alpha is the top byte of ARGB8888: 0x80FFFFFF gives 0x80 and ends the scan at once.
    for (int col = x; col < x + w; ++col)
      if ((p[col] >> 24) != 0xFF) return false;
  }
  return true;
}

}  // namespace engine
