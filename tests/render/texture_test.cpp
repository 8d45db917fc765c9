/*
 * Checks that WebP and PNG bytes become textures with the right size, opacity and pixels, and that
 * broken or oversized images end in an error. A generated pattern is encoded, handed to
 * Texture::FromBytes and, where pixels matter, drawn by a software renderer onto a surface the
 * test can read back. The renderer given to Graphics::SetRenderer is shared state: a test sets it
 * before drawing and clears it before destroying it. The image.maxSide setting is shared too, and
 * is put back at the end.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/settings.h"

namespace {

// The test image's BGRA bytes: opaque except for a fully transparent first column when asked.
std::vector<uint8_t> Pattern(int w, int h, bool clearColumn) {
  std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Blue follows the column and green the row, so a shifted or swapped pixel shows up. Both
      // wrap past 255: column 37 gives 259, stored as 3.
      uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = 200;
      p[3] = (clearColumn && x == 0) ? 0 : 255;
    }
  return bgra;
}

// The pattern as a w x h lossless WebP.
std::vector<uint8_t> Webp(int w, int h, bool clearColumn) {
  std::vector<uint8_t> bgra = Pattern(w, h, clearColumn);
  uint8_t* out = nullptr;
  // A lossless encode keeps visible pixels exact, but by default the library may change the colour
  // under fully transparent ones. Tests can therefore rely on the first column's alpha, not on its
  // colour.
  const size_t n = WebPEncodeLosslessBGRA(bgra.data(), w, h, w * 4, &out);
  // The encoder allocated the buffer, so the bytes are copied out before WebPFree releases it.
  std::vector<uint8_t> bytes(out, out + n);
  WebPFree(out);
  return bytes;
}

TEST(TextureDecode, WebpKeepsSizeAndAlpha) {
  auto opaqueMade = engine::Texture::FromBytes(Webp(9, 5, false), "opaque.webp");
  ASSERT_TRUE(opaqueMade.ok()) << opaqueMade.error();
  engine::TextureRef opaque = *opaqueMade;
  EXPECT_EQ(opaque->width(), 9);
  EXPECT_EQ(opaque->height(), 5);
  EXPECT_TRUE(opaque->opaque());

  auto holedMade = engine::Texture::FromBytes(Webp(9, 5, true), "holed.webp");
  ASSERT_TRUE(holedMade.ok()) << holedMade.error();
  engine::TextureRef holed = *holedMade;
  EXPECT_FALSE(holed->opaque());
  // Columns 0 and 1 include the clear one. The next check starts at column 1 and covers the
  // remaining eight, so opacity has to be judged by region and not for the image as a whole.
  EXPECT_FALSE(holed->RegionOpaque(0, 0, 2, 5));
  EXPECT_TRUE(holed->RegionOpaque(1, 0, 8, 5));
}

TEST(TextureDecode, BrokenWebpIsAnErrorNotACrash) {
  std::vector<uint8_t> good = Webp(16, 16, true);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  // Twelve bytes are just the RIFF header, with no chunk after it.
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 12);
  std::vector<uint8_t> garbled = good;
  // Bytes 0 to 19 stay: 12 of RIFF header and 8 of chunk header. The container still looks like a
  // WebP, and the failure has to come from the image data.
  for (size_t i = 20; i < garbled.size(); ++i) garbled[i] = static_cast<uint8_t>(i * 31);
  for (const auto* bytes : {&truncated, &headerOnly, &garbled}) {
    auto made = engine::Texture::FromBytes(*bytes, "bad.webp");
    EXPECT_FALSE(made.ok());
    EXPECT_NE(made.error().find("bad.webp"), std::string::npos) << made.error();
  }
}

// The pattern as a PNG file, written by SDL_image.
std::vector<uint8_t> PatternPng(int w, int h, bool clearColumn) {
  std::vector<uint8_t> bgra = Pattern(w, h, clearColumn);
  // The surface borrows the vector's memory and does not copy it, so bgra must outlive it.
  // ARGB8888 is a 32-bit value, which lies in memory as B, G, R, A on a little-endian machine.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bgra.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  // A file of this process's own: test programs run side by side.
  const std::string path = testing::TempDir() + "/pattern-" + std::to_string(getpid()) + ".png";
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

// Both encoders share one signature, so a test can run the same checks over each file format.
struct Format {
  const char* name;
  std::vector<uint8_t> (*encode)(int, int, bool);
};
const Format kFormats[] = {{"webp", Webp}, {"png", PatternPng}};

// What a renderer on its own surface shows of the texture: drawn 1:1 and
// through the scaled, faded copy the software path makes.
// `make` runs once the renderer is up (a texture decoded straight into it).
std::vector<Uint32> DrawOn(engine::TextureRef& texture,
                           const std::function<engine::TextureRef()>& make = nullptr) {
  // Wide enough for two 24 x 10 pictures side by side: the plain draw on the left and the scaled
  // one on the right.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 48, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  engine::Graphics::SetRenderer(r, target->w, target->h);
  // Stored through the caller's reference, so the texture outlives this renderer and can be drawn
  // again on another.
  if (make) texture = make();
  // A failed load arrives here as null. The empty result tells the caller so, after the renderer
  // and surface are released as on the normal path.
  if (!texture) {
    engine::Graphics::ClearRenderer();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return {};
  }
  engine::Texture& t = *texture;
  SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
  SDL_RenderClear(r);
  SDL_Rect left{0, 0, t.width(), t.height()};
  SDL_RenderCopy(r, t.Get(), nullptr, &left);
  SDL_Rect right{t.width(), 0, t.width(), t.height()};
  // The upper half of the image is stretched to full height at alpha 128, so this copy differs
  // from the plain one in both scale and fade.
  SDL_RenderCopy(r, t.Scaled(0, 0, t.width(), t.height() / 2, t.width(), t.height(), 128), nullptr, &right);
  // SDL may queue draw commands; presenting runs them, so the pixels read next are complete.
  SDL_RenderPresent(r);
  const auto* p = static_cast<const Uint32*>(target->pixels);
  // Reads the surface as one block, which holds because 48 pixels of 4 bytes leave no padding
  // between rows.
  std::vector<Uint32> out(p, p + target->w * target->h);
  engine::Graphics::ClearRenderer();
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  return out;
}

// Turns a failed load into null, the form DrawOn tests for.
engine::TextureRef Made(engine::Result<engine::TextureRef> made) { return made.ok() ? *made : nullptr; }

// A piece of a scaled copy is scaled on its own, and must hold exactly the
// pixels of that piece of the whole quad scaled at once (as SDL scales it).
TEST(TextureDecode, AScaledPieceEqualsThatPieceOfTheWholeScaledQuad) {
  const int iw = 37, ih = 23;
  std::vector<uint8_t> bgra(static_cast<size_t>(iw) * ih * 4);
  // Neighbouring pixels differ sharply, so sampling even one pixel off changes the result: pixel 0
  // has B, G, R of 0, 131, 6 and pixel 1 has 19, 150, 25.
  for (size_t i = 0; i < bgra.size(); ++i) bgra[i] = static_cast<uint8_t>(i * 131 + (i >> 2) * 7);
  // Full alpha everywhere keeps blending and hidden colours out of the comparison.
  for (size_t i = 3; i < bgra.size(); i += 4) bgra[i] = 255;
  uint8_t* out = nullptr;
  const size_t n = WebPEncodeLosslessBGRA(bgra.data(), iw, ih, iw * 4, &out);
  const std::vector<uint8_t> bytes(out, out + n);
  WebPFree(out);
  SDL_Surface* image =
      SDL_CreateRGBSurfaceWithFormatFrom(bgra.data(), iw, ih, 32, iw * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
  // src is the region of the image, w x h the size the whole quad is scaled to, and part a
  // rectangle inside that scaled quad, not inside the image. Each part must also fit the 128 x 64
  // target.
  struct Case {
    SDL_Rect src;
    int w, h;
    SDL_Rect part;
  };
  const Case cases[] = {
      {{0, 0, iw, ih}, 61, 40, {7, 3, 30, 29}},    // up, a middle piece
      {{0, 0, iw, ih}, 61, 40, {0, 0, 61, 40}},    // up, whole
      {{2, 1, 30, 20}, 17, 11, {5, 2, 12, 9}},     // down, from a region
      {{0, 0, iw, ih}, iw, ih, {1, 1, 20, 10}},    // 1:1
      {{3, 4, 31, 17}, 113, 19, {50, 0, 63, 19}},  // odd factors, the right end
  };
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  engine::Graphics::SetRenderer(r, target->w, target->h);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " piece at " + std::to_string(c.part.x));
    auto made = engine::Texture::FromBytes(bytes, "piece.webp");
    ASSERT_TRUE(made.ok()) << made.error();
    SDL_Texture* piece = (*made)->Scaled(c.src.x, c.src.y, c.src.w, c.src.h, c.w, c.h, 255, &c.part);
    ASSERT_NE(piece, nullptr);
    // Without blending the piece overwrites the target, so what is read back is the scaled copy
    // itself.
    SDL_SetTextureBlendMode(piece, SDL_BLENDMODE_NONE);
    SDL_RenderClear(r);
    const SDL_Rect at{0, 0, c.part.w, c.part.h};
    SDL_RenderCopy(r, piece, nullptr, &at);
    // The target's pixels are read directly below, so queued draws must have run by then.
    SDL_RenderFlush(r);
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect from = c.src;
    ASSERT_EQ(SDL_BlitScaled(image, &from, whole, nullptr), 0);
    // Mismatches are counted and reported once per case. The piece was drawn at the target's
    // origin, so its pixel (0, 0) is compared with the whole quad's (part.x, part.y), which is (7,
    // 3) in the first case.
    int wrong = 0;
    for (int y = 0; y < c.part.h; ++y)
      for (int x = 0; x < c.part.w; ++x) {
        const Uint32 got = static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x];
        const Uint32 want =
            static_cast<const Uint32*>(whole->pixels)[(c.part.y + y) * whole->pitch / 4 + c.part.x + x];
        wrong += got != want;
      }
    EXPECT_EQ(wrong, 0) << "of " << c.part.w * c.part.h << " pixels";
    SDL_FreeSurface(whole);
  }
  engine::Graphics::ClearRenderer();
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  SDL_FreeSurface(image);
}

// The decoded pixels live in the first renderer's texture and go with it; the
// next renderer must still see the same image.
TEST(TextureDecode, ANewRendererGetsTheSamePixels) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    auto made = engine::Texture::FromBytes(f.encode(24, 10, true), "t.pic");
    ASSERT_TRUE(made.ok()) << made.error();
    engine::TextureRef t = *made;
    const std::vector<Uint32> first = DrawOn(t);
    ASSERT_FALSE(first.empty());
    // Column 1 of row 0 has blue 1 * 7, green 0 and red 200. Pixel 0 lies in the clear column and
    // shows the 10, 20, 30 that DrawOn clears to.
    EXPECT_EQ(first[1], 0xFF000000u | (200u << 16) | 7u);
    EXPECT_EQ(first[0], 0xFF0A141Eu) << "a transparent pixel shows the background";
    // The first renderer is already destroyed here, so the image has to be produced again for the
    // second.
    EXPECT_EQ(DrawOn(t), first);
    EXPECT_FALSE(t->opaque());

    // The same checks for a texture decoded while a renderer is set, where the one above was
    // decoded with none.
    engine::TextureRef live;
    EXPECT_EQ(
        DrawOn(live, [&] { return Made(engine::Texture::FromBytes(f.encode(24, 10, true), "live.pic")); }),
        first);
    EXPECT_EQ(DrawOn(live), first);
    EXPECT_FALSE(live->opaque());
    std::vector<uint8_t> truncated = f.encode(24, 10, true);
    truncated.resize(truncated.size() / 2);
    EXPECT_TRUE(DrawOn(live, [&] { return Made(engine::Texture::FromBytes(truncated, "cut.pic")); }).empty());
  }
}

// A broken PNG fails its load with the file named, decoded into the
// renderer's texture or into memory of its own.
TEST(TextureDecode, BrokenPngIsAnErrorNotACrash) {
  const std::vector<uint8_t> good = PatternPng(16, 16, true);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> garbled = good;
  // A PNG starts with an 8-byte signature and a 25-byte header chunk; 8 more bytes hold the next
  // chunk's length and type. Garbling from 41 spares these, and stopping 12 bytes short spares the
  // end chunk, so the damage lies between them.
  for (size_t i = 41; i + 12 < garbled.size(); ++i) garbled[i] = static_cast<uint8_t>(i * 31);
  std::vector<uint8_t> badHeader = good;
  badHeader[29] ^= 0xFF;  // the header's checksum no longer holds
  for (bool renderer : {false, true}) {
    SCOPED_TRACE(renderer ? "with the software renderer" : "without a renderer");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = renderer ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (r) engine::Graphics::SetRenderer(r, 16, 16);
    for (const auto* bytes : {&truncated, &garbled, &badHeader}) {
      auto made = engine::Texture::FromBytes(*bytes, "bad.png");
      EXPECT_FALSE(made.ok());
      EXPECT_NE(made.error().find("cannot decode image bad.png"), std::string::npos) << made.error();
    }
    // Loaded after the failures with the same renderer still set: a refused image must not spoil
    // the next load.
    EXPECT_TRUE(engine::Texture::FromBytes(good, "good.png").ok());
    if (r) {
      engine::Graphics::ClearRenderer();
      SDL_DestroyRenderer(r);
    }
    SDL_FreeSurface(target);
  }
}

// A decode ahead fills the renderer's own texture on the loader thread: the
// draw then shows the image, a texture dropped mid-decode goes safely, and a
// renderer that goes mid-decode leaves a texture the next one decodes again.
TEST(TextureDecode, ADecodeAheadShowsTheImageAndSurvivesWhatEndsUnderIt) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> bytes = f.encode(24, 10, true);
    // Decoded with no renderer and not ahead of time, this gives the reference pixels for the
    // cases below.
    engine::TextureRef eager = Made(engine::Texture::FromBytes(bytes, "eager.pic"));
    ASSERT_TRUE(eager);
    const std::vector<Uint32> first = DrawOn(eager);
    ASSERT_FALSE(first.empty());

    engine::TextureRef ahead;
    EXPECT_EQ(DrawOn(ahead,
                     [&] {
                       engine::TextureRef t = Made(engine::Texture::FromBytes(bytes, "ahead.pic", true));
                       if (!t) return t;
                       // Passing true to FromBytes puts the decode off, so nothing is decoded
                       // until DecodeAhead starts it.
                       EXPECT_FALSE(t->decoded());
                       t->DecodeAhead();
                       EXPECT_TRUE(t->decodingAhead());
                       return t;
                     }),
              first);
    // Drawing needed the pixels, so the decode must be over by now.
    EXPECT_FALSE(ahead->decodingAhead());

    engine::TextureRef dropped;
    // The lambda's reference is the last one, so the texture is destroyed right after its decode
    // was started. DrawOn then gets null and takes the renderer down at once.
    EXPECT_TRUE(DrawOn(dropped, [&] {
                  engine::TextureRef t = Made(engine::Texture::FromBytes(bytes, "dropped.pic", true));
                  if (t) t->DecodeAhead();
                  return engine::TextureRef();  // gone while the loader works on it
                }).empty());

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 48, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    engine::Graphics::SetRenderer(r, target->w, target->h);
    engine::TextureRef orphan = Made(engine::Texture::FromBytes(bytes, "orphan.pic", true));
    ASSERT_TRUE(orphan);
    orphan->DecodeAhead();
    // Cleared straight after the decode starts, so the loader may still be filling this renderer's
    // texture. Once the renderer is gone the texture must no longer count as decoding.
    engine::Graphics::ClearRenderer();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    EXPECT_FALSE(orphan->decodingAhead());
    EXPECT_EQ(DrawOn(orphan), first);
  }
}

}  // namespace

namespace {

// A w x h PNG file's bytes, written by SDL_image.
std::vector<uint8_t> Png(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF336699);
  const std::string path = testing::TempDir() + "/declared.png";
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes v over four bytes, highest first, as PNG stores its numbers: 20000 becomes 00 00 4E 20.
void SetBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(TextureDecode, TheDeclaredSizeIsCheckedBeforeDecoding) {
  std::vector<uint8_t> huge = Png(64, 64);
  // Width sits at byte 16 and height at byte 20, after the signature and the header chunk's length
  // and type. The header's checksum is left stale, so getting the size message shows that the size
  // was looked at before the decoder could object.
  SetBigEndian(huge, 16, 20000);
  SetBigEndian(huge, 20, 20000);
  std::vector<uint8_t> bmp(64, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* maxSide;
    const char* refusal;  // null: decoded
  };
  const std::vector<Case> cases = {
      {"small png", Png(64, 64), "4096", nullptr},
      {"small webp", Webp(64, 64, false), "4096", nullptr},
      {"png declaring 20000 a side", huge, "4096", "declares 20000 x 20000 pixels, more than 4096 a side"},
      {"png over a lower bound", Png(64, 64), "32", "declares 64 x 64 pixels, more than 32 a side"},
      {"webp over a lower bound", Webp(64, 40, false), "32", "declares 64 x 40 pixels, more than 32 a side"},
      {"neither png nor webp", bmp, "4096", "not a PNG or WebP image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Settings::Get().Set("image.maxSide", c.maxSide);
    // The WebP cases carry a .png name too, so the format has to be found from the bytes.
    auto t = engine::Texture::FromBytes(c.bytes, "pic.png");
    if (c.refusal) {
      EXPECT_FALSE(t.ok());
      EXPECT_NE(t.error().find(c.refusal), std::string::npos) << t.error();
    } else {
      // The error text is evaluated only if the check fails.
      EXPECT_TRUE(t.ok() && *t != nullptr) << t.error();
    }
  }
  // The setting outlasts this test, so the cases' lower bound must not reach later ones.
  engine::Settings::Get().Set("image.maxSide", "4096");
}

}  // namespace
