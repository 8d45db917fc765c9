/*
 * Renders small scenes to PNG files and compares chosen pixels with the colours that the drawing
 * rules should give. Simulation draws the frame, Image reads it back and Near allows for rounding.
 * Probe points follow from the scene's numbers: world (x, y) is pixel (480 + 64x, 320 - 64y), so
 * moving or resizing an object means working out its probes again. The font test reads the count
 * of open fonts instead of pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/simulation.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_switcher.h"
#include "tests/render/render_fixture.h"

namespace {

using rendertest::Image;
using rendertest::Rgb;

// The tolerance is inclusive and applies to each channel on its own. White at half alpha over
// black is 127.5, so 127 and 128 must both pass.
bool Near(const Rgb& p, int r, int g, int b, int tol = 8) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

std::string Describe(const Rgb& p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

// At 960 x 640 a world unit is 64 px and the origin is the screen's centre (480, 320).
const char* kDrawScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Red", "position": [-3, 0, 0], "components": [
    {"type": "AtlasSprite", "atlas": "test", "spriteName": "red", "size": [2, 2], "drawOrder": 2}]},
  {"name": "Green", "position": [-2, 0, 0], "components": [
    {"type": "AtlasSprite", "atlas": "test", "spriteName": "green", "size": [2, 2], "drawOrder": 1}]},
  {"name": "BlueFront", "position": [2, 0, -1], "components": [
    {"type": "AtlasSprite", "atlas": "test", "spriteName": "blue", "size": [2, 2]}]},
  {"name": "WhiteBack", "position": [2, 0, 0], "components": [
    {"type": "AtlasSprite", "atlas": "test", "spriteName": "white", "size": [2, 2]}]},
  {"name": "Bar", "position": [0, -3, 0], "components": [
    {"type": "AtlasClippedSprite", "atlas": "test", "spriteName": "white", "size": [4, 1], "clipRect": [0, 0, 0.25, 1]}]},
  {"name": "Half", "position": [5, -3, 0], "components": [
    {"type": "AtlasSprite", "atlas": "test", "spriteName": "white", "color": [1, 1, 1, 0.5]}]},
  {"name": "Title", "position": [-3, 3, 0], "components": [
    {"type": "TextMesh", "text": "你好", "size": 1, "color": [1, 1, 0, 1]}]}
]})";

TEST(Screenshot, SpritesInOrderClippedBarAndChineseText) {
  rendertest::TempAssets assets;
  assets.Scene("Draw", kDrawScene);
  engine::Simulation sim;
  ASSERT_TRUE(sim.Start("Draw"));
  sim.Step();
  const std::string shot = assets.Path("draw.png");
  ASSERT_TRUE(sim.Screenshot(shot).ok());
  Image img(shot);
  ASSERT_TRUE(img.ok());
  // The probes are fixed pixels of a 960 x 640 frame. At another size they would hit other
  // objects, so the test stops here.
  ASSERT_EQ(img.width(), 960);
  ASSERT_EQ(img.height(), 640);

  struct Probe {
    int x, y, r, g, b;
    const char* why;
  };
  // Red spans world x -4 to -2, pixels 224 to 352, and green 288 to 416: x 240 is red alone, 320
  // lies in both and 400 is green alone. The bar runs from 352 to 608 and its clipRect keeps the
  // first quarter, up to 416, so 380 is white and 450 is background.
  const Probe probes[] = {
      {240, 320, 255, 0, 0, "red alone"},
      {320, 320, 255, 0, 0, "higher draw order on top of a later object"},
      {400, 320, 0, 255, 0, "green alone"},
      {640, 300, 0, 0, 255, "smaller z in front (blue pivot at its bottom-left)"},
      {700, 250, 0, 0, 255, "blue alone"},
      {600, 360, 255, 255, 255, "white alone"},
      {380, 512, 255, 255, 255, "inside the clipped quarter of the bar"},
      {450, 512, 0, 0, 0, "clipped away"},
      {800, 512, 128, 128, 128, "half-transparent white over black"},
      {10, 10, 0, 0, 0, "background"},
  };
  for (const auto& p : probes) {
    const Rgb got = img.At(p.x, p.y);
    EXPECT_TRUE(Near(got, p.r, p.g, p.b)) << p.why << " at " << p.x << "," << p.y << " got " << Describe(got);
  }

  // The Chinese title: yellow glyph pixels inside its box around (288, 128).
  int lit = 0;
  for (int y = 90; y < 166; ++y)
    for (int x = 220; x < 356; ++x) {
      // Only the yellow title passes this test: white has full blue, and the red, green and blue
      // sprites each lack red or green.
      const Rgb p = img.At(x, y);
      if (p.r > 200 && p.g > 200 && p.b < 60) ++lit;
    }
  EXPECT_GT(lit, 200) << "no text drawn";
  EXPECT_FALSE(sim.log().ContainsSubstring("font"));
}

// Fonts are the runtime's: closed as it ends, opened again by the next one.
TEST(Screenshot, FontsCloseWithTheRuntimeAndOpenAgainForTheNext) {
  rendertest::TempAssets assets;
  assets.Scene("Draw", kDrawScene);
  for (int round = 0; round < 2; ++round) {
    {
      // The inner block ends the Simulation before the count is read again below; one still alive
      // would keep its fonts open. A single Step is enough to open a font, with no screenshot
      // taken.
      engine::Simulation sim;
      ASSERT_TRUE(sim.Start("Draw"));
      sim.Step();
      EXPECT_GT(engine::TextMesh::OpenFontCount(), 0u) << "round " << round;
      EXPECT_FALSE(sim.log().ContainsSubstring("font"));
    }
    EXPECT_EQ(engine::TextMesh::OpenFontCount(), 0u) << "round " << round;
  }
}

TEST(Screenshot, TiledTurnedTiesAndParticles) {
  rendertest::TempAssets assets;
  assets.Scene("More", R"({"objects": [
    {"name": "Tiles", "position": [-6, 2, 0], "components": [
      {"type": "AtlasTiledSprite", "atlas": "test", "spriteName": "blue", "size": [2.5, 1]}]},
    {"name": "Turned", "position": [3, 2, 0], "rotation": [0, 0, 90], "components": [
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "red", "size": [4, 0.5]}]},
    {"name": "First", "position": [0, -2, 0], "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": "white"}]},
    {"name": "Second", "position": [0, -2, 0], "components": [{"type": "AtlasSprite", "atlas": "test", "spriteName": "green"}]},
    {"name": "TurnedHalf", "position": [6, -3, 0], "rotation": [0, 0, 45], "components": [
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "white", "size": [1, 1], "color": [1, 0, 1, 0.5],
       "flipX": true}]},
    {"name": "DotBack", "position": [-6, -2, 1], "components": [
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "white", "size": [2, 2]}]},
    {"name": "Dot", "position": [-6, -2, 0], "components": [
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "dot", "size": [2, 2], "drawOrder": 1}]},
    {"name": "Burst", "position": [-3, -3, 0], "components": [
      {"type": "ParticleBurst", "atlas": "test", "spriteName": "red", "count": 5, "speedMin": 0, "speedMax": 0,
       "gravity": 0, "lifeTime": 0.5, "particleSize": 1, "fade": false}]}
  ]})");
  engine::Simulation sim;
  ASSERT_TRUE(sim.Start("More"));
  sim.Step();
  ASSERT_TRUE(sim.Screenshot(assets.Path("more.png")).ok());
  Image img(assets.Path("more.png"));
  ASSERT_TRUE(img.ok());
  struct Probe {
    int x, y, r, g, b;
    const char* why;
  };
  // This scene has no Camera, yet the view is still 64 px a unit. The tiles start at x 96 and run
  // 2.5 x 64 = 160 px to 256, so 250 falls in the half tile. The disc has a radius of 64 px around
  // (96, 448), and (40, 392) is 79 px away, in its corner. The turned square's corners reach 45 px
  // from (864, 512): 40 px straight up is inside, while 26 px left and 26 px up is outside, though
  // an unturned square would cover it.
  const Probe probes[] = {
      {100, 160, 0, 0, 255, "first tile"},
      {250, 160, 0, 0, 255, "partial last tile"},
      {262, 160, 0, 0, 0, "past the tiled area"},
      {672, 80, 255, 0, 0, "turned bar, upright"},
      {740, 192, 0, 0, 0, "where the bar would lie unturned"},
      {480, 448, 0, 255, 0, "equal order and depth: later object on top"},
      {288, 512, 255, 0, 0, "particle"},
      {96, 448, 255, 221, 0, "scaled disc"},
      {864, 512, 128, 0, 128, "turned, mirrored, tinted and half-transparent"},
      {864, 472, 128, 0, 128, "a turned square reaches its corner upwards"},
      {838, 486, 0, 0, 0, "outside the turned square"},
      {40, 392, 255, 255, 255, "the disc's transparent corner shows what is behind"},
  };
  for (const auto& p : probes) {
    const Rgb got = img.At(p.x, p.y);
    EXPECT_TRUE(Near(got, p.r, p.g, p.b)) << p.why << " at " << p.x << "," << p.y << " got " << Describe(got);
  }
  // Outlasts the burst's lifeTime of 0.5. Its zero speed and gravity kept the particles at one
  // point for the probe at (288, 512).
  sim.RunFor(0.6);
  EXPECT_EQ(sim.Find("Burst"), nullptr) << "a finished burst removes its object";
}

TEST(Screenshot, TransitionFadeDarkensTheScreenButNotItsOwnChildren) {
  rendertest::TempAssets assets;
  assets.Scene("A", R"({"objects": [{"name": "W", "components": [
    {"type": "AtlasSprite", "atlas": "test", "spriteName": "white", "size": [20, 12], "drawOrder": 50}]}]})");
  assets.Scene("B", R"({"objects": []})");
  assets.Resource("Transitions/Fade.template.json", R"({"name": "Fade", "components": [
    {"type": "ScreenTransition", "fadeOutTime": 1, "fadeInTime": 1, "color": [0, 0, 0, 1]}],
    "children": [{"name": "Car", "position": [0, 0, 0], "components": [
      {"type": "AtlasSprite", "atlas": "test", "spriteName": "green", "size": [1, 1], "drawOrder": -5}]}]})");
  engine::Simulation sim;
  ASSERT_TRUE(sim.Start("A"));
  sim.Step();
  ASSERT_TRUE(sim.Screenshot(assets.Path("before.png")).ok());
  // Must come before SwitchTo, which starts the transition. The name stands for the
  // Fade.template.json written under resources above.
  engine::SceneSwitcher::Get().SetTransitionTemplate("Transitions/Fade");
  ASSERT_TRUE(engine::SceneSwitcher::Get().SwitchTo("B"));
  sim.RunFor(0.5);
  ASSERT_TRUE(sim.Screenshot(assets.Path("mid.png")).ok());
  Image before(assets.Path("before.png")), mid(assets.Path("mid.png"));
  ASSERT_TRUE(before.ok() && mid.ok());
  EXPECT_TRUE(Near(before.At(100, 100), 255, 255, 255));
  const Rgb m = mid.At(100, 100);
  // Half of the 1 s fadeOutTime has passed, so white 255 should be near 128. The wide bounds leave
  // room for timing, and equal channels show that the black was mixed in without a tint.
  EXPECT_TRUE(m.r < 200 && m.r > 60 && m.r == m.g && m.g == m.b) << "mid-fade " << Describe(m);
  // The transition's own child draws above the fade, whatever its order.
  EXPECT_TRUE(Near(mid.At(480, 320), 0, 255, 0)) << Describe(mid.At(480, 320));
}

}  // namespace

namespace {

// Tiles of a scaled strip must meet on screen: a one-pixel gap between them
// shows as a seam in the tally bar.
TEST(Screenshot, ScaledTilesMeetWithoutSeams) {
  // Each tile is 1.03 x 64 = 65.92 px wide, so tile edges fall between whole pixels, where
  // rounding could open a gap.
  rendertest::TempAssets assets;
  assets.Scene("Strip", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Strip", "scale": [1.03, 1.03, 1], "components": [
      {"type": "AtlasTiledSprite", "atlas": "test", "spriteName": "white", "size": [8, 1], "color": [1, 1, 1, 0.99]}]}
  ]})");
  engine::Simulation sim;
  ASSERT_TRUE(sim.Start("Strip"));
  sim.Step();
  ASSERT_TRUE(sim.Screenshot(assets.Path("strip.png")).ok());
  Image img(assets.Path("strip.png"));
  ASSERT_TRUE(img.ok());
  // 8 units x 1.03 x 64 px = about 527 px, centred on x 480.
  for (int x = 222; x <= 738; ++x) {
    const Rgb got = img.At(x, 320);
    // The strip covers about x 216 to 744, so the loop stays some 5 px clear of its ends. White at
    // alpha 0.99 over black gives about 252, a gap 0.
    ASSERT_GT(got.r, 200) << "seam at x " << x << ": " << Describe(got);
  }
}

}  // namespace
