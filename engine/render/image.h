#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"

struct SDL_Surface;

namespace engine {

// What an image file's header says, read before any pixel is decoded.
struct ImageHeader {
  int width = 0;
  int height = 0;
  bool png = false;  // else WebP
  bool hasAlpha = true;
};

// A decoded ARGB8888 image on the CPU, and the file it can be decoded from
// again. The pixels live once: in a buffer of our own, or (wrapped) in the
// software renderer's texture, which the surface then only views.
class Image {
 public:
  Image() = default;
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // The declared size checked against the "image.maxSide" bound, then the
  // header read; nothing is decoded. what names the image in errors.
  static Result<ImageHeader> ReadHeader(const std::vector<uint8_t>& bytes, const std::string& what);
  // Decodes bytes of a w x h image into dst, rows pitch bytes apart; the
  // error text when it cannot. Touches nothing but its arguments, so it is
  // safe on the loader thread.
  static std::optional<std::string> DecodeInto(const std::vector<uint8_t>& bytes, bool png, uint8_t* dst,
                                               int pitch, int w, int h);

  // Decodes a PNG or WebP file into a surface of its own (ARGB8888), the
  // declared size checked first; the caller frees it.
  static Result<SDL_Surface*> DecodeSurface(const std::vector<uint8_t>& bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  bool png() const { return png_; }

  // Where the pixels come from again: the file's bytes, or its path.
  void SetEncoded(const ImageHeader& header, std::vector<uint8_t> bytes);
  void ReadFromPath(const std::string& path);
  // It will not decode better: nothing to decode it from again.
  void ForgetSource();
  bool reDecodable() const { return !encoded_.empty() || !path_.empty(); }
  // Read again from its file at each decode: an image of our own files.
  bool fromFile() const { return !path_.empty(); }
  // The held bytes, empty when it reads its file at each decode.
  const std::vector<uint8_t>& encoded() const { return encoded_; }
  // The bytes to decode from: the held ones, or the file read into scratch
  // and checked to be the image it was; null (with the reason) when not.
  const std::vector<uint8_t>* Bytes(std::vector<uint8_t>& scratch, std::string& error) const;

  // Takes the surface as the pixels, ARGB8888 already; pixels is the buffer
  // it wraps when that is ours (freed with it), else null.
  void Adopt(SDL_Surface* surface, uint8_t* pixels);
  // A view into a renderer texture's pixels.
  void Wrap(SDL_Surface* view);
  // Decodes into a buffer of our own; the error text when it cannot.
  std::optional<std::string> DecodeToOwnBuffer();
  void Drop();

  SDL_Surface* surface() const { return surface_; }
  bool wrapped() const { return wrapped_; }
  // Every pixel of the region fully opaque; false without pixels.
  bool RegionOpaque(int x, int y, int w, int h) const;

 private:
  int width_ = 0, height_ = 0;
  bool png_ = false;
  SDL_Surface* surface_ = nullptr;
  uint8_t* pixels_ = nullptr;  // owned when the surface wraps our own buffer
  bool wrapped_ = false;       // surface_ points into a renderer texture's pixels
  // The file's bytes, kept when it can be decoded again: the pixels then live
  // only once, in the software renderer's texture or on the GPU, and come
  // back from these bytes when a new renderer needs them.
  std::vector<uint8_t> encoded_;
  // Or the file they are read from again at each decode, for an image of our
  // own files: a page never shown holds not even its compressed bytes.
  std::string path_;
};

}  // namespace engine
