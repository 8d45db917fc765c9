// A sprite stored cut (a run of alike columns and rows kept as two) draws as
// the whole picture it stands for.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/simulation.h"
#include "engine/render/atlas.h"
#include "tests/render/render_fixture.h"

namespace {

using rendertest::Image;
using rendertest::Rgb;

// 64 x 40: columns 10..53 alike, rows 12..31 alike, everything else varied.
constexpr int kW = 64, kH = 40;
Uint32 WholePixel(int x, int y) {
  const int cx = x < 10 ? x : x < 54 ? 10 : x - 43;  // 0..20
  const int cy = y < 12 ? y : y < 32 ? 12 : y - 19;  // 0..20
  return 0xFF000000u | static_cast<Uint32>(40 + cx * 10) << 16 | static_cast<Uint32>(30 + cy * 11) << 8 |
         static_cast<Uint32>((cx * 7 + cy * 13) % 200 + 40);
}

// The whole picture at (0, 0) and its stored cut at (0, kH + 2): borders 10
// left and right, 12 above and 8 below, two of each middle kept.
void WriteCutAtlas(const rendertest::TempAssets& assets) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, 2 * kH + 2, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0);
  auto put = [&](int x, int y, Uint32 p) {
    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = p;
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) put(x, y, WholePixel(x, y));
  const int storedW = 10 + 2 + 10, storedH = 12 + 2 + 8;
  for (int y = 0; y < storedH; ++y)
    for (int x = 0; x < storedW; ++x) {
      const int wx = x < 12 ? x : x + (kW - storedW);
      const int wy = y < 14 ? y : y + (kH - storedH);
      put(x, kH + 2 + y, WholePixel(wx, wy));
    }
  IMG_SavePNG(s, assets.Path("atlases/cut.png").c_str());
  SDL_FreeSurface(s);
  rendertest::WriteFile(assets.root() / "atlases" / "cut.json", R"({"image": "cut.png", "pixelsPerUnit": 16,
    "sprites": [{"name": "whole", "x": 0, "y": 0, "w": 64, "h": 40},
      {"name": "cut", "x": 0, "y": 42, "w": 22, "h": 22, "full": [64, 40], "border": [10, 12, 10, 8]}]})");
}

TEST(CutSprite, DrawsAsTheWholePicture) {
  // tolerance: -1 for pixel for pixel; else the share (percent) of pixels
  // that may differ by more than 24 levels (a part drawn alone rounds its
  // own edges).
  const struct {
    const char* what;
    const char* size;  // "" for pixel-perfect
    const char* color;
    const char* extra;
    int tolerance;
  } cases[] = {
      {"pixel-perfect", "", "[1, 1, 1, 1]", "", -1},
      {"smaller, uneven scale", "[1.3, 0.9]", "[1, 1, 1, 1]", "", -1},
      {"half transparent", "[2.3, 1.7]", "[1, 1, 1, 0.5]", "", -1},
      {"tinted", "[3.1, 2.2]", "[1, 0.5, 0.5, 1]", "", 3},
      {"mirrored", "[2, 2]", "[1, 1, 1, 1]", R"(, "flipX": true)", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rendertest::TempAssets assets;
    WriteCutAtlas(assets);
    const std::string size = c.size[0] ? std::string(R"(, "size": )") + c.size : "";
    auto sprite = [&](const char* name, int x) {
      return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
             R"(, 0, 0], "components": [{"type": "AtlasSprite", "atlas": "cut", "spriteName": ")" + name +
             "\"" + size + R"(, "color": )" + c.color + c.extra + "}]}";
    };
    assets.Scene("Cut", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}, )" +
                            sprite("whole", -4) + ", " + sprite("cut", 4) + "]}");
    engine::Simulation sim;
    ASSERT_TRUE(sim.Start("Cut"));
    sim.Step();
    ASSERT_TRUE(sim.Screenshot(assets.Path("cut-shot.png")).ok());
    Image img(assets.Path("cut-shot.png"));
    ASSERT_TRUE(img.ok());
    // The whole picture is centred on x 224, its cut twin 8 units (512 px) right.
    int drawn = 0, off = 0, worst = 0;
    for (int y = 150; y < 490; ++y)
      for (int x = 50; x < 400; ++x) {
        const Rgb a = img.At(x, y), b = img.At(x + 512, y);
        drawn += (a.r || a.g || a.b) ? 1 : 0;
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        off += d > 24 ? 1 : 0;
      }
    ASSERT_GT(drawn, 1000) << "the whole picture was not drawn";
    if (c.tolerance < 0)
      EXPECT_EQ(worst, 0) << off << " pixels differ";
    else
      EXPECT_LE(off * 100, drawn * c.tolerance) << off << " of " << drawn << " pixels differ";
  }
}

// The stored region stands for the whole size: pixel-perfect sizing and a
// bad cut are judged by it.
TEST(CutSprite, AtlasReadsTheWholeSizeAndRefusesBadCuts) {
  const std::string head = R"({"image": "x.png", "sprites": [{"name": "s", "x": 0, "y": 0, "w": 22, "h": 22)";
  auto parsed =
      engine::Atlas::Parse("t", head + R"(, "full": [64, 40], "border": [10, 12, 10, 8]}]})", nullptr);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const engine::AtlasSpriteInfo* s = (*parsed)->sprite(0);
  EXPECT_EQ(s->fullWidth(), 64);
  EXPECT_EQ(s->fullHeight(), 40);
  const char* bad[] = {
      R"(, "full": [64, 40]}]})",                                // no borders
      R"(, "full": [10, 40], "border": [1, 1, 1, 1]}]})",        // smaller than stored
      R"(, "full": [64, 40], "border": [11, 0, 11, 0]}]})",      // no middle left to stretch
      R"(, "full": [64, 40], "border": [-1, 0, 1, 0]}]})",       // negative
      R"(, "full": [99999999, 40], "border": [1, 0, 1, 0]}]})",  // beyond any image
      R"(, "full": "wide", "border": [1, 0, 1, 0]}]})",
  };
  for (const char* tail : bad) EXPECT_FALSE(engine::Atlas::Parse("t", head + tail, nullptr).ok()) << tail;
}

}  // namespace
